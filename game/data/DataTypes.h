// Registration of the game data components, and their part of the automation driver's state.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

void RegisterDataTypes();

/// Adds "cityId", "groupId", "missionId", "weapon" and "languageId" from the managers (null when absent).
void AddDataState(nlohmann::json& state);

}  // namespace game
