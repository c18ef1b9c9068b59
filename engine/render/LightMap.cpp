// Baking the light map: the lit faces grouped into coplanar charts, each chart's texels found on its faces, rays
// cast from them towards the sun through a bounding volume tree of the scenery's lit triangles (Bullet's) on a few
// threads, and the charts that are neither wholly lit nor wholly shaded packed in rows into the atlas.
#include "engine/render/LightMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <thread>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/render/StaticBatchBake.h"

namespace engine::render {
namespace {

/// The sun's apparent radius as a tangent, a little wider than the real 0.27 degrees so the fade shows at a
/// street's scale.
constexpr float kSunRim = 0.006f;
/// Texels around a change in what the middle of the sun's disc sees that are read over the whole disc (five rays):
/// an edge fades over its caster's distance times twice kSunRim, so three street texels hold the fade of a caster
/// up to about 30 units away; farther ones end their fade a little sooner. [Limit: >= 1]
constexpr int kPenumbraTexels = 3;
/// Longest side of one chart, world units: a larger coplanar run (a city's ground) is cut into tiles. [Limit: > 0]
constexpr float kChartSpan = 8.0f;
/// Threads the bake casts its rays on, at most. [Limit: >= 1]
constexpr unsigned kMaxThreads = 4;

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
        order.resize(corners.size() / 3);
        std::iota(order.begin(), order.end(), 0);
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

    /// Whether the ray from `p` on a face of normal `n` along `d` (towards the sun) reaches past the scenery. The
    /// tree is only read: threads may ask at once.
    bool Reaches(const glm::vec3& p, const glm::vec3& n, const glm::vec3& d) const {
        if (!shape) return true;
        // Off the surface a little, so the face never shades itself, nor its neighbours at a grazing sun.
        const glm::vec3 from = p + n * 0.03f + d * 0.03f, to = from + d * kShadowReach;
        AnyHit hit({from.x, from.y, from.z}, {to.x, to.y, to.z});
        shape->performRaycast(&hit, hit.m_from, hit.m_to);
        return !hit.hit;
    }

private:
    std::vector<float> corners;
    std::vector<int> order;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

/// `work(i)` for i in [0, n), spread over threads in fixed slices (the result does not depend on how many).
template <class Work>
void Parallel(std::size_t n, Work&& work) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::atomic<std::size_t> next{0};
    constexpr std::size_t kSlice = 256;
    auto run = [&] {
        for (std::size_t start; (start = next.fetch_add(kSlice)) < n;)
            for (std::size_t i = start; i < std::min(n, start + kSlice); ++i) work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
    for (std::thread& t : pool) t.join();
}

/// The point of triangle (a, b, c) nearest to `p`, all in one plane.
glm::vec2 Nearest(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    const float area = cross(b - a, c - a);
    const float s0 = cross(b - a, p - a), s1 = cross(c - b, p - b), s2 = cross(a - c, p - c);
    if (area != 0.0f && ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))) return p;
    auto onSegment = [](glm::vec2 p, glm::vec2 u, glm::vec2 v) {
        const glm::vec2 e = v - u;
        const float l = glm::dot(e, e);
        return l > 0.0f ? u + e * std::clamp(glm::dot(p - u, e) / l, 0.0f, 1.0f) : u;
    };
    glm::vec2 best = onSegment(p, a, b);
    for (glm::vec2 q : {onSegment(p, b, c), onSegment(p, c, a)})
        if (glm::distance(p, q) < glm::distance(p, best)) best = q;
    return best;
}

/// Where a face reads its light when it has no chart of its own.
enum Block { kSunBlock = -2, kShadeBlock = -3 };

/// A face of a lit material: one triangle of one of its lists.
struct Face {
    int material;
    std::vector<std::uint32_t>* list;
    std::size_t at;  ///< Its first corner in `list`.
    glm::vec3 normal;
    float offset;    ///< The plane's: dot(normal, p) for p on it.
    int chart = -1;  ///< Or kSunBlock for a face turned from the sun (or without an area).
};

struct Chart {
    int material = 0;
    std::vector<int> faces;
    glm::vec3 origin{0.0f}, u{0.0f}, v{0.0f}, normal{0.0f};  ///< The grid's corner and axes, world space.
    float texel = 1.0f;
    int w = 0, h = 0;  ///< Texels, gutters included.
    std::vector<std::uint8_t> values;
    std::vector<char> covered;
    std::vector<glm::vec3> samples;  ///< Per covered texel: the point of the chart's faces it reads.
    int block = 0;   ///< kSunBlock or kShadeBlock when wholly so, else 0.
    int x = 0, y = 0;  ///< Place in the atlas.

    /// Texel coordinates of world point `p` on the chart's plane.
    glm::vec2 Texel(const glm::vec3& p) const { return {glm::dot(p - origin, u) / texel, glm::dot(p - origin, v) / texel}; }
};

/// Axes for a plane of normal `n`: along the world's X and Z on a floor or roof, level and upright on a wall, so
/// the texels line up with the buildings' edges.
void Axes(const glm::vec3& n, glm::vec3& u, glm::vec3& v) {
    if (std::abs(n.y) > 0.7f) {
        u = glm::normalize(glm::vec3(1, 0, 0) - n * n.x);
    } else {
        u = glm::normalize(glm::cross(glm::vec3(0, 1, 0), n));
    }
    v = glm::normalize(glm::cross(n, u));
}

/// A texel to bake: (chart << 32) | texel.
std::size_t ChartOf(std::uint64_t job) { return static_cast<std::size_t>(job >> 32); }
std::size_t TexelOf(std::uint64_t job) { return static_cast<std::size_t>(job & 0xffffffffu); }

/// Where a face without a chart reads the map: the middle of its block, in texture coordinates.
glm::vec2 BlockUv(int block, int width, int height) {
    constexpr float kBlock = static_cast<float>(1 << kLightMapMips);
    return {(block == kShadeBlock ? 1.5f : 0.5f) * kBlock / static_cast<float>(width), 0.5f * kBlock / static_cast<float>(height)};
}

void Encode(BatchVertex& v, glm::vec2 uv) {
    for (int k = 0; k < 2; ++k) v.light[k] = static_cast<std::uint16_t>(std::lround(std::clamp(uv[k], 0.0f, 1.0f) * 65535.0f));
}

/// Shelf packing, tallest first, into rows `width` wide; the height used, or -1 when a chart is wider.
int Pack(std::vector<Chart*>& charts, int width, int first) {
    int x = first, y = 0, row = 0;
    for (Chart* c : charts) {
        if (c->w > width) return -1;
        if (x + c->w > width) y += row, x = 0, row = 0;
        c->x = x, c->y = y;
        x += c->w;
        row = std::max(row, c->h);
    }
    return y + row;
}

}  // namespace

float LightMap::Sample(glm::vec2 uv) const {
    if (Empty()) return 1.0f;
    const float fx = std::clamp(uv.x * static_cast<float>(width) - 0.5f, 0.0f, static_cast<float>(width - 1));
    const float fy = std::clamp(uv.y * static_cast<float>(height) - 0.5f, 0.0f, static_cast<float>(height - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) { return static_cast<float>(texels[static_cast<std::size_t>(y) * width + x]) / 255.0f; };
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
}

bool ReadsBlock(const std::uint16_t light[2], const LightMap& map) {
    if (map.Empty()) return false;
    for (int block : {kSunBlock, kShadeBlock}) {
        BatchVertex v;
        Encode(v, BlockUv(block, map.width, map.height));
        if (v.light[0] == light[0] && v.light[1] == light[1]) return true;
    }
    return false;
}

LightMap BakeLightMap(std::vector<BatchMaterial>& materials, std::vector<std::vector<std::vector<std::uint32_t>*>>& lists,
                      const glm::vec3& sun) {
    LightMap out;
    if (!(glm::length(sun) > 0.0f)) return out;
    const glm::vec3 toSun = -glm::normalize(sun);
    const Occluders occluders(materials, lists);
    constexpr int kBlock = 1 << kLightMapMips;

    // The lit faces the sun falls on, and the lowest point of the scenery: the street.
    std::vector<Face> faces;
    float lowest = 1e30f;
    for (std::size_t m = 0; m < materials.size(); ++m) {
        if (!materials[m].lit) continue;
        const std::vector<BatchVertex>& vs = materials[m].vertices;
        for (std::vector<std::uint32_t>* list : lists[m])
            for (std::size_t t = 0; t + 2 < list->size(); t += 3) {
                const glm::vec3 a = vs[(*list)[t]].position, b = vs[(*list)[t + 1]].position, c = vs[(*list)[t + 2]].position;
                lowest = std::min({lowest, a.y, b.y, c.y});
                glm::vec3 n = glm::cross(b - a, c - a);
                const float length = glm::length(n);
                n = length > 1e-8f ? n / length : glm::vec3(0.0f);
                // The engine's world is left-handed: the corners' normals say which side the face shows.
                if (glm::dot(n, vs[(*list)[t]].normal) < 0.0f) n = -n;
                // A face turned from the sun has no sunlight to lose: it reads the sun block.
                const bool sunny = glm::dot(n, toSun) > 0.0f;
                faces.push_back({static_cast<int>(m), list, t, n, glm::dot(n, a), sunny ? -1 : kSunBlock});
            }
    }

    // Coplanar faces that share a corner make one run (union-find over the corners of each material).
    std::vector<int> parent(faces.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int f) {
        while (parent[f] != f) f = parent[f] = parent[parent[f]];
        return f;
    };
    {
        std::map<std::pair<int, std::uint32_t>, int> firstAt;  // (material, corner) -> a face using it
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            for (int k = 0; k < 3 && faces[f].chart != kSunBlock; ++k) {
                auto [it, added] = firstAt.try_emplace({faces[f].material, (*faces[f].list)[faces[f].at + k]}, f);
                if (added) continue;
                if (faces[it->second].chart == kSunBlock) {
                    it->second = f;
                    continue;
                }
                const Face& a = faces[it->second];
                const Face& b = faces[f];
                if (glm::dot(a.normal, b.normal) > 0.999f && std::abs(a.offset - b.offset) < 0.01f) parent[find(f)] = find(it->second);
            }
    }
    std::map<int, std::vector<int>> runs;
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
        if (faces[f].chart != kSunBlock) runs[find(f)].push_back(f);

    // Each run in tiles of at most kChartSpan, one chart each.
    std::vector<Chart> charts;
    for (auto& [root, members] : runs) {
        const Face& first = faces[members.front()];
        const std::vector<BatchVertex>& vs = materials[first.material].vertices;
        glm::vec3 u, v;
        Axes(first.normal, u, v);
        const glm::vec3 anchor = vs[(*first.list)[first.at]].position;
        std::map<std::pair<int, int>, int> tiles;
        for (int f : members) {
            const Face& face = faces[f];
            glm::vec3 centre(0.0f);
            for (int k = 0; k < 3; ++k) centre += vs[(*face.list)[face.at + k]].position / 3.0f;
            const std::pair<int, int> tile{static_cast<int>(std::floor(glm::dot(centre - anchor, u) / kChartSpan)),
                                           static_cast<int>(std::floor(glm::dot(centre - anchor, v) / kChartSpan))};
            auto [it, added] = tiles.try_emplace(tile, static_cast<int>(charts.size()));
            if (added) {
                Chart chart;
                chart.material = face.material;
                chart.u = u, chart.v = v, chart.normal = first.normal;
                charts.push_back(std::move(chart));
            }
            charts[it->second].faces.push_back(f);
            faces[f].chart = it->second;
        }
    }

    // Texels, coarser until the charts that need them fit the atlas: first every face at the street's size, then
    // the high ones at kHighTexel, then all of them coarser by steps.
    std::vector<Chart*> packed;
    int width = 0, height = 0;
    for (int attempt = 0;; ++attempt) {
        const float scale = attempt < 2 ? 1.0f : std::pow(1.25f, static_cast<float>(attempt - 1));
        const float street = kStreetTexel * scale, high = (attempt == 0 ? kStreetTexel : kHighTexel) * scale;
        std::vector<std::uint64_t> jobs;  // (chart << 32) | texel, for every covered texel
        for (std::size_t ci = 0; ci < charts.size(); ++ci) {
            Chart& c = charts[ci];
            const std::vector<BatchVertex>& vs = materials[c.material].vertices;
            glm::vec2 lo(1e30f), hi(-1e30f);
            float bottom = 1e30f;
            for (int f : c.faces)
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3& p = vs[(*faces[f].list)[faces[f].at + k]].position;
                    const glm::vec2 q(glm::dot(p, c.u), glm::dot(p, c.v));
                    lo = glm::min(lo, q), hi = glm::max(hi, q);
                    bottom = std::min(bottom, p.y);
                }
            c.texel = bottom < lowest + kStreetBand ? street : high;
            // A gutter of a block on every side, and the whole a number of blocks, so each mipmap level keeps a
            // texel of gutter between charts.
            const int w = static_cast<int>(std::ceil((hi.x - lo.x) / c.texel)), h = static_cast<int>(std::ceil((hi.y - lo.y) / c.texel));
            c.w = (w + 2 * kBlock + kBlock - 1) / kBlock * kBlock;
            c.h = (h + 2 * kBlock + kBlock - 1) / kBlock * kBlock;
            const glm::vec2 corner = lo - glm::vec2(static_cast<float>(c.w - w), static_cast<float>(c.h - h)) * (0.5f * c.texel);
            const glm::vec3 onPlane = c.normal * (faces[c.faces.front()].offset);
            c.origin = onPlane + c.u * corner.x + c.v * corner.y;
            const std::size_t n = static_cast<std::size_t>(c.w) * c.h;
            c.values.assign(n, 255);
            c.covered.assign(n, 0);
            c.samples.assign(n, glm::vec3(0.0f));
            // A texel is covered when its middle lies within about half a texel of a face; it reads the face's
            // nearest point, so a texel across a face's edge never looks from under a neighbour.
            std::vector<float> nearest(n, 1e30f);
            for (int f : c.faces) {
                glm::vec2 t[3];
                for (int k = 0; k < 3; ++k) t[k] = c.Texel(vs[(*faces[f].list)[faces[f].at + k]].position);
                const glm::vec2 tlo = glm::min(t[0], glm::min(t[1], t[2])) - 1.0f, thi = glm::max(t[0], glm::max(t[1], t[2])) + 1.0f;
                for (int y = std::max(0, static_cast<int>(tlo.y)); y < std::min(c.h, static_cast<int>(thi.y) + 1); ++y)
                    for (int x = std::max(0, static_cast<int>(tlo.x)); x < std::min(c.w, static_cast<int>(thi.x) + 1); ++x) {
                        const glm::vec2 middle(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        const glm::vec2 q = Nearest(middle, t[0], t[1], t[2]);
                        const float d = glm::distance(middle, q);
                        const std::size_t i = static_cast<std::size_t>(y) * c.w + x;
                        if (d > 0.75f || d >= nearest[i]) continue;
                        nearest[i] = d;
                        c.covered[i] = 1;
                        c.samples[i] = c.origin + c.u * (q.x * c.texel) + c.v * (q.y * c.texel);
                    }
            }
            for (std::size_t i = 0; i < n; ++i)
                if (c.covered[i]) jobs.push_back((static_cast<std::uint64_t>(ci) << 32) | i);
        }

        // The middle of the sun's disc for every covered texel, then the whole disc near where that changes.
        const glm::vec3 side = glm::normalize(glm::cross(toSun, std::abs(toSun.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
        const glm::vec3 up = glm::cross(side, toSun);
        const glm::vec3 rims[4] = {glm::normalize(toSun + side * kSunRim), glm::normalize(toSun - side * kSunRim),
                                   glm::normalize(toSun + up * kSunRim), glm::normalize(toSun - up * kSunRim)};
        std::vector<std::uint8_t> middle(jobs.size());
        Parallel(jobs.size(), [&](std::size_t j) {
            const Chart& c = charts[ChartOf(jobs[j])];
            middle[j] = occluders.Reaches(c.samples[TexelOf(jobs[j])], c.normal, toSun);
        });
        for (std::size_t j = 0; j < jobs.size(); ++j) charts[ChartOf(jobs[j])].values[TexelOf(jobs[j])] = middle[j] ? 255 : 0;
        std::vector<std::size_t> edge;  // indices into jobs near a change
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const Chart& c = charts[ChartOf(jobs[j])];
            const int i = static_cast<int>(TexelOf(jobs[j])), x = i % c.w, y = i / c.w;
            bool change = false;
            for (int dy = -kPenumbraTexels; dy <= kPenumbraTexels && !change; ++dy)
                for (int dx = -kPenumbraTexels; dx <= kPenumbraTexels && !change; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
                    const std::size_t k = static_cast<std::size_t>(ny) * c.w + nx;
                    change = c.covered[k] && c.values[k] != c.values[i];
                }
            if (change) edge.push_back(j);
        }
        std::vector<std::uint8_t> soft(edge.size());
        Parallel(edge.size(), [&](std::size_t e) {
            const std::size_t j = edge[e];
            const Chart& c = charts[ChartOf(jobs[j])];
            const glm::vec3& p = c.samples[TexelOf(jobs[j])];
            int lit = middle[j];
            for (const glm::vec3& d : rims) lit += occluders.Reaches(p, c.normal, d);
            soft[e] = static_cast<std::uint8_t>((lit * 255 + 2) / 5);
        });
        for (std::size_t e = 0; e < edge.size(); ++e) charts[ChartOf(jobs[edge[e]])].values[TexelOf(jobs[edge[e]])] = soft[e];

        // Wholly lit or wholly shaded charts read a shared block; the rest fill their gutters from their faces.
        packed.clear();
        for (Chart& c : charts) {
            c.samples.clear();
            bool shaded = false, lit = false;  // any covered texel less than fully lit, any more than fully shaded
            for (std::size_t i = 0; i < c.values.size(); ++i)
                if (c.covered[i]) shaded |= c.values[i] != 255, lit |= c.values[i] != 0;
            c.block = !shaded ? kSunBlock : !lit ? kShadeBlock : 0;
            if (c.block) continue;
            for (int pass = 0; pass < 2 * kBlock; ++pass) {
                std::vector<char> next = c.covered;
                std::vector<std::uint8_t> values = c.values;
                bool grew = false;
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) {
                        const std::size_t i = static_cast<std::size_t>(y) * c.w + x;
                        if (c.covered[i]) continue;
                        int sum = 0, count = 0;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int nx = x + dx, ny = y + dy;
                                if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
                                const std::size_t k = static_cast<std::size_t>(ny) * c.w + nx;
                                if (c.covered[k]) sum += c.values[k], ++count;
                            }
                        if (count) values[i] = static_cast<std::uint8_t>((sum + count / 2) / count), next[i] = 1, grew = true;
                    }
                c.covered = std::move(next);
                c.values = std::move(values);
                if (!grew) break;
            }
            packed.push_back(&c);
        }
        std::stable_sort(packed.begin(), packed.end(), [](const Chart* a, const Chart* b) { return a->h != b->h ? a->h > b->h : a->w > b->w; });
        // The two shared blocks open the first row.
        width = 0, height = 0;
        for (int w = 256; w <= kLightMapMaxSize && !width; w *= 2) {
            const int used = Pack(packed, w, 2 * kBlock);
            if (used >= 0 && std::max(used, kBlock) <= w) width = w, height = (std::max(used, kBlock) + kBlock - 1) / kBlock * kBlock;
        }
        if (width) {
            out.texel = street, out.highTexel = high;
            break;
        }
        if (scale > 64.0f) {
            // Texels of many metres and still no room: scenery far beyond any city's; drawn without its shadows.
            for (Chart& c : charts) c.block = kSunBlock;
            packed.clear();
            width = 256, height = kBlock;
            break;
        }
    }

    // The atlas.
    out.width = width, out.height = height;
    out.texels.assign(static_cast<std::size_t>(width) * height, 255);
    for (int y = 0; y < kBlock; ++y)
        for (int x = kBlock; x < 2 * kBlock; ++x) out.texels[static_cast<std::size_t>(y) * width + x] = 0;  // the shade block
    for (const Chart* c : packed)
        for (int y = 0; y < c->h; ++y)
            std::copy_n(c->values.begin() + static_cast<std::ptrdiff_t>(y) * c->w, c->w,
                        out.texels.begin() + static_cast<std::ptrdiff_t>(c->y + y) * width + c->x);
    out.charts = static_cast<int>(packed.size());
    out.bakedCharts = static_cast<int>(charts.size());

    // Every corner reads the map where its face's chart (or block) has it: a corner shared by faces that read
    // different charts is copied for each.
    auto blockUv = [&](int block) { return BlockUv(block, width, height); };
    auto encode = Encode;
    for (std::size_t m = 0; m < materials.size(); ++m) {
        std::vector<BatchVertex>& vs = materials[m].vertices;
        for (BatchVertex& v : vs) encode(v, blockUv(kSunBlock));
    }
    // Per material and corner: the chart or block its first face gave it; a face reading another gets a copy.
    constexpr int kNobody = kShadeBlock - 1;
    std::vector<std::vector<int>> owner(materials.size());
    for (std::size_t m = 0; m < materials.size(); ++m) owner[m].assign(materials[m].vertices.size(), kNobody);
    std::map<std::tuple<int, std::uint32_t, int>, std::uint32_t> copies;
    for (const Face& f : faces) {
        const Chart* c = f.chart >= 0 ? &charts[f.chart] : nullptr;
        const int target = !c ? kSunBlock : c->block ? c->block : f.chart;
        std::vector<BatchVertex>& vs = materials[f.material].vertices;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t& index = (*f.list)[f.at + k];
            std::vector<int>& owners = owner[f.material];
            if (owners[index] == kNobody || owners[index] == target) {
                owners[index] = target;
            } else {
                auto [it, added] = copies.try_emplace({f.material, index, target}, static_cast<std::uint32_t>(vs.size()));
                if (added) {
                    const BatchVertex copy = vs[index];
                    vs.push_back(copy);
                    owners.push_back(target);
                }
                index = it->second;
            }
            BatchVertex& v = vs[index];
            if (target < 0) {
                encode(v, blockUv(target));
            } else {
                const glm::vec2 t = c->Texel(v.position);
                encode(v, glm::vec2((static_cast<float>(c->x) + t.x) / static_cast<float>(width),
                                    (static_cast<float>(c->y) + t.y) / static_cast<float>(height)));
            }
        }
    }
    return out;
}

}  // namespace engine::render
