// The one list of the game's component types; each folder registers its own.
#include "game/GameTypes.h"

#include "game/data/DataTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/sandbox/CrowdTestController.h"
#include "game/ads/AdsManager.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/WalletTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterDataTypes();
    RegisterSceneFlowTypes();
    RegisterScreensTypes();
    RegisterWalletTypes();
    RegisterGameplayTypes();
    RegisterAdsTypes();
    RegisterSandboxTypes();
}

void AddGameState(nlohmann::json& state) {
    AddDataState(state);
    AddWalletState(state);
    AddGameplayState(state);
}

}  // namespace game
