// Tweens of a widget's position, rotation about the screen normal and scale over a duration with a named easing
// curve. They run on game time in the frame's Animation phase, so a time scale of 0 holds them where they are.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;

enum class TweenProperty { Position, Rotation, Scale };

class Tween {
public:
    /// Moves `anchoredPosition` from where it is now to `to`. Returns the tween's id (never 0).
    static std::uint64_t Move(ui::RectTransform& target, glm::vec2 to, float duration, Ease ease = Ease::Linear);
    /// Turns `rotation` (degrees) from where it is now to `to`.
    static std::uint64_t Rotate(ui::RectTransform& target, float to, float duration, Ease ease = Ease::Linear);
    /// Scales `localScale` from where it is now to `to`.
    static std::uint64_t Scale(ui::RectTransform& target, glm::vec2 to, float duration, Ease ease = Ease::Linear);
    /// The general form: `from` to `to` of one property; the value jumps to `from` at once.
    /// [Limit: duration >= 0] 0 (or less) sets `to` on the next Animation phase.
    static std::uint64_t Start(ui::RectTransform& target, TweenProperty property, glm::vec2 from, glm::vec2 to,
                               float duration, Ease ease, std::function<void()> onComplete = {});

    /// Stops one tween where it is; its completion is not called. Unknown ids are ignored.
    static void Cancel(std::uint64_t id);
    /// Stops every tween of `target` (of one property, or of all).
    static void CancelAll(const ui::RectTransform& target);
    static bool IsRunning(std::uint64_t id);
    static int RunningCount();

    /// Advances every tween by `gameSeconds` (the Animation phase calls this with the frame's game time).
    static void Advance(float gameSeconds);

private:
    struct Running {
        std::uint64_t id;
        Ref<ui::RectTransform> target;
        TweenProperty property;
        glm::vec2 from, to;
        float duration, elapsed;
        Ease ease;
        std::function<void()> onComplete;
    };
    static std::vector<Running>& List();
    static void Apply(ui::RectTransform& target, TweenProperty property, glm::vec2 value);
    static void EnsureHook();
};

}  // namespace engine
