// Coins: read once at creation, written through at every assignment.
#include "game/wallet/CoinManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/wallet/StoredBalance.h"
#include "game/wallet/WalletMath.h"

namespace game {

void CoinManager::Awake() { coin = ReadStoredBalance("UserCoin", 1000); }

void CoinManager::SetCoin(std::int32_t value) {
    coin = value;
    WriteStoredBalance("UserCoin", coin);
    CoinChanged.Raise(coin);
}

void CoinManager::AddCoin(std::int64_t amount) { SetCoin(AddToBalance(coin, amount)); }

void CoinManager::Register(engine::TypeBuilder<CoinManager>&) {}

}  // namespace game
