// The person a scope on a rooftop would pick out at a given distance: nearest to it among those with a clear line
// from the eye past every box of the city (its walls have no colliders, so the boxes themselves are tested).
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/sandbox/CrowdTestController.h"

namespace render_testing {

/// Whether the segment from `a` to `b` passes through the unit cube of `world`.
inline bool SegmentHitsBox(const glm::mat4& world, glm::vec3 a, glm::vec3 b) {
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 p = glm::vec3(inv * glm::vec4(a, 1)), q = glm::vec3(inv * glm::vec4(b, 1)), d = q - p;
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (p[k] < -0.5f || p[k] > 0.5f) return false;
            continue;
        }
        float u = (-0.5f - p[k]) / d[k], v = (0.5f - p[k]) / d[k];
        t0 = std::max(t0, std::min(u, v)), t1 = std::min(t1, std::max(u, v));
        if (t0 > t1) return false;
    }
    return true;
}

inline engine::GameObject* ScopeTarget(const game::CrowdTestController& crowd, glm::vec3 eye, float distance) {
    std::vector<glm::mat4> boxes;
    for (auto* mr : engine::FindObjectsOfType<engine::render::MeshRenderer>())
        if (mr->mesh == "Cube") boxes.push_back(mr->transform().LocalToWorldMatrix());
    engine::GameObject* target = nullptr;
    float best = 1e9f;
    for (const auto& ref : crowd.crowd()) {
        engine::GameObject* p = ref.Get();
        if (!p) continue;
        glm::vec3 chest = p->transform().position() + glm::vec3(0, 1.2f, 0), head = chest + glm::vec3(0, 0.5f, 0);
        float off = std::abs(glm::distance(eye, chest) - distance);
        if (off >= best) continue;
        glm::vec3 dir = glm::normalize(chest - eye);
        glm::vec3 nearChest = chest - dir * 0.6f, nearHead = head - dir * 0.6f;
        bool clear = std::none_of(boxes.begin(), boxes.end(), [&](const glm::mat4& m) {
            return SegmentHitsBox(m, eye, nearChest) || SegmentHitsBox(m, eye, nearHead);
        });
        if (clear) best = off, target = p;
    }
    return target;
}

}  // namespace render_testing
