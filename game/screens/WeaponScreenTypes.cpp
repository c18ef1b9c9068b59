// The WeaponScreen component types by name.
#include "engine/core/TypeBuilder.h"
#include "game/screens/ScreensTypes.h"
#include "game/screens/UpgradeMenuControler.h"
#include "game/screens/WeaponListController.h"
#include "game/screens/WeaponStatHudController.h"
#include "game/screens/WeaponsScreenController.h"

namespace game {

// Ties each component class to the string the type registry knows it by, so this must run before
// one of them is looked up by name; renaming a string breaks whatever refers to it.
void RegisterWeaponScreenTypes() {
    engine::TypeRegistry::Register<WeaponsScreenController>("WeaponsScreenController");
    engine::TypeRegistry::Register<WeaponListController>("WeaponListController");
    engine::TypeRegistry::Register<UpgradeMenuControler>("UpgradeMenuControler");
    engine::TypeRegistry::Register<WeaponStatHudController>("WeaponStatHudController");
}

}  // namespace game
