// Pictures of the kill shot on the active mission's real street and rig, at 1280x720 and 2340x1080: out of the
// muzzle, early in the flight, half way and just before the strike. Saved as build/screenshots/killcam-*.png.
#include <gtest/gtest.h>

#include <string>

#include "RenderedGame.h"
#include "SteadyHand.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/CreateBullet.h"

namespace {

using render_testing::Picture;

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
        (void)picture;
    }
}

TEST(KillCamShots, At1280x720) { TakeFlight(1280, 720); }
TEST(KillCamShots, At2340x1080) { TakeFlight(2340, 1080); }

}  // namespace
