// Coins: read once at creation, written through at every assignment.
#include "game/wallet/CoinManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void CoinManager::Awake() { coin = engine::PlayerPrefs::GetInt("UserCoin", 1000); }

void CoinManager::SetCoin(std::int32_t value) {
    coin = value;
    engine::PlayerPrefs::SetInt("UserCoin", coin);
    CoinChanged.Raise(coin);
}

void CoinManager::Register(engine::TypeBuilder<CoinManager>&) {}

}  // namespace game
