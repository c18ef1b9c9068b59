// Easing curves by name, and widget tweens on game time: they reach their end, hold while the time scale is 0,
// hand over to a newer tween of the same property, and let go of destroyed widgets.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveHasANameAndRunsFromZeroToOne) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 2.0f), 1.0f);  // clamped
    }
    EXPECT_EQ(ParseEase("QUADINOUT"), Ease::QuadInOut);
    EXPECT_EQ(ParseEase("quadratic"), std::nullopt);
    EXPECT_LT(Evaluate(Ease::QuadIn, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::QuadOut, 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(Ease::QuadInOut, 0.5f), 0.5f, 1e-5f);
    EXPECT_LT(Evaluate(Ease::BackIn, 0.2f), 0.0f);  // back pulls away before it goes
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        widget = GameObject::Create("Panel", canvas);
        rt = widget->AddComponent<ui::RectTransform>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1);
    }
    World world;
    GameObject* widget = nullptr;
    ui::RectTransform* rt = nullptr;
};

TEST_F(TweenTest, MoveScaleAndRotateReachTheirEndsAfterTheDuration) {
    int completed = 0;
    Tween::Move(*rt, {100, 0}, 1.0f);
    Tween::Start(*rt, TweenProperty::Scale, {0, 0}, {1, 1}, 0.5f, Ease::BackOut, [&] { ++completed; });
    Tween::Rotate(*rt, 90.0f, 1.0f, Ease::SineInOut);
    EXPECT_EQ(rt->localScale, glm::vec2(0.0f));  // the general form starts at `from` at once
    Frames(5);
    EXPECT_NEAR(rt->anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_EQ(rt->localScale, glm::vec2(1.0f));
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_NEAR(rt->anchoredPosition.x, 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rt->rotation, 90.0f);
    EXPECT_EQ(Tween::RunningCount(), 0);
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATimeScaleOfZeroHoldsTweensWhereTheyAre) {
    Tween::Move(*rt, {100, 0}, 1.0f);
    Frames(3);
    float held = rt->anchoredPosition.x;
    world.timeScale = 0.0f;
    Frames(20);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, held);
    world.timeScale = 1.0f;
    Frames(7);
    EXPECT_NEAR(rt->anchoredPosition.x, 100.0f, 1e-4f);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyTakesOverAndCancelledOnesStop) {
    int firstDone = 0;
    Tween::Start(*rt, TweenProperty::Position, {0, 0}, {100, 0}, 1.0f, Ease::Linear, [&] { ++firstDone; });
    Frames(5);
    auto back = Tween::Move(*rt, {0, 0}, 0.5f);
    auto turn = Tween::Rotate(*rt, 45.0f, 1.0f);
    Frames(10);
    EXPECT_EQ(firstDone, 0);
    EXPECT_NEAR(rt->anchoredPosition.x, 0.0f, 1e-4f);
    EXPECT_FALSE(Tween::IsRunning(back));
    EXPECT_FLOAT_EQ(rt->rotation, 45.0f);
    EXPECT_FALSE(Tween::IsRunning(turn));

    auto id = Tween::Move(*rt, {10, 10}, 1.0f);
    Frames(2);
    Tween::Cancel(id);
    glm::vec2 at = rt->anchoredPosition;
    Frames(10);
    EXPECT_EQ(rt->anchoredPosition, at);
}

TEST_F(TweenTest, ADestroyedWidgetLeavesItsTweensBehind) {
    Tween::Move(*rt, {100, 0}, 1.0f);
    Object::Destroy(widget);
    Frames(2);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenTest, AZeroDurationLandsOnTheNextFrame) {
    Tween::Scale(*rt, {2, 2}, 0.0f);
    EXPECT_EQ(rt->localScale, glm::vec2(1.0f));
    Frames(1);
    EXPECT_EQ(rt->localScale, glm::vec2(2.0f));
}

}  // namespace
}  // namespace engine
