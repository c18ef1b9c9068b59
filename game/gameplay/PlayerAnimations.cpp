// Placeholder bodies: the reload motion is being built.
#include "game/gameplay/PlayerAnimations.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void PlayerAnimations::Reload() {}
void PlayerAnimations::ToNormal() { TweenToReloadPos = false; }
void PlayerAnimations::Register(engine::TypeBuilder<PlayerAnimations>& t) {
    t.Method("Reload", &PlayerAnimations::Reload);
    t.Method("ToNormal", &PlayerAnimations::ToNormal);
}
}  // namespace game
