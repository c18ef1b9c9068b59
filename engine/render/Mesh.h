// Triangle meshes on the GPU (positions, normals and texture coordinates), and the built-in primitives.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv{0.0f};
};

/// Triangles on the CPU, for meshes that are merged before upload.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
};

class Mesh {
public:
    Mesh(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    void Draw() const;

    /// A cube of 1 unit centred on the origin.
    static MeshData CubeData();
    /// 10 x 10 units in the XZ plane, facing +Y.
    static MeshData PlaneData();

private:
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
};

}  // namespace engine::render
