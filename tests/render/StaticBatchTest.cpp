// What the renderer leaves out: a picture that would not change is not drawn again; scenery under StaticGeometry
// is merged into a few cells that a camera skips when they are out of its view, and follows meshes being
// switched off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "DrawnWorldTest.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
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
namespace render = engine::render;

class StaticBatchTest : public render_testing::DrawnWorldTest {
protected:
    /// A street of `n` red boxes along +X, 10 units apart, under one StaticGeometry.
    GameObject* Street(int n) {
        GameObject* root = GameObject::Create("City");
        root->AddComponent<render::StaticGeometry>();
        for (int i = 0; i < n; ++i) {
            GameObject* box = GameObject::Create("Box", root);
            box->transform().localPosition = {i * 10.0f, 1.0f, 20.0f};
            box->transform().localScale = glm::vec3(2.0f);
            box->AddComponent<render::MeshRenderer>()->color = {0.9f, 0.1f, 0.1f, 1};
        }
        return root;
    }
    render::Camera* Eye(glm::vec3 at, glm::vec3 look) {
        GameObject* o = GameObject::Create("Camera");
        o->transform().localPosition = at;
        o->transform().LookAt(look);
        auto* camera = o->AddComponent<render::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        return camera;
    }
    Picture Draw() {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        return Picture{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
    }
    static int Red(const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; y += 2)
            for (int x = 0; x < p.width; x += 2) {
                const auto* c = p.At(x, y);
                n += c[0] > 50 && c[0] > 3 * c[1] && c[0] > 3 * c[2];  // red boxes in the default ambient light
            }
        return n;
    }
};

TEST_F(StaticBatchTest, AnUnchangedPictureIsNotDrawnAgainAndAnyChangeIsDrawn) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 100};
    auto* image = panel->AddComponent<engine::ui::Image>();
    render::Camera* camera = Eye({0, 2, 0}, {0, 2, 10});
    EXPECT_TRUE(renderer.DrawFrame({1280, 720}));
    EXPECT_TRUE(renderer.TakeNewPicture());
    EXPECT_FALSE(renderer.DrawFrame({1280, 720})) << "nothing changed";
    EXPECT_FALSE(renderer.TakeNewPicture()) << "nothing new to present";
    image->color = {1, 0, 0, 1};
    EXPECT_TRUE(renderer.DrawFrame({1280, 720})) << "the UI changed";
    camera->transform().localPosition.x += 0.5f;
    EXPECT_TRUE(renderer.DrawFrame({1280, 720})) << "the camera moved";
    EXPECT_FALSE(renderer.DrawFrame({1280, 720}));
    EXPECT_TRUE(renderer.DrawFrame({640, 360})) << "the screen changed size";
    renderer.Invalidate();
    EXPECT_TRUE(renderer.DrawFrame({640, 360})) << "asked to draw again";
}

TEST_F(StaticBatchTest, ScenerySkipsCellsOutOfViewAndFollowsMeshesSwitchedOff) {
    GameObject* city = Street(40);  // 400 units of boxes: ten cells of 40
    Eye({0, 3, 0}, {10, 3, 20});
    Picture seen = Draw();
    const render::ScenePass& scene = renderer.Scene();
    EXPECT_GE(scene.Batch().Cells().size(), 9u);
    EXPECT_EQ(scene.Batch().Materials().size(), 1u) << "one colour, one lit untextured material";
    int drawsLookingOn = scene.DrawCount();
    EXPECT_LT(drawsLookingOn, 15) << "forty boxes in a few merged draws";
    EXPECT_GT(Red(seen), 1000);

    // Looking the other way: no cell is drawn, and nothing red shows.
    auto* camera = engine::FindObjectOfType<render::Camera>();
    camera->transform().LookAt({0, 3, -20});
    Picture away = Draw();
    EXPECT_EQ(Red(away), 0);
    EXPECT_EQ(scene.DrawCount(), 0);

    // A box switched off leaves the batch.
    camera->transform().LookAt({10, 3, 20});
    Draw();
    std::uint64_t generation = scene.Batch().Generation();
    city->children()[0]->SetActive(false);
    Draw();
    EXPECT_NE(scene.Batch().Generation(), generation) << "rebuilt without the box";
}

TEST_F(StaticBatchTest, OnlyTheVisiblePartOfACamerasPictureIsDrawnAndCulledFor) {
    Street(40);
    render::Camera* camera = Eye({0, 3, 0}, {10, 3, 20});
    Picture whole = Draw();
    const int wholeDraws = renderer.Scene().DrawCount();
    // The left half alone, as under a mask over the right: the boxes that show only on the right are not drawn.
    camera->visibleRect = {0.0f, 0.0f, 0.5f, 1.0f};
    Picture left = Draw();
    EXPECT_LT(renderer.Scene().DrawCount(), wholeDraws);
    int differ = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width / 2; ++x) differ += std::memcmp(whole.At(x, y), left.At(x, y), 3) != 0;
    EXPECT_EQ(differ, 0) << "the visible part is the same picture";
    camera->visibleRect = {0.5f, 0.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_EQ(renderer.Scene().DrawCount(), 0) << "nothing to see, nothing drawn";
}

/// Whether every cell's full triangles run from the nearest to `eye` to the farthest.
bool NearestFirst(const render::StaticBatch& batch, const glm::vec3& eye) {
    for (const auto& cell : batch.Cells())
        for (const auto& range : cell.ranges) {
            const auto& centres = batch.Materials()[range.material].centres;
            for (int t = range.first / 3 + 1; t < (range.first + range.count) / 3; ++t)
                if (glm::distance(centres[t], eye) < glm::distance(centres[t - 1], eye)) return false;
        }
    return true;
}

TEST_F(StaticBatchTest, EachCellsTrianglesAreDrawnNearestFirstFromWhereTheEyeStands) {
    Street(40);
    render::Camera* camera = Eye({0, 3, 0}, {10, 3, 20});
    Picture near = Draw();
    const render::StaticBatch& batch = renderer.Scene().Batch();
    EXPECT_TRUE(NearestFirst(batch, {0, 3, 0}));
    EXPECT_FALSE(NearestFirst(batch, {395, 3, 0})) << "the street seen from its other end is drawn far to near";

    // An eye in flight keeps the order it has; where it comes to rest it is ordered for.
    for (float x : {100.0f, 200.0f, 300.0f, 395.0f}) {
        camera->transform().localPosition = {x, 3, 0};
        camera->transform().LookAt({x - 10, 3, 20});
        Draw();
    }
    EXPECT_TRUE(NearestFirst(batch, {0, 3, 0})) << "not ordered again while moving";
    Draw();
    EXPECT_TRUE(NearestFirst(batch, {395, 3, 0})) << "ordered again for the eye at rest";

    // A step smaller than the limit keeps the order; back where it began, the order and the picture are as they were.
    camera->transform().localPosition = {395 - render::StaticBatch::kResortDistance * 0.5f, 3, 0};
    Draw();
    Draw();
    EXPECT_TRUE(NearestFirst(batch, {395, 3, 0}));
    camera->transform().localPosition = {0, 3, 0};
    camera->transform().LookAt({10, 3, 20});
    const auto& indices = batch.Materials()[0].indices;
    std::vector<std::uint32_t> before(indices.begin(), indices.end());
    Draw();
    Picture again = Draw();
    EXPECT_NE(std::vector<std::uint32_t>(indices.begin(), indices.end()), before);
    EXPECT_TRUE(NearestFirst(batch, {0, 3, 0}));
    EXPECT_EQ(again.rgba, near.rgba);
}

}  // namespace
