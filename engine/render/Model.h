// Models from glTF 2.0 files (.glb or .gltf under assets/) read with tinygltf: each triangle primitive becomes a
// part with its material's base colour factor, base colour texture, and lit or unlit shading.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::render {

/// A decoded RGBA8 image, top row first.
struct ImageData {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;
};

/// One primitive of the file on the CPU, in the engine's left-handed space with node transforms baked in.
struct ModelPartData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
    glm::vec4 baseColor{1.0f};
    int image = -1;  ///< Index into ModelData::images, or -1 for no texture.
    bool repeat = true;  ///< The texture wraps (glTF's default sampler) rather than clamps.
    bool lit = true;     ///< False for materials marked KHR_materials_unlit.
};

struct ModelData {
    std::vector<ModelPartData> parts;
    std::vector<ImageData> images;
};

/// Reads `file` (an asset path, or an absolute path a tool or test names) through AssetFiles; nullopt (logged with the file and the reason) when it cannot be read or has nothing to draw.
/// Primitives that are not triangles, or whose accessors point outside their buffers, are skipped with a warning.
/// With a `node` name, only that node and its children are read, in the node's own space (its transform left out).
std::optional<ModelData> LoadGltf(const std::filesystem::path& file, std::string_view node = {});

/// What a MeshRenderer draws: a built-in primitive is one white, untextured, lit part.
class Model {
public:
    struct Part {
        std::unique_ptr<Mesh> mesh;
        glm::vec4 baseColor{1.0f};
        unsigned texture = 0;  ///< 0: no texture.
        bool lit = true;
        MeshData data;  ///< Kept on the CPU so static scenery can be merged into batches.
    };
    explicit Model(const MeshData& single);
    explicit Model(const ModelData& data);  ///< Uploads meshes and textures; needs a current GL context.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const std::vector<Part>& Parts() const { return parts; }
    /// The box around every vertex, in the model's own space.
    glm::vec3 BoundsMin() const { return lo; }
    glm::vec3 BoundsMax() const { return hi; }

private:
    void Bound();
    std::vector<Part> parts;
    std::vector<unsigned> textures;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

/// The models in use, by mesh name: "Cube" and "Plane" are built in, a name ending in .glb or .gltf is a file
/// under assets/, and "FILE.glb#NODE" is one node of such a file. An unknown name or unreadable file is logged once and draws nothing.
class ModelCache {
public:
    const Model* Get(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<Model>> models;
};

}  // namespace engine::render
