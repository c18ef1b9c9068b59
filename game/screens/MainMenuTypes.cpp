// The MainMenu component types by name.
#include "engine/core/TypeBuilder.h"
#include "game/screens/MainMenuController.h"
#include "game/screens/ScreensTypes.h"
#include "game/screens/ShareManager.h"

namespace game {

// Enters the menu's three component types in the type registry, each under its class name, so they
// can be found by that name.
void RegisterMainMenuTypes() {
    engine::TypeRegistry::Register<MainMenuController>("MainMenuController");
    engine::TypeRegistry::Register<ShareManager>("ShareManager");
    engine::TypeRegistry::Register<MenuEnergyHud>("MenuEnergyHud");
}

}  // namespace game
