// Levels of detail for skinned bodies, made with meshoptimizer: the asset tools bake them into a rig's file, and the
// renderer makes them itself, the same way, for a body whose file carries none.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/SkinnedMesh.h"

namespace engine::BodyDetail {

/// The levels a body is drawn at: the full one and the lower ones `Simplify` makes. [Limit: the renderer's own]
constexpr int kLevels = 3;

/// The lower levels of `mesh` (kLevels - 1 index lists over its vertices, each with fewer triangles than the one
/// above it, or the same list again where the simplifier cannot go lower), each ordered for the vertex cache and
/// then for overdraw. A mesh without triangles gives empty lists.
std::vector<std::vector<std::uint32_t>> Simplify(const SkinnedMesh& mesh);

/// Orders a triangle list for the vertex cache, then for overdraw, in place.
void OptimizeTriangles(std::vector<std::uint32_t>& indices, const std::vector<glm::vec3>& positions);

/// Whether every level in `levels` is a usable lower level of a mesh with `vertices` vertices: kLevels - 1 lists of
/// whole triangles, none empty, every index in range.
bool Usable(const std::vector<std::vector<std::uint32_t>>& levels, std::size_t vertices);

/// The rig as the asset tools write it: its triangles ordered for the vertex cache and overdraw, its vertices in the
/// order those triangles first use them, and its lower levels attached.
Rig Baked(const Rig& rig);

}  // namespace engine::BodyDetail
