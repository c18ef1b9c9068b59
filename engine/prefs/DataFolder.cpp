// The player's data folder: the app's --data-dir, else the device's folder as the platform layer knows it.
#include "engine/prefs/DataFolder.h"

#include "engine/platform/PlayerData.h"

namespace engine {

std::filesystem::path DefaultDataFolder(const std::filesystem::path& dataDirOption) {
    if (!dataDirOption.empty()) return dataDirOption;
    return platform::PlayerDataFolder();
}

}  // namespace engine
