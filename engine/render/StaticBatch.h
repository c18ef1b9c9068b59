// Static scenery merged for drawing: every mesh under a StaticGeometry object, baked into world space and merged
// per material into one large indexed buffer, its triangles grouped by cells of the ground so a camera skips the
// cells it cannot see.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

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
        bool lit = true;
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    /// One material's triangles in one cell.
    struct Range {
        int material;
        int first, count;  ///< Indices.
    };
    struct Cell {
        glm::vec3 lo{1e30f}, hi{-1e30f};
        std::vector<Range> ranges;
    };

    /// Brings the batch up to date with the scene's StaticGeometry objects, given every enabled mesh of the scene;
    /// those it covers are left out of `dynamic`. Rebuilds (a few milliseconds) only when the meshes under them change.
    void Update(const std::vector<MeshRenderer*>& renderers, ModelCache& models, std::vector<MeshRenderer*>& dynamic);

    const std::vector<Material>& Materials() const { return materials; }
    const std::vector<Cell>& Cells() const { return cells; }
    /// Changes whenever the batch is rebuilt, for frame signatures.
    std::uint64_t Generation() const { return generation; }
    /// Triangles merged, over all cells.
    std::size_t Triangles() const { return triangles; }

private:
    void Build(const std::vector<MeshRenderer*>& covered, const std::vector<float>& cellSizes, ModelCache& models);
    void Release();

    std::vector<Material> materials;
    std::vector<Cell> cells;
    std::uint64_t key = 0, generation = 0;
    std::size_t triangles = 0;
};

}  // namespace engine::render
