// Pictures of the play scene as a player sees it, at 1280x720 and 2340x1080: the briefing, the street through
// the naked eye over the rifle, the scope at full zoom on the target, the kill shot's bullet camera half way, the success
// and the failure panels, all on the active mission's real street and rig.
// Saved under build/screenshots/playscreen-*.png; each must show what it is about where it should be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderedGame.h"
#include "SteadyHand.h"
#include "app/Autoplay.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/SuccessHud.h"

namespace {

using render_testing::Picture;
using render_testing::AimError;
using render_testing::Chest;
using render_testing::LivingTarget;
using render_testing::ScreenRectOf;
using Hand = render_testing::SteadyHand;

/// Share of the rectangle's pixels brighter than `level` (a drawn panel or text there).
double BrightShare(const Picture& p, const engine::ui::Rect& r, int level) {
    int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
    int x1 = static_cast<int>(r.max().x), y1 = static_cast<int>(r.max().y);
    return static_cast<double>(p.CountBright(x0, y0, x1, y1, level)) / std::max(1, (x1 - x0) * (y1 - y0));
}

void TakeAll(int width, int height) {
    render_testing::RenderedGame run;
    // Not hooked on the frames: only the pictures are drawn, each twice so that new captions show.
    ASSERT_TRUE(run.Start("playshots", width, height, false));
    run.drawsPerShot = 2;
    const std::string suffix = "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    // The mission's own street: the level, its target and the first civilians, a second and a half in.
    run.Run("wait-scene MainMenu 5\nload PlayScene\nframes 90");

    Picture briefing = run.Shoot("playscreen-briefing" + suffix);
    EXPECT_GT(BrightShare(briefing, ScreenRectOf("Canvas/InfoPanel/Panel/Title"), 200), 0.02) << "the mission name";
    EXPECT_GT(BrightShare(briefing, ScreenRectOf("Canvas/InfoPanel/Panel/PlayButton/Label"), 200), 0.02) << "the play caption";

    // The naked eye over the rifle, turned toward the target.
    run.Run("tap Canvas/InfoPanel/Panel/PlayButton\nframes 1");
    engine::GameObject* target = LivingTarget();
    ASSERT_NE(target, nullptr) << "the mission has a living target";
    Hand hand;
    for (int i = 0; i < 120; ++i) {
        hand.Steer(target);
        run.Run("frames 1");
    }
    Picture naked = run.Shoot("playscreen-aim" + suffix);
    EXPECT_GT(BrightShare(naked, ScreenRectOf("Canvas/Hud/PlayControls/FireButton"), 40), 0.2) << "the fire button";
    // The aim point: a white dot in a dark ring, right in the middle, where the barrel points.
    engine::ui::Rect dot = ScreenRectOf("Canvas/Hud/PlayControls/AimDot");
    EXPECT_NEAR(dot.min.x + dot.size.x / 2, run.size.x / 2.0f, 1.0f);
    EXPECT_NEAR(dot.min.y + dot.size.y / 2, run.size.y / 2.0f, 1.0f);
    EXPECT_GE(dot.size.x, 8.0f) << "big enough to find at a glance";
    EXPECT_LE(dot.size.x, 0.02f * run.size.y) << "and small enough to leave the target in view";
    int mx = run.size.x / 2, my = run.size.y / 2;
    EXPECT_EQ(naked.CountBright(mx - 1, my - 1, mx + 1, my + 1, 200), 4) << "the white point";

    // At 1X the scope shows the street alone: the rifle in the hands is not in its picture.
    run.Run("slider Canvas/Hud/ZoomStrip/Slider 0.3\nframes 30");
    run.Shoot("playscreen-scope-1x" + suffix);

    // Full zoom on the target: it stands in the middle of the lens.
    run.Run("slider Canvas/Hud/ZoomStrip/Slider 1");
    for (int i = 0; i < 150; ++i) {
        hand.Steer(target);
        run.Run("frames 1");
    }
    Picture scope = run.Shoot("playscreen-scope" + suffix);
    EXPECT_FALSE(engine::GameObject::FindPath("Canvas/Hud/PlayControls/AimDot")->activeInHierarchy()) << "the scope's own cross";
    EXPECT_LT(AimError(Chest(target)), 1.0f) << "the target's chest under the cross hairs";
    int cx = run.size.x / 2, cy = run.size.y / 2;
    // The lens shows the lit world (water, quay or street, whatever lies behind the target), never the dark mask;
    // the reticle and the target take their share of it.
    EXPECT_GT(scope.CountBright(cx - 60, cy - 60, cx + 60, cy + 60, 30), 9000) << "the world through the lens";
    EXPECT_EQ(scope.CountBright(cx - run.size.y / 2 - 40, cy - 40, cx - run.size.y / 2 - 20, cy + 40, 30), 0)
        << "black around the lens";
    EXPECT_GT(BrightShare(scope, ScreenRectOf("Canvas/Hud/PlayControls/FireButton"), 40), 0.2) << "the fire button";

    // Fire as the line settles on the chest until the kill shot hands over to the bullet camera.
    auto* play = engine::FindObjectOfType<game::PlayScreenController>();
    ASSERT_NE(play, nullptr);
    engine::GameObject* rig = engine::GameObject::FindGameObjectWithTag("BulletScript");
    ASSERT_NE(rig, nullptr);
    auto* flight = rig->GetComponent<game::CreateBullet>();
    ASSERT_NE(flight, nullptr);
    for (int i = 0; i < 60 * 20 && !flight->IsFired; ++i) {
        if (engine::GameObject* t = LivingTarget(); t && t != target) target = t;
        hand.Steer(target);
        if (i % 30 == 0 && AimError(Chest(target)) < 0.2f) run.Run("tap Canvas/Hud/PlayControls/FireButton");
        run.Run("frames 1");
    }
    ASSERT_TRUE(flight->IsFired) << "the kill shot flew";
    // Half way along the flight, past the approach out of the muzzle.
    int midFlight = static_cast<int>((game::CreateBullet::kApproachTime + 0.5f * flight->StartToTargetTime) * 60.0f);
    run.Run("frames " + std::to_string(std::max(1, midFlight)));
    ASSERT_EQ(flight->State, 2) << "in flight";
    Picture bulletShot = run.Shoot("playscreen-bulletcam" + suffix);
    EXPECT_FALSE(engine::GameObject::FindPath("Canvas/ZoomImage")->activeInHierarchy()) << "no scope over the bullet camera";
    EXPECT_FALSE(engine::GameObject::FindPath("Canvas/Hud/PlayControls")->activeInHierarchy()) << "no controls over it";
    ASSERT_TRUE(flight->BulletObj) << "the bullet itself flies";
    engine::GameObject* cam = engine::GameObject::FindGameObjectWithTag("BulletCam");
    glm::vec3 toBullet = flight->BulletObj->transform().position() - cam->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(toBullet), cam->transform().forward()), 0.5f) << "the bullet in front of its camera";
    EXPECT_LT(glm::length(toBullet), 2.0f) << "and close by";

    for (int i = 0; i < 60 * 30 && !play->IsOutcomeShown(); ++i) run.Run("frames 1");
    run.Run("frames 30");
    ASSERT_TRUE(play->SucceedPanel->activeInHierarchy()) << "the mission was won";
    Picture success = run.Shoot("playscreen-success" + suffix);
    EXPECT_GT(BrightShare(success, ScreenRectOf("Canvas/SuccessPanel/Panel/Reward/Value"), 200), 0.02) << "the reward";

    run.Run("load PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 1\n"
            "call Canvas PlayScreenController.FailedMission 2\nwait 3.5");
    Picture failed = run.Shoot("playscreen-failed" + suffix);
    EXPECT_GT(BrightShare(failed, ScreenRectOf("Canvas/FailedPanel/Panel/ReasonBox/Reason"), 200), 0.01) << "the reason";
}

TEST(PlaySceneScreenshots, At1280x720) { TakeAll(1280, 720); }
TEST(PlaySceneScreenshots, At2340x1080) { TakeAll(2340, 1080); }

}  // namespace
