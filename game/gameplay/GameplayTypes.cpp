// The play scene's component types by name.
#include "game/gameplay/GameplayTypes.h"

namespace game {

void RegisterGameplayTypes() {
    RegisterPeopleTypes();
    RegisterAimTypes();
    RegisterShotTypes();
    RegisterPlayScreenTypes();
    RegisterOptionsTypes();
}

}  // namespace game
