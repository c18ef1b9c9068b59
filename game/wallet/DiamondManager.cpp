// Diamonds: read once at creation, written through at every assignment.
#include "game/wallet/DiamondManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/wallet/StoredBalance.h"
#include "game/wallet/WalletMath.h"

namespace game {

void DiamondManager::Awake() { diamond = ReadStoredBalance("UserDiamond", 10); }

void DiamondManager::SetDiamond(std::int32_t value) {
    diamond = value;
    WriteStoredBalance("UserDiamond", diamond);
    DiamondChanged.Raise(diamond);
}

void DiamondManager::AddDiamond(std::int64_t amount) { SetDiamond(AddToBalance(diamond, amount)); }

void DiamondManager::Register(engine::TypeBuilder<DiamondManager>&) {}

}  // namespace game
