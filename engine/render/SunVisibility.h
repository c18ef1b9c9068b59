// The sun's light on the static scenery, baked: for every corner of the merged triangles, whether the sun reaches it
// past the rest of the scenery, with faces split along the edges of the shadows until those are fine enough to read.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct BatchMaterial;

/// Shortest edge split to follow a shadow's outline, world units: a stride, fine enough for a building's shadow
/// on the street to read as one from the vantage. [Limit: > 0]
constexpr float kShadowEdge = 1.0f;
/// Farthest a caster may stand from what it shadows, world units. [Limit: > 0]
constexpr float kShadowReach = 600.0f;

/// Sets every corner's BatchVertex::sun (255: in the sun, 0: shaded by other scenery) of `materials`, whose
/// triangles are listed per material in `lists` (each a flat list of corner indices). Every lit material's
/// triangles cast; an unlit material neither casts nor is shaded. `sun` is the direction the light travels. Faces
/// a shadow's edge crosses are split (the neighbour sharing a split edge splits it too, so no crack opens) down to
/// kShadowEdge; their new corners are added to the materials' vertices.
void BakeSunVisibility(std::vector<BatchMaterial>& materials, std::vector<std::vector<std::vector<std::uint32_t>*>>& lists,
                       const glm::vec3& sun);

}  // namespace engine::render
