// Tweens of an object's position, turn about the screen normal and scale over a duration with an easing curve.
// They advance once a frame in the Animation phase (after routines, before LateUpdate), on game time unless
// asked for real time, so a time scale of 0 holds them where they are.
#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace ui {
class RectTransform;
}

/// The handle of a started tween; {0} means none. Stays valid (and reads as inactive) once the tween ends.
struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0.0f;     ///< Seconds before the tween starts moving. [Limit: >= 0]
    bool realTime = false;  ///< Run on unscaled real time, so a time scale of 0 does not hold it.
    /// Called once, in the frame the tween writes its final value; not called when it is cancelled or
    /// replaced. It may start new tweens.
    std::function<void()> onComplete;
};

/// A tween reads its start value when its delay ends and writes exactly its end value when it completes; a
/// duration of 0 jumps to the end at its first update. A new tween of the same property of the same object
/// replaces the running one, so an opening and a closing animation never fight over a panel. A tween whose
/// object is destroyed ends silently.
class Tween {
public:
    /// Moves a widget's anchored position to `to`.
    static TweenHandle MoveAnchored(ui::RectTransform& widget, glm::vec2 to, float duration, TweenOptions options = {});
    /// Moves an object's local position to `to`.
    static TweenHandle MoveLocal(GameObject& object, glm::vec3 to, float duration, TweenOptions options = {});
    /// Turns by `degrees` about the screen normal: a widget's rotation (counter-clockwise on screen), or an
    /// object's local rotation about its forward axis. Relative, so +360 is one full turn.
    static TweenHandle RotateBy(GameObject& object, float degrees, float duration, TweenOptions options = {});
    /// Scales to `to`, through SetLocalScale.
    static TweenHandle ScaleTo(GameObject& object, glm::vec3 to, float duration, TweenOptions options = {});

    /// Stops a tween where it is, without its completion callback. A handle that has ended is ignored.
    static void Cancel(TweenHandle tween);
    /// Waiting for its delay or moving.
    static bool IsActive(TweenHandle tween);
    /// Tweens running in the current world.
    static int ActiveCount();
};

/// An object's local scale. On a widget, x and y are its RectTransform's scale (what is drawn) and z is kept on
/// its Transform, which a flat widget does not draw; other objects use their Transform alone.
glm::vec3 LocalScale(const GameObject& object);
void SetLocalScale(GameObject& object, glm::vec3 scale);

}  // namespace engine
