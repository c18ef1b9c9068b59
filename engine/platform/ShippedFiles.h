// The device's reader of shipped files: SDL's RWops, which read a desktop's files and an Android package's assets.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

/// Every byte at `location`: a path on a desktop; on Android a relative path is an asset of the package.
std::optional<std::string> ReadShippedFile(const std::string& location);

/// Writes a file a tool or a test makes on a developer's machine (a bake, a model, a screenshot), making the
/// folders above it: beside the target first, then renamed over it, so a reader never sees half a file.
/// Desktop only; false (logged) when it cannot.
bool WriteBuiltFile(const std::filesystem::path& file, std::string_view bytes);

/// Makes ReadShippedFile the reader behind engine::AssetFiles (the app does this at start).
void InstallShippedFileReader();

}  // namespace engine::platform
