// The MissionScreen component types by name.
#include "engine/reflect/TypeBuilder.h"
#include "game/screens/ScreensTypes.h"
#include "game/screens/TopBarController.h"

namespace game {

void RegisterMissionScreenTypes() { engine::TypeRegistry::Register<TopBarController>("TopBarController"); }

}  // namespace game
