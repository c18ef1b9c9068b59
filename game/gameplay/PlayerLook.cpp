// The touch look: fingers and keys move two target angles, the limits hold them, and the player's rotation
// eases toward them on real time, so the view still turns while the game clock is frozen.
#include "game/gameplay/PlayerLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/AimMath.h"
#include "game/gameplay/LookOptions.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLookLimit.h"

namespace game {

using engine::Input;
using engine::TouchPhase;

float PlayerLook::ZoomValue() const {
    const engine::ui::Slider* slider = ZoomSlider.Get();
    if (!slider) return 1.0f;
    return std::max(slider->value(), kUnzoomedValue);
}

float PlayerLook::DragDegreesPerPixel(float zoom, float screenHeight) {
    // A screen that reports no height yet is taken as the reference one; a NaN slider value as unzoomed.
    const float pointsPerPixel = screenHeight > 0.0f ? kReferenceHeight / screenHeight : 1.0f;
    const float divisor = zoom > kUnzoomedValue ? zoom : kUnzoomedValue;
    return kTouchDegreesPerPoint * pointsPerPixel / divisor;
}

engine::ui::Slider* PlayerLook::FindZoomSlider() {
    // The play screen's zoom slider is the one whose change applies the zoom; it is hidden until play starts.
    for (engine::ui::Slider* slider : engine::FindObjectsOfType<engine::ui::Slider>(true))
        for (const engine::HandlerCall& call : slider->onValueChanged.Calls())
            if (call.method && call.method->name == "UpdateZoom") return slider;
    return nullptr;
}

void PlayerLook::Start() {
    // By now the mission set-up has put the player at the vantage point with its rotation.
    glm::vec3 euler = transform().eulerAngles();
    OffsetX = euler.x;
    OffsetY = euler.y;
    if (engine::GameObject* pos = engine::GameObject::FindGameObjectWithTag("PlayerPos"))
        PlayerLimit = pos->GetComponent<PlayerLookLimit>();
    if (!PlayerLimit) engine::Log::Warning("PlayerLook: no PlayerLookLimit on an object tagged \"PlayerPos\"; the view stays still");
    if (!ZoomSlider) ZoomSlider = FindZoomSlider();
    if (!PlayScreenCtrl)
        if (engine::GameObject* screen = engine::GameObject::FindGameObjectWithTag("PlayScreenController"))
            PlayScreenCtrl = screen->GetComponent<PlayScreenController>();
}

void PlayerLook::Update() {
    PlayScreenController* screen = PlayScreenCtrl.Get();
    const bool live = screen && screen->IsGameStarted && !DontMove && PlayerLimit;
    if (live && !ZoomSlider && !warnedNoSlider) {
        warnedNoSlider = true;
        engine::Log::Warning("PlayerLook: no ZoomSlider set; the look turns at its full-zoom speed");
    }
    const float dt = engine::Time::UnscaledDeltaTime();
    const float zoom = ZoomValue();
    // Keys and sticks are rates, so they scale with the frame time; drags are distances moved this frame.
    const float perPixel = DragDegreesPerPixel(zoom, Input::ScreenSize().y);

    // --- play options: the look speed multiplies the gain before the zoom divides it, the inverted look
    // flips every pitch change, and the mouse and gamepad stick add to the keys and fingers. ---
    const float gain = look::Gain();
    const float pitchSign = look::PitchSign();
    if (live) {
        const glm::vec2 stick = look::StickAxes();
        float h = Input::GetAxisRaw("Horizontal") + stick.x, v = Input::GetAxisRaw("Vertical") + stick.y;
        if (h != 0.0f || v != 0.0f) {
            PlayerYTargetAngle += h * kAxisSpeed * gain * dt / zoom;
            PlayerXTargetAngle += v * -kAxisSpeed * gain * pitchSign * dt / zoom;
        }
        const glm::vec2 mouse = look::MouseDragPixels();
        PlayerYTargetAngle += mouse.x * perPixel * gain;
        PlayerXTargetAngle += mouse.y * -perPixel * gain * pitchSign;
    }
    // --- end of the play options ---

    // The zoom finger is followed even while the look is locked or paused: one lifted then must not stay
    // reserved, or a later finger with its id could never turn the view.
    const float screenWidth = Input::ScreenSize().x;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        engine::Touch touch = Input::GetTouch(i);
        // play options: the strip is on the right in the left-handed layout
        if (touch.phase == TouchPhase::Began && look::InZoomStrip(touch.position.x, screenWidth)) ZoomTouchId = touch.fingerId;
        if (live && touch.phase == TouchPhase::Moved && touch.fingerId != ZoomTouchId) {
            PlayerYTargetAngle += touch.deltaPosition.x * perPixel * gain;
            PlayerXTargetAngle += touch.deltaPosition.y * -perPixel * gain * pitchSign;
        }
        // A cancelled touch is over as surely as an ended one.
        if ((touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) && touch.fingerId == ZoomTouchId)
            ZoomTouchId = kNoZoomTouch;
    }
    if (!live) return;

    ApplyLimits();

    glm::quat target = engine::Transform::QuatFromEuler({PlayerXTargetAngle + OffsetX, PlayerYTargetAngle + OffsetY, 0.0f});
    transform().SetRotation(aim::Nlerp(transform().rotation(), target, dt * kEaseRate));
}

void PlayerLook::ApplyLimits() {
    const PlayerLookLimit& limit = *PlayerLimit;
    // Upper bound first, then the lower one: limits that contradict each other end on the lower bound.
    if (PlayerYTargetAngle > static_cast<float>(limit.right)) PlayerYTargetAngle = static_cast<float>(limit.right);
    if (PlayerYTargetAngle < static_cast<float>(-limit.left)) PlayerYTargetAngle = static_cast<float>(-limit.left);
    if (PlayerXTargetAngle > static_cast<float>(limit.down)) PlayerXTargetAngle = static_cast<float>(limit.down);
    if (PlayerXTargetAngle < static_cast<float>(-limit.up)) PlayerXTargetAngle = static_cast<float>(-limit.up);
}

void PlayerLook::Register(engine::TypeBuilder<PlayerLook>& t) {
    t.Field("PlayScreenCtrl", &PlayerLook::PlayScreenCtrl);
    t.Field("ZoomSlider", &PlayerLook::ZoomSlider);
    t.Field("PlayerYTargetAngle", &PlayerLook::PlayerYTargetAngle);
    t.Field("PlayerXTargetAngle", &PlayerLook::PlayerXTargetAngle);
    t.Field("DontMove", &PlayerLook::DontMove);
    t.Method("LockMove", &PlayerLook::LockMove);
}

}  // namespace game
