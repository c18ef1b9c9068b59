// longshot-modelgen: writes the game's small models as glTF 2.0 binaries, built from code so that no model is
// copied from elsewhere. Usage: longshot-modelgen OUTPUT_FOLDER [ICON_FOLDER] (writes crate.glb, bullet.glb and
// bloodmark.glb there, and the cartridge icon cartridge.png into ICON_FOLDER when given).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "tools/common/GltfWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

using gltfwriter::AddAccessor;
using gltfwriter::AddView;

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

/// One mesh of its own vertices (position, normal, uv), its material and a node, added to `m`.
void AddMeshNode(tinygltf::Model& m, const std::string& name, const std::vector<float>& pos, const std::vector<float>& nrm,
                 const std::vector<float>& uv, const std::vector<std::uint16_t>& idx, int material) {
    size_t count = pos.size() / 3;
    auto [lo, hi] = gltfwriter::Bounds(pos);
    int p = AddAccessor(m, AddView(m, pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC3, count, lo, hi);
    int nn = AddAccessor(m, AddView(m, nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_VEC3, count);
    int t = AddAccessor(m, AddView(m, uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC2, count);
    int i = AddAccessor(m, AddView(m, idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
    tinygltf::Primitive prim;
    prim.attributes = {{"POSITION", p}, {"NORMAL", nn}, {"TEXCOORD_0", t}};
    prim.indices = i;
    prim.material = material;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = name;
    node.mesh = static_cast<int>(m.meshes.size()) - 1;
    m.nodes.push_back(node);
    m.scenes[0].nodes.push_back(static_cast<int>(m.nodes.size()) - 1);
}

tinygltf::Model EmptyModel() { return gltfwriter::EmptyModel("longshot-modelgen"); }

/// A 1-unit box standing on the origin (y from 0 to 1), each face its own four vertices with the full texture.
tinygltf::Model Crate() {
    tinygltf::Model m = EmptyModel();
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
    int material = gltfwriter::AddTexturedMaterial(m, CrateTexture(), "Crate", 0.0, 0.9);
    AddMeshNode(m, "Crate", pos, nrm, uv, idx, material);
    return m;
}

// --- the kill shot's bullet, the blood mark and the cartridge icon ---

/// Copper jacket with four darker rifling grooves along it, so that the spin of the flying bullet reads.
tinygltf::Image JacketTexture() {
    const int w = 64, h = 32;
    tinygltf::Image image;
    image.width = w;
    image.height = h;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.mimeType = "image/png";
    image.name = "jacket";
    image.image.resize(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float shine = 0.85f + 0.15f * std::sin(static_cast<float>(y) * 0.4f);
            bool groove = (x % 16) < 3 && y > 4 && y < 20;  // engraved over the bearing surface only
            float s = groove ? 0.55f : shine;
            unsigned char* px = &image.image[(y * w + x) * 4];
            px[0] = static_cast<unsigned char>(std::clamp(0.80f * s, 0.0f, 1.0f) * 255);
            px[1] = static_cast<unsigned char>(std::clamp(0.50f * s, 0.0f, 1.0f) * 255);
            px[2] = static_cast<unsigned char>(std::clamp(0.26f * s, 0.0f, 1.0f) * 255);
            px[3] = 255;
        }
    return image;
}

/// A spitzer bullet, nose on the origin pointing +Z, 0.12 units long and 0.026 across (drawn larger than life so the
/// bullet camera, 0.35 units behind it, shows it clearly): boat tail, bearing cylinder, ogive to a fine tip.
tinygltf::Model BulletModel() {
    tinygltf::Model m = EmptyModel();
    const float kPi = 3.14159265f;
    // Profile from the base to the tip: (z, radius).
    std::vector<std::pair<float, float>> profile = {{-0.120f, 0.0095f}, {-0.106f, 0.013f}, {-0.064f, 0.013f}};
    for (int k = 1; k <= 10; ++k) {
        float a = static_cast<float>(k) / 10.0f;  // tangent ogive, approximated by a sine ease
        profile.push_back({-0.064f + 0.064f * a, 0.013f * std::cos(a * kPi * 0.5f) + 0.0005f * a});
    }
    const int seg = 24;
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    for (size_t r = 0; r < profile.size(); ++r) {
        // Normal of the profile: perpendicular to the slope between its neighbours.
        auto [z0, r0] = profile[r == 0 ? 0 : r - 1];
        auto [z1, r1] = profile[std::min(r + 1, profile.size() - 1)];
        float dz = z1 - z0, dr = r1 - r0;
        float len = std::sqrt(dz * dz + dr * dr);
        float nr = dz / len, nz = -dr / len;
        for (int s = 0; s <= seg; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / seg;
            float c = std::cos(a), sn = std::sin(a);
            pos.insert(pos.end(), {profile[r].second * c, profile[r].second * sn, profile[r].first});
            nrm.insert(nrm.end(), {nr * c, nr * sn, nz});
            uv.insert(uv.end(), {static_cast<float>(s) / seg, (profile[r].first + 0.120f) / 0.120f});
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < seg; ++s) {
            auto a = static_cast<std::uint16_t>(r * (seg + 1) + s);
            // Counter-clockwise seen from outside: around the ring, then toward the tip.
            for (int k : {0, 1, seg + 1, 1, seg + 2, seg + 1}) idx.push_back(static_cast<std::uint16_t>(a + k));
        }
    // The flat base, facing -Z.
    auto centre = static_cast<std::uint16_t>(pos.size() / 3);
    pos.insert(pos.end(), {0, 0, -0.120f});
    nrm.insert(nrm.end(), {0, 0, -1});
    uv.insert(uv.end(), {0.5f, 0.0f});
    for (int s = 0; s <= seg; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / seg;
        pos.insert(pos.end(), {0.0095f * std::cos(a), 0.0095f * std::sin(a), -0.120f});
        nrm.insert(nrm.end(), {0, 0, -1});
        uv.insert(uv.end(), {0.5f, 0.0f});
    }
    for (int s = 0; s < seg; ++s)
        for (int k : {0, s + 2, s + 1}) idx.push_back(static_cast<std::uint16_t>(centre + k));

    int jacket = gltfwriter::AddTexturedMaterial(m, JacketTexture(), "Jacket", 0.8, 0.35);
    AddMeshNode(m, "Bullet", pos, nrm, uv, idx, jacket);
    return m;
}

/// A splash of blood in the XY plane facing +Z, a hair in front of the surface it lies on: a ragged blot and a
/// few drops around it, about 0.12 units across.
tinygltf::Model BloodMarkModel() {
    tinygltf::Model m = EmptyModel();
    const float kPi = 3.14159265f;
    const float lift = 0.012f;  // clear of the body as it moves under the mark
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    auto blot = [&](float cx, float cy, float radius, int seg, float rag, int seed) {
        auto centre = static_cast<std::uint16_t>(pos.size() / 3);
        pos.insert(pos.end(), {cx, cy, lift});
        nrm.insert(nrm.end(), {0, 0, 1});
        uv.insert(uv.end(), {0.5f, 0.5f});
        for (int s = 0; s < seg; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / seg;
            // A fixed ragged edge: a few sines of the angle, different for each blot.
            float r = radius * (1.0f + rag * (0.5f * std::sin(a * 3.0f + seed) + 0.3f * std::sin(a * 7.0f + seed * 2.3f) +
                                              0.2f * std::sin(a * 13.0f + seed * 0.7f)));
            pos.insert(pos.end(), {cx + r * std::cos(a), cy + r * std::sin(a), lift});
            nrm.insert(nrm.end(), {0, 0, 1});
            uv.insert(uv.end(), {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < seg; ++s)
            for (int k : {0, s + 1, (s + 1) % seg + 1}) idx.push_back(static_cast<std::uint16_t>(centre + k));
    };
    blot(0, 0, 0.038f, 40, 0.35f, 1);
    const float drops[][3] = {{0.058f, 0.020f, 0.008f}, {-0.050f, 0.036f, 0.006f}, {0.012f, -0.060f, 0.007f},
                              {-0.046f, -0.040f, 0.005f}, {0.070f, -0.034f, 0.004f}};
    int seed = 2;
    for (const auto& d : drops) blot(d[0], d[1], d[2], 12, 0.15f, seed++);
    tinygltf::Material blood;
    blood.name = "Blood";
    blood.pbrMetallicRoughness.baseColorFactor = {0.42, 0.02, 0.03, 1.0};
    blood.pbrMetallicRoughness.metallicFactor = 0.0;
    blood.pbrMetallicRoughness.roughnessFactor = 0.4;
    m.materials.push_back(blood);
    AddMeshNode(m, "BloodMark", pos, nrm, uv, idx, 0);
    return m;
}

/// The ammunition display's cartridge, upright, 24 x 80 pixels on a clear ground: brass case with its rim and
/// shoulder, copper bullet on top, lit from the left. Drawn white so that the icon's tint shows as it is.
bool WriteCartridgeIcon(const std::string& file) {
    const int w = 24, h = 80;
    std::vector<unsigned char> px(w * h * 4, 0);
    auto halfWidth = [](int row) -> float {  // row 0 at the top
        if (row < 4) return 1.5f + row * 0.6f;         // tip
        if (row < 24) return 3.3f + (row - 4) * 0.16f; // ogive
        if (row < 30) return 6.5f;                     // neck
        if (row < 36) return 6.5f + (row - 30) * 0.6f; // shoulder
        if (row < 74) return 10.0f;                    // case
        if (row < 76) return 8.5f;                     // extractor groove
        return 10.5f;                                  // rim
    };
    for (int y = 0; y < h; ++y) {
        float hw = halfWidth(y);
        bool copper = y < 26;
        for (int x = 0; x < w; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - w * 0.5f);
            float cover = std::clamp(hw - std::abs(dx) + 0.5f, 0.0f, 1.0f);  // soft edge
            if (cover <= 0.0f) continue;
            float light = 0.70f + 0.30f * std::cos((dx / std::max(hw, 1.0f) + 0.35f) * 1.4f);
            float r = copper ? 0.86f : 0.95f, g = copper ? 0.55f : 0.78f, b = copper ? 0.32f : 0.36f;
            if (y == 26 || y == 74 || y == 75) light *= 0.7f;  // seams read at any size
            unsigned char* p = &px[(y * w + x) * 4];
            p[0] = static_cast<unsigned char>(std::clamp(r * light, 0.0f, 1.0f) * 255);
            p[1] = static_cast<unsigned char>(std::clamp(g * light, 0.0f, 1.0f) * 255);
            p[2] = static_cast<unsigned char>(std::clamp(b * light, 0.0f, 1.0f) * 255);
            p[3] = static_cast<unsigned char>(cover * 255);
        }
    }
    return stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

bool WriteModel(tinygltf::Model& model, const std::filesystem::path& file) {
    if (!gltfwriter::WriteGlb(model, file)) return false;
    std::printf("wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ICON_FOLDER]\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    tinygltf::Model crate = Crate();
    tinygltf::Model bullet = BulletModel();
    tinygltf::Model blood = BloodMarkModel();
    if (!WriteModel(crate, out / "crate.glb") || !WriteModel(bullet, out / "bullet.glb") ||
        !WriteModel(blood, out / "bloodmark.glb"))
        return 1;
    if (argc == 3) {
        std::filesystem::path icons(argv[2]);
        std::filesystem::create_directories(icons, ec);
        std::string icon = (icons / "cartridge.png").string();
        if (!WriteCartridgeIcon(icon)) {
            std::fprintf(stderr, "cannot write %s\n", icon.c_str());
            return 1;
        }
        std::printf("wrote %s\n", icon.c_str());
    }
    return 0;
}
