// Keeps an object on one joint of a person's animated body, such as a blood mark on the bone that was hit, so it
// moves and falls with that part of the body instead of hanging where the person stood.
#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace game {

class BoneAttachment : public engine::Component {
public:
    engine::Ref<engine::render::SkinnedMeshRenderer> Body;
    int Joint = -1;                       ///< The joint of the body's rig the object rides on.
    glm::vec3 OffsetPosition{0.0f};       ///< The object's place in the joint's space.
    glm::quat OffsetRotation{1, 0, 0, 0};  ///< Its rotation relative to the joint's.
    /// Game time when it was made: its renderers show once game time has moved on, so the mark of the kill shot,
    /// whose flight runs while game time stands still, appears when the bullet lands. [Limit: seconds of game time]
    float MadeAt = 0.0f;

    /// Puts a BoneAttachment on `object` that keeps it, where it stands now, on the joint of `body` whose part of
    /// the body in its current pose lies nearest the world point `at`; nullptr when the body has no rig.
    static BoneAttachment* Attach(engine::GameObject& object, engine::render::SkinnedMeshRenderer& body, glm::vec3 at);

    /// After the animators: the object follows the joint in this frame's pose.
    void LateUpdate() override;
    static void Register(engine::TypeBuilder<BoneAttachment>& t);

private:
    /// The joint's world matrix in the body's current pose; false without a rig or with a joint out of range.
    bool JointWorld(glm::mat4& out);
    engine::Pose pose;
    std::vector<glm::mat4> joints;
};

}  // namespace game
