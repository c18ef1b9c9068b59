// Where a shot meets the street's scenery (which has no colliders of its own): the nearest face of the boxes the
// city is built of along a ray, and whether that face looks up (paving, a roof, a quay) or not (a wall).
#pragma once
#include <optional>
#include <vector>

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

/// The scenery's boxes as they stand now, gathered once for many rays in a row (the kill shot's camera tests its
/// whole path when the shot is fired).
/// [Limit: only "Cube" pieces are kept; others (a glTF crate) let rays through]
class SceneryBoxes {
public:
    /// Every StaticGeometry's boxes in the active scene.
    static SceneryBoxes Gather();
    /// Only the boxes that come within `reach` of the segment from `a` to `b`.
    SceneryBoxes Near(glm::vec3 a, glm::vec3 b, float reach) const;
    /// The nearest face within `range` along the ray; a box the ray starts inside is not struck.
    std::optional<SceneryHit> Raycast(const engine::Ray& ray, float range) const;
    std::size_t size() const { return boxes.size(); }

private:
    struct Box {
        glm::mat4 toBox;  ///< World into the unit cube centred on the box's origin.
        glm::vec3 centre;
        float radius;  ///< Of the sphere round its corners.
    };
    std::vector<Box> boxes;
};

/// The nearest hit within `range` on the static scenery of the active scene (every StaticGeometry's pieces).
std::optional<SceneryHit> RaycastScenery(const engine::Ray& ray, float range);

}  // namespace game
