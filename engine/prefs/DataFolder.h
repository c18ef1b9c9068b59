// Where the player's data lives on this machine.
#pragma once
#include <filesystem>

namespace engine {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";

/// The player's data folder: `dataDirOption` (the app's --data-dir) when given, else the device's folder
/// (platform::PlayerDataFolder: $XDG_DATA_HOME/longshot or $HOME/.local/share/longshot on the desktop,
/// the app's private storage on a phone).
std::filesystem::path DefaultDataFolder(const std::filesystem::path& dataDirOption = {});

}  // namespace engine
