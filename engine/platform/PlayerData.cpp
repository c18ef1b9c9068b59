// The player's data folder and owner-only files, per platform.
#include "engine/platform/PlayerData.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

#ifndef __ANDROID__
// A relative value is treated like an unset one, so the data folder never depends on the directory
// the game was started from.
fs::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

// The user database answers when HOME is unset, empty or relative; an empty path means neither
// source gave a folder.
fs::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}
#endif

// Looks at the link itself, not its target, so a dangling symlink still counts as present. A
// status that cannot be read counts as absent.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Extends the last name instead of adding a path component: "a/b" with "-x" gives "a/b-x".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) { return fs::path(path.string() + std::string(suffix)); }

}  // namespace

fs::path PlayerDataFolder() {
#ifdef __ANDROID__
    // The app's private storage (SDL ignores the names on Android).
    if (char* pref = SDL_GetPrefPath("longshot", "longshot")) {
        fs::path folder(pref);
        SDL_free(pref);
        return folder;
    }
    Log::Warning(std::string("No private storage known (") + SDL_GetError() + "); keeping the player's data in ./longshot-data");
    return fs::path("longshot-data");
#else
    // The same folder as every earlier version, so an update finds the player's data where it was.
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "longshot";
    if (auto home = HomeFolder(); !home.empty()) return home / ".local" / "share" / "longshot";
    Log::Warning("No home folder known; keeping the player's data in ./longshot-data");
    return fs::path("longshot-data");
#endif
}

// Creates parents first; a relative path's recursion ends at the empty parent. Only folders made
// here get mode 0700, existing ones keep theirs.
bool MakePrivateFolders(const fs::path& folder, std::string& why) {
    if (folder.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (!MakePrivateFolders(folder.parent_path(), why)) return false;
    // EEXIST is accepted because another process may create the folder after the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot create folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Existing contents survive, since the open does not truncate. `why` is set only when the result
// is not Ready.
PrivateFile CreatePrivateFile(const fs::path& file, std::string& why) {
    std::error_code ec;
    auto status = fs::symlink_status(file, ec);
    bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        why = "not a regular file";
        return PrivateFile::Unusable;
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        // Unusable means something already sits at the path; Unavailable means no file was seen
        // there and none could be created.
        return existed ? PrivateFile::Unusable : PrivateFile::Unavailable;
    }
    // The mode given to open applies only to a new file, so an older file with wider permissions
    // is narrowed here.
    if (::fchmod(fd, 0600) != 0) Log::Warning("Could not set mode 0600 on " + file.string() + ": " + std::strerror(errno));
    ::close(fd);
    return PrivateFile::Ready;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::span<const std::string_view> companions) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
    // Companion names are checked too, because rename silently replaces an existing file.
    auto taken = [&](const fs::path& candidate) {
        if (Exists(candidate)) return true;
        for (auto suffix : companions)
            if (Exists(WithSuffix(candidate, suffix))) return true;
        return false;
    };
    fs::path aside = base;
    // Stamps resolve to one second, so a second move within it ends in "-2", the next in "-3".
    for (int n = 2; taken(aside); ++n) aside = WithSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    // The main file has already moved, so a companion that fails is logged and the new path is
    // still returned.
    for (auto suffix : companions) {
        fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) Log::Error("Could not move " + companion.string() + " aside: " + ec.message());
    }
    return aside;
}

}  // namespace engine::platform
