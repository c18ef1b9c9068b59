// glTF rigs: the person written out and read back poses and bakes exactly as the original; broken files
// are reported.
#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/GltfRig.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Checks that a rig survives being written as glTF and read back, in both the text and the binary
// form, and that a failed load leaves the target rig as it was. Equality is judged on the result
// that matters: each clip is sampled on both rigs, both meshes are baked, and the vertices are
// compared one by one. The file is also read directly with tinygltf to pin down its axes, since a
// round trip alone would hide a mirroring that is wrong in both directions. Names carry the
// process id so that parallel runs do not share files.
std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("longshot-gltf-") + std::to_string(::getpid()) + name);
}

TEST(GltfRigTest, PersonRoundTripsThroughGltf) {
    const Rig& original = *Humanoid::SharedRig();
    for (const char* ext : {".gltf", ".glb"}) {
        auto file = Scratch(ext);
        ASSERT_TRUE(GltfRig::Save(original, file));
        Rig loaded;
        ASSERT_TRUE(GltfRig::Load(file, loaded)) << ext;
        std::filesystem::remove(file);

        // The sizes are asserted before the loop because it indexes both joint lists with the same
        // j. Comparing parents as numbers also requires the joint order to be kept.
        ASSERT_EQ(loaded.skeleton.joints.size(), original.skeleton.joints.size());
        for (std::size_t j = 0; j < loaded.skeleton.joints.size(); ++j) {
            EXPECT_EQ(loaded.skeleton.joints[j].name, original.skeleton.joints[j].name);
            EXPECT_EQ(loaded.skeleton.joints[j].parent, original.skeleton.joints[j].parent);
        }
        ASSERT_EQ(loaded.clips.size(), original.clips.size());
        ASSERT_EQ(loaded.mesh.indices, original.mesh.indices);
        // Every clip at a few moments bakes to the same body, so the mirroring in and out cancels.
        for (const AnimationClip& clip : original.clips) {
            const AnimationClip* other = loaded.FindClip(clip.name);
            ASSERT_NE(other, nullptr) << clip.name;
            EXPECT_FLOAT_EQ(other->duration, clip.duration);
            for (float t : {0.0f, 0.3f, 0.77f}) {
                // Both poses start from their own bind pose, so a difference there would show up
                // in the baked vertices as well.
                Pose a = original.skeleton.BindPose(), b = loaded.skeleton.BindPose();
                clip.Sample(t, true, a);
                other->Sample(t, true, b);
                BakedMesh ma, mb;
                original.mesh.Bake(original.skeleton, a, ma);
                loaded.mesh.Bake(loaded.skeleton, b, mb);
                ASSERT_EQ(ma.positions.size(), mb.positions.size());
                for (std::size_t v = 0; v < ma.positions.size(); ++v)
                    ASSERT_LT(glm::distance(ma.positions[v], mb.positions[v]), 1e-4f) << clip.name << " t " << t << " v " << v;
            }
        }
    }
}

TEST(GltfRigTest, FileUsesGltfAxesWithTheModelsLeftAtPlusX) {
    auto file = Scratch("axes.gltf");
    ASSERT_TRUE(GltfRig::Save(*Humanoid::SharedRig(), file));
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string err, warn;
    ASSERT_TRUE(reader.LoadASCIIFromFile(&model, &err, &warn, file.string())) << err;
    std::filesystem::remove(file);
    int seen = 0;
    for (const auto& node : model.nodes) {
        if (node.name == "LeftUpLeg" || node.name == "RightUpLeg") {
            ASSERT_EQ(node.translation.size(), 3u);
            // Compares two truth values: the left leg must have x above 0, and the right leg must
            // not.
            EXPECT_EQ(node.translation[0] > 0, node.name == "LeftUpLeg") << node.name;
            ++seen;
        }
    }
    // Without this count the test would pass on a file in which neither leg was found.
    EXPECT_EQ(seen, 2);
}

TEST(GltfRigTest, BrokenFilesAreReportedAndLeaveTheRigAlone) {
    LogCapture log;
    Rig rig;
    // A marker joint, so the final checks can tell an untouched rig from one that was cleared or
    // partly filled.
    rig.skeleton.AddJoint("Kept", -1, {0, 0, 0});
    EXPECT_FALSE(GltfRig::Load(Scratch("missing.gltf"), rig));
    auto file = Scratch("broken.gltf");
    std::ofstream(file) << "{ \"asset\": { \"version\": \"2.0\" }, \"nodes\": [ { \"name\": \"Lonely\" } ] }";
    EXPECT_FALSE(GltfRig::Load(file, rig));
    EXPECT_TRUE(log.Contains("no skin"));
    // Opening the stream again truncates the file, so the second failure comes from the parser and
    // not from the missing skin.
    std::ofstream(file) << "not json at all";
    EXPECT_FALSE(GltfRig::Load(file, rig));
    std::filesystem::remove(file);
    ASSERT_EQ(rig.skeleton.joints.size(), 1u);
    EXPECT_EQ(rig.skeleton.joints[0].name, "Kept");
}

}  // namespace
