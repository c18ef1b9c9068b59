// Placeholder bodies: the target camera is being built.
#include "game/gameplay/TargetCamScript.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void TargetCamScript::Update() {}
void TargetCamScript::Register(engine::TypeBuilder<TargetCamScript>&) {}
}  // namespace game
