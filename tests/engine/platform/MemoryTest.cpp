// Handing freed heap back: a scene's worth of small blocks freed under a block that lives on stays resident (the
// heap cannot shrink past the live block) until ReturnFreedMemory gives those pages to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/platform/Memory.h"

namespace {

/// This process's resident memory in bytes, from /proc/self/statm.
long ResidentBytes() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(ReturnFreedMemory, PagesFreedUnderALiveBlockGoBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's heap keeps freed pages resident this way";
#else
    constexpr std::size_t kBlocks = 100000, kBlockBytes = 640;  // 64 MB of a city's small objects
    std::vector<std::unique_ptr<char[]>> scene;
    scene.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        scene.emplace_back(new char[kBlockBytes]);
        scene.back()[0] = static_cast<char>(i);  // touched, so resident
        for (std::size_t b = 0; b < kBlockBytes; b += 64) scene.back()[b] = 1;
    }
    auto survivor = std::make_unique<char[]>(kBlockBytes);  // a block made later that outlives the scene
    survivor[0] = 1;
    scene.clear();
    const long freed = ResidentBytes();

    engine::platform::ReturnFreedMemory();
    const long returned = freed - ResidentBytes();
    EXPECT_GT(returned, static_cast<long>(kBlocks * kBlockBytes / 2)) << "resident before " << freed;
#endif
}

}  // namespace
