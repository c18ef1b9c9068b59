// The wallet components by name, and the balances for state prints.
#include "game/wallet/WalletTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/data/MainScripts.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyBuyPopupController.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/EnergyTimerController.h"
#include "game/wallet/EnergyVideoButton.h"
#include "game/wallet/ExchangePopup.h"
#include "game/wallet/SettingsManager.h"
#include "game/wallet/SettingsPopupController.h"
#include "game/wallet/SoundManager.h"

namespace game {

// Ties the wallet and settings component classes to the names they are registered under, and
// writes the balances into a JSON state object. The two functions share no data: the first fills
// the type registry, the second only reads from the managers it finds. A manager that is not found
// is reported as null and does not stop the others from being reported.
void RegisterWalletTypes() {
    engine::RegisterAudioTypes();
    engine::TypeRegistry::Register<CoinManager>("CoinManager");
    engine::TypeRegistry::Register<DiamondManager>("DiamondManager");
    engine::TypeRegistry::Register<ExchangePopup>("ExchangePopup");
    engine::TypeRegistry::Register<EnergyManager>("EnergyManager");
    engine::TypeRegistry::Register<EnergyTimerController>("EnergyTimerController");
    engine::TypeRegistry::Register<EnergyBuyPopupController>("EnergyBuyPopupController");
    engine::TypeRegistry::Register<EnergyVideoButton>("EnergyVideoButton");
    engine::TypeRegistry::Register<SettingsManager>("SettingsManager");
    engine::TypeRegistry::Register<SoundManager>("SoundManager");
    engine::TypeRegistry::Register<SettingsPopupController>("SettingsPopupController");
    engine::TypeRegistry::Register<SettingsPopupRoot>("SettingsPopupRoot");
}

void AddWalletState(nlohmann::json& state) {
    const auto* coins = FindManager<CoinManager>();
    const auto* diamonds = FindManager<DiamondManager>();
    const auto* energy = FindManager<EnergyManager>();
    // Null keeps the key present and tells an absent manager from a balance of 0. Both branches
    // are wrapped because a number and nullptr have no common type.
    state["coin"] = coins ? nlohmann::json(coins->Coin()) : nlohmann::json(nullptr);
    state["diamond"] = diamonds ? nlohmann::json(diamonds->Diamond()) : nlohmann::json(nullptr);
    state["energy"] = energy ? nlohmann::json(energy->Energy()) : nlohmann::json(nullptr);
    // RemainingTime is static and readable without a manager, so the energy manager's presence
    // decides whether it is reported.
    state["remainingTime"] = energy ? nlohmann::json(EnergyManager::RemainingTime) : nlohmann::json(nullptr);
}

}  // namespace game
