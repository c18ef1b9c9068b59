// Writes the procedural person for the person template: its skinned body with the idle, walk, run and fall
// clips as Models/citizen.glb, its triangles and vertices ordered for the GPU's caches and its lower levels of detail
// baked in, and its animation controller as Resources/Animation/citizen-controller.json.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/anim/BodyDetail.h"
#include "engine/anim/GltfRig.h"
#include "engine/anim/Humanoid.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path assets(argv[1]);
    std::filesystem::path model = assets / "Models/citizen.glb";
    std::filesystem::path controller = assets / "Resources/Animation/citizen-controller.json";
    std::filesystem::create_directories(model.parent_path());
    std::filesystem::create_directories(controller.parent_path());
    const engine::Rig rig = engine::BodyDetail::Baked(*engine::Humanoid::SharedRig());
    if (!engine::GltfRig::Save(rig, model)) return 1;
    std::ofstream out(controller);
    out << engine::Humanoid::ControllerJson() << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", controller.string().c_str());
        return 1;
    }
    std::printf("%s: %zu joints, %zu vertices, %zu clips, triangles by level of detail: %zu", model.string().c_str(),
                rig.skeleton.joints.size(), rig.mesh.positions.size(), rig.clips.size(), rig.mesh.indices.size() / 3);
    for (const auto& level : rig.mesh.lowerDetail) std::printf(" %zu", level.size() / 3);
    std::printf("\n%s\n", controller.string().c_str());
    return 0;
}
