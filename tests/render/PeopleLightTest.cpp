// People are lit face by face: a body in sunlight shows the sun on the faces turned to it and only the sky's light
// on the others, and fog still hides a person far away; at Low a person standing in the scenery's baked shadow takes
// the light the light map gives the ground under their feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "DrawnWorldTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using engine::GameObject;
using render_testing::Picture;
namespace render = engine::render;

class PeopleLightTest : public render_testing::DrawnWorldTest {
protected:
    void SetUp() override {
        DrawnWorldTest::SetUp();
        sun = GameObject::Create("Sun")->AddComponent<render::Light>();
        sun->color = {1, 1, 1, 1};
        sun->transform().LookAt(glm::vec3(1.0f, -0.3f, 0.2f));  // from the left, low
        settings = GameObject::Create("Settings")->AddComponent<render::RenderSettings>();
        settings->ambientLight = {0.25f, 0.25f, 0.25f, 1};
        GameObject* person = GameObject::Create("Person");
        person->transform().localScale = glm::vec3(4.0f);
        auto* body = person->AddComponent<render::SkinnedMeshRenderer>();
        body->rig = "Models/citizen.glb";
        camera = GameObject::Create("Camera")->AddComponent<render::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        camera->transform().localPosition = {0, 4, -12};
        camera->transform().LookAt(glm::vec3(0, 4, 0));
    }
    /// How much brighter the body's left half is than its right half, on average (channel sums).
    double LeftOverRight() {
        renderer.Invalidate();
        renderer.DrawFrame({640, 480});
        Picture p{render::Renderer::ReadPixels({640, 480}), 640, 480};
        double sum[2] = {0, 0};
        int count[2] = {0, 0};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto* c = p.At(x, y);
                int s = c[0] + c[1] + c[2];
                if (s > 6) sum[x < p.width / 2] += s, ++count[x < p.width / 2];
            }
        return count[0] && count[1] ? sum[1] / count[1] - sum[0] / count[0] : 0.0;
    }
    /// The brightness (channel sum) of every pixel of the body, the black background left out.
    std::vector<int> Body() {
        renderer.Invalidate();
        renderer.DrawFrame({640, 480});
        Picture p{render::Renderer::ReadPixels({640, 480}), 640, 480};
        std::vector<int> shades;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto* c = p.At(x, y);
                int sum = c[0] + c[1] + c[2];
                if (sum > 6) shades.push_back(sum);
            }
        return shades;
    }
    render::Light* sun = nullptr;
    render::RenderSettings* settings = nullptr;
    render::Camera* camera = nullptr;
};

TEST_F(PeopleLightTest, SunlitFacesAreBrighterThanTheShadedOnesAndFogHidesTheFar) {
    std::vector<int> lit = Body();
    ASSERT_GT(lit.size(), 2000u) << "the body is drawn";
    auto [darkest, brightest] = std::minmax_element(lit.begin(), lit.end());
    EXPECT_GT(*brightest, *darkest * 2) << "the sun's side against the sky's light alone";
    std::set<int> levels(lit.begin(), lit.end());
    EXPECT_GT(levels.size(), 8u) << "faces turned different ways take different light";

    // Seen from a corner, with the sun along one face of the body and then along the other: the half of the picture
    // turned to it is the brighter one. (Which half shows which face does not matter: the two must swap.)
    camera->transform().localPosition = {-9, 4, -9};
    camera->transform().LookAt(glm::vec3(0, 4, 0));
    sun->transform().LookAt(glm::vec3(1.0f, -0.3f, 0.0f));
    double one = LeftOverRight();
    sun->transform().LookAt(glm::vec3(0.0f, -0.3f, 1.0f));
    double other = LeftOverRight();
    EXPECT_GT(std::abs(one - other), 40.0) << "the light follows the sun: " << one << " then " << other;
    EXPECT_LT(one * other, 0.0) << "each time the sun's side is the brighter";
    sun->transform().LookAt(glm::vec3(1.0f, -0.3f, 0.2f));
    camera->transform().localPosition = {0, 4, -12};
    camera->transform().LookAt(glm::vec3(0, 4, 0));

    // Without the sun every face of one colour takes the same light: the body keeps only its colours.
    sun->intensity = 0;
    std::vector<int> dim = Body();
    ASSERT_GT(dim.size(), 2000u);
    EXPECT_LT(*std::max_element(dim.begin(), dim.end()), *brightest);

    // In thick fog a person 100 units off is the fog's colour.
    sun->intensity = 1;
    settings->fog = true;
    settings->fogColor = {0.5f, 0.5f, 0.5f, 1};
    settings->fogStartDistance = 5, settings->fogEndDistance = 20;
    camera->transform().localPosition = {0, 4, -100};
    camera->fieldOfView = 5;
    std::vector<int> far = Body();
    ASSERT_GT(far.size(), 500u);
    for (int s : far) ASSERT_NEAR(s, 3 * 128, 6) << "fogged";
}

// A wall between the low sun and the person: at Low the person in its baked shadow is darker than the same person
// stepped out of it into the sun, and the same as one in the sun once the wall is gone.
TEST_F(PeopleLightTest, APersonInTheBakedShadowIsDarkerAtLow) {
    render::Graphics::SetQuality(render::GraphicsQuality::Low);
    settings->shadows = true;
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->AddComponent<render::StaticGeometry>();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetParent(scenery);
    ground->transform().localScale = {10, 1, 10};
    ground->AddComponent<render::MeshRenderer>()->mesh = "Plane";
    // The sun travels towards +x, 16 degrees down: a wall 20 high at x = -8 shades the ground far past the person.
    GameObject* wall = GameObject::Create("Wall");
    wall->SetParent(scenery);
    wall->transform().localPosition = {-8, 10, 0};
    wall->transform().localScale = {1, 20, 14};
    wall->AddComponent<render::MeshRenderer>()->mesh = "Cube";
    GameObject* person = GameObject::Find("Person");
    ASSERT_NE(person, nullptr);
    // The person's pixels against the empty sky: where the picture with them differs from the black one without
    // (their flat shadow on the ground is left out).
    auto brightness = [&] {
        renderer.Invalidate();
        renderer.DrawFrame({640, 480});
        Picture with{render::Renderer::ReadPixels({640, 480}), 640, 480};
        person->SetActive(false);
        renderer.Invalidate();
        renderer.DrawFrame({640, 480});
        Picture without{render::Renderer::ReadPixels({640, 480}), 640, 480};
        person->SetActive(true);
        double sum = 0;
        int count = 0;
        for (std::size_t i = 0; i < with.rgba.size(); i += 4) {
            const int a = with.rgba[i] + with.rgba[i + 1] + with.rgba[i + 2];
            const int b = without.rgba[i] + without.rgba[i + 1] + without.rgba[i + 2];
            if (a != b && b <= 6) sum += a, ++count;
        }
        EXPECT_GT(count, 1000) << "the body is drawn against the sky";
        return count ? sum / count : 0.0;
    };
    const double shaded = brightness();
    person->transform().localPosition = {0, 0, -20};  // out of the wall's shadow, nearer the camera's side
    camera->transform().localPosition = {0, 4, -32};
    camera->transform().LookAt(glm::vec3(0, 4, -20));
    const double lit = brightness();
    EXPECT_GT(lit, shaded * 1.15) << "in the sun " << lit << ", in the wall's shadow " << shaded;
    wall->SetActive(false);
    person->transform().localPosition = {0, 0, 0};
    camera->transform().localPosition = {0, 4, -12};
    camera->transform().LookAt(glm::vec3(0, 4, 0));
    EXPECT_NEAR(brightness(), lit, lit * 0.05) << "without the wall the same place is in the sun";
}

}  // namespace
