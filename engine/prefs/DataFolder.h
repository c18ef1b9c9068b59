// Where the player's data lives on this machine.
#pragma once
#include <filesystem>

namespace engine {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";

/// The player's data folder: `dataDirOption` (the app's --data-dir) when given, else
/// $XDG_DATA_HOME/longshot, else $HOME/.local/share/longshot. Relative or empty variables are ignored,
/// as the XDG rules ask.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& dataDirOption = {});

}  // namespace engine
