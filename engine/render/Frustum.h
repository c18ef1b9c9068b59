// The six planes of a camera's (or the sun's) view volume, for skipping what lies wholly outside it.
#pragma once
#include <glm/glm.hpp>

namespace engine::render {

struct Frustum {
    glm::vec4 planes[6];  ///< Inside is dot(plane.xyz, p) + plane.w >= 0.

    /// From a view-projection matrix whose clip volume is -w..w on every axis (GL's convention).
    explicit Frustum(const glm::mat4& viewProj) {
        glm::mat4 m = glm::transpose(viewProj);
        planes[0] = m[3] + m[0], planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1], planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2], planes[5] = m[3] - m[2];
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    /// False only when the box is certainly outside.
    bool Box(const glm::vec3& lo, const glm::vec3& hi) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
    bool Sphere(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

/// The matrix that stretches the window `lo`..`hi` of clip space (x and y, within -1..1) over the whole of it: times
/// a view-projection, the view-projection of just that part of the picture (for culling to it).
inline glm::mat4 ClipWindow(const glm::vec2& lo, const glm::vec2& hi) {
    glm::mat4 stretch(1.0f);
    stretch[0][0] = 2.0f / (hi.x - lo.x), stretch[1][1] = 2.0f / (hi.y - lo.y);
    stretch[3][0] = -(hi.x + lo.x) / (hi.x - lo.x), stretch[3][1] = -(hi.y + lo.y) / (hi.y - lo.y);
    return stretch;
}

/// The world box around the box [lo, hi] of a space that `m` maps to the world.
inline void TransformBox(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& outLo, glm::vec3& outHi) {
    glm::vec3 c = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f)), e = (hi - lo) * 0.5f, r(0.0f);
    for (int i = 0; i < 3; ++i) r += glm::abs(glm::vec3(m[i])) * e[i];
    outLo = c - r, outHi = c + r;
}

}  // namespace engine::render
