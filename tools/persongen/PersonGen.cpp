// Writes the procedural person for the person template: its skinned body with the idle, walk, run and fall
// clips as Models/citizen.glb, and its animation controller as Resources/Animation/citizen-controller.json.
#include <cstdio>
#include <filesystem>
#include <fstream>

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
    const engine::Rig& rig = *engine::Humanoid::SharedRig();
    if (!engine::GltfRig::Save(rig, model)) return 1;
    std::ofstream out(controller);
    out << engine::Humanoid::ControllerJson() << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", controller.string().c_str());
        return 1;
    }
    std::printf("%s: %zu joints, %zu vertices, %zu clips\n%s\n", model.string().c_str(), rig.skeleton.joints.size(),
                rig.mesh.positions.size(), rig.clips.size(), controller.string().c_str());
    return 0;
}
