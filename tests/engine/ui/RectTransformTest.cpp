// Tests of widget rectangles: anchors, pivot, size, canvas scaling, parent chains, scale and rotation.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine::ui::testing {
namespace {

using RectTransformTest = UiFixture;

// Sets layout fields on RectTransform components and compares the screen rectangles, corners and
// hit tests computed from them with numbers worked out by hand. ExpectRect takes the bottom-left
// corner and the size, not two corners, and allows a small tolerance for float rounding. The
// fixture supplies a canvas on a 1280x720 screen. Screen size, canvas settings and panel
// transforms carry over from step to step inside a test, so the later expectations depend on the
// order of the lines.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, size;
    };
    // In the first case the anchor is the canvas centre (640, 360) and the position moves the
    // pivot to (650, 380); half of 100x50 back from there is (600, 355). With spread anchors
    // sizeDelta is added to the anchored span: 1280 - 20 = 1260 and 720 - 40 = 680.
    std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355}, {100, 50}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {1260, 680}},
        {"top-right corner, pivot bottom-left",
         {1, 1},
         {1, 1},
         {0, 0},
         {-100, -50},
         {100, 50},
         {1180, 670},
         {100, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0}, {1280, 80}},
    };
    // One widget serves every case, so the loop has to set all five layout fields or a value would
    // leak in from the case before.
    GameObject* o = GameObject::Create("W", canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->ScreenRect(), c.min, c.size);
    }
}

TEST_F(RectTransformTest, CanvasScalesWithTheScreenByItsMatch) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // At 2560x720 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
    // height, and 0.5 gives their geometric mean, sqrt(2), rather than the average 1.5.
    for (const Case& c : std::vector<Case>{{{1280, 720}, 0, 1},
                                           {{2560, 1440}, 0, 2},
                                           {{2560, 720}, 0, 2},
                                           {{2560, 720}, 1, 1},
                                           {{2560, 720}, 0.5f, std::sqrt(2.0f)},
                                           {{1280, 1440}, 1, 2}}) {
        Input::SetScreenSize(c.screen);
        canvas->match = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }

    // A widget laid out for 1280x720 keeps its place on a screen twice the size.
    Input::SetScreenSize({2560, 1440});
    canvas->match = 0;
    GameObject* w = Widget("W", {100, 100}, {50, 20});
    // The widget's corner is (75, 90) in canvas units; the factor of 2 doubles both the corner and
    // the size.
    ExpectRect(w->GetComponent<RectTransform>()->ScreenRect(), {150, 180}, {100, 40});
    EXPECT_EQ(*ScreenCenter(*w), glm::vec2(200, 200));

    // The screen is still 2560x1440, which gave a factor of 2 before, so 1.5 shows that this mode
    // ignores the screen size.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.5f;
    EXPECT_EQ(canvas->ScaleFactor(), 1.5f);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsScaleAndRotation) {
    GameObject* panel = Widget("Panel", {640, 360}, {200, 100});
    auto* panelRt = panel->GetComponent<RectTransform>();
    // An object without a rectangle in between does not break the chain.
    GameObject* group = GameObject::Create("Group", panel);
    GameObject* child = GameObject::Create("Child", group);
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = {1, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->pivot = {1, 0.5f};
    rt->sizeDelta = {40, 20};
    // The panel spans (540, 310) to (740, 410). The child's right middle is pinned to the panel's
    // right middle (740, 360), which leaves its corner at (700, 350).
    ExpectRect(rt->ScreenRect(), {700, 350}, {40, 20});

    panelRt->localScale = {2, 2};
    // Scaling works about the panel's pivot (640, 360): the child's left edge lies 60 to the right
    // of it and moves to 120, its bottom goes from 10 to 20 below.
    ExpectRect(rt->ScreenRect(), {760, 340}, {80, 40});

    panelRt->localScale = {1, 1};
    panelRt->rotation = 90;  // the child's right edge now points up
    auto corners = rt->ScreenCorners();
    EXPECT_NEAR(corners[0].x, 650, 1e-3f);  // bottom-left corner turned to the right
    EXPECT_NEAR(corners[0].y, 360 + 60, 1e-3f);
    // ScreenRect is the upright box around the turned corners, so the child's width and height
    // swap.
    ExpectRect(rt->ScreenRect(), {630, 420}, {20, 40});
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 440}));
    EXPECT_FALSE(rt->ContainsScreenPoint({710, 360})) << "where it was before the turn";

    panelRt->localScale = {0, 1};
    // The point is the panel's pivot, and the child's x offsets of 60 to 100 all shrink to 0, so
    // it lies on the line that is left. A zero scale has to be treated as no hit, not divided by.
    EXPECT_FALSE(rt->ContainsScreenPoint({640, 360})) << "a flattened widget covers nothing";
}

}  // namespace
}  // namespace engine::ui::testing
