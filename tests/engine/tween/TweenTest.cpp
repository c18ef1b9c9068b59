// Easing curves and tweens of widgets and objects on the world's clocks.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

TEST(EaseTest, CurveValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Expected values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, OutQuint
    // is 1 - 0.5^5 = 0.96875, and InExpo is 2^(10 * 0.5 - 10) = 0.03125. The Back curves leave the
    // range 0 to 1 on purpose.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},      {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutBack, 0.5f, 1.08770f},
        {Ease::InBack, 0.5f, -0.08770f},   {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enum values running from 0 to kEaseCount - 1 without gaps. The ends are
    // compared exactly because some formulas miss them: the plain InExpo gives 2^-10 at 0. Times
    // outside 0 to 1 are clamped.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, -1.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
}

TEST(EaseTest, ParsesNamesWithOrWithoutThePrefix) {
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("easeOutBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("inoutelastic"), Ease::InOutElastic);
    EXPECT_EQ(ParseEase("EaseLinear"), Ease::Linear);
    // "Back" names no direction, and "ease" leaves nothing once the prefix is removed, so neither
    // matches a curve.
    EXPECT_EQ(ParseEase("Back"), std::nullopt);
    EXPECT_EQ(ParseEase("ease"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
}

class TweenTest : public ::testing::Test {
protected:
    // Runs before every test, so registering the same types repeatedly in one process has to work.
    void SetUp() override { ui::RegisterUiTypes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
    }
    ui::RectTransform& Widget() {
        GameObject* o = GameObject::Create("Panel");
        return *o->AddComponent<ui::RectTransform>();
    }
    // A new world per test, so tweens left running by one test do not reach the next.
    World world;
};

TEST_F(TweenTest, MovesOverItsDurationAndEndsExactlyWithOneCallback) {
    ui::RectTransform& panel = Widget();
    panel.anchoredPosition = {0, 100};
    int completed = 0;
    TweenOptions options;
    options.onComplete = [&] { ++completed; };
    TweenHandle h = Tween::MoveAnchored(panel, {300, 400}, 0.5f, options);
    // 15 frames are 0.25 s, half the duration: x is 300 / 2 = 150 and y is 100 + 300 / 2 = 250.
    Frames(15);
    EXPECT_NEAR(panel.anchoredPosition.x, 150.0f, 1.0f);
    EXPECT_NEAR(panel.anchoredPosition.y, 250.0f, 1.0f);
    EXPECT_TRUE(Tween::IsActive(h));
    // 31 frames in all, one more than 0.5 s needs, so rounding in the summed frame times cannot
    // leave the tween unfinished.
    Frames(16);
    EXPECT_EQ(panel.anchoredPosition, glm::vec2(300, 400));
    EXPECT_FALSE(Tween::IsActive(h));
    // Further frames would expose a callback that fires again after the end.
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, StandsStillWhileTheTimeScaleIsZeroUnlessOnRealTime) {
    ui::RectTransform& game = Widget();
    ui::RectTransform& real = Widget();
    Tween::MoveAnchored(game, {100, 0}, 0.5f);
    TweenOptions realTime;
    realTime.realTime = true;
    Tween::MoveAnchored(real, {100, 0}, 0.5f, realTime);
    Frames(6);
    float held = game.anchoredPosition.x;
    EXPECT_GT(held, 0.0f);
    world.timeScale = 0.0f;
    // One second of real time: ample for the real-time tween, while the other must not move at
    // all.
    Frames(60);
    EXPECT_EQ(game.anchoredPosition.x, held);
    EXPECT_EQ(real.anchoredPosition.x, 100.0f);
    world.timeScale = 1.0f;
    // The paused tween has used 0.1 s and needs 24 more frames, so 30 finish it if it resumes
    // where it stopped.
    Frames(30);
    EXPECT_EQ(game.anchoredPosition.x, 100.0f);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    GameObject* o = GameObject::Create("Box");
    TweenOptions options;
    options.delay = 0.25f;
    Tween::MoveLocal(*o, {10, 0, 0}, 0.25f, options);
    Frames(10);
    EXPECT_EQ(o->transform().localPosition, glm::vec3(0.0f));
    // Moves the box at frame 10, before the delay of 15 frames ends. The start must be read when
    // the delay is over, not when the tween is created.
    o->transform().localPosition = {-10, 0, 0};
    Frames(8);  // past the delay and a fifth of the way
    // 18 frames are 0.3 s, so 0.05 s of the 0.25 s have run: -10 + 20 * 0.2 = -6. A start taken at
    // creation would give about 2.
    EXPECT_NEAR(o->transform().localPosition.x, -10.0f + 20.0f * 0.2f, 1.5f);
    Frames(20);
    EXPECT_EQ(o->transform().localPosition, glm::vec3(10, 0, 0));
}

TEST_F(TweenTest, CancelledAndReplacedTweensStopWithoutTheirCallback) {
    ui::RectTransform& a = Widget();
    ui::RectTransform& b = Widget();
    bool aDone = false, firstDone = false, secondDone = false;
    TweenOptions oa, o1, o2;
    oa.onComplete = [&] { aDone = true; };
    o1.onComplete = [&] { firstDone = true; };
    o2.onComplete = [&] { secondDone = true; };
    TweenHandle ha = Tween::MoveAnchored(a, {100, 0}, 0.5f, oa);
    TweenHandle first = Tween::MoveAnchored(b, {100, 0}, 0.5f, o1);
    Frames(10);
    Tween::Cancel(ha);
    // Cancelling leaves the widget where it was, neither jumping to the end nor returning to the
    // start.
    float stopped = a.anchoredPosition.x;
    // A second move of the same widget replaces the first at once, so the old handle is inactive
    // before any frame runs.
    TweenHandle second = Tween::MoveAnchored(b, {-100, 0}, 0.5f, o2);
    EXPECT_FALSE(Tween::IsActive(first));
    Frames(40);
    EXPECT_EQ(a.anchoredPosition.x, stopped);
    EXPECT_EQ(b.anchoredPosition.x, -100.0f);
    EXPECT_FALSE(aDone);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(Tween::IsActive(second));
    Tween::Cancel(second);  // an ended handle is ignored
}

TEST_F(TweenTest, ACallbackCanChainAndADestroyedTargetEndsItsTween) {
    GameObject* o = GameObject::Create("Box");
    TweenOptions options;
    // Starts a new tween on the same object from inside the callback of the one that is ending,
    // which must not disturb the update. `o` is captured by value, as the pointer has to outlive
    // the call.
    options.onComplete = [o] { Tween::MoveLocal(*o, {0, 5, 0}, 0.1f); };
    Tween::MoveLocal(*o, {5, 0, 0}, 0.1f, options);
    Frames(20);
    EXPECT_EQ(o->transform().localPosition, glm::vec3(0, 5, 0));

    Tween::MoveLocal(*o, {0, 0, 0}, 1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Object::Destroy(o);
    // Only 2 of the tween's 60 frames pass, so the count falls to 0 because its target is gone,
    // not because it finished.
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TurnsAndScalesWidgetsAndObjects) {
    ui::RectTransform& panel = Widget();
    Tween::RotateBy(panel.gameObject(), 360.0f, 0.2f, {Ease::OutBack});
    // Turning and scaling the same widget run side by side; unlike a second move, one does not
    // replace the other.
    Tween::ScaleTo(panel.gameObject(), {2, 3, 0}, 0.2f, {Ease::InOutQuad});
    GameObject* cube = GameObject::Create("Cube");
    Tween::RotateBy(*cube, 90.0f, 0.2f);
    Frames(13);
    // The angle is kept as 360 and not wrapped to 0, and OutBack's overshoot still settles exactly
    // on it.
    EXPECT_EQ(panel.rotation, 360.0f);
    EXPECT_EQ(panel.localScale, glm::vec2(2, 3));
    // The widget's scale is held twice, as two components in RectTransform and three in the
    // transform, and both must agree.
    EXPECT_EQ(panel.transform().localScale, glm::vec3(2, 3, 0));
    EXPECT_EQ(LocalScale(panel.gameObject()), glm::vec3(2, 3, 0));
    glm::vec3 right = cube->transform().localRotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::length(right - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);  // turned about the forward axis
    EXPECT_EQ(cube->transform().localScale, glm::vec3(1.0f));
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAtTheFirstUpdate) {
    ui::RectTransform& panel = Widget();
    Tween::MoveAnchored(panel, {7, 8}, 0.0f);
    // Even with no duration, nothing is applied during the call itself.
    EXPECT_EQ(panel.anchoredPosition, glm::vec2(0.0f));
    Frames(1);
    EXPECT_EQ(panel.anchoredPosition, glm::vec2(7, 8));
}

TEST_F(TweenTest, EachWorldRunsOnlyItsOwnTweens) {
    ui::RectTransform& panel = Widget();
    Tween::MoveAnchored(panel, {100, 0}, 1.0f);
    {
        // While it exists, the inner world is the one Tween works on. Stepping it must not advance
        // the outer tween, and the outer world takes over again when the scope ends.
        World inner;
        EXPECT_EQ(Tween::ActiveCount(), 0);
        inner.Step(1.0 / 60.0);
    }
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Frames(61);
    EXPECT_EQ(panel.anchoredPosition.x, 100.0f);
}

}  // namespace
}  // namespace engine
