// Command-line parsing: every value is checked here, so a run never starts on a value it would misread.
#include "app/Options.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/Random.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"

namespace app {

namespace {

/// The whole of `text` as a whole number of T, nothing before or after it.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    // from_chars takes no leading blank or plus sign and does not throw: empty text and a number
    // too large for T both come back in `ec`.
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `end` is where the digits stopped, so it must be the text's end: "720x2" parses as 720 but
    // stops at the x and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Why `path` cannot be the folder an option names, or empty when it can (it may not exist yet).
std::string NotAFolder(const std::string& option, const std::string& path, bool mustExist) {
    if (path.empty()) return option + " needs a folder, not an empty name";
    std::error_code ec;
    // The overload with `ec` reports failures instead of throwing. A missing path may set `ec` as
    // well, so its type is tested before `ec` is; the other way round, a data folder still to be
    // made would be refused.
    auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (!mustExist) return {};
        return option + " " + path + ": no such folder";
    }
    if (ec) return option + " " + path + ": " + ec.message();
    if (status.type() != std::filesystem::file_type::directory) return option + " " + path + " is not a folder";
    return {};
}

std::string KnownCultures() {
    std::string names;
    // The separator goes before each name but the first, so the list has no trailing comma.
    for (const auto& culture : engine::Culture::Known()) names += (names.empty() ? "" : ", ") + culture.Name();
    return names;
}

}  // namespace

std::string UsageText() {
    // The sizes and cultures here are written out by hand, while the refusals below build theirs
    // from Options' limits and Culture::Known(); a change there has to be repeated here.
    return "Usage: longshot [options]\n"
           "  --headless            run without a window or audio, 1/60 s of virtual time per frame\n"
           "  --script FILE|-       drive the game from an automation script (- reads standard input)\n"
           "  --data-dir DIR        keep the player's data in DIR, made if missing (default $XDG_DATA_HOME/longshot)\n"
           "  --assets DIR          read the game's files from DIR (default $LONGSHOT_ASSETS, else beside the binary)\n"
           "  --culture NAME        device culture: en-US, en-GB, de-DE, fr-FR, es-ES, ru-RU\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  start the wall clock here (headless; default now)\n"
           "  --scene NAME          start in another scene than the splash (tests and the CrowdTest scene)\n"
           "  --size WxH            window size, 320x240 to 8192x8192 (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --seed N              fix every random choice of the run (headless default 1; a window stays random)\n"
           "  --help                this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // `i` also moves inside `value`, which steps over the argument it takes. An option given twice
    // keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string text;  // the option's value, when it takes one
        // Takes the next argument whatever it looks like: in "--script --headless" the script is
        // named "--headless" and the run is not headless. On failure `error` is already set, so
        // callers just return.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            text = args[++i];
            return true;
        };
        auto refuse = [&](std::string why) {
            error = std::move(why);
            return std::nullopt;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still fails the whole
            // parse.
            options.help = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--data-dir") {
            // An empty name must never fall back to the player's own folder.
            if (!value()) return std::nullopt;
            if (auto why = NotAFolder(arg, text, false); !why.empty()) return refuse(why);
            options.dataDir = text;
        } else if (arg == "--assets") {
            if (!value()) return std::nullopt;
            if (auto why = NotAFolder(arg, text, true); !why.empty()) return refuse(why);
            options.assets = text;
        } else if (arg == "--culture") {
            if (!value()) return std::nullopt;
            if (!engine::Culture::Find(text)) return refuse("--culture takes one of " + KnownCultures() + ", not \"" + text + "\"");
            options.culture = text;
        } else if (arg == "--clock") {
            if (!value()) return std::nullopt;
            // Only checked here; the text itself is kept, and GameApp parses it again when it sets
            // the virtual clock.
            if (!engine::DateTime::ParseIso(text))
                return refuse("--clock takes \"YYYY-MM-DD HH:MM:SS\" (years 1 to 9999), not \"" + text + "\"");
            options.clock = text;
        } else if (arg == "--script") {
            if (!value()) return std::nullopt;
            std::error_code ec;
            if (text.empty()) return refuse("--script needs a file, or - for standard input");
            // "-" is tested first, so standard input is never looked up as a path. A missing file
            // passes here, since is_directory is then false; RunHeadless reports it when it cannot
            // open it.
            if (text != "-" && std::filesystem::is_directory(text, ec)) return refuse("--script " + text + " is a folder");
            options.script = text;
        } else if (arg == "--scene") {
            if (!value()) return std::nullopt;
            if (text.empty()) return refuse("--scene needs a scene name");
            // Whether the scene exists is not checked here; GameApp::Start returns false when it
            // cannot be loaded.
            options.firstScene = text;
        } else if (arg == "--seed") {
            if (!value()) return std::nullopt;
            auto seed = engine::Random::ParseSeed(text);
            if (!seed) return refuse(std::string("--seed takes ") + engine::Random::kSeedRange + ", not \"" + text + "\"");
            // Left unset, GameApp uses its default seed in a headless run and none in a window.
            options.seed = seed;
        } else if (arg == "--size") {
            if (!value()) return std::nullopt;
            // "1280x720" splits at index 4 into "1280" and "720". Without a small x both sides
            // stay empty; "1280x" leaves an empty height, which WholeNumber refuses.
            const auto x = text.find('x');
            std::optional<int> w, h;
            if (x != std::string::npos) {
                w = WholeNumber<int>(std::string_view(text).substr(0, x));
                h = WholeNumber<int>(std::string_view(text).substr(x + 1));
            }
            // The empty checks come first, as `*w` and `*h` may only be read when both sides
            // parsed.
            if (!w || !h || *w < Options::kMinWidth || *w > Options::kMaxSide || *h < Options::kMinHeight ||
                *h > Options::kMaxSide)
                return refuse("--size takes WxH, two whole numbers from " + std::to_string(Options::kMinWidth) + "x" +
                              std::to_string(Options::kMinHeight) + " to " + std::to_string(Options::kMaxSide) + "x" +
                              std::to_string(Options::kMaxSide) + " (for example 1280x720), not \"" + text + "\"");
            options.width = *w;
            options.height = *h;
        } else {
            // A bare word ends up here too, as no argument is taken without its option.
            return refuse("unknown option " + arg);
        }
    }
    return options;
}

}  // namespace app
