// Diamonds: read once at creation, written through at every assignment.
#include "game/wallet/DiamondManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void DiamondManager::Awake() { diamond = engine::PlayerPrefs::GetInt("UserDiamond", 10); }

void DiamondManager::SetDiamond(std::int32_t value) {
    diamond = value;
    engine::PlayerPrefs::SetInt("UserDiamond", diamond);
    DiamondChanged.Raise(diamond);
}

void DiamondManager::Register(engine::TypeBuilder<DiamondManager>&) {}

}  // namespace game
