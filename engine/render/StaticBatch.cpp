// The static batch on the GPU: each StaticGeometry root's merge read from its baked file (or merged now), then
// uploaded one vertex and one index buffer per material.
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/Model.h"
#include "engine/render/SceneComponents.h"

namespace engine::render {

namespace {

/// The StaticGeometry object `object` lies under, if any (the nearest one up the hierarchy).
StaticGeometry* StaticRoot(GameObject& object) {
    // The search starts at the object itself. A disabled StaticGeometry is passed over and the
    // walk goes on to the parents.
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* s = o->GetComponent<StaticGeometry>(); s && s->enabled()) return s;
    return nullptr;
}

/// The parts of the models the renderer has loaded: the same geometry the tools read from the files.
SceneryParts CacheParts(ModelCache& models) {
    return [&models](const std::string& name) {
        std::vector<SceneryPart> parts;
        if (const Model* model = models.Get(name))
            for (const Model::Part& part : model->Parts())
                parts.push_back({&part.data, part.baseColor, part.lit, part.texture ? static_cast<long long>(part.texture) : -1});
        return parts;
    };
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Chosen from pictures of the three cities at 1280x720 (from a rooftop, level over the city and through the 7 degree
// scope): up to here no pixel changes by more than a rounding step; from 120 a far pixel here and there does, where
// a simplified cell meets a wall at a seam. A scope makes every cell it sees far larger than this.
float StaticBatch::coarsePixels = 100.0f;

StaticBatch::~StaticBatch() { Release(); }

void StaticBatch::Release() {
    for (Material& m : materials) {
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (!lightTextures.empty()) glDeleteTextures(static_cast<GLsizei>(lightTextures.size()), lightTextures.data());
    lightTextures.clear();
    lightMaps.clear();
    floors.Clear();
    materials.clear();
    cells.clear();
    sources.clear();
    triangles = coarseTriangles = 0;
    ordered = false;
}

void StaticBatch::Update(const std::vector<MeshRenderer*>& renderers, ModelCache& models,
                         std::vector<MeshRenderer*>& dynamic) {
    dynamic.clear();
    std::vector<StaticGeometry*> roots;
    FrameSignature signature;
    std::size_t covered = 0;
    for (MeshRenderer* mr : renderers) {
        StaticGeometry* root = StaticRoot(mr->gameObject());
        if (!root) {
            dynamic.push_back(mr);
            continue;
        }
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
        ++covered;
        signature.Add(mr->Id());
        signature.Add(root->Id());
    }
    signature.Add(covered);
    if (signature.Value() == key) return;
    key = signature.Value();
    Build(roots, models);
    ++generation;
}

void StaticBatch::Build(const std::vector<StaticGeometry*>& roots, ModelCache& models) {
    Release();
    const glm::vec3 sun = BakedSun();
    for (StaticGeometry* root : roots) {
        auto started = std::chrono::steady_clock::now();
        std::vector<SceneryPiece> pieces = SceneryUnder(*root);
        Source source{root->baked};
        StaticBatchData data;
        if (!root->baked.empty()) {
            std::filesystem::path file = BakedStaticBatchFile(root->baked);
            source.status = file.empty() ? BakedBatchStatus::Unreadable
                                         : LoadStaticBatch(file, SceneryOf(pieces, root->cellSize, sun), data);
        }
        if (source.status != BakedBatchStatus::Loaded) {
            // Slower, but the city still draws; longshot-batchbake writes a fresh file.
            if (!root->baked.empty())
                Log::Warning("StaticBatch: the baked batch \"" + root->baked + "\" of " + root->gameObject().Path() +
                             " is " + ToString(source.status) + "; merging its scenery as it loads");
            data = MergeScenery(pieces, root->cellSize, CacheParts(models), sun);
            source.merged = true;
        }
        if (data.light.Empty() && glm::length(sun) > 0.0f)
            Log::Warning("StaticBatch: " + root->gameObject().Path() + " has no light map; drawn without its baked shadows");
        Upload(data, models);
        sources.push_back(source);
        Log::Debug("static batch: " + root->gameObject().Path() + ": " + std::to_string(pieces.size()) + " meshes, " +
                   std::to_string(data.Triangles()) + " triangles (" + std::to_string(data.CoarseTriangles()) +
                   " coarse) in " + std::to_string(data.cells.size()) + " cells and " +
                   std::to_string(data.materials.size()) + " materials, a " + std::to_string(data.light.width) + "x" +
                   std::to_string(data.light.height) + " light map, " + (source.merged ? "merged" : "baked") + ", " +
                   std::to_string(static_cast<int>(std::lround(MillisecondsSince(started)))) + " ms");
    }
}

void StaticBatch::Upload(const StaticBatchData& data, ModelCache& models) {
    const int base = static_cast<int>(materials.size());
    unsigned lightTexture = 0;
    if (!data.light.Empty()) {
        // One byte a texel, bilinear.
        glGenTextures(1, &lightTexture);
        glBindTexture(GL_TEXTURE_2D, lightTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, data.light.width, data.light.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     data.light.texels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Level 0 alone: a software renderer pays for choosing a mipmap level on every pixel, and from the
        // vantages and through the scope a texel covers about a pixel or more. The charts' gutters would keep
        // kLightMapMips levels apart for a renderer that wants them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        lightTextures.push_back(lightTexture);
        // The floors people stand on read the map from the copy kept here.
        lightMaps.push_back(std::make_unique<LightMap>(data.light));
        floors.Add(data, *lightMaps.back());
    }
    for (const BatchMaterial& m : data.materials) {
        Material mat{0, m.lit ? lightTexture : 0, m.lit};
        if (!m.textureMesh.empty()) {
            const Model* model = models.Get(m.textureMesh);
            if (model && m.texturePart >= 0 && m.texturePart < static_cast<int>(model->Parts().size()))
                mat.texture = model->Parts()[m.texturePart].texture;
            else
                Log::Warning("StaticBatch: no texture in part " + std::to_string(m.texturePart) + " of \"" + m.textureMesh +
                             "\"; drawn untextured");
        }
        glGenVertexArrays(1, &mat.vao);
        glGenBuffers(1, &mat.vbo);
        glGenBuffers(1, &mat.ibo);
        glBindVertexArray(mat.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mat.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(BatchVertex)), m.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mat.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
        auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), offset(offsetof(BatchVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex), offset(offsetof(BatchVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(BatchVertex), offset(offsetof(BatchVertex, light)));
        glBindVertexArray(0);
        mat.indices = m.indices;
        mat.centres.resize(m.indices.size() / 3);
        for (std::size_t t = 0; t < mat.centres.size(); ++t)
            mat.centres[t] = (m.vertices[m.indices[3 * t]].position + m.vertices[m.indices[3 * t + 1]].position +
                              m.vertices[m.indices[3 * t + 2]].position) / 3.0f;
        materials.push_back(std::move(mat));
    }
    for (const BatchCell& c : data.cells) {
        Cell cell{c.lo, c.hi, {}};
        for (const BatchRange& r : c.ranges)
            cell.ranges.push_back({base + r.material, static_cast<int>(r.first), static_cast<int>(r.count),
                                   static_cast<int>(r.coarseFirst), static_cast<int>(r.coarseCount),
                                   static_cast<int>(r.charted), static_cast<int>(r.coarseCharted)});
        cells.push_back(std::move(cell));
    }
    triangles += data.Triangles();
    coarseTriangles += data.CoarseTriangles();
}

void StaticBatch::OrderFrom(const glm::vec3& eye) {
    // A moving eye (the bullet's camera) keeps the order it has: sorting every few units of its flight would cost
    // more than the order saves. The eye that comes to rest somewhere new is ordered for.
    const bool resting = eye == lastEye;
    lastEye = eye;
    if (ordered && (!resting || glm::distance(eye, orderedFrom) < kResortDistance)) return;
    ordered = true;
    orderedFrom = eye;
    std::vector<std::pair<float, std::uint32_t>> order;  // squared distance, first index of the triangle
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec3> centres;
    auto sortRange = [&](Material& m, int first, int count) {
        if (count < 6) return;
        order.clear();
        for (int i = first; i < first + count; i += 3) {
            glm::vec3 d = m.centres[i / 3] - eye;
            order.push_back({glm::dot(d, d), static_cast<std::uint32_t>(i)});
        }
        std::sort(order.begin(), order.end());
        indices.clear(), centres.clear();
        for (const auto& [d, i] : order) {
            indices.insert(indices.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
            centres.push_back(m.centres[i / 3]);  // the centres follow their triangles
        }
        std::copy(indices.begin(), indices.end(), m.indices.begin() + first);
        std::copy(centres.begin(), centres.end(), m.centres.begin() + first / 3);
    };
    // The faces that read the light map's charts and those that read its blocks stay apart (they are drawn apart).
    for (const Cell& cell : cells)
        for (const Range& r : cell.ranges) {
            sortRange(materials[r.material], r.first, r.charted);
            sortRange(materials[r.material], r.first + r.charted, r.count - r.charted);
            if (r.coarseFirst != r.first) {
                sortRange(materials[r.material], r.coarseFirst, r.coarseCharted);
                sortRange(materials[r.material], r.coarseFirst + r.coarseCharted, r.coarseCount - r.coarseCharted);
            }
        }
    for (const Material& m : materials) {
        glBindVertexArray(m.vao);  // the index buffer is the vertex array's
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                        m.indices.data());
    }
    glBindVertexArray(0);
}

bool StaticBatch::Coarse(int c, const glm::vec3& eye, float pixelsPerRadian) const {
    const Cell& cell = cells[c];
    float distance = glm::length(glm::max(glm::max(cell.lo - eye, eye - cell.hi), glm::vec3(0.0f)));
    if (distance <= 0.0f) return false;
    // The angle the cell's diagonal can span seen from its nearest point: an upper bound on its size on screen.
    float across = 2.0f * std::atan(glm::length(cell.hi - cell.lo) * 0.5f / distance);
    return across * pixelsPerRadian <= coarsePixels;
}

}  // namespace engine::render
