// The mouse and panel look (ClampAngle, the limits, the drag panel), the rifle's sway and the reload motion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/AimMath.h"
#include "game/gameplay/PlayerAnimations.h"
#include "game/gameplay/SmoothMouseLook.h"
#include "game/gameplay/UI_AIM.h"
#include "game/gameplay/WeaponStability.h"
#include "tests/aim/LookRig.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;

TEST(ClampAngle, WrapsByTheRemainderKeepingTheSignThenClamps) {
    struct Row {
        float angle, min, max, expected;
    };
    // The remainder is taken before the clamp: -725 loses two whole turns and becomes -5, while
    // -400 becomes -40 and only then stops at -30. A clamp alone would turn 370 into 360 instead
    // of 10.
    const Row rows[] = {
        {370, -360, 360, 10},  {-725, -360, 360, -5}, {720, -360, 360, 0}, {359.5f, -360, 360, 359.5f},
        {45, -30, 30, 30},     {-400, -30, 30, -30},  {100, -85, 85, 85},  {-10, -85, 85, -10},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(r.angle, r.min, r.max), r.expected) << r.angle;
}

TEST(WeaponSway, DivisorIsStabilityOverFiveInWholeStepsAndNeverBelowOne) {
    struct Row {
        int stability, divisor;
    };
    // Below 5 the plain division gives 0 (or less): the widest sway instead of a division by zero.
    const Row rows[] = {{12, 2}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {25, 5}, {4, 1}, {0, 1}, {-7, 1}};
    // Integer division drops the fraction, so 9 / 5 gives 1 and 14 / 5 gives 2; -7 / 5 gives -1,
    // which is raised to 1.
    for (const Row& r : rows) EXPECT_EQ(WeaponStability::SwayDivisor(r.stability), r.divisor) << r.stability;
    for (float t : {0.0f, 0.4f, 1.7f, 30.0f}) {
        // A stability of 12 gives the divisor 2, so the sway reaches at most half a degree in x
        // and a quarter in y.
        glm::vec2 s = WeaponStability::Sway(t, 12);
        EXPECT_FLOAT_EQ(s.x, std::sin(2 * t) / 2);
        EXPECT_FLOAT_EQ(s.y, 0.5f * std::sin(1.3f * t) / 2);
        glm::vec2 low = WeaponStability::Sway(t, 3);
        EXPECT_TRUE(std::isfinite(low.x) && std::isfinite(low.y));
        EXPECT_LE(std::abs(low.x), 1.0f);
    }
}

// Adds a selected rifle to the look rig, with a stability of 12 and a reload time of 2 seconds,
// which the expected numbers of the tests below build on.
class MotionTest : public testrig::LookRig {
protected:
    void SetUp() override {
        LookRig::SetUp();
        // The selected rifle, without the store the real manager reads.
        GameObject* scripts = GameObject::Create("Scripts");
        // Switched off before the manager is added, so that the manager does not start up by
        // itself; Instance is therefore set by hand below.
        scripts->SetActive(false);
        weapons = scripts->AddComponent<WeaponsManager>();
        weapons->SelectedWeapon = std::make_shared<Weapon>();
        weapons->SelectedWeapon->BaseStability = 12;
        weapons->SelectedWeapon->BaseReloadTime = 2.0f;
        WeaponsManager::Instance = weapons;
    }
    void TearDown() override {
        // The manager belongs to this fixture's world, which is destroyed after TearDown, so the
        // static pointer must not outlive it.
        WeaponsManager::Instance = nullptr;
        // The time scale is global and some tests freeze it; left at 0 it would stop the clock for
        // the tests that follow.
        engine::Time::SetTimeScale(1.0f);
        LookRig::TearDown();
    }
    WeaponsManager* weapons = nullptr;
};

TEST_F(MotionTest, SwayFollowsGameTimeFromTheRaisedRifleAndKeepsItsZ) {
    Frames(45);  // earlier play in the same world does not shift the sway's phase
    // Read before the component exists, because the sway counts its time from here and not from
    // the start of the world.
    const float raised = engine::Time::GameTime();
    GameObject* holder = GameObject::Create("Holder");
    auto* sway = holder->AddComponent<WeaponStability>();
    sway->StabilityPos.z = 3.0f;
    // Half a second: t is 0.5, so x is sin(1) / 2, about 0.42, and y is 0.5 * sin(0.65) / 2, about
    // 0.15.
    Frames(30);
    EXPECT_EQ(sway->stabilityFactor, 12);
    float t = engine::Time::GameTime() - raised;
    EXPECT_NEAR(sway->StabilityPos.x, std::sin(2 * t) / 2, 1e-5f);
    EXPECT_NEAR(sway->StabilityPos.y, 0.5f * std::sin(1.3f * t) / 2, 1e-5f);
    EXPECT_FLOAT_EQ(sway->StabilityPos.z, 3.0f);
    glm::vec3 e = holder->transform().localEulerAngles();
    // Euler angles may read back as 359.6 where the sway holds -0.4; DeltaAngle folds them to the
    // signed angle before comparing.
    EXPECT_NEAR(aim::DeltaAngle(0, e.x), sway->StabilityPos.x, 1e-3f);
    EXPECT_NEAR(aim::DeltaAngle(0, e.z), 3.0f, 1e-3f);
    // A frozen clock freezes the sway.
    engine::Time::SetTimeScale(0.0f);
    glm::quat held = holder->transform().localRotation;
    Frames(20);
    EXPECT_EQ(holder->transform().localRotation, held);
}

TEST_F(MotionTest, SwayOfARifleBelowFiveIsFiniteAndAtMostOneDegree) {
    weapons->SelectedWeapon->BaseStability = 3;
    GameObject* holder = GameObject::Create("Holder");
    auto* sway = holder->AddComponent<WeaponStability>();
    // Two seconds carry both waves past their first peaks, x at about 0.79 s and y at about 1.21
    // s, so the bounds are tested where the sway is widest.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_TRUE(std::isfinite(sway->StabilityPos.x) && std::isfinite(sway->StabilityPos.y));
        EXPECT_LE(std::abs(sway->StabilityPos.x), 1.0f);
        EXPECT_LE(std::abs(sway->StabilityPos.y), 0.5f);
    }
}

TEST_F(MotionTest, SwayWithoutASelectedRifleStaysStillAndSaysWhy) {
    // The manager itself stays in place; only its rifle is missing.
    weapons->SelectedWeapon.reset();
    engine::LogCapture log;
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<WeaponStability>();
    Frames(30);
    EXPECT_EQ(holder->transform().localRotation, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log.Contains("no selected weapon"));
}

// Gives the animation a rifle to move. The tag and rest pose are set before the first frame, since
// the tests expect the animation to have found the rifle and worked out its reload pose by the end
// of SetUp.
class ReloadTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        rifle = GameObject::Create("Rifle");
        rifle->tag = "Weapon";
        rifle->transform().localPosition = {0.2f, -0.1f, 0.5f};
        rifle->transform().SetLocalEulerAngles({0, 10, 0});
        anim = GameObject::Create("Anim")->AddComponent<PlayerAnimations>();
        Frames(1);
    }
    GameObject* rifle = nullptr;
    PlayerAnimations* anim = nullptr;
};

TEST_F(ReloadTest, ReloadPoseIsOffsetFromTheRestPoseAndReachedByEasing) {
    EXPECT_EQ(anim->Weapon.Get(), rifle);
    // From the rest position this is an offset of 0.04 in x, none in y and -0.42 in z.
    EXPECT_NEAR(glm::distance(anim->ReloadPos, glm::vec3(0.24f, -0.1f, 0.08f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(anim->ReloadRot, anim->DefaultRot + glm::vec3(6.7f, -28.0f, 345.0f)), 0.0f, 1e-4f);
    anim->Reload();
    EXPECT_TRUE(anim->TweenToReloadPos);
    Frames(1);
    // One frame closes dt x 8 of the way.
    glm::vec3 expect = glm::mix(glm::vec3(0.2f, -0.1f, 0.5f), anim->ReloadPos, 8.0f / 60.0f);
    // For z that is 0.5 - 0.42 * 0.133, about 0.444.
    EXPECT_NEAR(glm::distance(rifle->transform().localPosition, expect), 0.0f, 1e-5f);
    // Each frame leaves 13/15 of the distance, so after 100 frames far less than the tolerance
    // remains.
    Frames(100);
    EXPECT_NEAR(glm::distance(rifle->transform().localPosition, anim->ReloadPos), 0.0f, 1e-3f);
    glm::quat want = engine::Transform::QuatFromEuler(anim->ReloadRot);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; a size of 1 means equal rotations.
    EXPECT_GT(std::abs(glm::dot(rifle->transform().localRotation, want)), 0.99999f);
}

TEST_F(ReloadTest, ReturnsAfterTheReloadTimeOfGameTimeAndTheFirstOfTwoCallsEndsIt) {
    anim->Reload();
    Frames(60);  // 1 s
    anim->Reload();
    Frames(54);  // 1.9 s after the first
    EXPECT_TRUE(anim->TweenToReloadPos);
    Frames(12);  // 2.1 s
    // If the second call at 1 s restarted the wait, the rifle would still be held until 3 s.
    EXPECT_FALSE(anim->TweenToReloadPos) << "the first call's return falls due at 2 s";
    // These frames also run past 3 s, when the second call's own return would fall due, and the
    // rifle must still end at rest.
    Frames(200);
    EXPECT_NEAR(glm::distance(rifle->transform().localPosition, anim->DefaultPos), 0.0f, 1e-3f);
}

TEST_F(ReloadTest, AFrozenClockHoldsTheMotionAndTheReturn) {
    anim->Reload();
    engine::Time::SetTimeScale(0.0f);
    // Taken before any frame has run since Reload, so this is still the rest position.
    glm::vec3 held = rifle->transform().localPosition;
    // Five seconds of frames, well beyond the 2-second reload, would have brought the return if it
    // counted real time.
    Frames(300);
    EXPECT_TRUE(anim->TweenToReloadPos);
    EXPECT_EQ(rifle->transform().localPosition, held);
}

// Builds a drag panel over the whole screen and a look on a head whose parent is turned by 90
// degrees, so the tests can drive the look through real touches or directly.
class PanelLookTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        GameObject* panel = GameObject::Create("AimPanel", canvas);
        auto* rt = panel->AddComponent<engine::ui::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the panel over its whole canvas,
        // so touches at the tests' points land on it.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        panel->AddComponent<engine::ui::Image>();
        GameObject* parent = GameObject::Create("Rig");
        parent->transform().SetEulerAngles({0, 90, 0});
        GameObject* head = GameObject::Create("Head", parent);
        look = head->AddComponent<SmoothMouseLook>();
        look->OnUI = true;
        look->smoothSpeed = 1.0f;
        aimPanel = panel->AddComponent<UI_AIM>();
        Frames(1);
    }
    SmoothMouseLook* look = nullptr;
    UI_AIM* aimPanel = nullptr;
};

TEST_F(PanelLookTest, ADragTurnsByATenthOfItsDeltaTimesTheSensitivityAndStopsWithIt) {
    EXPECT_EQ(aimPanel->playerAim.Get(), look);
    engine::LogCapture log;
    Input::PushTouch(0, TouchPhase::Began, {600, 300});
    Frames(1);
    Input::PushTouch(0, TouchPhase::Moved, {620, 300});  // crosses the drag threshold: begin drag and drag
    Frames(1);
    EXPECT_TRUE(aimPanel->canMouseLook);
    EXPECT_TRUE(look->canMouseLook);
    // 20 pixels / 10 * a sensitivity of 4 gives 8 degrees.
    EXPECT_NEAR(look->rotationX, 20.0f / 10.0f * 4.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("OnBeginDrag Left"));
    EXPECT_TRUE(log.Contains("OnDrag Left"));
    // A held finger that does not move does not keep turning.
    Frames(5);
    EXPECT_NEAR(look->rotationX, 8.0f, 1e-4f);
    Input::PushTouch(0, TouchPhase::Moved, {620, 330});
    Frames(1);
    // Only the 30 pixels since the last position count, giving 12 degrees of pitch.
    EXPECT_NEAR(look->rotationY, 30.0f / 10.0f * 4.0f, 1e-4f);
    Input::PushTouch(0, TouchPhase::Ended, {620, 330});
    Frames(1);
    EXPECT_TRUE(log.Contains("OnEndDrag Left"));
    EXPECT_FALSE(look->canMouseLook);
    // Kept after the lift, so that the next frames show whether the turn goes on without a finger.
    float x = look->rotationX;
    Frames(3);
    EXPECT_EQ(look->rotationX, x);
    // The view turned from the parent's yaw toward 90 + 8 degrees, without roll.
    Frames(60);
    glm::vec3 e = look->transform().eulerAngles();
    EXPECT_NEAR(aim::DeltaAngle(0, e.z), 0.0f, 1e-3f);
}

TEST_F(PanelLookTest, PitchIsClampedToItsLimitsAndFrozenTimeTurnsNothing) {
    // The panel raises this flag during a drag; here no drag happens, so the test sets it.
    look->canMouseLook = true;
    aimPanel->SetEnabled(false);  // drive the look directly
    look->setMouseData({0, 250});  // 25 units x 4 = 100 degrees up: past 85
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
    // -500 asks for 200 degrees down: 85 - 200 is -115, held at -85.
    look->setMouseData({0, -500});
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, -85.0f);
    look->invertVerticalLook = true;
    // Inverted, -100 adds 40 degrees to the clamped -85. Had the unclamped -115 been kept, the
    // result would be -75.
    look->setMouseData({0, -100});
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationY, -45.0f) << "inverted, a downward drag tilts up";
    engine::Time::SetTimeScale(0.0f);
    // With the clock running this would turn the yaw by 4 degrees.
    look->setMouseData({10, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
}

}  // namespace
}  // namespace game
