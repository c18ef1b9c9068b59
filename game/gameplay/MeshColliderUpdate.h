// Shapes a person's precise body collider after the current animated pose, only when a shot asks for it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshCollider;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace game {

class MeshColliderUpdate : public engine::Component {
public:
    engine::Ref<engine::render::SkinnedMeshRenderer> meshRenderer;
    engine::Ref<engine::MeshCollider> collider;

    void UpdateCollider();

    void Awake() override;
    static void Register(engine::TypeBuilder<MeshColliderUpdate>& t);
};

}  // namespace game
