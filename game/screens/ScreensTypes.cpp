// The menu screens' component types, each screen's registered by its own file.
#include "game/screens/ScreensTypes.h"

namespace game {

void RegisterScreensTypes() {
    RegisterMainMenuTypes();
    RegisterMissionScreenTypes();
    RegisterWeaponScreenTypes();
}

}  // namespace game
