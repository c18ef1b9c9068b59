// The player's data folder from the command line or the XDG variables.
#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DefaultDataFolder(const std::filesystem::path& dataDirOption) {
    if (!dataDirOption.empty()) return dataDirOption;
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "longshot";
    if (auto home = HomeFolder(); !home.empty()) return home / ".local" / "share" / "longshot";
    Log::Warning("No home folder known; keeping the player's data in ./longshot-data");
    return std::filesystem::path("longshot-data");
}

}  // namespace engine
