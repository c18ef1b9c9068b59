// Placeholder bodies: the touch look is being built.
#include "game/gameplay/PlayerLook.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void PlayerLook::Register(engine::TypeBuilder<PlayerLook>& t) { t.Method("LockMove", &PlayerLook::LockMove); }
}  // namespace game
