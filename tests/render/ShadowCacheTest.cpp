// The sun's shadow map keeps the scenery's depth between frames: the shadows on screen must still follow the view
// moving to other scenery, scenery switched off, and casters that move (a mesh, a person) without leaving a shadow
// where they were. The map is drawn at the High graphics quality, which these tests put in force; a person's shadow
// beside it lies flat on the ground, and must follow them as well.
#include <gtest/gtest.h>

#include <algorithm>

#include "DrawnWorldTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using engine::GameObject;
using render_testing::Picture;
namespace render = engine::render;

class ShadowCacheTest : public render_testing::DrawnWorldTest {
protected:
    void TearDown() override {
        render::Graphics::UseDeviceDefault();
        DrawnWorldTest::TearDown();
    }
    void SetUp() override {
        DrawnWorldTest::SetUp();
        render::Graphics::SetQuality(render::GraphicsQuality::High);
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<render::Light>()->color = {1, 1, 1, 1};
        sun->transform().LookAt(glm::vec3(0.4f, -1.0f, 0.6f));
        auto* settings = GameObject::Create("Settings")->AddComponent<render::RenderSettings>();
        settings->ambientLight = {0.3f, 0.3f, 0.3f, 1};
        settings->shadows = true;
        city = GameObject::Create("City");
        city->AddComponent<render::StaticGeometry>();
        GameObject* ground = GameObject::Create("Ground", city);
        ground->transform().localScale = {100, 1, 100};  // 1,000 units a side
        ground->AddComponent<render::MeshRenderer>()->mesh = "Plane";
        GameObject* o = GameObject::Create("Camera");
        camera = o->AddComponent<render::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        Look({0, 25, -35}, {5, 0, 10});
    }
    /// A blue pillar 10 units tall standing at `x`, `z`: under the scenery, or on its own (free to move).
    GameObject* Pillar(float x, float z, bool scenery) {
        GameObject* p = GameObject::Create("Pillar", scenery ? city : nullptr);
        p->transform().localPosition = {x, 5, z};
        p->transform().localScale = {2, 10, 2};
        p->AddComponent<render::MeshRenderer>()->color = {0.1f, 0.2f, 0.9f, 1};
        return p;
    }
    void Look(glm::vec3 from, glm::vec3 at) {
        camera->transform().localPosition = from;
        camera->transform().LookAt(at);
    }
    /// Pixels of white ground in the sun's shadow: grey, darker than the sunlit ground (which is at full white)
    /// and brighter than the ambient light alone would leave a face turned from the sun.
    int Shadowed() {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        Picture p{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto* c = p.At(x, y);
                auto [lo, hi] = std::minmax({c[0], c[1], c[2]});
                n += hi - lo < 12 && lo > 110 && hi < 215;
            }
        return n;
    }
    int StaticDraws() { return renderer.Scene().Shadow().StaticDraws(); }

    GameObject* city = nullptr;
    render::Camera* camera = nullptr;
};

TEST_F(ShadowCacheTest, TheSceneryShadowFollowsTheViewAndScenerySwitchedOff) {
    Pillar(0, 0, true);
    GameObject* far = Pillar(400, 0, true);
    int here = Shadowed();
    EXPECT_GT(here, 800) << "the pillar's shadow on the ground";
    int drawn = StaticDraws();

    Look({0, 25, -35}, {7, 0, 10});
    EXPECT_NEAR(Shadowed(), here, here / 5) << "turned a little: the same shadow";
    EXPECT_EQ(StaticDraws(), drawn) << "a small turn keeps the scenery's depth";

    Look({400, 25, -35}, {405, 0, 10});
    EXPECT_GT(Shadowed(), 800) << "the far pillar's shadow: the map followed the view";
    EXPECT_GT(StaticDraws(), drawn);

    far->SetActive(false);
    EXPECT_LT(Shadowed(), 50) << "a pillar switched off casts nothing";
}

TEST_F(ShadowCacheTest, CastersThatMoveLeaveNoShadowBehind) {
    GameObject* pillar = Pillar(0, 0, false);
    GameObject* person = GameObject::Create("Person");
    person->transform().localPosition = {-12, 0, 5};
    person->transform().localScale = glm::vec3(4.0f);
    person->AddComponent<render::SkinnedMeshRenderer>()->rig = "Models/citizen.glb";
    int both = Shadowed();
    int drawn = StaticDraws();
    pillar->transform().localPosition.x = 1000;
    int personOnly = Shadowed();
    EXPECT_GT(personOnly, 150) << "the person's shadow";
    EXPECT_LT(personOnly, both - 800) << "the pillar moved away takes its shadow along";

    person->transform().localPosition.x = 1000;
    EXPECT_LT(Shadowed(), 50) << "nothing left behind by the person either";

    pillar->transform().localPosition = {-8, 5, -2};
    person->transform().localPosition = {15, 0, 0};
    EXPECT_GT(Shadowed(), personOnly + 600) << "both back in view elsewhere: their shadows there";
    EXPECT_EQ(StaticDraws(), drawn) << "moving casters never redraw the scenery";
}

TEST_F(ShadowCacheTest, TheScenerysShadowIsWholeAgainWhereACasterMovedOverIt) {
    Pillar(0, 0, true);
    int scenery = Shadowed();
    ASSERT_GT(scenery, 800);
    // A moving pillar half inside the still one: they overlap in the map, and where the moving one was drawn the
    // map must hold the scenery again once it has gone.
    GameObject* mover = Pillar(1.5f, 0, false);
    EXPECT_NE(Shadowed(), scenery);
    for (float x : {2.5f, 4.0f, 1000.0f}) {
        mover->transform().localPosition.x = x;
        Shadowed();
    }
    EXPECT_NEAR(Shadowed(), scenery, 20) << "neither a hole in the scenery's shadow nor the mover's left behind";
}

TEST_F(ShadowCacheTest, AScopeLookingDownGetsFinerShadowTexelsThanOneLookingLevel) {
    // Nothing lies past where a view looking down meets the ground, so its map need not reach that far.
    Pillar(0, 0, true);
    camera->fieldOfView = 7.0f;
    auto texel = [this] {
        Shadowed();
        return renderer.Scene().Shadow().Sampling().normalOffset;
    };
    Look({0, 20, -150}, {0, 20, 0});
    const float level = texel();
    Look({0, 20, -150}, {0, 0, 0});  // down at 7.6 degrees: the view's top edge meets the ground some 260 units on
    const float down = texel();
    EXPECT_LT(down, level * 0.75f);
    Look({0, 20, -150}, {0, 2.5f, 0});  // the top edge just above the horizon: the map reaches as far as before
    EXPECT_GT(texel(), down * 1.3f) << down;
}

TEST_F(ShadowCacheTest, APersonOutOfViewStillCastsTheShadowThatFallsInIt) {
    // A low sun from the left and a camera looking straight down: the person stands past the left edge of the view
    // and their shadow reaches well into it.
    engine::FindObjectOfType<render::Light>()->transform().LookAt(glm::vec3(1.0f, -0.5f, 0.0f));
    Look({0, 40, 0}, {0, 0, 0.01f});
    GameObject* person = GameObject::Create("Person");
    person->transform().localScale = glm::vec3(4.0f);
    person->AddComponent<render::SkinnedMeshRenderer>()->rig = "Models/citizen.glb";
    auto darkened = [this] {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        Picture p{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += std::max({p.At(x, y)[0], p.At(x, y)[1], p.At(x, y)[2]}) < 150;
        return n;
    };
    person->transform().localPosition = {-30, 0, 0};
    const int inView = darkened();
    ASSERT_GT(inView, 1000) << "standing in view: the person and their shadow";
    person->transform().localPosition = {-52, 0, 0};
    EXPECT_GT(darkened(), 300) << "out of view: the shadow still falls in it";
    person->transform().localPosition = {-150, 0, 0};
    EXPECT_EQ(darkened(), 0) << "far out of view: nothing";
}

}  // namespace
