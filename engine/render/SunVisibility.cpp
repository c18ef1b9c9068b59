// Baking the sun's visibility: ray casts towards the sun through a bounding volume tree of the scenery's lit
// triangles (Bullet's), and conforming splits of the faces a shadow's edge crosses.
#include "engine/render/SunVisibility.h"

#include <array>
#include <bit>
#include <cmath>
#include <map>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/render/StaticBatchBake.h"

namespace engine::render {
namespace {

/// Rounds of splitting: each halves the edges a shadow crosses; from the merge's 16-unit faces four rounds reach
/// kShadowEdge, and the rest finish the faces the first splits left long and thin. [Limit: >= 0]
constexpr int kRounds = 5;
/// Edges at least this long are also split where only their middle sees the sun differently, so the shadow of
/// something small (a post) is not lost inside a large face. [Limit: > kShadowEdge]
constexpr float kProbedEdge = 8.0f;

/// The sun's apparent radius as a tangent, a little wider than the real 0.27 degrees so the fade shows at a
/// street's scale.
constexpr float kSunRim = 0.012f;

/// Stops at the first triangle the ray meets: any one shades.
struct AnyHit : btTriangleRaycastCallback {
    bool hit = false;
    AnyHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3&, btScalar, int, int) override {
        hit = true;
        return 0;  // shortens the ray to nothing: no further triangles are tried
    }
};

class Occluders {
public:
    Occluders(const std::vector<BatchMaterial>& materials, const std::vector<std::vector<std::vector<std::uint32_t>*>>& lists) {
        for (std::size_t m = 0; m < materials.size(); ++m) {
            if (!materials[m].lit) continue;
            for (const std::vector<std::uint32_t>* list : lists[m])
                for (std::uint32_t i : *list) {
                    const glm::vec3& p = materials[m].vertices[i].position;
                    corners.push_back(p.x), corners.push_back(p.y), corners.push_back(p.z);
                }
        }
        if (corners.empty()) return;
        for (int i = 0; i < static_cast<int>(corners.size() / 3); ++i) order.push_back(i);
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(order.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(order.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(order.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(corners.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
        shape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    }

    /// The share of the sun's disc seen from `p` on a face of normal `n`: its middle and four points of its rim, so
    /// a shadow's edge fades over a width that grows with the caster's distance, as a real one does, and reads
    /// smooth between the corners it is read at. Faces turned from the sun read 1: it gives them no light to take.
    float Visible(const glm::vec3& p, const glm::vec3& n, const glm::vec3& toSun) const {
        if (!shape || glm::dot(n, toSun) <= 0.0f) return 1.0f;
        const glm::vec3 side = glm::normalize(glm::cross(toSun, std::abs(toSun.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
        const glm::vec3 up = glm::cross(side, toSun);
        const glm::vec3 rays[5] = {toSun, toSun + side * kSunRim, toSun - side * kSunRim, toSun + up * kSunRim, toSun - up * kSunRim};
        int lit = 0;
        for (const glm::vec3& ray : rays) {
            const glm::vec3 d = glm::normalize(ray);
            // Off the surface a little, so the face never shades itself, nor its neighbours at a grazing sun.
            glm::vec3 from = p + n * 0.03f + d * 0.03f, to = from + d * kShadowReach;
            AnyHit hit({from.x, from.y, from.z}, {to.x, to.y, to.z});
            shape->performRaycast(&hit, hit.m_from, hit.m_to);
            lit += !hit.hit;
        }
        return static_cast<float>(lit) / 5.0f;
    }

private:
    std::vector<float> corners;
    std::vector<int> order;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

/// An edge by its corners' positions (bit for bit, in either order): faces of different pieces meeting along it
/// split it at the same new corner.
using EdgeKey = std::array<std::uint32_t, 6>;
EdgeKey KeyOf(const glm::vec3& a, const glm::vec3& b) {
    EdgeKey ka{std::bit_cast<std::uint32_t>(a.x), std::bit_cast<std::uint32_t>(a.y), std::bit_cast<std::uint32_t>(a.z)};
    EdgeKey kb{std::bit_cast<std::uint32_t>(b.x), std::bit_cast<std::uint32_t>(b.y), std::bit_cast<std::uint32_t>(b.z)};
    EdgeKey k{};
    const EdgeKey& lo = ka < kb ? ka : kb;
    const EdgeKey& hi = ka < kb ? kb : ka;
    for (int i = 0; i < 3; ++i) k[i] = lo[i], k[3 + i] = hi[i];
    return k;
}

struct Split {
    std::uint32_t middle = 0;
    bool marked = false;
};

void BakeMaterial(BatchMaterial& material, std::vector<std::vector<std::uint32_t>*>& lists, const Occluders& occluders,
                  const glm::vec3& toSun) {
    std::vector<BatchVertex>& vertices = material.vertices;
    std::vector<float> visible(vertices.size(), -1.0f);
    auto visibility = [&](std::uint32_t i) {
        if (visible.size() <= i) visible.resize(vertices.size(), -1.0f);
        if (visible[i] < 0.0f) visible[i] = occluders.Visible(vertices[i].position, vertices[i].normal, toSun);
        return visible[i];
    };
    for (int round = 0; round < kRounds; ++round) {
        // Each edge a shadow's outline crosses (its ends or its middle see the sun differently) is marked once,
        // whichever face finds it, with its new corner.
        std::map<EdgeKey, Split> edges;
        bool any = false;
        for (std::vector<std::uint32_t>* list : lists)
            for (std::size_t t = 0; t + 2 < list->size(); t += 3)
                for (int e = 0; e < 3; ++e) {
                    std::uint32_t a = (*list)[t + e], b = (*list)[t + (e + 1) % 3];
                    const float length = glm::distance(vertices[a].position, vertices[b].position);
                    if (length <= kShadowEdge) continue;
                    auto [it, added] = edges.try_emplace(KeyOf(vertices[a].position, vertices[b].position));
                    if (!added) continue;
                    BatchVertex m = vertices[a];
                    m.position = (vertices[a].position + vertices[b].position) * 0.5f;
                    m.uv = (vertices[a].uv + vertices[b].uv) * 0.5f;
                    it->second.middle = static_cast<std::uint32_t>(vertices.size());
                    vertices.push_back(m);
                    const float va = visibility(a), vb = visibility(b);
                    it->second.marked = va != vb || (length >= kProbedEdge && visibility(it->second.middle) != va);
                    any |= it->second.marked;
                }
        if (!any) break;
        // A face split for a shadow is split across its longest edge as well, so the pieces stay well shaped and
        // the shadow is not smeared along long thin slivers.
        auto edgeOf = [&](std::uint32_t a, std::uint32_t b) { return edges.find(KeyOf(vertices[a].position, vertices[b].position)); };
        std::vector<std::map<EdgeKey, Split>::iterator> longest;
        for (std::vector<std::uint32_t>* list : lists)
            for (std::size_t t = 0; t + 2 < list->size(); t += 3) {
                bool crossed = false;
                int far = 0;
                float farLength = -1.0f;
                for (int e = 0; e < 3; ++e) {
                    std::uint32_t a = (*list)[t + e], b = (*list)[t + (e + 1) % 3];
                    auto it = edgeOf(a, b);
                    crossed |= it != edges.end() && it->second.marked;
                    float length = glm::distance(vertices[a].position, vertices[b].position);
                    if (length > farLength) farLength = length, far = e;
                }
                if (!crossed) continue;
                auto it = edgeOf((*list)[t + far], (*list)[t + (far + 1) % 3]);
                if (it != edges.end()) longest.push_back(it);
            }
        for (auto it : longest) it->second.marked = true;
        for (std::vector<std::uint32_t>* list : lists) {
            std::vector<std::uint32_t> out;
            out.reserve(list->size());
            for (std::size_t t = 0; t + 2 < list->size(); t += 3) {
                std::uint32_t c[3] = {(*list)[t], (*list)[t + 1], (*list)[t + 2]};
                // The middle of edge e (from corner e to the next), or ~0u where it stays whole.
                std::uint32_t mid[3];
                int marked = 0;
                for (int e = 0; e < 3; ++e) {
                    auto it = edges.find(KeyOf(vertices[c[e]].position, vertices[c[(e + 1) % 3]].position));
                    bool split = it != edges.end() && it->second.marked;
                    mid[e] = split ? it->second.middle : ~0u;
                    marked += split;
                }
                auto emit = [&out](std::uint32_t x, std::uint32_t y, std::uint32_t z) { out.insert(out.end(), {x, y, z}); };
                if (marked == 0) {
                    emit(c[0], c[1], c[2]);
                } else if (marked == 3) {
                    emit(c[0], mid[0], mid[2]), emit(mid[0], c[1], mid[1]), emit(mid[2], mid[1], c[2]), emit(mid[0], mid[1], mid[2]);
                } else {
                    // Turned so that edge 0 is split and, with two, edge 1 too; the winding is kept.
                    int r = 0;
                    if (marked == 1) while (mid[r] == ~0u) ++r;
                    else while (mid[r] == ~0u || mid[(r + 1) % 3] == ~0u) ++r;
                    std::uint32_t a = c[r], b = c[(r + 1) % 3], d = c[(r + 2) % 3];
                    std::uint32_t ab = mid[r], bd = mid[(r + 1) % 3];
                    if (marked == 1) emit(a, ab, d), emit(ab, b, d);
                    else emit(a, ab, d), emit(ab, b, bd), emit(ab, bd, d);
                }
            }
            *list = std::move(out);
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].sun = static_cast<std::uint8_t>(std::lround(visibility(static_cast<std::uint32_t>(i)) * 255.0f));
}

}  // namespace

void BakeSunVisibility(std::vector<BatchMaterial>& materials, std::vector<std::vector<std::vector<std::uint32_t>*>>& lists,
                       const glm::vec3& sun) {
    if (!(glm::length(sun) > 0.0f)) return;
    const glm::vec3 toSun = -glm::normalize(sun);
    const Occluders occluders(materials, lists);
    for (std::size_t m = 0; m < materials.size(); ++m)
        if (materials[m].lit) BakeMaterial(materials[m], lists[m], occluders, toSun);
}

}  // namespace engine::render
