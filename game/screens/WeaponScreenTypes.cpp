// The WeaponScreen component types by name.
#include "engine/reflect/TypeBuilder.h"
#include "game/screens/ScreensTypes.h"

namespace game {

void RegisterWeaponScreenTypes() {}

}  // namespace game
