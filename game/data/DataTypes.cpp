// The game data components by name, and the campaign position, rifle and language for state prints.
#include "game/data/DataTypes.h"

#include "engine/core/TypeBuilder.h"
#include "game/data/LanguageDropdown.h"
#include "game/data/LanguageItem.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/WeaponsManager.h"

namespace game {

// Makes the data components known to the engine's type registry by name, and copies the current
// campaign position, rifle and language into a JSON object. The state is read through the
// managers' Instance pointers, so it can be taken at a moment when a manager does not exist; the
// keys are written either way.
void RegisterDataTypes() {
    engine::TypeRegistry::Register<LevelsManager>("LevelsManager");
    engine::TypeRegistry::Register<WeaponsManager>("WeaponsManager");
    engine::TypeRegistry::Register<LanguageManager>("LanguageManager");
    engine::TypeRegistry::Register<LanguageItem>("LanguageItem");
    engine::TypeRegistry::Register<LanguageDropdown>("LanguageDropdown");
}

void AddDataState(nlohmann::json& state) {
    const LevelsManager* levels = LevelsManager::Instance;
    // Tests the record before reading its Id, so a manager with nothing active gives null just as
    // an absent manager does.
    auto idOr = [](const auto& record) { return record ? nlohmann::json(record->Id) : nlohmann::json(nullptr); };
    state["cityId"] = levels ? idOr(levels->ActiveCity()) : nullptr;
    state["groupId"] = levels ? idOr(levels->ActiveMissionGroup()) : nullptr;
    state["missionId"] = levels ? idOr(levels->ActiveMission()) : nullptr;
    const WeaponsManager* weapons = WeaponsManager::Instance;
    state["weapon"] = weapons && weapons->SelectedWeapon ? nlohmann::json(weapons->SelectedWeapon->Name) : nullptr;
    const LanguageManager* languages = LanguageManager::Instance;
    state["languageId"] = languages ? idOr(languages->ActiveLanguage) : nullptr;
}

}  // namespace game
