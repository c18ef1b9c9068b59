// What every loader harness shares: the shipped assets as the resource root, logging kept quiet, and the
// bytes as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace fuzz {

/// Once per process: resources from the source tree, nothing printed (a harness logs on every bad input).
inline void Setup() {
    static const bool done = [] {
        engine::Resources::SetAssetsRoot(LONGSHOT_SOURCE_DIR "/assets");
        // Above every level: a harness meets a bad input on almost every run.
        engine::Log::SetPrintLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)done;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
