// A person's shadow is as long as the sun's height makes it, whichever way the shadow is drawn: flat on the ground at
// Low, from the sun's shadow map at High. One person on wide flat ground under a 24-degree sun, seen as from a
// rooftop (the map then covers a street's length, as it does in a city).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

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

constexpr float kElevation = 24.0f;  // degrees: Port Calder's sun
constexpr int kWidth = 1280, kHeight = 720;

class PersonShadowLengthTest : public render_testing::DrawnWorldTest {
protected:
    void SetUp() override {
        DrawnWorldTest::SetUp();
        const float e = glm::radians(kElevation);
        GameObject::Create("Sun")->AddComponent<render::Light>()->transform().LookAt(
            glm::vec3(std::cos(e), -std::sin(e), 0.0f));  // travelling towards +x: the shadow lies along +x
        auto* settings = GameObject::Create("Settings")->AddComponent<render::RenderSettings>();
        settings->ambientLight = {0.3f, 0.3f, 0.3f, 1};
        settings->shadows = true;
        GameObject* scenery = GameObject::Create("Scenery");
        scenery->AddComponent<render::StaticGeometry>();
        GameObject* ground = GameObject::Create("Ground", scenery);
        ground->transform().localScale = {40, 1, 40};
        ground->AddComponent<render::MeshRenderer>()->mesh = "Plane";
        person = GameObject::Create("Person");
        person->AddComponent<render::SkinnedMeshRenderer>()->rig = "Models/citizen.glb";
        // From the shadow's side, high up and looking down past the person: the body hides ground behind them, never
        // the shadow's tip, and the map's region reaches the shadow distance as it does from a city's rooftop.
        camera = GameObject::Create("Camera")->AddComponent<render::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};

        camera->transform().localPosition = {9, 5, 3};
        camera->transform().LookAt(glm::vec3(0, 0, 0));
    }
    void TearDown() override {
        render::Graphics::UseDeviceDefault();
        DrawnWorldTest::TearDown();
    }
    Picture Draw() {
        renderer.Invalidate();
        renderer.DrawFrame({kWidth, kHeight});
        return Picture{render::Renderer::ReadPixels({kWidth, kHeight}), kWidth, kHeight};
    }
    struct Shadow {
        float reach = 0.0f;  ///< How far along the sun's way (x) from the feet.
        int pixels = 0;
    };
    /// The ground the person darkens, along the line their shadow falls on: pixels darker with them than without,
    /// taken back to the ground through the camera.
    Shadow Cast() {
        const Picture with = Draw();
        person->SetActive(false);
        const Picture without = Draw();
        person->SetActive(true);
        const glm::mat4 inverse = glm::inverse(camera->ProjectionMatrix(float(kWidth) / kHeight) * camera->ViewMatrix());
        const glm::vec3 eye = camera->transform().localPosition;
        Shadow shadow;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto* a = with.At(x, y);
                const auto* b = without.At(x, y);
                if (a[0] + a[1] + a[2] + 30 > b[0] + b[1] + b[2]) continue;
                glm::vec4 far = inverse * glm::vec4((x + 0.5f) / kWidth * 2 - 1, (y + 0.5f) / kHeight * 2 - 1, 1, 1);
                glm::vec3 ray = glm::vec3(far) / far.w - eye;
                if (ray.y >= 0) continue;
                glm::vec3 ground = eye + ray * (-eye.y / ray.y);
                // The body itself is seen against the ground behind the feet (x < 0) or off the line.
                if (std::abs(ground.z) > 1.0f || ground.x < 0.3f) continue;
                shadow.reach = std::max(shadow.reach, ground.x), ++shadow.pixels;
            }
        return shadow;
    }
    float ShadowLength() {
        const Shadow s = Cast();
        EXPECT_GT(s.pixels, 100) << "a shadow is drawn";
        return s.reach;
    }

    GameObject* person = nullptr;
    render::Camera* camera = nullptr;
};

TEST_F(PersonShadowLengthTest, TheShadowIsAsLongAsTheSunMakesItAtLowAndAtHigh) {
    // The body's height over the tangent of the sun's: about 4 units for a person 1.8 tall.
    const float expected = 1.8f / std::tan(glm::radians(kElevation));
    render::Graphics::SetQuality(render::GraphicsQuality::Low);
    const float low = ShadowLength();
    render::Graphics::SetQuality(render::GraphicsQuality::High);
    const float high = ShadowLength();
    EXPECT_NEAR(low, expected, expected * 0.15f) << "at Low";
    EXPECT_NEAR(high, expected, expected * 0.15f) << "at High";
    EXPECT_NEAR(high, low, expected * 0.15f) << "the two qualities agree";
}

// Standing in a wall's shadow the person's own darkens nothing more, whichever shadow the wall's comes from.
TEST_F(PersonShadowLengthTest, APersonInTheScenerysShadowDarkensNothingMore) {
    GameObject* wall = GameObject::Create("Wall", GameObject::Find("Scenery"));
    wall->transform().localPosition = {-3, 5, 0};
    wall->transform().localScale = {1, 10, 20};
    wall->AddComponent<render::MeshRenderer>()->mesh = "Cube";
    for (auto quality : {render::GraphicsQuality::Low, render::GraphicsQuality::High}) {
        render::Graphics::SetQuality(quality);
        EXPECT_LT(Cast().pixels, 20) << (quality == render::GraphicsQuality::Low ? "at Low" : "at High");
    }
}

}  // namespace
