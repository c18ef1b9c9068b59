// Registration of the play scene's component types, and their part of the automation driver's state.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

void RegisterGameplayTypes();

// Each group registers its own types (one file each, next to its components).
void RegisterPeopleTypes();      // set-up, targets, citizens
void RegisterShotTypes();        // shooting, bullet camera
void RegisterAimTypes();         // look, limits, weapon motion
void RegisterPlayScreenTypes();  // play screen and its displays
void RegisterOptionsTypes();     // left-handed layout, desktop controls, help panel

/// Adds "targetsAlive", "targetsEscaped", "civilians" and "failure" (null outside a mission).
void AddGameplayState(nlohmann::json& state);

}  // namespace game
