// The scenery test of a shot: a ray against each box in the box's own space (the slab method).
#include "game/gameplay/SceneryHit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/StaticBatchBake.h"

namespace game {

namespace {

// The ray's entry into the unit cube centred on the origin, as the ray parameter and the face's axis (with sign).
bool EnterUnitCube(const glm::vec3& origin, const glm::vec3& direction, float& t, glm::vec3& face) {
    float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < -0.5f || o > 0.5f) return false;
            continue;
        }
        float t0 = (-0.5f - o) / d, t1 = (0.5f - o) / d;
        float sign = -1.0f;  // entering through the face on the low side
        if (t0 > t1) std::swap(t0, t1), sign = 1.0f;
        if (t0 > near) near = t0, face = glm::vec3(0.0f), face[axis] = sign;
        far = std::min(far, t1);
        if (near > far) return false;
    }
    if (near < 0.0f) return false;  // starting inside (or behind): nothing in front to strike
    t = near;
    return true;
}

float SegmentDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

}  // namespace

SceneryBoxes SceneryBoxes::Gather() {
    SceneryBoxes out;
    for (auto* geometry : engine::FindObjectsOfType<engine::render::StaticGeometry>())
        for (const engine::render::SceneryPiece& piece : engine::render::SceneryUnder(*geometry)) {
            if (piece.mesh != "Cube") continue;
            const glm::vec3 centre(piece.world[3]);
            // Half the sum of its edges: never less than its half diagonal, sheared or not.
            const float radius = 0.5f * (glm::length(glm::vec3(piece.world[0])) + glm::length(glm::vec3(piece.world[1])) +
                                         glm::length(glm::vec3(piece.world[2])));
            out.boxes.push_back({glm::inverse(piece.world), centre, radius});
        }
    return out;
}

SceneryBoxes SceneryBoxes::Near(glm::vec3 a, glm::vec3 b, float reach) const {
    SceneryBoxes out;
    for (const Box& box : boxes)
        if (SegmentDistance(box.centre, a, b) <= box.radius + reach) out.boxes.push_back(box);
    return out;
}

std::optional<SceneryHit> SceneryBoxes::Raycast(const engine::Ray& ray, float range) const {
    const glm::vec3 direction = glm::normalize(ray.direction);
    std::optional<SceneryHit> nearest;
    for (const Box& box : boxes) {
        // Into the box's space; the ray's parameter stays the world distance, as the direction is not normalised there.
        glm::vec3 origin(box.toBox * glm::vec4(ray.origin, 1.0f)), along(box.toBox * glm::vec4(direction, 0.0f));
        float t = 0.0f;
        glm::vec3 face;
        if (!EnterUnitCube(origin, along, t, face) || t > range || (nearest && t >= nearest->distance)) continue;
        glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(box.toBox)) * face);
        nearest = SceneryHit{t, ray.origin + direction * t, normal};
    }
    return nearest;
}

std::optional<SceneryHit> RaycastScenery(const engine::Ray& ray, float range) {
    return SceneryBoxes::Gather().Raycast(ray, range);
}

}  // namespace game
