// The one list of the game's component types; each folder registers its own.
#include "game/GameTypes.h"

#include "game/data/DataTypes.h"
#include "game/screens/ScreensTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterDataTypes();
    RegisterScreensTypes();
}

void AddGameState(nlohmann::json& state) {
    AddDataState(state);
}

}  // namespace game
