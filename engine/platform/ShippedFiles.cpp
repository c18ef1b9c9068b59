// Reading shipped files through SDL_RWops, so the same call works on a desktop and inside an Android package.
#include "engine/core/Log.h"
#include "engine/platform/ShippedFiles.h"

#include <fstream>
#include <SDL.h>

#include "engine/core/AssetFiles.h"

namespace engine::platform {
namespace {
/// The largest shipped file read. [Limit: 256 MiB] A folder opened as a file reports a size far above it.
constexpr Sint64 kMaxShippedFileBytes = Sint64(256) << 20;
}  // namespace

std::optional<std::string> ReadShippedFile(const std::string& location) {
    SDL_RWops* rw = SDL_RWFromFile(location.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string bytes;
    Sint64 size = SDL_RWsize(rw);  // -1 when the source cannot tell
    if (size > kMaxShippedFileBytes) {
        SDL_RWclose(rw);
        return std::nullopt;
    }
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    for (;;) {
        std::size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (got == 0) break;
        bytes.append(chunk, got);
        if (static_cast<Sint64>(bytes.size()) > kMaxShippedFileBytes) {
            SDL_RWclose(rw);
            return std::nullopt;
        }
    }
    SDL_RWclose(rw);
    // A folder opens on some systems and reads as nothing; a shipped file is never empty on purpose.
    if (bytes.empty() && size != 0) return std::nullopt;
    return bytes;
}

bool WriteBuiltFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Error("cannot write " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Error("cannot move " + temporary.string() + " to " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

void InstallShippedFileReader() { AssetFiles::InstallReader(&ReadShippedFile); }

}  // namespace engine::platform
