// Placeholder bodies: the pose bake on demand is being built.
#include "game/gameplay/MeshColliderUpdate.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void MeshColliderUpdate::UpdateCollider() {}
void MeshColliderUpdate::Awake() {}
void MeshColliderUpdate::Register(engine::TypeBuilder<MeshColliderUpdate>&) {}
}  // namespace game
