// Static scenery merged on the CPU: world-space vertices per material, triangles grouped by ground cells and ordered
// by meshoptimizer, with a coarser copy of each cell for when it is small on screen; and that merge written to and
// read from a baked file, stamped with a hash of the scenery it was made from.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/LightMap.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
}

namespace engine::render {

class StaticGeometry;

/// One mesh of the scenery as the scene places it.
struct SceneryPiece {
    std::string mesh;  ///< A MeshRenderer's mesh name ("Cube", "Models/crate.glb").
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
    bool lit = true;
};

/// The scenery under `root`'s StaticGeometry: every enabled MeshRenderer of an active object below it whose nearest
/// StaticGeometry is this one, in hierarchy order.
std::vector<SceneryPiece> SceneryUnder(const StaticGeometry& root);

/// One part (primitive) of a mesh, as the merge reads it.
struct SceneryPart {
    const MeshData* data = nullptr;
    glm::vec4 baseColor{1.0f};
    bool lit = true;
    /// Tells textures of the same mesh apart (any value unique per texture within the mesh); -1: no texture.
    long long texture = -1;
};
/// The parts of a mesh by name; empty when the mesh cannot be read (its pieces are left out).
using SceneryParts = std::function<std::vector<SceneryPart>(const std::string& mesh)>;

struct BatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    std::uint8_t color[4];
    /// Where the corner reads the light map (StaticBatchData::light), 0..65535 across it.
    std::uint16_t light[2] = {0, 0};
};
// Written to baked files as it is, and compared byte for byte when corners are welded: no padding.
static_assert(sizeof(BatchVertex) == 40);

/// What one buffer shares: a texture (named by the mesh and part it comes from, so the loader can find it) and
/// lit or unlit shading.
struct BatchMaterial {
    std::string textureMesh;  ///< Empty: untextured.
    int texturePart = -1;
    bool lit = true;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Every cell's full triangles, then every cell's coarse ones.
};

/// One material's triangles in one cell: the full set, and the coarser set drawn when the cell is small on screen.
struct BatchRange {
    int material = 0;
    std::uint32_t first = 0, count = 0;              ///< Indices.
    std::uint32_t coarseFirst = 0, coarseCount = 0;  ///< Indices; equal to the full set where nothing simplified.
    /// Of each set, the first so many indices are faces that read a chart of the light map; the rest read one of
    /// its shared blocks (the same light over the whole face), which the GL reads at their corners alone. The whole
    /// set without a light map.
    std::uint32_t charted = 0, coarseCharted = 0;
};

struct BatchCell {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    std::vector<BatchRange> ranges;
};

struct StaticBatchData {
    std::vector<BatchMaterial> materials;
    std::vector<BatchCell> cells;
    /// The sun's light on the lit materials (empty when merged without a sun).
    LightMap light;

    std::size_t Triangles() const;
    std::size_t CoarseTriangles() const;
};

/// Merges `pieces` into cells of `cellSize` world units on the ground. [Limit: cellSize >= 4] Smaller are raised.
/// With a `sun` (the direction its light travels; zero for none) the scenery's shadows are baked into a light map
/// (see LightMap.h).
StaticBatchData MergeScenery(const std::vector<SceneryPiece>& pieces, float cellSize, const SceneryParts& parts,
                             const glm::vec3& sun = glm::vec3(0.0f));

/// Parts read straight from the files, no GL needed (the asset tools): the built-in "Cube" and "Plane", glTF files
/// and "FILE#NODE". `keep` holds the geometry the parts point into and must outlive them.
SceneryParts FileParts(std::vector<std::unique_ptr<MeshData>>& keep);

/// What a merge is made from, as its baked file records it: a hash of everything that is read exactly (each piece's
/// mesh name and shading, the content of each mesh: built-in geometry or the file's bytes, the cell size and the
/// merge's own settings), and each piece's placement and colour, which are compared within a tolerance: the same
/// scene placed by another compiler or processor differs in the last bits, and must still find its file. The sun's
/// direction, which the baked shadows follow, is compared as a placement.
struct ScenerySource {
    std::uint64_t hash = 0;
    std::vector<float> placements;  ///< The sun's direction when there is one, then kPlacementFloats per piece: the world matrix, then the colour.
    static constexpr int kPlacementFloats = 20;
    /// The same scenery as `baked`: equal hashes, and every placement within 1/1000 unit (or part in 100,000).
    bool Fits(const ScenerySource& baked) const;
};
ScenerySource SceneryOf(const std::vector<SceneryPiece>& pieces, float cellSize, const glm::vec3& sun = glm::vec3(0.0f));

/// The sun the scenery of the live scenes is baked for: the direction the first Light's rays travel, or zero when
/// there is none or it gives no light.
glm::vec3 BakedSun();

enum class BakedBatchStatus {
    Loaded,      ///< Read from the file.
    Missing,     ///< No baked file.
    Stale,       ///< Baked from other scenery or settings.
    Unreadable,  ///< Not a baked batch, cut short, damaged, or its contents do not hold together.
};
const char* ToString(BakedBatchStatus status);

/// Writes `data` to `file` stamped with its `source`; false (logged) when it cannot be written.
bool SaveStaticBatch(const std::filesystem::path& file, const StaticBatchData& data, const ScenerySource& source);
/// Reads `file` into `out` if it was baked from scenery that `source` fits and holds together; anything but Loaded
/// leaves `out` empty.
BakedBatchStatus LoadStaticBatch(const std::filesystem::path& file, const ScenerySource& source, StaticBatchData& out);

/// The state of the baked batch of each enabled StaticGeometry under `object` (itself included) that names one, as
/// the renderer would find it: for the content checker.
struct BakedBatchCheck {
    std::string object;  ///< Path of the StaticGeometry's object.
    std::string baked;
    BakedBatchStatus status = BakedBatchStatus::Missing;
};
std::vector<BakedBatchCheck> CheckBakedBatches(GameObject& object);

/// Where the baked batch of resource path `path` ("StaticBatches/PortCalder") lives under the assets folder; empty
/// for a path that is absolute or climbs out of the resources.
std::filesystem::path BakedStaticBatchFile(const std::string& path);

}  // namespace engine::render
