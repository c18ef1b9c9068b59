// The 3D pass: a lit model seen by a full-screen camera and a picture-in-picture camera, the UI on top, and
// fog that swallows what is far away. Saves build/screenshots/twocameras.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "DrawnWorldTest.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/ScenePass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace {

using engine::GameObject;
using render_testing::Picture;
using render_testing::ScreenshotFolder;
namespace render = engine::render;

// Draws small worlds built in code with the real renderer and judges the result by reading single
// pixels back. Each test places meshes through Model and cameras through MakeCamera, then calls
// Draw, which renders one frame and returns its pixels as a Picture. The scene stays alive between
// draws, so a change such as switching a camera off shows in the next one. The probes count y from
// the bottom and depend on the 1280x720 size.
class CameraTest : public render_testing::DrawnWorldTest {
protected:
    // The mesh string is also the object's name, so two cubes in one scene share a name; the
    // returned renderer tells them apart.
    render::MeshRenderer* Model(const char* mesh, glm::vec3 at, glm::vec4 color) {
        GameObject* o = GameObject::Create(mesh);
        o->transform().localPosition = at;
        auto* mr = o->AddComponent<render::MeshRenderer>();
        mr->mesh = mesh;
        mr->color = color;
        return mr;
    }
    render::Camera* MakeCamera(const char* name, glm::vec3 at, glm::vec3 target, int depth) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        // Turns from the position set just above, so the two steps must stay in this order.
        o->transform().LookAt(target);
        auto* camera = o->AddComponent<render::Camera>();
        camera->depth = depth;
        return camera;
    }
    Picture Draw() {
        renderer.DrawFrame({1280, 720});
        return Picture{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
    }
};

TEST_F(CameraTest, TwoCamerasInDepthOrderWithTheUiOnTop) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<render::Light>();
    Model("Plane", {0, 0, 0}, {0.45f, 0.55f, 0.4f, 1});
    auto* cube = Model("Cube", {0, 0.75f, 0}, {0.85f, 0.2f, 0.15f, 1});
    cube->transform().localScale = glm::vec3(1.5f);
    cube->transform().SetLocalEulerAngles({0, 35, 0});
    auto* crate = Model("Models/crate.glb", {-2.4f, 0, 0.6f}, glm::vec4(1.0f));  // textured, from a glTF file
    crate->transform().localScale = glm::vec3(1.4f);
    crate->transform().SetLocalEulerAngles({0, -20, 0});

    auto* main = MakeCamera("Main", {0, 3, -6}, {0, 0.75f, 0}, 0);
    main->backgroundColor = {0.45f, 0.62f, 0.85f, 1};
    // Drawn first, this view would be covered by the main camera's full-screen picture. The -0.01
    // in z keeps the view line from being exactly vertical, parallel to the up axis.
    auto* scope = MakeCamera("Scope", {0, 25, -0.01f}, {0, 0, 0}, 1);  // drawn after, from above, in a corner
    // Shares of the screen: about x 922 to 1254 and y 475 to 691, so the probes at (940, 600) and
    // (1088, 583) fall inside.
    scope->rect = {0.72f, 0.66f, 0.26f, 0.3f};
    scope->backgroundColor = {0.05f, 0.05f, 0.05f, 1};
    scope->fieldOfView = 25;  // wide enough to see past the plane's sides

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* label = GameObject::Create("Label", canvas);
    auto* rt = label->AddComponent<engine::ui::RectTransform>();
    // Anchors and pivot in the lower-left corner put the label at x 40 to 640 and y 40 to 100, the
    // rectangle searched for bright pixels below.
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->pivot = {0.0f, 0.0f};
    rt->anchoredPosition = {40, 40};
    rt->sizeDelta = {600, 60};
    auto* text = label->AddComponent<engine::ui::Text>();
    text->text = "Two cameras, one in the corner";
    text->fontSize = 36;
    text->bold = true;
    text->color = glm::vec4(1.0f);

    Picture p = Draw();
    EXPECT_TRUE(render::Renderer::SaveScreenshot(ScreenshotFolder() / "twocameras.png", {1280, 720}));
    EXPECT_EQ(renderer.Scene().DrawCount(), 6);  // three meshes, two cameras
    // The crate's middle, projected by the main camera: its wood texture (orange-brown), not a plain colour.
    glm::vec4 clip = main->ProjectionMatrix(1280.0f / 720.0f) * main->ViewMatrix() * glm::vec4(-2.4f, 0.7f, 0.6f, 1.0f);
    // Dividing by w gives -1 to 1, which becomes 0 to 1 and then pixels. No flip is needed, as
    // both clip space and Picture::At have y pointing up.
    glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(1280, 720);
    int woodPixels = 0;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) {
            const auto* px = p.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            // Red must lead green, and green lead blue, by more than 20. Neutral grey scores
            // nothing; 11 x 11 = 121 points are sampled.
            woodPixels += px[0] > px[1] + 20 && px[1] > px[2] + 20;
        }
    EXPECT_GT(woodPixels, 80) << "the crate is drawn with its texture around " << at.x << ", " << at.y;

    const auto* centre = p.At(640, 360);  // the cube, lit red
    // The main camera aims at the cube's own position, so it fills the middle. Comparing channels
    // keeps the check independent of how strongly the face is lit.
    EXPECT_GT(centre[0], 2 * centre[1]);
    const auto* sky = p.At(640, 700);
    EXPECT_NEAR(sky[2], 0.85 * 255, 3);
    const auto* scopeCorner = p.At(940, 600);  // inside the corner view, beyond the plane: its own clear colour
    // The clear colour is 0.05 * 255, about 13 a channel or 38 in sum; the main camera's sky would
    // give about 490.
    EXPECT_LT(scopeCorner[0] + scopeCorner[1] + scopeCorner[2], 3 * 20);
    const auto* scopeCentre = p.At(static_cast<int>((0.72f + 0.13f) * 1280), static_cast<int>((0.66f + 0.15f) * 720));
    EXPECT_GT(scopeCentre[0], 2 * scopeCentre[1]) << "the corner camera sees the cube from above";
    EXPECT_GT(p.CountBright(40, 40, 640, 100), 300) << "the UI is drawn over the cameras";

    // With the corner view gone, the same pixel must show the main camera's sky, blue near 217
    // instead of 13.
    scope->gameObject().SetActive(false);
    EXPECT_NEAR(Draw().At(940, 600)[2], 0.85 * 255, 3) << "a disabled camera draws nothing";
}

// A camera entirely under a later one that clears its whole picture (the bullet camera over the zoom camera) is
// not drawn, though it stays enabled; one the later camera only partly covers, or covers without clearing, is.
TEST_F(CameraTest, ACameraCoveredByALaterOpaqueOneIsNotDrawn) {
    Model("Cube", {0, 0.75f, 0}, {0.85f, 0.2f, 0.15f, 1});
    auto* under = MakeCamera("Under", {0, 3, -6}, {0, 0.75f, 0}, 0);
    auto* over = MakeCamera("Over", {0, 25, -0.01f}, {0, 0, 0}, 1);
    over->backgroundColor = {0.05f, 0.05f, 0.05f, 1};
    Draw();
    EXPECT_EQ(renderer.Scene().DrawCount(), 1) << "only the later camera draws the cube";
    EXPECT_TRUE(under->enabled());

    over->rect = {0.0f, 0.0f, 1.0f, 0.5f};  // half the screen: the one under shows in the other half
    renderer.Invalidate();
    Draw();
    EXPECT_EQ(renderer.Scene().DrawCount(), 2);

    over->rect = {0.0f, 0.0f, 1.0f, 1.0f};
    over->clearFlags = render::CameraClearFlags::Depth;  // drawn over the picture below, which shows through
    renderer.Invalidate();
    Draw();
    EXPECT_EQ(renderer.Scene().DrawCount(), 2);
}

// A camera draws only the layers of its culling mask: the scope's camera leaves out the rifle held before it.
TEST_F(CameraTest, ACameraLeavesOutTheLayersItsMaskDoes) {
    auto* rifle = Model("Cube", {0, 0, 2}, {0.85f, 0.2f, 0.15f, 1});
    rifle->lit = false;
    rifle->gameObject().layer = engine::Layers::kWeapon;
    auto* street = Model("Cube", {0, 0, 10}, {0.1f, 0.2f, 0.9f, 1});
    street->lit = false;
    street->transform().localScale = glm::vec3(8.0f);
    auto* camera = MakeCamera("Eye", {0, 0, 0}, {0, 0, 1}, 0);
    Picture all = Draw();
    EXPECT_GT(all.At(640, 360)[0], 200) << "everything by default: the rifle in front";

    camera->cullingMask = engine::LayerMask::kEverything & ~(1 << engine::Layers::kWeapon);
    renderer.Invalidate();
    Picture masked = Draw();
    EXPECT_LT(masked.At(640, 360)[0], 60);
    EXPECT_GT(masked.At(640, 360)[2], 200) << "the street behind it instead";
    EXPECT_EQ(renderer.Scene().DrawCount(), 1);
}

// A scene file gives the mask as a number or as layer names; a name it cannot place is reported, the mask kept.
TEST_F(CameraTest, AMaskIsReadFromANumberOrLayerNames) {
    const int weapon = 1 << engine::Layers::kWeapon, dflt = 1 << engine::Layers::kDefault;
    struct Case {
        const char* json;
        int mask;
        int errors;
    } cases[] = {
        {"1024", 1024, 0},
        {R"(["Everything", "-Weapon"])", ~weapon, 0},
        {R"(["Default", "Weapon"])", dflt | weapon, 0},
        {R"(["Everything", "-Nothing"])", ~0, 1},
        {R"("Weapon")", ~0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        engine::SceneBuilder builder(engine::SceneManager::GetActiveScene(), "mask-test");
        nlohmann::json object = {{"name", "Eye"},
                                 {"components", {{{"type", "Camera"}, {"cullingMask", nlohmann::json::parse(c.json)}}}}};
        builder.AddObject(object, nullptr);
        while (!builder.Step(16)) {}
        builder.Finish();
        EXPECT_EQ(builder.Errors(), c.errors);
        auto* camera = builder.FirstRoot()->GetComponent<render::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->cullingMask, c.mask);
        EXPECT_EQ(log.Contains("cullingMask"), c.errors > 0);
    }
}

TEST_F(CameraTest, FogHidesWhatIsFarAndSparesWhatIsNear) {
    GameObject* settingsObject = GameObject::Create("Settings");
    auto* settings = settingsObject->AddComponent<render::RenderSettings>();
    settings->fog = true;
    settings->fogColor = {0.7f, 0.7f, 0.7f, 1};
    settings->fogStartDistance = 5;
    settings->fogEndDistance = 30;
    auto* nearCube = Model("Cube", {-1.5f, 0, 4}, {0, 0, 1, 1});
    // Unlit, so any change from pure blue comes from the fog and not from shading.
    nearCube->lit = false;
    auto* farCube = Model("Cube", {40, 0, 80}, {0, 0, 1, 1});
    farCube->lit = false;
    farCube->transform().localScale = glm::vec3(20.0f);
    auto* camera = MakeCamera("Main", {0, 0, 0}, {0, 0, 1}, 0);
    camera->backgroundColor = {0, 0, 0, 1};

    Picture p = Draw();
    glm::vec3 nearPx(p.At(640 - 300, 360)[0], p.At(640 - 300, 360)[1], p.At(640 - 300, 360)[2]);
    EXPECT_GT(nearPx.b, 250);  // 4 units away: before the fog starts
    EXPECT_LT(nearPx.r, 5);
    // The far cube stands right of centre, about 90 units away: all fog.
    int fogPixels = 0;
    // Fog grey is 0.7 * 255 = 178.5 in both channels. The bare cube has red 0 and the background
    // is black, so neither is counted.
    for (int x = 700; x < 1280; ++x) fogPixels += std::abs(p.At(x, 360)[0] - 178) <= 3 && std::abs(p.At(x, 360)[2] - 178) <= 3;
    EXPECT_GT(fogPixels, 20);
}

}  // namespace
