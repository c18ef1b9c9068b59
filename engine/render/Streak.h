// A soft, translucent streak of light or air: a ribbon along its object's backward axis that always turns its
// face to the camera. For the wake of something fast and the air rushing past it.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {

/// Runs from its object's origin (the head) back along local -Z for `length`, `headWidth` across at the head
/// narrowing to `tailWidth`, its colour fading from `color` at the head to nothing at the tail. Drawn after
/// everything solid, tested against it but hiding nothing.
class Streak : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};  ///< At the head; alpha is the opacity there. [Limit: 0..1]
    float length = 1.0f;       ///< World units along the object's -Z (its scale ignored). [Limit: > 0]
    float headWidth = 0.02f;   ///< World units. [Limit: >= 0]
    float tailWidth = 0.0f;    ///< World units. [Limit: >= 0]
    bool additive = false;     ///< Adds its light to what is behind (a glow) instead of covering it.
    /// Closer to the camera than this it fades away, so nothing smears across the lens. [Limit: world units, >= 0]
    float nearFade = 0.1f;
    /// Air rushing past: the streak slides back along -Z at this speed on real time, starting again at the head
    /// once it has slid `flowSpan` back. 0 keeps it still. [Limit: world units per second, >= 0]
    float flow = 0.0f;
    float flowSpan = 1.0f;  ///< [Limit: world units, > 0]
    float flowPhase = 0.0f;  ///< Where in its slide it starts, as a share of `flowSpan`. [Limit: 0..1]
    /// Shown in full only while its object moves at least this fast (real time); slower, it fades in proportion.
    /// 0: always in full. [Limit: world units per second, >= 0]
    float fullSpeed = 0.0f;

    /// The opacity its motion gives it now: 1, or less while slower than `fullSpeed`.
    float SpeedOpacity() const { return speedOpacity; }

    void OnEnable() override;
    void LateUpdate() override;
    static void Register(TypeBuilder<Streak>& t);

private:
    glm::vec3 lastPosition{0.0f};
    bool measured = false;
    float speedOpacity = 1.0f;
};

}  // namespace engine::render
