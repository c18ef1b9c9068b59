// Small angle and rotation helpers shared by the look controls and the weapon motion.
#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game::aim {

/// Normalised linear interpolation along the shorter arc; `t` is clamped to [0, 1].
inline glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f) to = -to;
    glm::quat q = from * (1.0f - t) + to * t;
    float len = glm::length(q);
    return len > 0.0f ? q / len : to;
}

/// The signed angle from `from` to `to` in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace game::aim
