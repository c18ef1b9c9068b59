// Touch look of the sniper: a finger drags the view within the vantage point's limits, slower when zoomed,
// eased toward its target on real time.
#pragma once
#include <climits>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Slider;
}

namespace game {

class PlayScreenController;
class PlayerLookLimit;

class PlayerLook : public engine::Component {
public:
    static constexpr std::int32_t kNoZoomTouch = INT32_MIN;  ///< ZoomTouchId when no finger holds the zoom.
    /// Touches that begin left of this fraction of the screen width belong to the zoom slider (right of
    /// 1 minus it in the left-handed layout).
    static constexpr float kZoomStripWidth = 0.2f;
    /// The look speed divides by the slider value; a slider set to 0 would make it infinite.
    /// [Limit: divisor >= 0.01]
    static constexpr float kMinZoomValue = 0.01f;
    static constexpr float kTouchSpeed = 30.0f;  ///< Degrees per pixel-second of finger motion at zoom 1.
    static constexpr float kAxisSpeed = 100.0f;  ///< Degrees per second of full stick or arrow key at zoom 1.
    static constexpr float kEaseRate = 3.0f;     ///< Share of the remaining turn eased per real second.

    engine::Ref<PlayScreenController> PlayScreenCtrl;  ///< Its IsGameStarted gates the look.
    engine::Ref<engine::ui::Slider> ZoomSlider;        ///< Its value divides the look speed.
    float PlayerYTargetAngle = 0.0f;  ///< Target yaw from the start direction, degrees.
    float PlayerXTargetAngle = 0.0f;  ///< Target pitch from the start direction, degrees, positive down.
    float OffsetX = 0.0f;             ///< Pitch of the player before the first frame.
    float OffsetY = 0.0f;             ///< Yaw of the player before the first frame.
    std::int32_t ZoomTouchId = kNoZoomTouch;
    bool DontMove = false;  ///< Locked while the bullet camera flies.
    engine::Ref<PlayerLookLimit> PlayerLimit;

    void LockMove(bool p) { DontMove = p; }

    /// The divisor of the look speed: the slider's value, at least kMinZoomValue (1 without a slider).
    float ZoomValue() const;

    /// The slider whose value change calls UpdateZoom, hidden ones included; used when ZoomSlider is not set.
    static engine::ui::Slider* FindZoomSlider();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<PlayerLook>& t);

private:
    void ApplyLimits();
    bool warnedNoSlider = false;
};

}  // namespace game
