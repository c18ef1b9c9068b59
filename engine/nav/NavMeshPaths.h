// Questions about the navigation mesh in use that content checks ask: is a point on it, and can one walk
// from one point to another without stopping short.
#pragma once
#include <glm/glm.hpp>

namespace engine::navpaths {

/// True when the mesh has a polygon within `horizontal` units sideways and `vertical` units up or down of
/// `point`; `nearest` (if given) receives the closest point of that polygon.
bool OnMesh(const glm::vec3& point, float horizontal, float vertical, glm::vec3* nearest = nullptr);

/// True when a path along the mesh joins the polygons under `from` and `to` (each found as OnMesh finds it)
/// and ends on the polygon of `to`, not short of it. [Limit: paths of at most 4096 polygons]
bool Reachable(const glm::vec3& from, const glm::vec3& to, float horizontal = 0.5f, float vertical = 1.0f);

}  // namespace engine::navpaths
