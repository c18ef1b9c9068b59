// Command-line parsing.
#include "app/Options.h"

#include <charconv>
#include <cstdio>

namespace app {

std::string UsageText() {
    return "Usage: longshot [options]\n"
           "  --headless            run without a window or audio, 1/60 s of virtual time per frame\n"
           "  --script FILE|-       drive the game from an automation script (- reads standard input)\n"
           "  --data-dir DIR        keep the player's data in DIR (default $XDG_DATA_HOME/longshot)\n"
           "  --assets DIR          read the game's files from DIR (default $LONGSHOT_ASSETS, else beside the binary)\n"
           "  --culture NAME        device culture: en-US, en-GB, de-DE, fr-FR, es-ES, ru-RU\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  start the wall clock here (headless; default now)\n"
           "  --scene NAME          start in another scene than the splash (tests and the CrowdTest scene)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --seed N              fix every random choice of the run (headless default 1; a window stays random)\n"
           "  --help                this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--headless") options.headless = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--fullscreen") options.fullscreen = true;
        else if (arg == "--data-dir") { if (!value(options.dataDir)) return std::nullopt; }
        else if (arg == "--assets") { if (!value(options.assets)) return std::nullopt; }
        else if (arg == "--culture") { if (!value(options.culture)) return std::nullopt; }
        else if (arg == "--clock") { if (!value(options.clock)) return std::nullopt; }
        else if (arg == "--script") { if (!value(options.script)) return std::nullopt; }
        else if (arg == "--scene") { if (!value(options.firstScene)) return std::nullopt; }
        else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return std::nullopt;
            std::uint64_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--size") {
            std::string size;
            if (!value(size)) return std::nullopt;
            int w = 0, h = 0;
            if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192) {
                error = "--size takes WxH, for example 1280x720";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace app
