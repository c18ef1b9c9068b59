// Blood on unless the store says otherwise; any stored value but 1 means off.
#include "game/wallet/SettingsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SettingsManager::Awake() { IS_BLOOD_ACTIVE = engine::PlayerPrefs::GetInt("bloodactive", 1) == 1; }

void SettingsManager::SetBloodStatus(bool isActive) {
    engine::PlayerPrefs::SetInt("bloodactive", isActive ? 1 : 0);
    IS_BLOOD_ACTIVE = isActive;
}

void SettingsManager::Register(engine::TypeBuilder<SettingsManager>&) {}

}  // namespace game
