// longshot-modelgen: writes the game's small models as glTF 2.0 binaries, built from code so that no model is
// copied from elsewhere. Usage: longshot-modelgen OUTPUT_FOLDER [ICON_FOLDER] (writes crate.glb, bullet.glb and
// bloodmark.glb there, and the cartridge icon cartridge.png and the kill shot's vignette.png into ICON_FOLDER
// when given).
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

/// A colour for the generated textures.
struct glm3 {
    float r, g, b;
    glm3 operator+(glm3 o) const { return {r + o.r, g + o.g, b + o.b}; }
    glm3 operator-(glm3 o) const { return {r - o.r, g - o.g, b - o.b}; }
    glm3 operator*(float k) const { return {r * k, g * k, b * k}; }
};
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

// The bullet's texture: u runs round the bullet, v from the base (0) to the tip (1). The lowest rows paint the
// flat base; the rest follow the length.
constexpr float kBaseRows = 0.1f;   ///< Share of the texture's height given to the base.
constexpr float kBulletLength = 0.12f;
constexpr float kBulletRadius = 0.012f;
constexpr float kBearingFrom = 0.016f, kBearingTo = 0.058f;  ///< The cylinder that the rifling engraves.

/// V of a point `z` along the bullet, base 0.
float BodyV(float z) { return kBaseRows + (1.0f - kBaseRows) * z / kBulletLength; }

/// Copper jacket: polished toward the tip, six engraved rifling marks with a slight twist over the bearing
/// surface, a bright and a dull streak along it (so each turn of the spin shows), and the
/// closed copper base. No fine detail: the bullet is small on screen and unfiltered.
tinygltf::Image JacketTexture() {
    const int w = 128, h = 64;
    tinygltf::Image image;
    image.width = w;
    image.height = h;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.mimeType = "image/png";
    image.name = "jacket";
    image.image.resize(w * h * 4);
    const glm3 copper{0.74f, 0.43f, 0.28f}, polished{0.97f, 0.7f, 0.5f}, groove{0.36f, 0.18f, 0.1f};
    // A closed base: the jacket folded over the core, one even copper a little darker than the sides (a darker
    // middle reads as a hollow tube from behind).
    const glm3 lead{0.64f, 0.38f, 0.25f}, rim{0.6f, 0.35f, 0.23f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Image rows run top-down; glTF's v = 0 is the top row.
            float v = (static_cast<float>(y) + 0.5f) / h, u = (static_cast<float>(x) + 0.5f) / w;
            glm3 c;
            if (v < kBaseRows * 0.5f) {
                c = lead;
                c = c * (0.9f + 0.1f * std::sin(u * 37.0f));
            } else if (v < kBaseRows) {
                c = rim;
            } else {
                float z = (v - kBaseRows) / (1.0f - kBaseRows) * kBulletLength;
                float toTip = std::clamp((z - kBearingTo) / (kBulletLength - kBearingTo), 0.0f, 1.0f);
                c = copper + (polished - copper) * (0.35f + 0.65f * toTip);
                // A polished streak along one side, and a duller one opposite, so the metal is not one flat colour
                // and each turn of the spin shows.
                float d = std::abs(u - 0.18f), e = std::abs(u - 0.68f);
                c = c + glm3{0.3f, 0.26f, 0.2f} * std::exp(-d * d / 0.004f) * (0.5f + 0.5f * toTip);
                c = c * (1.0f - 0.18f * std::exp(-e * e / 0.01f));
                if (z > kBearingFrom && z < kBearingTo) {
                    // Six rifling marks, turned a little along their length.
                    float twist = u * 6.0f + (z - kBearingFrom) * 2.5f;
                    float f = twist - std::floor(twist);
                    if (f < 0.07f) c = groove + (copper - groove) * 0.3f;
                }
            }
            unsigned char* px = &image.image[(y * w + x) * 4];
            px[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            px[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            px[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            px[3] = 255;
        }
    return image;
}

/// A boat-tailed spitzer bullet pointing +Z with its base on the origin, 0.12 units long and 0.024 across (drawn
/// larger than life so the bullet camera, a few tenths of a unit behind it, shows it clearly): flat base with
/// a rim, boat tail, bearing cylinder, and a tangent ogive to a fine tip.
/// Each of those is its own band of rings, so the edges between them stay sharp under the light.
tinygltf::Model BulletModel() {
    tinygltf::Model m = EmptyModel();
    const float kPi = 3.14159265f;
    const float R = kBulletRadius, L = kBulletLength;
    using Profile = std::vector<std::pair<float, float>>;  // (z, radius), base to tip
    std::vector<Profile> bands;
    const float tail = R * 0.72f;
    bands.push_back({{0.0f, tail}, {kBearingFrom, R}});
    // No crimping groove: at this size its edges read as hoops round a barrel.
    bands.push_back({{kBearingFrom, R}, {kBearingTo, R}});
    // Tangent ogive: a circle of radius rho tangent to the cylinder, meeting the axis at the tip.
    const float lo = L - kBearingTo, rho = (R * R + lo * lo) / (2.0f * R);
    Profile ogive;
    for (int k = 0; k <= 18; ++k) {
        float t = static_cast<float>(k) / 18.0f;
        float u = lo * (1.0f - (1.0f - t) * (1.0f - t));  // rings crowd toward the tip, where it bends most
        float r = std::sqrt(std::max(rho * rho - u * u, 0.0f)) + R - rho;
        ogive.push_back({kBearingTo + u, std::max(r, k == 18 ? 0.0f : 0.0004f)});
    }
    bands.push_back(ogive);

    const int seg = 48;
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    for (const Profile& band : bands) {
        auto first = static_cast<std::uint16_t>(pos.size() / 3);
        for (size_t r = 0; r < band.size(); ++r) {
            // Normal of the profile: perpendicular to the slope between its neighbours within the band.
            auto [z0, r0] = band[r == 0 ? 0 : r - 1];
            auto [z1, r1] = band[std::min(r + 1, band.size() - 1)];
            float dz = z1 - z0, dr = r1 - r0;
            float len = std::sqrt(dz * dz + dr * dr);
            float nr = dz / len, nz = -dr / len;
            for (int s = 0; s <= seg; ++s) {
                float a = 2.0f * kPi * static_cast<float>(s) / seg;
                float c = std::cos(a), sn = std::sin(a);
                pos.insert(pos.end(), {band[r].second * c, band[r].second * sn, band[r].first});
                nrm.insert(nrm.end(), {nr * c, nr * sn, nz});
                uv.insert(uv.end(), {static_cast<float>(s) / seg, BodyV(band[r].first)});
            }
        }
        for (size_t r = 0; r + 1 < band.size(); ++r)
            for (int s = 0; s < seg; ++s) {
                auto a = static_cast<std::uint16_t>(first + r * (seg + 1) + s);
                // Counter-clockwise seen from outside: around the ring, then toward the tip.
                for (int k : {0, 1, seg + 1, 1, seg + 2, seg + 1}) idx.push_back(static_cast<std::uint16_t>(a + k));
            }
    }
    // The flat base, facing -Z: a darker middle, a copper rim round it.
    auto centre = static_cast<std::uint16_t>(pos.size() / 3);
    pos.insert(pos.end(), {0, 0, 0});
    nrm.insert(nrm.end(), {0, 0, -1});
    uv.insert(uv.end(), {0.5f, kBaseRows * 0.25f});
    for (int ring = 0; ring < 3; ++ring) {
        float radius = ring == 0 ? tail * 0.62f : tail * (ring == 1 ? 0.66f : 1.0f);
        float v = ring == 0 ? kBaseRows * 0.25f : kBaseRows * 0.75f;
        for (int s = 0; s <= seg; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / seg;
            pos.insert(pos.end(), {radius * std::cos(a), radius * std::sin(a), 0.0f});
            nrm.insert(nrm.end(), {0, 0, -1});
            uv.insert(uv.end(), {static_cast<float>(s) / seg, v});
        }
    }
    for (int s = 0; s < seg; ++s) {
        for (int k : {0, s + 2, s + 1}) idx.push_back(static_cast<std::uint16_t>(centre + k));
        for (int ring = 0; ring < 2; ++ring) {
            auto a = static_cast<std::uint16_t>(centre + 1 + ring * (seg + 1) + s);
            auto b = static_cast<std::uint16_t>(a + seg + 1);
            // The same turn as the middle fan: facing -Z.
            for (std::uint16_t k : {a, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(a + 1),
                                    static_cast<std::uint16_t>(b + 1), b})
                idx.push_back(k);
        }
    }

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

/// The kill shot's vignette, 256 x 256: clear in the middle, darkening to black at the edges and most in the
/// corners, so the eye goes to the middle of the picture where the target stands. Stretched over the screen.
bool WriteVignette(const std::string& file) {
    const int n = 256;
    std::vector<unsigned char> px(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);  // 1 in the corners
            float t = std::clamp((r - 0.38f) / 0.62f, 0.0f, 1.0f);
            float a = 0.78f * t * t * (3.0f - 2.0f * t);
            px[(y * n + x) * 4 + 3] = static_cast<unsigned char>(a * 255);
        }
    return stbi_write_png(file.c_str(), n, n, 4, px.data(), n * 4) != 0;
}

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
        std::string vignette = (icons / "vignette.png").string();
        if (!WriteVignette(vignette)) {
            std::fprintf(stderr, "cannot write %s\n", vignette.c_str());
            return 1;
        }
        std::printf("wrote %s\n", vignette.c_str());
    }
    return 0;
}
