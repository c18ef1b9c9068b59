// Merging static scenery: world-space vertices per material, triangles sorted into ground cells, each cell's
// indices ordered by meshoptimizer for the vertex cache and against overdraw.
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

#include <meshoptimizer.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/Model.h"
#include "engine/render/SceneComponents.h"

namespace engine::render {

namespace {

// Positions and normals are in world space and the colour is baked in, so meshes with different
// transforms and colours can share one buffer and one draw.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    std::uint8_t color[4];
};

/// The StaticGeometry object `object` lies under, if any (the nearest one up the hierarchy).
StaticGeometry* StaticRoot(GameObject& object) {
    // The search starts at the object itself. A disabled StaticGeometry is passed over and the
    // walk goes on to the parents.
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* s = o->GetComponent<StaticGeometry>(); s && s->enabled()) return s;
    return nullptr;
}

// Clamps first, so colours brighter than 1 saturate at 255 instead of wrapping; 0.5 becomes 128.
std::uint8_t Unorm(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// Longest triangle edge kept whole, world units: light and fog are read at the corners, so a long face (the
/// ground, a tower's side) is split until fog between its corners looks as it would per pixel.
constexpr float kMaxEdge = 16.0f;

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    Vertex m = a;
    m.position = (a.position + b.position) * 0.5f;
    glm::vec3 n = a.normal + b.normal;
    // Opposite normals cancel to zero, which cannot be normalised, so the first corner's normal is
    // used.
    m.normal = glm::length(n) > 0 ? glm::normalize(n) : a.normal;
    m.uv = (a.uv + b.uv) * 0.5f;
    // The sum is computed as int, so it cannot overflow a byte, and halves round up: 10 and 13
    // give 12.
    for (int k = 0; k < 4; ++k) m.color[k] = static_cast<std::uint8_t>((a.color[k] + b.color[k] + 1) / 2);
    return m;
}

/// Adds triangle (a, b, c) of `vertices`, halved across its longest edge until no edge is longer than kMaxEdge.
template <class Out>
void Split(std::vector<Vertex>& vertices, unsigned a, unsigned b, unsigned c, int depth, Out&& out) {
    float ab = glm::distance(vertices[a].position, vertices[b].position);
    float bc = glm::distance(vertices[b].position, vertices[c].position);
    float ca = glm::distance(vertices[c].position, vertices[a].position);
    // The depth limit bounds the recursion at 65536 pieces per triangle; an edge still too long at
    // that point is kept. An edge of 40 units needs two halvings: 20, then 10.
    if (std::max({ab, bc, ca}) <= kMaxEdge || depth >= 16) return out(a, b, c);
    // Rotate so that (a, b) is the longest edge, keeping the winding.
    if (bc >= ab && bc >= ca) std::tie(a, b, c) = std::make_tuple(b, c, a);
    else if (ca >= ab && ca >= bc) std::tie(a, b, c) = std::make_tuple(c, a, b);
    // The midpoint is a separate value and corners are passed as indices, because push_back may
    // reallocate the vector and invalidate references into it.
    Vertex m = Midpoint(vertices[a], vertices[b]);
    auto mi = static_cast<unsigned>(vertices.size());
    vertices.push_back(m);
    // Both halves list their corners in the parent's direction, so they face the same way.
    Split(vertices, a, mi, c, depth + 1, out);
    Split(vertices, mi, b, c, depth + 1, out);
}

}  // namespace

StaticBatch::~StaticBatch() { Release(); }

// Also used before each rebuild. Cells go together with the materials, since their ranges refer to
// materials by index. The GL context must be current.
void StaticBatch::Release() {
    for (Material& m : materials) {
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    materials.clear();
    cells.clear();
    triangles = 0;
}

// Sorts the renderers into those under static geometry and the rest, which are returned in
// `dynamic` on every call. The merged buffers are rebuilt only when the signature changes. It
// covers the ids of renderers and their roots, not transforms or colours, so moving a covered mesh
// does not trigger a rebuild by itself.
void StaticBatch::Update(const std::vector<MeshRenderer*>& renderers, ModelCache& models,
                         std::vector<MeshRenderer*>& dynamic) {
    dynamic.clear();
    std::vector<MeshRenderer*> covered;
    std::vector<float> sizes;
    FrameSignature signature;
    for (MeshRenderer* mr : renderers) {
        StaticGeometry* root = StaticRoot(mr->gameObject());
        if (!root) {
            dynamic.push_back(mr);
            continue;
        }
        covered.push_back(mr);
        // At least 4 units, which also keeps the division by the cell size in Build away from
        // zero.
        sizes.push_back(std::max(4.0f, root->cellSize));
        signature.Add(mr->Id());
        signature.Add(root->Id());
    }
    signature.Add(covered.size());
    if (signature.Value() == key) return;
    key = signature.Value();
    Build(covered, sizes, models);
    // Lets a holder of earlier results notice that cells and materials were replaced; it also
    // advances when the batch becomes empty.
    ++generation;
}

void StaticBatch::Build(const std::vector<MeshRenderer*>& covered, const std::vector<float>& sizes, ModelCache& models) {
    Release();
    if (covered.empty()) return;
    auto started = std::chrono::steady_clock::now();
    // Per material: vertices, and per cell the triangles that fall in it (by their centre).
    struct Building {
        std::vector<Vertex> vertices;
        std::map<std::pair<int, int>, std::vector<unsigned>> cells;
    };
    // Only the texture and the lit flag separate materials. Colour is stored per vertex, so meshes
    // that differ in colour alone are merged.
    std::map<std::pair<unsigned, bool>, int> materialIndex;
    std::vector<Building> building;
    // Shared by all materials, so one ground cell gathers the ranges of every material that has
    // triangles in it.
    std::map<std::pair<int, int>, int> cellIndex;
    float cellSize = sizes.front();  // one grid for the whole batch: the first root's
    for (std::size_t r = 0; r < covered.size(); ++r) {
        MeshRenderer* mr = covered[r];
        const Model* model = models.Get(mr->mesh);
        if (!model) continue;
        glm::mat4 world = mr->transform().LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the plain matrix would tilt them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (const Model::Part& part : model->Parts()) {
            // `building` and `materials` grow together, so one index is good for both.
            auto [it, added] = materialIndex.try_emplace({part.texture, mr->lit && part.lit}, static_cast<int>(building.size()));
            if (added) {
                building.emplace_back();
                materials.push_back({part.texture, mr->lit && part.lit});
            }
            Building& b = building[it->second];
            glm::vec4 c = mr->color * part.baseColor;
            // Part indices count from the part's own first vertex, so they are shifted by what the
            // material already holds: with 500 vertices present, index 3 becomes 503.
            auto base = static_cast<unsigned>(b.vertices.size());
            for (const MeshVertex& v : part.data.vertices) {
                glm::vec3 n = normalMatrix * v.normal;
                b.vertices.push_back({glm::vec3(world * glm::vec4(v.position, 1.0f)),
                                      glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0), v.uv,
                                      {Unorm(c.r), Unorm(c.g), Unorm(c.b), Unorm(c.a)}});
            }
            const auto& idx = part.data.indices;
            auto add = [&](unsigned i0, unsigned i1, unsigned i2) {
                glm::vec3 centre = (b.vertices[i0].position + b.vertices[i1].position + b.vertices[i2].position) / 3.0f;
                // Floor rather than a plain cast, which would fold both sides of zero into one
                // cell: at a cell size of 32, x = -5 belongs to cell -1. A triangle goes whole
                // into the cell of its centre and may reach over the border.
                std::pair<int, int> cell{static_cast<int>(std::floor(centre.x / cellSize)),
                                         static_cast<int>(std::floor(centre.z / cellSize))};
                auto& list = b.cells[cell];
                list.insert(list.end(), {i0, i1, i2});
            };
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                // Triangles that name a vertex outside the part are skipped; once shifted, such an
                // index could point at another part's vertex.
                if (idx[t] >= part.data.vertices.size() || idx[t + 1] >= part.data.vertices.size() ||
                    idx[t + 2] >= part.data.vertices.size())
                    continue;
                Split(b.vertices, base + idx[t], base + idx[t + 1], base + idx[t + 2], 0, add);
            }
        }
    }
    for (std::size_t m = 0; m < building.size(); ++m) {
        Building& b = building[m];
        std::vector<unsigned> indices;
        for (auto& [where, list] : b.cells) {
            // Vertex cache order, then an order that draws a cell's outer faces before the ones they hide.
            meshopt_optimizeVertexCache(list.data(), list.data(), list.size(), b.vertices.size());
            // Expects input already ordered for the vertex cache. The 1.05 lets cache efficiency
            // drop by up to about 5 percent in exchange for less overdraw.
            meshopt_optimizeOverdraw(list.data(), list.data(), list.size(), &b.vertices[0].position.x, b.vertices.size(),
                                     sizeof(Vertex), 1.05f);
            auto [it, added] = cellIndex.try_emplace(where, static_cast<int>(cells.size()));
            if (added) cells.emplace_back();
            Cell& cell = cells[it->second];
            // Bounds come from the vertices rather than the grid square, so they include triangles
            // that overhang the cell, and they grow with each material added to it.
            for (unsigned i : list) cell.lo = glm::min(cell.lo, b.vertices[i].position), cell.hi = glm::max(cell.hi, b.vertices[i].position);
            // Recorded before the insert, while the size of `indices` is still the start of this
            // cell's run. Each cell thus owns one contiguous range per material.
            cell.ranges.push_back({static_cast<int>(m), static_cast<int>(indices.size()), static_cast<int>(list.size())});
            indices.insert(indices.end(), list.begin(), list.end());
        }
        // Counted after splitting, so it can exceed the triangle count of the source meshes.
        triangles += indices.size() / 3;
        Material& mat = materials[m];
        glGenVertexArrays(1, &mat.vao);
        glGenBuffers(1, &mat.vbo);
        glGenBuffers(1, &mat.ibo);
        glBindVertexArray(mat.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mat.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)), b.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mat.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
        auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1, undoing Unorm.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
        glBindVertexArray(0);
    }
    Log::Debug("static batch: " + std::to_string(covered.size()) + " meshes, " + std::to_string(triangles) +
               " triangles in " + std::to_string(cells.size()) + " cells and " + std::to_string(materials.size()) +
               " materials, " +
               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()) +
               " ms");
}

}  // namespace engine::render
