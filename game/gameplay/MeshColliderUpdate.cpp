// The precise body collider of a person, shaped from the animated pose only when a shot asks: baking every
// frame for a crowd would cost far more than the rare shot that needs it.
#include "game/gameplay/MeshColliderUpdate.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

void MeshColliderUpdate::Awake() {
    meshRenderer = GetComponent<engine::render::SkinnedMeshRenderer>();
    collider = GetComponent<engine::MeshCollider>();
}

void MeshColliderUpdate::UpdateCollider() {
    auto* body = meshRenderer.Get();
    auto* shape = collider.Get();
    if (!body || !shape) {
        engine::Log::Error("MeshColliderUpdate: " + gameObject().Path() + " needs a SkinnedMeshRenderer and a MeshCollider");
        return;
    }
    if (!body->BakeInto(*shape)) engine::Log::Warning("MeshColliderUpdate: " + gameObject().Path() + " has no pose to bake");
}

void MeshColliderUpdate::Register(engine::TypeBuilder<MeshColliderUpdate>& t) {
    t.Method("UpdateCollider", &MeshColliderUpdate::UpdateCollider);
}

}  // namespace game
