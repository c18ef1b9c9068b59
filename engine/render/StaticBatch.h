// Static scenery on the GPU: every mesh under a StaticGeometry object, in world space and merged per material into
// one large indexed buffer, its triangles grouped by cells of the ground so a camera skips the cells it cannot see
// and draws a coarser copy of the cells that are small on its screen. A city reads its merge from the file the
// asset tools baked; scenery without one (or whose file no longer fits) is merged as it loads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/StaticBatchBake.h"
#include "engine/render/SunOnFloors.h"

namespace engine::render {

class MeshRenderer;
class ModelCache;

class StaticBatch {
public:
    StaticBatch() = default;
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    /// What a batch shares: one program, one texture.
    struct Material {
        unsigned texture = 0;
        unsigned lightMap = 0;  ///< The texture of its root's baked sunlight; 0 when it has none.
        bool lit = true;
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::vector<std::uint32_t> indices;   ///< As the GL has them now.
        std::vector<glm::vec3> centres;       ///< Of each triangle of `indices`: triangle t is indices 3t..3t+2.
    };
    /// One material's triangles in one cell, in full and coarse.
    struct Range {
        int material;
        int first, count;              ///< Indices.
        int coarseFirst, coarseCount;  ///< Indices; the same as the full ones where nothing simplified.
        int charted, coarseCharted;    ///< Of each, the indices that read a chart of the light map (BatchRange).
    };
    struct Cell {
        glm::vec3 lo{1e30f}, hi{-1e30f};
        std::vector<Range> ranges;
    };
    /// How each StaticGeometry root came by its merge at the last rebuild.
    struct Source {
        std::string baked;  ///< The root's baked path; empty when it names none.
        BakedBatchStatus status = BakedBatchStatus::Missing;
        bool merged = false;  ///< Merged as it loaded (no file named, or the file did not fit).
    };

    /// Brings the batch up to date with the scene's StaticGeometry objects, given every enabled mesh of the scene;
    /// those it covers are left out of `dynamic`. Rebuilds only when the meshes under them change.
    void Update(const std::vector<MeshRenderer*>& renderers, ModelCache& models, std::vector<MeshRenderer*>& dynamic);

    /// Whether a camera at `eye` whose screen shows `pixelsPerRadian` should draw cell `c` coarse: when the cell
    /// spans fewer than coarsePixels on screen. A narrow view (a scope) magnifies far cells, so they stay full.
    bool Coarse(int c, const glm::vec3& eye, float pixelsPerRadian) const;
    /// Cells at most this many pixels across are drawn coarse. [Limit: >= 0] 0 never draws a coarse cell.
    static float coarsePixels;

    /// Orders the triangles of every cell nearest to `eye` first, so that whatever the camera there turns to, a
    /// nearer surface is drawn before the one it hides and the hidden one fails the depth test before it is shaded.
    /// Done again only once the eye has moved kResortDistance from where the order was made and is at rest (the same
    /// as at the last call): a sniper stays put, a camera in flight keeps the order it has.
    void OrderFrom(const glm::vec3& eye);
    /// World units the eye may move before the order is made again. [Limit: > 0]
    static constexpr float kResortDistance = 4.0f;

    /// The baked sun's share (0..1) on the highest lit floor of the scenery at `feet` or up to half a unit above it
    /// (a person's feet on the street, a step, a roof), read from the light map as the GL would; 1 where no baked
    /// floor lies there.
    float SunAt(const glm::vec3& feet) const { return floors.At(feet); }

    const std::vector<Material>& Materials() const { return materials; }
    const std::vector<Cell>& Cells() const { return cells; }
    const std::vector<Source>& Sources() const { return sources; }
    /// Changes whenever the batch is rebuilt, for frame signatures.
    std::uint64_t Generation() const { return generation; }
    /// Triangles merged, over all cells: in full, and with every cell coarse.
    std::size_t Triangles() const { return triangles; }
    std::size_t CoarseTriangles() const { return coarseTriangles; }

private:
    void Build(const std::vector<StaticGeometry*>& roots, ModelCache& models);
    void Upload(const StaticBatchData& data, ModelCache& models);
    void Release();

    std::vector<Material> materials;
    std::vector<Cell> cells;
    std::vector<Source> sources;
    std::vector<std::unique_ptr<LightMap>> lightMaps;  ///< What the light map textures hold, for SunAt.
    std::vector<unsigned> lightTextures;
    SunOnFloors floors;
    std::uint64_t key = 0, generation = 0;
    glm::vec3 orderedFrom{0.0f}, lastEye{0.0f};
    bool ordered = false;
    std::size_t triangles = 0, coarseTriangles = 0;
};

}  // namespace engine::render
