// Where the game's shipped files are on this device: the only code that knows how an installed or a built
// game is laid out.
#pragma once
#include <filesystem>
#include <string>

namespace engine::platform {

/// The folder the running binary is in; empty when the system does not say.
std::filesystem::path ExecutableFolder();

/// The assets folder, first of: `option` (the app's --assets), $LONGSHOT_ASSETS, DIR/share/longshot for a
/// binary installed in DIR/bin, an assets/ folder at or above the binary (the build tree). A folder counts
/// when it holds Scenes/. Empty when none is found (logged). On a phone: empty, and shipped files are read
/// from the app's package by their asset path.
std::filesystem::path FindAssetsFolder(const std::string& option = {});

}  // namespace engine::platform
