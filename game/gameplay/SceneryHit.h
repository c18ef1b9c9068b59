// Where a shot meets the street's scenery (which has no colliders of its own): the nearest face of the boxes the
// city is built of along a ray, and whether that face looks up (paving, a roof, a quay) or not (a wall).
#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"

namespace game {

struct SceneryHit {
    float distance = 0.0f;  ///< Along the ray. [Limit: >= 0, units]
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< Of the face struck, world space, unit length.
    /// A face looking up more than sideways: the ground under the people, or a roof.
    bool IsGround() const { return normal.y > 0.7f; }
};

/// The nearest hit within `range` on the static scenery of the active scene (every StaticGeometry's pieces).
/// [Limit: only "Cube" pieces are tested; others (a glTF crate) let the ray through]
std::optional<SceneryHit> RaycastScenery(const engine::Ray& ray, float range);

}  // namespace game
