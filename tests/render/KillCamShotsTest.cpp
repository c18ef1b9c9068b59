// Pictures of the kill shot on the active mission's real street and rig, at 1280x720, 2340x1080 and 1024x768:
// out of the muzzle, early in the flight, half way and just before the strike, each in its film frame with the
// bullet in view and no bigger than it should be. Saved as build/screenshots/killcam-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "RenderedGame.h"
#include "SteadyHand.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/gameplay/CreateBullet.h"

namespace {

using render_testing::Picture;

/// Where a world point shows on a camera's picture, in pixels from the bottom-left.
glm::vec2 OnScreen(const engine::render::Camera& camera, glm::vec3 world, glm::ivec2 size) {
    glm::vec4 clip = camera.ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                     camera.ViewMatrix() * glm::vec4(world, 1.0f);
    if (clip.w <= 0) return glm::vec2(-1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return (ndc * 0.5f + 0.5f) * glm::vec2(size);
}

/// The middle of the flying bullet's body: its model stands on its base and points along the shot.
glm::vec3 BodyOf(const game::CreateBullet& flight) {
    const engine::Transform& model = flight.Model->transform();
    return model.position() + model.forward() * (0.05f * model.lossyScale().z);
}

/// Copper-coloured pixels (red over green over blue, warm) in the rectangle [x0, x1) x [y0, y1), clipped.
int CountCopper(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            const std::uint8_t* c = p.At(x, y);
            if (c[0] > c[1] && c[1] > c[2] && c[0] - c[2] > 50 && c[1] - c[2] > 15) ++n;
        }
    return n;
}

void TakeFlight(int width, int height) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("killcam", width, height, false));
    const std::string suffix = "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    run.Run("wait-scene MainMenu 5\nload PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 1\n"
            "slider Canvas/Hud/ZoomStrip/Slider 1");
    engine::GameObject* target = render_testing::LivingTarget();
    ASSERT_NE(target, nullptr);
    engine::GameObject* rig = engine::GameObject::FindGameObjectWithTag("BulletScript");
    ASSERT_NE(rig, nullptr);
    auto* flight = rig->GetComponent<game::CreateBullet>();
    ASSERT_NE(flight, nullptr);
    engine::GameObject* camObject = engine::GameObject::FindGameObjectWithTag("BulletCam");
    ASSERT_NE(camObject, nullptr);
    auto* camera = camObject->GetComponent<engine::render::Camera>();
    ASSERT_NE(camera, nullptr);
    render_testing::SteadyHand hand;
    for (int i = 0; i < 60 * 25 && !flight->IsFired; ++i) {
        if (engine::GameObject* t = render_testing::LivingTarget(); t && t != target) target = t;
        hand.Steer(target);
        if (i > 150 && i % 30 == 0 && render_testing::AimError(render_testing::Chest(target)) < 0.2f)
            run.Run("tap Canvas/Hud/PlayControls/FireButton");
        run.Run("frames 1");
    }
    ASSERT_TRUE(flight->IsFired) << "the kill shot flew";
    const float flightTime = flight->StartToTargetTime;
    const float approach = game::CreateBullet::kApproachTime;
    struct Moment {
        const char* name;
        float at;  ///< Seconds of real time since FireBullet.
    };
    const Moment moments[] = {{"muzzle", 1.2f},
                              {"early", approach + 0.15f * flightTime},
                              {"halfway", approach + 0.5f * flightTime},
                              {"strike", approach + flightTime - 0.08f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        int frames = static_cast<int>((m.at - now) * 60.0f);
        if (frames > 0) run.Run("frames " + std::to_string(frames));
        now += static_cast<float>(frames) / 60.0f;
        ASSERT_TRUE(flight->BulletObj) << m.name;
        Picture picture = run.Shoot(std::string("killcam-") + m.name + suffix);
        SCOPED_TRACE(m.name);
        // The film's bars, black across the whole width, once faded in.
        const int bar = run.size.y / 20;
        EXPECT_EQ(picture.CountBright(0, run.size.y - bar, run.size.x, run.size.y, 12), 0) << "the top bar";
        EXPECT_EQ(picture.CountBright(0, 0, run.size.x, bar, 12), 0) << "the bottom bar";
        if (std::string(m.name) == "strike") continue;  // the bullet is far ahead by then, at the target
        // The bullet: copper where the camera sees its body, and small beside the street (not a quarter of it).
        glm::vec2 at = OnScreen(*camera, BodyOf(*flight), run.size);
        ASSERT_TRUE(at.x > 0 && at.x < run.size.x && at.y > bar && at.y < run.size.y - bar) << "in the picture";
        int r = run.size.y / 6;
        int copper = CountCopper(picture, static_cast<int>(at.x) - r, static_cast<int>(at.y) - r,
                                 static_cast<int>(at.x) + r, static_cast<int>(at.y) + r);
        EXPECT_GT(copper, run.size.y * run.size.y / 6000) << "the bullet shows, in scale with the street";
        EXPECT_LT(copper, 4 * r * r / 4) << "but fills no more than a quarter of the box around it";
    }
    // Over once the camera is handed back: no bars over the success display.
    for (int i = 0; i < 60 * 3 && flight->State != 3; ++i) run.Run("frames 1");
    run.Run("frames 60");
    engine::GameObject* frame = engine::GameObject::FindPath("BulletScript/KillCamFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->activeSelf());
}

TEST(KillCamShots, At1280x720) { TakeFlight(1280, 720); }
TEST(KillCamShots, At2340x1080) { TakeFlight(2340, 1080); }
// A tablet's narrow screen: the bullet, off to the side early in the flight, must still be in the picture.
TEST(KillCamShots, At1024x768) { TakeFlight(1024, 768); }

}  // namespace
