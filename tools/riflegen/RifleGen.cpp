// longshot-riflegen: builds the catalogue's rifles from code and writes, under ASSETS_FOLDER, each one's model
// (Models/rifle-SLUG.glb: six nodes named after the upgrade parts) and its two templates: Weapons/NAME (the
// play scene's first-person rifle, in metres, muzzle along +Z) and WeaponScreenWeapons/NAME (the weapon
// screen's turntable model, side-on with the muzzle to the right). Usage: longshot-riflegen ASSETS_FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "Rifles.h"
#include "tools/common/GltfWriter.h"

namespace {

using riflegen::BuiltPart;
using riflegen::RifleDesign;

/// Turntable units per metre: the weapon screen's camera stands 1000 units in front of the model.
constexpr float kShowroomScale = 760.0f;
/// The longest a turntable model may be, in turntable units.
constexpr float kShowroomLength = 1000.0f;
/// Where the turntable model stands: right of the stat panel, a little above the bottom menu.
constexpr float kShowroomPosition[3] = {230.0f, 70.0f, 0.0f};

int AddVec3(tinygltf::Model& m, const std::vector<float>& values, bool bounds) {
    int view = gltfwriter::AddView(m, values.data(), values.size() * sizeof(float));
    std::vector<double> lo, hi;
    if (bounds) std::tie(lo, hi) = gltfwriter::Bounds(values);
    return gltfwriter::AddAccessor(m, view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, values.size() / 3, lo, hi);
}

int MaterialFor(tinygltf::Model& m, const std::string& name, glm::vec3 color) {
    for (size_t i = 0; i < m.materials.size(); ++i)
        if (m.materials[i].name == name) return static_cast<int>(i);
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {color.r, color.g, color.b, 1.0};
    material.pbrMetallicRoughness.metallicFactor = name == "Brass" || name == "Copper" ? 0.8 : 0.3;
    material.pbrMetallicRoughness.roughnessFactor = 0.6;
    m.materials.push_back(material);
    return static_cast<int>(m.materials.size()) - 1;
}

/// The rifle as glTF: a root node with one child per part, each child at its part's focus point and its mesh
/// relative to that point. glTF is right-handed with -X right, so x is negated on the way out.
tinygltf::Model ToGltf(const RifleDesign& design, const std::array<BuiltPart, 6>& parts) {
    tinygltf::Model m = gltfwriter::EmptyModel("longshot-riflegen");
    tinygltf::Node root;
    root.name = design.slug;
    m.nodes.push_back(root);
    for (size_t i = 0; i < parts.size(); ++i) {
        const BuiltPart& part = parts[i];
        tinygltf::Mesh mesh;
        mesh.name = riflegen::kPartNames[i];
        for (const auto& [paint, batch] : part.geometry.Batches()) {
            std::vector<float> pos, nrm;
            for (size_t v = 0; v < batch.positions.size(); ++v) {
                glm::vec3 p = batch.positions[v] - part.focus, n = batch.normals[v];
                pos.insert(pos.end(), {-p.x, p.y, p.z});
                nrm.insert(nrm.end(), {-n.x, n.y, n.z});
            }
            tinygltf::Primitive prim;
            prim.attributes["POSITION"] = AddVec3(m, pos, true);
            prim.attributes["NORMAL"] = AddVec3(m, nrm, false);
            prim.material = MaterialFor(m, paint, part.geometry.Colors().at(paint));
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            mesh.primitives.push_back(prim);
        }
        m.meshes.push_back(mesh);
        tinygltf::Node node;
        node.name = riflegen::kPartNames[i];
        node.mesh = static_cast<int>(m.meshes.size()) - 1;
        node.translation = {-part.focus.x, part.focus.y, part.focus.z};
        m.nodes.push_back(node);
        m.nodes[0].children.push_back(static_cast<int>(m.nodes.size()) - 1);
    }
    m.scenes[0].nodes = {0};
    return m;
}

nlohmann::ordered_json Vec(glm::vec3 v) {
    auto round = [](float f) { return std::round(f * 10000.0) / 10000.0; };
    return {round(v.x), round(v.y), round(v.z)};
}

/// A part child: the named node of the rifle's file drawn at the node's place.
nlohmann::ordered_json PartObject(const RifleDesign& design, size_t i, glm::vec3 position, bool turned) {
    nlohmann::ordered_json transform = {{"position", Vec(position)}};
    if (turned) transform["rotation"] = {0, 90, 0};
    return {{"name", riflegen::kPartNames[i]},
            {"transform", transform},
            {"components", nlohmann::ordered_json::array(
                               {{{"type", "MeshRenderer"}, {"mesh", "Models/rifle-" + design.slug + ".glb#" + riflegen::kPartNames[i]}}})}};
}

/// The first-person rifle: metres, muzzle along +Z, the origin at the trigger.
nlohmann::ordered_json PlayTemplate(const RifleDesign& design, const std::array<BuiltPart, 6>& parts) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (size_t i = 0; i < parts.size(); ++i) children.push_back(PartObject(design, i, parts[i].focus, false));
    return {{"name", design.name}, {"children", children}};
}

/// The turntable model: scaled up, centred on its own origin, turned so the muzzle points right and the rifle's
/// right side faces the camera at angle 0. It turns with the screen's swipes.
nlohmann::ordered_json ShowroomTemplate(const RifleDesign& design, const std::array<BuiltPart, 6>& parts) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const BuiltPart& p : parts) lo = glm::min(lo, p.geometry.Min()), hi = glm::max(hi, p.geometry.Max());
    glm::vec3 centre = (lo + hi) * 0.5f;
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (size_t i = 0; i < parts.size(); ++i) {
        glm::vec3 a = parts[i].focus - centre;
        // Ninety degrees about +Y takes +Z (the muzzle) to +X.
        children.push_back(PartObject(design, i, glm::vec3(a.z, a.y, -a.x), true));
    }
    // Long rifles are shown smaller, so that every one fits beside the stat panel.
    float s = std::min(kShowroomScale, kShowroomLength / (hi.z - lo.z));
    return {{"name", design.name},
            {"transform", {{"position", {kShowroomPosition[0], kShowroomPosition[1], kShowroomPosition[2]}}, {"scale", {s, s, s}}}},
            {"children", children}};
}

bool WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& j) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << j.dump(1) << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path assets(argv[1]);
    std::filesystem::create_directories(assets / "Models");
    for (const RifleDesign& design : riflegen::Catalogue()) {
        auto parts = riflegen::BuildRifle(design);
        tinygltf::Model model = ToGltf(design, parts);
        std::string file = (assets / "Models" / ("rifle-" + design.slug + ".glb")).string();
        if (!gltfwriter::WriteGlb(model, file)) return 1;
        if (!WriteJson(assets / "Resources/Weapons" / (design.name + ".json"), PlayTemplate(design, parts)) ||
            !WriteJson(assets / "Resources/WeaponScreenWeapons" / (design.name + ".json"), ShowroomTemplate(design, parts)))
            return 1;
        size_t triangles = 0;
        for (const BuiltPart& p : parts)
            for (const auto& [paint, batch] : p.geometry.Batches()) triangles += batch.positions.size() / 3;
        std::printf("%s: %s, %zu triangles\n", design.name.c_str(), file.c_str(), triangles);
    }
    return 0;
}
