// The play screen's component types by name: the screen and its displays.
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SuccessHud.h"

namespace game {

void RegisterPlayScreenTypes() {
    engine::TypeRegistry::Register<PlayScreenController>("PlayScreenController");
    engine::TypeRegistry::Register<SuccessHud>("SuccessHud");
}

}  // namespace game
