// The device's reader of shipped files: SDL's RWops, which read a desktop's files and an Android package's assets.
#pragma once
#include <optional>
#include <string>

namespace engine::platform {

/// Every byte at `location`: a path on a desktop; on Android a relative path is an asset of the package.
std::optional<std::string> ReadShippedFile(const std::string& location);

/// Makes ReadShippedFile the reader behind engine::AssetFiles (the app does this at start).
void InstallShippedFileReader();

}  // namespace engine::platform
