// The person's levels of detail: the committed model is what the person tool writes, its baked levels load (and
// broken ones are dropped with a warning), the renderer draws the baked levels or simplifies a body without them,
// culling the inside faces of a closed body changes nothing on screen, and a body keeps its outline where it changes
// level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "../render/GlContext.h"
#include "app/GameApp.h"
#include "engine/anim/BodyDetail.h"
#include "engine/anim/GltfRig.h"
#include "engine/anim/Humanoid.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SkinnedPass.h"

using namespace engine;
namespace render = engine::render;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";

std::filesystem::path Scratch(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("longshot-bodydetail-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / name;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BodyDetail, TheCommittedPersonIsWhatThePersonToolWrites) {
    // What longshot-persongen writes; run it (longshot-persongen assets) after changing the person or its levels.
    auto file = Scratch("citizen.glb");
    ASSERT_TRUE(GltfRig::Save(BodyDetail::Baked(*Humanoid::SharedRig()), file));
    std::string committed = Bytes(kAssets / "Models/citizen.glb");
    ASSERT_FALSE(committed.empty()) << "assets/Models/citizen.glb is missing";
    EXPECT_TRUE(committed == Bytes(file)) << "assets/Models/citizen.glb is not what longshot-persongen writes";
    EXPECT_EQ(Bytes(kAssets / "Resources/Animation/citizen-controller.json"), std::string(Humanoid::ControllerJson()) + "\n");
    std::filesystem::remove(file);
}

TEST(BodyDetail, BakedLevelsAreCoarserBodiesOverTheSameVertices) {
    Resources::SetAssetsRoot(kAssets);
    Rig rig;
    ASSERT_TRUE(GltfRig::Load("Models/citizen.glb", rig));
    const SkinnedMesh& mesh = rig.mesh;
    ASSERT_EQ(mesh.lowerDetail.size(), static_cast<std::size_t>(BodyDetail::kLevels - 1));
    EXPECT_TRUE(BodyDetail::Usable(mesh.lowerDetail, mesh.positions.size()));
    std::size_t above = mesh.indices.size();
    for (const auto& level : mesh.lowerDetail) {
        EXPECT_LT(level.size(), above) << "each level has fewer triangles than the one above";
        above = level.size();
    }
    EXPECT_LE(mesh.lowerDetail.back().size() * 3, mesh.indices.size() * 2) << "the lowest level at most two thirds of the body";
    // Reordered for the caches, the body is still the same person: same vertices, same triangles.
    const SkinnedMesh& original = Humanoid::SharedRig()->mesh;
    EXPECT_EQ(mesh.positions.size(), original.positions.size());
    EXPECT_EQ(mesh.indices.size(), original.indices.size());
}

TEST(BodyDetail, BrokenLevelsInAFileAreDroppedAndTheBodyStillLoads) {
    auto good = Scratch("levels.gltf");
    ASSERT_TRUE(GltfRig::Save(BodyDetail::Baked(*Humanoid::SharedRig()), good));
    const nlohmann::json document = nlohmann::json::parse(Bytes(good));
    int body = -1;
    for (std::size_t n = 0; n < document["nodes"].size(); ++n)
        if (document["nodes"][n].contains("extensions")) body = static_cast<int>(n);
    ASSERT_GE(body, 0) << "the body names its levels";
    const int lod = document["nodes"][body]["extensions"]["MSFT_lod"]["ids"][0];
    const int lodMesh = document["nodes"][lod]["mesh"];
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        const char* warning;
    };
    const Case cases[] = {
        {"a level names no node", [&](nlohmann::json& d) { d["nodes"][body]["extensions"]["MSFT_lod"]["ids"][0] = 999; },
         "level of detail 1 names no node with a mesh"},
        {"a level draws other vertices",
         [&](nlohmann::json& d) { d["meshes"][lodMesh]["primitives"][0]["attributes"]["POSITION"] = 0; },
         "level of detail 1 does not use the body's vertices"},
        {"a level has no triangle list", [&](nlohmann::json& d) { d["meshes"][lodMesh]["primitives"][0].erase("indices"); },
         "level of detail 1 has no readable triangles"},
    };
    for (const Case& c : cases) {
        nlohmann::json broken = document;
        c.breakIt(broken);
        auto file = Scratch("broken.gltf");
        std::ofstream(file) << broken.dump();
        LogCapture log;
        Rig rig;
        ASSERT_TRUE(GltfRig::Load(file, rig)) << c.name;
        EXPECT_TRUE(rig.mesh.lowerDetail.empty()) << c.name;
        EXPECT_EQ(rig.mesh.indices.size(), Humanoid::SharedRig()->mesh.indices.size()) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
    }
    // A file without levels (as older tools wrote them) loads as before, with nothing to say.
    auto plain = Scratch("plain.gltf");
    ASSERT_TRUE(GltfRig::Save(*Humanoid::SharedRig(), plain));
    LogCapture log;
    Rig rig;
    ASSERT_TRUE(GltfRig::Load(plain, rig));
    EXPECT_TRUE(rig.mesh.lowerDetail.empty());
    EXPECT_TRUE(log.Lines().empty());
    std::filesystem::remove_all(good.parent_path());
}

TEST(BodyDetail, TheRendererDrawsTheBakedLevelsOrSimplifiesABodyWithout) {
    render_testing::OffscreenWindow offscreen;
    ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
    render::SkinnedPass pass;
    ASSERT_TRUE(pass.Ready());
    Resources::SetAssetsRoot(kAssets);
    Rig baked;
    ASSERT_TRUE(GltfRig::Load("Models/citizen.glb", baked));
    {
        LogCapture log;
        auto levels = pass.LevelTriangles(baked);
        EXPECT_EQ(levels[0] * 3, static_cast<int>(baked.mesh.indices.size()));
        EXPECT_EQ(levels[1] * 3, static_cast<int>(baked.mesh.lowerDetail[0].size()));
        EXPECT_EQ(levels[2] * 3, static_cast<int>(baked.mesh.lowerDetail[1].size()));
        EXPECT_FALSE(log.Contains("no baked levels of detail"));
    }
    // The procedural person has none: it is simplified on load, the same way the tool does it, and says so once.
    LogCapture log;
    const Rig& plain = *Humanoid::SharedRig();
    auto levels = pass.LevelTriangles(plain);
    EXPECT_EQ(log.Count("a body of 144 vertices has no baked levels of detail; simplifying it on load"), 1);
    EXPECT_EQ(levels, pass.LevelTriangles(baked));
    pass.LevelTriangles(plain);
    EXPECT_EQ(log.Count("no baked levels of detail"), 1);
}

/// A person's body drawn close up, for pictures that compare two bodies.
class BodyPicture : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        Resources::SetAssetsRoot(kAssets);
        ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
        Input::SetScreenSize({1280, 720});
        renderer = std::make_unique<render::Renderer>();
        ASSERT_TRUE(renderer->Ready());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Transform::QuatFromEuler({50, 30, 0}));
        sun->AddComponent<render::Light>();
        // From above and to one side, so that a body drawn inside out would show its far faces.
        GameObject* eye = GameObject::Create("Camera");
        eye->transform().localPosition = {2.2f, 2.6f, -2.6f};
        eye->transform().LookAt({0, 1.0f, 0});
        camera = eye->AddComponent<render::Camera>();
        camera->backgroundColor = {0.55f, 0.68f, 0.8f, 1.0f};
    }
    void TearDown() override {
        renderer.reset();
        Input::Reset();
    }
    render_testing::Picture Draw(const std::string& rigFile, glm::vec3 scale = glm::vec3(1.0f), glm::vec3 at = glm::vec3(0.0f),
                                 float yaw = 200.0f) {
        GameObject* statue = GameObject::Create("Statue");
        statue->transform().localPosition = at;
        statue->transform().SetRotation(Transform::QuatFromEuler({0, yaw, 0}));
        statue->transform().localScale = scale;
        statue->AddComponent<render::SkinnedMeshRenderer>()->rig = rigFile;
        renderer->Invalidate();
        renderer->DrawFrame({1280, 720});
        render_testing::Picture picture{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
        Object::Destroy(statue);
        world.Step(1.0 / 60.0);
        return picture;
    }
    static int Differences(const render_testing::Picture& a, const render_testing::Picture& b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 6;
        return n;
    }
    World world;
    render_testing::OffscreenWindow offscreen;
    std::unique_ptr<render::Renderer> renderer;
    render::Camera* camera = nullptr;
};

TEST_F(BodyPicture, CullingTheInsideFacesOfAClosedBodyChangesNothingOnScreen) {
    // The same body left open by one small triangle hidden inside the chest is drawn with every face: the reference.
    Rig open = BodyDetail::Baked(*Humanoid::SharedRig());
    open.mesh.lowerDetail.clear();
    std::uint32_t chest = 0;
    for (std::uint32_t v = 0; v < open.mesh.positions.size(); ++v)
        if (open.mesh.joints[v][0] == open.skeleton.Find("Spine")) chest = v;
    auto n = static_cast<std::uint32_t>(open.mesh.positions.size());
    for (glm::vec3 p : {glm::vec3(0.0f, 1.3f, 0.0f), glm::vec3(0.02f, 1.3f, 0.0f), glm::vec3(0.0f, 1.32f, 0.0f)}) {
        open.mesh.positions.push_back(p);
        open.mesh.joints.push_back(open.mesh.joints[chest]);
        open.mesh.weights.push_back(open.mesh.weights[chest]);
    }
    open.mesh.indices.insert(open.mesh.indices.end(), {n, n + 1, n + 2});
    auto openFile = Scratch("open.glb");
    ASSERT_TRUE(GltfRig::Save(open, openFile));

    auto closed = Draw("Models/citizen.glb");
    auto reference = Draw(openFile.string());
    EXPECT_GT(closed.CountDifferentFromCorner(), 5000) << "the body is on screen";
    EXPECT_LT(Differences(closed, reference), 20);
    // Mirrored, the winding turns and so must the culled faces.
    auto mirrored = Draw("Models/citizen.glb", {-1, 1, 1}), mirroredReference = Draw(openFile.string(), {-1, 1, 1});
    EXPECT_LT(Differences(mirrored, mirroredReference), 20);
    std::filesystem::remove(openFile);
}

TEST_F(BodyPicture, ABodyKeepsItsOutlineWhereItTakesALowerLevel) {
    // Looking straight along +Z at the body's middle height, a body d units away is 2 r p / d pixels tall for the
    // renderer (r its bounding radius, p the pixels of one unit at one unit away); just nearer than each switch it is
    // drawn at the level above, just farther at the one below, and its pixels shrink only with the distance.
    camera->transform().localPosition = {0, 0.93f, 0};
    camera->transform().SetRotation(Transform::QuatFromEuler({0, 0, 0}));
    const Rig& rig = *Humanoid::SharedRig();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (glm::vec3 p : rig.mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const float radius = glm::length(hi - lo) * 0.5f;
    const float pixelsPerUnit = 720.0f / (2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    auto bodyPixels = [&](float pixels, float yaw) {
        float d = 2.0f * radius * pixelsPerUnit / pixels;
        return Draw("Models/citizen.glb", glm::vec3(1.0f), {0, 0, d}, yaw).CountDifferentFromCorner();
    };
    for (float yaw : {180.0f, 135.0f, 90.0f}) {
        for (float edge : {render::SkinnedPass::kNearPixels, render::SkinnedPass::kMidPixels}) {
            float above = edge * 1.02f, below = edge * 0.98f;
            int nearer = bodyPixels(above, yaw), farther = bodyPixels(below, yaw);
            ASSERT_GT(nearer, 20) << "the body is on screen";
            float expected = (below / above) * (below / above);
            EXPECT_NEAR(static_cast<float>(farther) / static_cast<float>(nearer), expected, 0.1f)
                << "at " << edge << " pixels tall, turned " << yaw << " degrees: " << nearer << " then " << farther << " pixels";
        }
    }
}

}  // namespace
