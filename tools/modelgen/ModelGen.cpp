// longshot-modelgen: writes the game's small test models as glTF 2.0 binaries, built from code so that no model is
// copied from elsewhere. Usage: longshot-modelgen OUTPUT_FOLDER (writes crate.glb there).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace {

/// Appends `bytes` to the single buffer as a view of its own (4-byte aligned) and returns the view's index.
int AddView(tinygltf::Model& m, const void* bytes, size_t size, int target) {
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

int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count, std::vector<double> min = {},
                std::vector<double> max = {}) {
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

/// 128 x 128 wooden planks inside a darker frame, with a diagonal brace: reads as a crate from any side.
tinygltf::Image CrateTexture() {
    const int n = 128;
    tinygltf::Image image;
    image.width = image.height = n;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.mimeType = "image/png";
    image.name = "crate";
    image.image.resize(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float grain = 0.5f + 0.5f * std::sin(x * 0.9f + std::sin(y * 0.07f) * 4.0f);
            float shade = 0.78f + 0.12f * grain;
            int plank = y / 24;
            shade *= 0.92f + 0.08f * static_cast<float>((plank * 7) % 3);
            if (y % 24 == 0) shade *= 0.55f;  // gaps between planks
            bool frame = x < 12 || x >= n - 12 || y < 12 || y >= n - 12;
            bool brace = std::abs(x - y) < 9 && !frame;
            if (frame || brace) shade = 0.62f + 0.06f * grain;
            if (frame && (x == 12 || x == n - 13 || y == 12 || y == n - 13)) shade *= 0.6f;
            bool nail = (frame && ((x % 116 == 5 || x % 116 == 6) && (y % 116 == 5 || y % 116 == 6)));
            unsigned char* px = &image.image[(y * n + x) * 4];
            float r = 0.80f * shade, g = 0.58f * shade, b = 0.34f * shade;
            if (nail) r = g = b = 0.25f;
            px[0] = static_cast<unsigned char>(std::clamp(r, 0.0f, 1.0f) * 255);
            px[1] = static_cast<unsigned char>(std::clamp(g, 0.0f, 1.0f) * 255);
            px[2] = static_cast<unsigned char>(std::clamp(b, 0.0f, 1.0f) * 255);
            px[3] = 255;
        }
    return image;
}

/// A 1-unit box standing on the origin (y from 0 to 1), each face its own four vertices with the full texture.
tinygltf::Model Crate() {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "longshot-modelgen";
    m.buffers.emplace_back();
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& f : faces) {
        float n[3] = {f[0], f[1], f[2]};
        // u and v span the face so that u x v = n: counter-clockwise seen from outside, as glTF wants.
        float u[3], v[3];
        if (std::abs(n[1]) > 0.5f) { u[0] = 1; u[1] = 0; u[2] = 0; }
        else { u[0] = n[2]; u[1] = 0; u[2] = -n[0]; }
        v[0] = n[1] * u[2] - n[2] * u[1];
        v[1] = n[2] * u[0] - n[0] * u[2];
        v[2] = n[0] * u[1] - n[1] * u[0];
        auto base = static_cast<std::uint16_t>(pos.size() / 3);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k) pos.push_back((n[k] + u[k] * c[0] + v[k] * c[1]) * 0.5f + (k == 1 ? 0.5f : 0.0f));
            nrm.insert(nrm.end(), n, n + 3);
            uv.push_back((c[0] + 1) * 0.5f);
            uv.push_back(1.0f - (c[1] + 1) * 0.5f);  // glTF's v runs down the image
        }
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(base + k));
    }
    size_t count = pos.size() / 3;
    int p = AddAccessor(m, AddView(m, pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, count, {-0.5, 0, -0.5}, {0.5, 1, 0.5});
    int nn = AddAccessor(m, AddView(m, nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_VEC3, count);
    int t = AddAccessor(m, AddView(m, uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC2, count);
    int i = AddAccessor(m, AddView(m, idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());

    m.images.push_back(CrateTexture());
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    m.samplers.push_back(sampler);
    tinygltf::Texture texture;
    texture.source = 0;
    texture.sampler = 0;
    m.textures.push_back(texture);
    tinygltf::Material material;
    material.name = "Crate";
    material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    material.pbrMetallicRoughness.baseColorTexture.index = 0;
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 0.9;
    m.materials.push_back(material);

    tinygltf::Primitive prim;
    prim.attributes = {{"POSITION", p}, {"NORMAL", nn}, {"TEXCOORD_0", t}};
    prim.indices = i;
    prim.material = 0;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = "Crate";
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = "Crate";
    node.mesh = 0;
    m.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    tinygltf::Model crate = Crate();
    tinygltf::TinyGLTF writer;
    std::string file = (out / "crate.glb").string();
    // Embedded images and buffers, binary container.
    if (!writer.WriteGltfSceneToFile(&crate, file, true, true, false, true)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("wrote %s\n", file.c_str());
    return 0;
}
