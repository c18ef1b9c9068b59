// A second look control: mouse axes or a screen panel's drag turn its object within yaw and pitch limits,
// smoothed by a spherical interpolation; UI_AIM feeds it the drag.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SmoothMouseLook : public engine::Component {
public:
    engine::Ref<engine::GameObject> playerObj;  ///< Kept for the scene; nothing reads it.
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;  ///< The sensitivity in use, copied from `sensitivity` before the first frame.
    float minimumX = -360.0f;     ///< Yaw limits, degrees.
    float maximumX = 360.0f;
    float minimumY = -85.0f;  ///< Pitch limits, degrees.
    float maximumY = 85.0f;
    float rotationX = 0.0f;  ///< Accumulated yaw, degrees.
    float rotationY = 0.0f;  ///< Accumulated pitch, degrees, positive up.
    glm::quat xQuaternion{1, 0, 0, 0};
    glm::quat yQuaternion{1, 0, 0, 0};
    float inputY = 0.0f;
    float horizontalDelta = 0.0f;  ///< Signed yaw change of this frame, degrees.
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;  ///< Game time; smoothing is skipped for kSnapAfterMove after it.
    glm::quat originalRotation{1, 0, 0, 0};
    engine::Ref<engine::GameObject> myTransform;
    float recoilX = 0.0f;  ///< Pending recoil, degrees, folded into the angles.
    float recoilY = 0.0f;
    bool dzAiming = false;  ///< Input does not change the angles.
    bool invertVerticalLook = false;
    bool thirdPerson = false;  ///< Angles are computed but the object is not turned.
    bool tpIdleCamRotate = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float PointerX = 0.0f;  ///< Drag input from UI_AIM: pointer delta / 10, used by one frame.
    float PointerY = 0.0f;
    bool canMouseLook = false;
    bool OnUI = false;  ///< Input from PointerX/PointerY instead of the mouse axes.

    static constexpr float kSnapAfterMove = 0.1f;  ///< Seconds of game time.

    void setAimValue(bool currentValue) { canMouseLook = currentValue; }
    void setMouseData(glm::vec2 data);
    /// The remainder of angle / 360 (keeping the sign of `angle`), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<SmoothMouseLook>& t);
};

}  // namespace game
