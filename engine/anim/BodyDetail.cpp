// meshoptimizer's simplifier and its cache, overdraw and vertex-fetch optimisers over a skinned body.
#include "engine/anim/BodyDetail.h"

#include <algorithm>

#include <meshoptimizer.h>

namespace engine::BodyDetail {

namespace {

/// Each lower level's share of the full body's triangles, and how far (a share of the body's size) its shape may
/// move to get there. A body of boxes loses volume fast under edge collapses (a collapsed edge turns a box into a
/// wedge): past these errors a person visibly thins where they change level, so the simplifier stops short of the
/// share where it must (the procedural person keeps 208 of 216 triangles in the middle and 120 in the lowest).
constexpr float kShares[kLevels] = {1.0f, 0.75f, 0.45f};
constexpr float kErrors[kLevels] = {0.0f, 0.02f, 0.03f};
constexpr float kOverdrawThreshold = 1.05f;  ///< How much worse for the vertex cache the overdraw order may be.

}  // namespace

void OptimizeTriangles(std::vector<std::uint32_t>& indices, const std::vector<glm::vec3>& positions) {
    if (indices.empty() || positions.empty()) return;
    meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), positions.size());
    meshopt_optimizeOverdraw(indices.data(), indices.data(), indices.size(), &positions[0].x, positions.size(),
                             sizeof(glm::vec3), kOverdrawThreshold);
}

std::vector<std::vector<std::uint32_t>> Simplify(const SkinnedMesh& mesh) {
    const std::size_t n = mesh.positions.size();
    std::vector<std::uint32_t> full;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* i = &mesh.indices[t];
        if (i[0] < n && i[1] < n && i[2] < n) full.insert(full.end(), i, i + 3);
    }
    std::vector<std::vector<std::uint32_t>> levels(kLevels - 1);
    if (full.empty()) return levels;
    const float* xyz = &mesh.positions[0].x;
    const std::vector<std::uint32_t>* above = &full;
    for (int l = 1; l < kLevels; ++l) {
        std::size_t target = std::max<std::size_t>(3, static_cast<std::size_t>(full.size() * kShares[l]) / 3 * 3);
        std::vector<std::uint32_t> out(full.size());
        std::size_t got = meshopt_simplify(out.data(), full.data(), full.size(), xyz, n, sizeof(glm::vec3), target,
                                           kErrors[l], 0, nullptr);
        // Where edge collapses cannot get near the target (a body already low in triangles), the sloppy variant
        // merges nearby vertices instead.
        if (got > target * 3 / 2)
            got = meshopt_simplifySloppy(out.data(), full.data(), full.size(), xyz, n, sizeof(glm::vec3), target,
                                         kErrors[l] * 2, nullptr);
        out.resize(got);
        std::vector<std::uint32_t>& level = levels[l - 1];
        level = out.empty() || out.size() >= above->size() ? *above : out;
        OptimizeTriangles(level, mesh.positions);
        above = &level;
    }
    return levels;
}

bool Usable(const std::vector<std::vector<std::uint32_t>>& levels, std::size_t vertices) {
    if (levels.size() != kLevels - 1) return false;
    return std::all_of(levels.begin(), levels.end(), [&](const std::vector<std::uint32_t>& level) {
        return !level.empty() && level.size() % 3 == 0 &&
               std::all_of(level.begin(), level.end(), [&](std::uint32_t i) { return i < vertices; });
    });
}

Rig Baked(const Rig& rig) {
    Rig out = rig;
    SkinnedMesh& mesh = out.mesh;
    const std::size_t n = mesh.positions.size();
    if (n == 0 || mesh.joints.size() != n || mesh.weights.size() != n) return out;
    std::vector<std::uint32_t> full;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* i = &mesh.indices[t];
        if (i[0] < n && i[1] < n && i[2] < n) full.insert(full.end(), i, i + 3);
    }
    OptimizeTriangles(full, mesh.positions);
    // Vertices in the order the full body first uses them; any it never uses go last, so nothing is lost.
    std::vector<unsigned> remap(n);
    std::size_t used = meshopt_optimizeVertexFetchRemap(remap.data(), full.data(), full.size(), n);
    for (std::size_t v = 0; v < n; ++v)
        if (remap[v] == ~0u) remap[v] = static_cast<unsigned>(used++);
    SkinnedMesh moved = mesh;
    for (std::size_t v = 0; v < n; ++v) {
        moved.positions[remap[v]] = mesh.positions[v];
        moved.joints[remap[v]] = mesh.joints[v];
        moved.weights[remap[v]] = mesh.weights[v];
    }
    for (std::uint32_t& i : full) i = remap[i];
    moved.indices = std::move(full);
    moved.lowerDetail = Simplify(moved);
    mesh = std::move(moved);
    return out;
}

}  // namespace engine::BodyDetail
