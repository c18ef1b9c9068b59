// The target camera of the play screen: in front of a target's face, looking back at it, dead or alive, until
// its person is gone; then it turns to the next target that shows.
#include "game/gameplay/TargetCamScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"

namespace game {

namespace {
const glm::vec3 kFaceOffset{0.0f, 1.0f, 2.3f};  // in the target's space: up to the face and ahead of it
}

void TargetCamScript::Update() {
    engine::GameObject* target = Target.Get();
    if (!target) {
        Target = engine::GameObject::FindGameObjectWithTag("Target");
        return;
    }
    engine::Transform& from = target->transform();
    transform().SetPosition(from.TransformPoint(kFaceOffset));
    transform().SetEulerAngles(from.eulerAngles() + glm::vec3(0.0f, 180.0f, 0.0f));
}

void TargetCamScript::Register(engine::TypeBuilder<TargetCamScript>& t) { t.Field("Target", &TargetCamScript::Target); }

}  // namespace game
