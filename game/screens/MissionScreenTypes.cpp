// The mission screen's component types by name: the screen, its map, the top bar and the weak-rifle popup.
#include "engine/core/TypeBuilder.h"
#include "game/screens/DamageAlertPopupScript.h"
#include "game/screens/MapController.h"
#include "game/screens/MissionScreenController.h"
#include "game/screens/ScreensTypes.h"
#include "game/screens/TopBarController.h"

namespace game {

void RegisterMissionScreenTypes() {
    engine::TypeRegistry::Register<MissionScreenController>("MissionScreenController");
    engine::TypeRegistry::Register<MapController>("MapController");
    engine::TypeRegistry::Register<TopBarController>("TopBarController");
    engine::TypeRegistry::Register<DamageAlertPopupScript>("DamageAlertPopupScript");
}

}  // namespace game
