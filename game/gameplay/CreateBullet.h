// The kill shot in slow motion: the world freezes while a bullet flies from the muzzle to the hit point on
// real time with the bullet camera riding beside it.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class PlayScreenController;

class CreateBullet : public engine::Component {
public:
    engine::Ref<PlayScreenController> PlayScreenCtrl;
    bool IsFired = false;
    int State = 0;  ///< 0 idle, 1 approach, 2 flight, 3 done.

    void FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation);
    void Finished();

    static void Register(engine::TypeBuilder<CreateBullet>& t);
};

}  // namespace game
