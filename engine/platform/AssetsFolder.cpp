// Finding the assets: the command line, the environment, an install prefix, or the build tree.
#include "engine/platform/AssetsFolder.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

bool HoldsAssets(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder / "Scenes", ec);
}

}  // namespace

fs::path ExecutableFolder() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init; ends with a separator
    if (!base) return {};
    fs::path folder(base);
    SDL_free(base);
    return folder.parent_path();
}

fs::path FindAssetsFolder(const std::string& option) {
#ifdef __ANDROID__
    (void)option;
    return {};  // the package's assets: SDL reads relative paths from there
#else
    auto chosen = [](const fs::path& folder, const char* source) {
        if (HoldsAssets(folder)) return true;
        Log::Error(std::string(source) + " names " + folder.string() + ", which holds no Scenes/ folder; looking elsewhere");
        return false;
    };
    if (!option.empty() && chosen(option, "--assets")) return option;
    if (const char* env = std::getenv("LONGSHOT_ASSETS"); env && *env && chosen(env, "LONGSHOT_ASSETS")) return env;

    fs::path bin = ExecutableFolder();
    if (bin.empty()) {
        Log::Error("the game binary's folder is unknown: use --assets DIR or LONGSHOT_ASSETS");
        return {};
    }
    if (fs::path installed = bin.parent_path() / "share" / "longshot"; HoldsAssets(installed)) return installed;
    fs::path dir = bin;
    for (int i = 0; i < 4 && !dir.empty(); ++i) {  // build/longshot and build/sub/tool find the source tree's
        if (HoldsAssets(dir / "assets")) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    Log::Error("no assets found beside " + bin.string() + ": use --assets DIR or LONGSHOT_ASSETS");
    return {};
#endif
}

}  // namespace engine::platform
