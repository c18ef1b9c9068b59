// GPU meshes and the built-in primitives.
#include "engine/render/Mesh.h"

#include <cmath>
#include <cstddef>

#include "engine/render/Gl.h"

namespace engine::render {

// Uploads interleaved vertices and 32-bit indices into buffers tied to one vertex array, and
// builds the cube and plane as CPU data that can be passed to this constructor. Attribute slots 0,
// 1 and 2 carry position, normal and texture coordinates, so shaders must use the same slots.
// Creating, drawing and destroying a mesh all need a current GL context.
Mesh::Mesh(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices)
    : count(static_cast<int>(indices.size())) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while `vao` is bound; Draw depends
    // on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Unbinding keeps later index buffer bindings from altering this mesh.
    glBindVertexArray(0);
}

Mesh::~Mesh() {
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void Mesh::Draw() const {
    glBindVertexArray(vao);
    // The null pointer is an offset of zero into the bound index buffer. The vertex array stays
    // bound afterwards.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

MeshData Mesh::CubeData() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face, so each face is its own four vertices with a flat normal.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // u, w and n form a right-handed set, so the corners below run counter-clockwise seen from
        // outside.
        glm::vec3 w = glm::cross(n, u);
        unsigned base = static_cast<unsigned>(v.size());
        // For the +X face, corner (-1, -1) lands at (0.5, -0.5, -0.5) with uv (0, 0).
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
            v.push_back({(n + u * c.x + w * c.y) * 0.5f, n, (c + 1.0f) * 0.5f});
        // Two triangles share the diagonal from corner 0 to 2; `base` shifts them to this face's
        // vertices.
        for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    return {v, idx};
}

MeshData Mesh::PlaneData() {
    std::vector<MeshVertex> v = {
        {{-5, 0, -5}, {0, 1, 0}, {0, 1}}, {{5, 0, -5}, {0, 1, 0}, {1, 1}}, {{5, 0, 5}, {0, 1, 0}, {1, 0}}, {{-5, 0, 5}, {0, 1, 0}, {0, 0}}};
    return {v, std::vector<unsigned>{0, 1, 2, 0, 2, 3}};
}

}  // namespace engine::render
