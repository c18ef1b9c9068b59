// Keeps the target camera in front of a target's face, looking back at it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class TargetCamScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;

    void Update() override;
    static void Register(engine::TypeBuilder<TargetCamScript>& t);
};

}  // namespace game
