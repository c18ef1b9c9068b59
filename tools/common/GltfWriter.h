// What the asset tools share to build a glTF model in code: one buffer of 4-byte aligned views, accessors over
// them, a textured material, and the binary file written with its images and buffer inside.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <tiny_gltf.h>

namespace gltfwriter {

/// A model with its single buffer and one empty scene, the default one.
inline tinygltf::Model EmptyModel(const std::string& generator) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = generator;
    m.buffers.emplace_back();
    m.scenes.emplace_back();
    m.defaultScene = 0;
    return m;
}

/// Appends `bytes` to the single buffer as a view of its own (4-byte aligned) and returns the view's index.
inline int AddView(tinygltf::Model& m, const void* bytes, std::size_t size, int target = TINYGLTF_TARGET_ARRAY_BUFFER) {
    auto& data = m.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), p, p + size);
    m.bufferViews.push_back(view);
    return static_cast<int>(m.bufferViews.size()) - 1;
}

inline int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, std::size_t count,
                       std::vector<double> min = {}, std::vector<double> max = {}) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.minValues = std::move(min);
    a.maxValues = std::move(max);
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

/// Per-axis bounds of packed xyz floats, as a POSITION accessor must carry them.
inline std::pair<std::vector<double>, std::vector<double>> Bounds(const std::vector<float>& xyz) {
    std::vector<double> lo(3, 1e9), hi(3, -1e9);
    for (std::size_t i = 0; i < xyz.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], static_cast<double>(xyz[i]));
        hi[i % 3] = std::max(hi[i % 3], static_cast<double>(xyz[i]));
    }
    return {lo, hi};
}

/// Adds `image` with a linear, mipmapped sampler and a plain white material showing it; returns the material.
inline int AddTexturedMaterial(tinygltf::Model& m, tinygltf::Image image, const std::string& name, double metallic,
                               double roughness) {
    m.images.push_back(std::move(image));
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    m.samplers.push_back(sampler);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(m.images.size()) - 1;
    texture.sampler = static_cast<int>(m.samplers.size()) - 1;
    m.textures.push_back(texture);
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    material.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size()) - 1;
    material.pbrMetallicRoughness.metallicFactor = metallic;
    material.pbrMetallicRoughness.roughnessFactor = roughness;
    m.materials.push_back(material);
    return static_cast<int>(m.materials.size()) - 1;
}

/// Writes `model` as a .glb with its images and buffer embedded; says on stderr when it cannot.
inline bool WriteGlb(tinygltf::Model& model, const std::filesystem::path& file) {
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToFile(&model, file.string(), true, true, false, true)) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace gltfwriter
