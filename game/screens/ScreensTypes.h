// Registration of the menu screens' component types.
#pragma once

namespace game {
void RegisterScreensTypes();

// Each screen registers its own types (one file each, next to its components).
void RegisterMainMenuTypes();
void RegisterMissionScreenTypes();  // mission screen, map and top bar
void RegisterWeaponScreenTypes();
}
