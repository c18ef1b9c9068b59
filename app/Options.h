// The command line of the game binary.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool fullscreen = false;
    std::string dataDir;    ///< Empty: the default data folder (--data-dir refuses an empty name).
    std::string assets;     ///< Empty: $LONGSHOT_ASSETS, else found beside the binary.
    std::string culture;    ///< Empty: from the environment.
    std::string clock;      ///< "YYYY-MM-DD HH:MM:SS"; empty: now.
    std::string script;     ///< File, or "-" for standard input; empty: none.
    std::string firstScene = "Splash";
    /// Fixes every random choice of the run; none: a headless run takes engine::Random::kDefaultSeed, a window
    /// stays random.
    std::optional<std::uint64_t> seed;
    int width = 1280, height = 720;  ///< [Limit: kMinWidth..kMaxSide by kMinHeight..kMaxSide]
    /// The window sizes the game lays out for and the renderer's targets can hold.
    static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 8192;
};

/// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
