// Writes the procedural person (its skinned body and its idle, walk, run and fall clips) as a glTF binary,
// the model every citizen and target is drawn with.
#include <cstdio>
#include <filesystem>

#include "engine/anim/GltfRig.h"
#include "engine/anim/Humanoid.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE (e.g. assets/Models/citizen.glb)\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    const engine::Rig& rig = *engine::Humanoid::SharedRig();
    if (!engine::GltfRig::Save(rig, out)) return 1;
    std::printf("%s: %zu joints, %zu vertices, %zu clips\n", out.string().c_str(), rig.skeleton.joints.size(),
                rig.mesh.positions.size(), rig.clips.size());
    return 0;
}
