// The one list of the game's component types; each folder registers its own.
#include "game/GameTypes.h"

#include "game/screens/ScreensTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterScreensTypes();
}

}  // namespace game
