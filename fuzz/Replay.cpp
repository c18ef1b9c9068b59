// Replays a harness's seed corpus and every input that once crashed it, so the regular tests keep fixed
// faults fixed. Usage: fuzz_replay_NAME DIR... (each DIR must exist and hold at least one file).
// Each input runs on a thread with a 1 MiB stack, the stack SDL's main thread gets on Android: a path that
// recurses over an input's nesting overflows it at a depth the stored inputs reach, whatever the shell's limit.
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

/// [Limit: 1 MiB] as on the phone.
constexpr std::size_t kStackBytes = 1 << 20;

void* RunOne(void* bytes) {
    const auto& input = *static_cast<const std::string*>(bytes);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    return nullptr;
}

/// Runs the harness on the input on a thread of its own with the phone's stack; false when none could start.
bool Replay(const std::string& bytes) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStackBytes);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, &RunOne, const_cast<std::string*>(&bytes)) == 0;
    pthread_attr_destroy(&attr);
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec)) {
            std::fprintf(stderr, "no such corpus folder: %s\n", argv[i]);
            return 1;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
        if (files.empty()) {
            std::fprintf(stderr, "empty corpus folder: %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!Replay(bytes)) {
                std::fprintf(stderr, "no thread to replay %s on\n", file.c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
