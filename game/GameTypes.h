// Registers every component type of the game, so scene files and handlers can name them.
#pragma once
#include <nlohmann/json.hpp>

namespace game {
void RegisterGameTypes();
/// Adds each manager's part of the automation driver's `print state` line.
void AddGameState(nlohmann::json& state);
}
