// The mouse or panel look: angles accumulate from the input, recoil folds into them, the limits clamp them,
// and the object turns toward the result without roll.
#include "game/gameplay/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "game/gameplay/AimMath.h"

namespace game {

// Turns its object from accumulated yaw and pitch. Input arrives as mouse axes or as drag deltas
// stored by setMouseData. Update adds it to the angles, merges recoil, applies the limits and
// rotates from the base that Start captured, so Start has to run first. Nothing moves until
// setAimValue has switched the look on.
void SmoothMouseLook::setMouseData(glm::vec2 data) {
    PointerX = data.x / 10.0f;
    PointerY = data.y / 10.0f;
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // The remainder comes first, so with limits of -360 and 360 a yaw of 365 becomes 5 and the
    // turn goes on instead of sticking at the limit. min must not exceed max, as std::clamp
    // requires.
    return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::Start() {
    // Our physics has no rigid bodies, so there is no body rotation to freeze here.
    myTransform = &gameObject();
    glm::vec3 base{0.0f};
    if (engine::Transform* parent = transform().parent()) base = parent->eulerAngles();
    originalRotation = engine::Transform::QuatFromEuler({base.x, base.y, 0.0f});
    // Copied once: a later change to sensitivity does not reach Update, which reads only
    // sensitivityAmt.
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::Update() {
    if (!canMouseLook) return;
    if (OnUI) {
        mouseX = PointerX;
        mouseY = PointerY;
        PointerX = PointerY = 0.0f;  // each drag delta turns the view once
    } else {
        mouseX = engine::Input::GetAxisRaw("Mouse X");
        mouseY = engine::Input::GetAxisRaw("Mouse Y");
    }
    const float scale = engine::Time::TimeScale();
    const float smoothDt = engine::Time::SmoothDeltaTime();
    // Frozen time: nothing turns (the desktop cursor is never captured, so there is nothing to release).
    if (!(scale > 0.0f) || !(smoothDt > 0.0f)) return;

    const float oldX = rotationX;
    if (!dzAiming) {
        rotationX += mouseX * sensitivityAmt * scale;
        rotationY += (invertVerticalLook ? -1.0f : 1.0f) * mouseY * sensitivityAmt * scale;
    }
    // Recoil is folded in only when it exceeds the limit less this frame's input: with a maximum
    // of 85 and 2 degrees of input, above 83. Smaller recoil stays separate and is added when the
    // quaternions are built.
    if (maximumY - mouseY * sensitivityAmt * scale < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - mouseX * sensitivityAmt * scale < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays in range: with recoil 3 and a maximum
    // of 85, rotationY stops at 82.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), glm::vec3(0, 1, 0));
    yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), glm::vec3(-1, 0, 0));
    // Wrapping can take the yaw from 359 to 1, where plain subtraction would give -358.
    horizontalDelta = aim::DeltaAngle(oldX, rotationX);
    if (thirdPerson) return;

    glm::quat target = originalRotation * xQuaternion * yQuaternion;
    engine::Transform& t = transform();
    if (engine::Time::GameTime() > playerMovedTime + kSnapAfterMove) {
        // At smoothSpeed 0.35, a 1/60 s step and scale 1 this covers 0.35 of the remaining turn.
        // The cap at 1 keeps slerp from overshooting.
        float f = std::clamp(smoothSpeed * smoothDt * 60.0f / scale, 0.0f, 1.0f);
        t.SetRotation(glm::slerp(t.rotation(), target, f));
    } else {
        t.SetRotation(target);
    }
    // Interpolating between two orientations can bring in roll, so z is zeroed after the turn.
    glm::vec3 euler = t.eulerAngles();
    t.SetEulerAngles({euler.x, euler.y, 0.0f});
}

void SmoothMouseLook::Register(engine::TypeBuilder<SmoothMouseLook>& t) {
    t.Field("playerObj", &SmoothMouseLook::playerObj);
    t.Field("sensitivity", &SmoothMouseLook::sensitivity);
    t.Field("minimumX", &SmoothMouseLook::minimumX);
    t.Field("maximumX", &SmoothMouseLook::maximumX);
    t.Field("minimumY", &SmoothMouseLook::minimumY);
    t.Field("maximumY", &SmoothMouseLook::maximumY);
    t.Field("smoothSpeed", &SmoothMouseLook::smoothSpeed);
    t.Field("playerMovedTime", &SmoothMouseLook::playerMovedTime);
    t.Field("recoilX", &SmoothMouseLook::recoilX);
    t.Field("recoilY", &SmoothMouseLook::recoilY);
    t.Field("dzAiming", &SmoothMouseLook::dzAiming);
    t.Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook);
    t.Field("thirdPerson", &SmoothMouseLook::thirdPerson);
    t.Field("tpIdleCamRotate", &SmoothMouseLook::tpIdleCamRotate);
    t.Field("OnUI", &SmoothMouseLook::OnUI);
    t.Method("setAimValue", &SmoothMouseLook::setAimValue);
}

}  // namespace game
