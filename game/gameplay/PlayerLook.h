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
    /// The slider's lowest value. [Limit: slider value >= 0.01]
    static constexpr float kMinZoomValue = 0.01f;
    /// Slider values up to this are the unzoomed view, so they all turn the look as this one does; the look
    /// speed divides by the slider value, never by less. [Limit: divisor >= 0.1]
    static constexpr float kUnzoomedValue = 0.1f;
    /// Drags are measured in points of a screen this tall, so a finger turns the view alike on any phone.
    /// [Limit: pixels]
    static constexpr float kReferenceHeight = 720.0f;
    /// Degrees per point of drag at full zoom (value 1): a drag across the whole screen height turns the
    /// scope's 10 degree field of view, so the picture stays under the finger. Drags are already per frame
    /// and are never scaled by the frame time. [Limit: degrees per point at zoom 1; 0.14 at zoom 0.1 and below]
    static constexpr float kTouchDegreesPerPoint = 10.0f / kReferenceHeight;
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

    /// The divisor of the look speed: the slider's value, at least kUnzoomedValue (1 without a slider).
    float ZoomValue() const;
    /// Degrees one pixel of finger or mouse drag turns the look at slider value `zoom` on a screen
    /// `screenHeight` pixels tall, before the look options; the autoplayer plans its finger with it too.
    static float DragDegreesPerPixel(float zoom, float screenHeight);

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
