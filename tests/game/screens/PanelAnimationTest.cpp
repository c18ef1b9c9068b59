// Panel and button animation: scale pulses, panel tweens, show/hide groups, toggle icons and the store popup.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"
#include "game/data/DataTypes.h"
#include "game/ui/PanelAnimation.h"
#include "game/screens/ScreensTypes.h"
#include "game/ui/SceneFlow.h"

namespace game {
namespace {

using engine::GameObject;

class PanelAnimationTest : public ::testing::Test {
protected:
    // The types are registered first because templates name their components as text, and
    // Instantiate needs those names to build them. The assets root is the game's real one, so the
    // store popup tests load the shipped template.
    void SetUp() override {
        engine::ui::RegisterUiTypes();
        RegisterSceneFlowTypes();
        RegisterScreensTypes();
        RegisterDataTypes();  // the popups' captions follow the language
        engine::Resources::SetAssetsRoot(LONGSHOT_SOURCE_DIR "/assets");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Steps a fixed 1/60 s, so frame counts translate directly into time: 30 frames are half a
    // second of unscaled time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
    }
    GameObject* Panel(const char* name = "Panel") {
        GameObject* o = GameObject::Create(name, canvas);
        o->AddComponent<engine::ui::RectTransform>();
        return o;
    }

    // Built before SetUp runs, which creates the canvas without naming a world.
    engine::World world;
    GameObject* canvas = nullptr;
};

TEST_F(PanelAnimationTest, ScaleOutReachesMaxScaleAfterDurationOverSpeed) {
    struct Case {
        float speed, seconds;
    };
    // The time taken is duration / speed: 0.5 / 1 gives 0.5 s or about 30 frames, 0.5 / 2 gives
    // 0.25 s or about 15.
    for (Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}}) {
        GameObject* panel = Panel();
        auto* lerper = panel->AddComponent<ScaleLerper>();
        lerper->minScale = glm::vec3(0.0f);
        lerper->maxScale = glm::vec3(1.0f, 2.0f, 1.0f);
        lerper->duration = 0.5f;
        lerper->speed = c.speed;
        // Lets the component start before the animation is asked for, so the count below covers
        // the animation alone.
        Frames(1);
        lerper->ScaleOut();
        int frames = 0;
        // The exact comparison works only if the last step sets maxScale itself rather than a
        // value close to it. The limit of 200 frames ends the loop if that never happens, and the
        // time check then fails.
        while (engine::LocalScale(*panel) != lerper->maxScale && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, c.seconds, 1.5f / 60.0f) << "speed " << c.speed;
        // The scale lives in two places, the object's transform and the flat localScale of its
        // RectTransform, and the lerper has to reach the one that the UI draws with.
        EXPECT_EQ(panel->GetComponent<engine::ui::RectTransform>()->localScale, glm::vec2(1.0f, 2.0f));
        Frames(10);
        EXPECT_EQ(engine::LocalScale(*panel), lerper->maxScale);
    }
}

TEST_F(PanelAnimationTest, ScaleOutShowsAHiddenPanelAndScaleInLeavesItShown) {
    GameObject* panel = Panel();
    auto* lerper = panel->AddComponent<ScaleLerper>();
    lerper->minScale = glm::vec3(0.5f);
    lerper->maxScale = glm::vec3(1.0f);
    // Hidden before its first frame, so the lerper has not started yet when ScaleOut is called.
    // ScaleOut must switch the object on itself, or no update would run to move the scale.
    panel->SetActive(false);
    Frames(1);
    lerper->ScaleOut();
    EXPECT_TRUE(panel->activeSelf());
    Frames(40);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(1.0f));
    lerper->ScaleIn();
    Frames(40);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(0.5f));
    // Shrinking does not hide the panel. A caller that wants it gone has to deactivate it.
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(PanelAnimationTest, ScaleLerperStandsStillWhileTheTimeScaleIsZero) {
    GameObject* panel = Panel();
    auto* lerper = panel->AddComponent<ScaleLerper>();
    lerper->minScale = glm::vec3(0.0f);
    lerper->maxScale = glm::vec3(1.0f);
    Frames(1);
    lerper->ScaleOut();
    Frames(10);
    glm::vec3 held = engine::LocalScale(*panel);
    world.timeScale = 0.0f;
    // A full second of frozen frames, longer than the rest of the animation needs. The scale must
    // neither move nor jump once time resumes.
    Frames(60);
    EXPECT_EQ(engine::LocalScale(*panel), held);
    world.timeScale = 1.0f;
    Frames(30);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(1.0f));
}

TEST_F(PanelAnimationTest, ScaleLerperWithNoPaceSetsTheEndScaleAtOnce) {
    GameObject* panel = Panel();
    auto* lerper = panel->AddComponent<ScaleLerper>();
    lerper->maxScale = glm::vec3(2.0f);
    lerper->duration = 0.0f;
    Frames(1);
    world.timeScale = 0.0f;  // 0 s frames with no duration must not turn into NaN
    lerper->ScaleOut();
    Frames(2);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(2.0f));
    engine::LogCapture log;
    lerper->duration = 0.5f;
    lerper->speed = 0.0f;
    // With speed 0 the division by speed has no usable result, so the end scale is set inside the
    // call and a message logged. No frame is stepped before the check, which shows that the jump
    // does not wait for an update.
    lerper->ScaleIn();
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(0.0f));
    EXPECT_TRUE(log.Contains("no positive pace"));
}

TEST_F(PanelAnimationTest, AnimatedAtStartPulsesWhileRepeatableAndEndsAtMaxScale) {
    GameObject* panel = Panel();
    // Both scales are set so that they agree, whichever one the lerper reads as its starting
    // point.
    panel->transform().localScale = glm::vec3(0.8f);
    panel->GetComponent<engine::ui::RectTransform>()->localScale = glm::vec2(0.8f);
    auto* lerper = panel->AddComponent<ScaleLerper>();
    lerper->maxScale = glm::vec3(1.2f);
    lerper->duration = 0.25f;
    lerper->isAnimateAtStart = true;
    lerper->repeatAble = true;
    Frames(20);
    // With isAnimateAtStart the lerper takes the panel's own scale as minScale, so a value set
    // beforehand would be replaced.
    EXPECT_EQ(lerper->minScale, glm::vec3(0.8f));
    bool shrank = false;
    // One way takes 0.25 s or 15 frames, so 40 frames cover more than a full cycle out and back.
    // At least one of them must shrink, wherever in the cycle the loop begins.
    for (int i = 0; i < 40; ++i) {
        glm::vec3 before = engine::LocalScale(*panel);
        Frames(1);
        shrank |= engine::LocalScale(*panel).x < before.x;
    }
    EXPECT_TRUE(shrank);
    // Clearing the flag does not stop the pulse at once. The running cycle plays out and rests at
    // maxScale, even if the panel was shrinking at this moment, and 60 frames leave ample time for
    // that.
    lerper->repeatAble = false;
    Frames(60);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(1.2f));
}

TEST_F(PanelAnimationTest, MoveOnlyTweenerOpensAndReturnsToItsClosedPosition) {
    GameObject* panel = Panel();
    auto* rt = panel->GetComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = {0, -500};
    // Neither rectTransform nor canvasGroup is assigned, so the tweener must find the panel's own
    // RectTransform and manage without a group.
    auto* tweener = panel->AddComponent<UITweener>();
    tweener->fromPositipon = {0, -500, 0};
    tweener->toPosition = {0, 40, 0};
    tweener->Move = true;
    tweener->moveSpeed = 0.3f;
    // This curve overshoots its target before settling, so the exact checks below also show that
    // the last frame lands on the end value.
    tweener->type = engine::Ease::OutBack;
    Frames(1);
    engine::LogCapture log;
    tweener->OnStartUIAnimation();
    Frames(30);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 40));
    tweener->OnCloseAnimation();
    Frames(30);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, -500));
    // Only Move is switched on, so rotation and scale must stay untouched in both directions.
    EXPECT_EQ(rt->rotation, 0.0f);
    EXPECT_EQ(rt->localScale, glm::vec2(1.0f));
    EXPECT_EQ(panel->transform().localScale, glm::vec3(1.0f));
    // One line for each call and nothing else: the missing canvas group draws no warning.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("OnStartUIAnimation called"));
    EXPECT_TRUE(log.Contains("OnCloseAnimation called"));
}

TEST_F(PanelAnimationTest, TweenerTurnsScalesToAFlatPanelAndLocksItsGroupWhenClosed) {
    GameObject* panel = Panel();
    auto* rt = panel->GetComponent<engine::ui::RectTransform>();
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    auto* tweener = panel->AddComponent<UITweener>();
    tweener->rectTransform = rt;
    tweener->canvasGroup = group;
    tweener->Rotate = tweener->Scale = true;
    tweener->startScaleVector = {0.1f, 0.1f};
    tweener->FinalscaleVector = {1.5f, 1.25f};
    tweener->rotationSpeed = 0.2f;
    tweener->scaleSpeed = 0.4f;
    tweener->AnimateAtStart = true;
    engine::LogCapture log;
    Frames(1);
    EXPECT_FALSE(log.Contains("OnStartUIAnimation called"));  // the start animation is silent
    Frames(6);
    world.timeScale = 0.0f;  // frozen game time holds the panel mid-way
    // Taken after 7 frames, while the turn is still under way. If it had already finished, the
    // frozen frames below would prove nothing.
    float turn = rt->rotation;
    Frames(30);
    EXPECT_EQ(rt->rotation, turn);
    EXPECT_LT(turn, 360.0f);
    world.timeScale = 1.0f;
    Frames(30);
    // The full turn is kept as 360 and not wrapped to 0, which leaves the closing animation a
    // whole turn to run back to 0.
    EXPECT_EQ(rt->rotation, 360.0f);
    EXPECT_EQ(rt->localScale, glm::vec2(1.5f, 1.25f));
    // The scale vectors have two components, so z becomes 0 and the panel is flat in depth. The
    // closed scale below has the same z.
    EXPECT_EQ(panel->transform().localScale.z, 0.0f);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
    tweener->OnCloseAnimation();
    // Checked before any frame passes: the group is locked as soon as closing begins, so a panel
    // that is still shrinking takes no more clicks.
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);
    Frames(30);
    EXPECT_EQ(rt->rotation, 0.0f);
    EXPECT_EQ(engine::LocalScale(*panel), glm::vec3(0.1f, 0.1f, 0.0f));
}

TEST_F(PanelAnimationTest, TweenerReadsItsCurveFromTheScene) {
    auto tpl = std::make_shared<engine::Template>("Test/Tweened", nlohmann::json::parse(R"({
        "name": "Tweened", "components": [ { "type": "RectTransform" },
          { "type": "UITweener", "easeType": "easeOutBack", "Move": true, "toPosition": [1, 2, 0] } ] })"));
    GameObject* made = engine::Instantiate(*tpl, canvas);
    ASSERT_NE(made, nullptr);
    // The scene's key is "easeType" while the field is called type, and the curve arrives as a
    // name. This ties both spellings to the enum value.
    EXPECT_EQ(made->GetComponent<UITweener>()->type, engine::Ease::OutBack);
    EXPECT_EQ(made->GetComponent<UITweener>()->toPosition, glm::vec3(1, 2, 0));
}

TEST_F(PanelAnimationTest, ToggleIconFollowsTheToggleFromTheStart) {
    GameObject* button = Panel("Music");
    auto* image = button->AddComponent<engine::ui::Image>();
    auto* toggle = button->AddComponent<engine::ui::Toggle>();
    // Sets the state without raising an event, so the icon can only be right if it reads the
    // toggle when it starts.
    toggle->SetIsOnWithoutNotify(true);
    auto* icon = button->AddComponent<ToggleButtonIcon>();
    icon->onIcon = "Icons/music-on.png";
    icon->offIcon = "Icons/music-off.png";
    Frames(1);
    // toggleButton was left empty, and the icon picked up the Toggle on its own object.
    EXPECT_EQ(icon->toggleButton.Get(), toggle);
    EXPECT_EQ(image->sprite, "Icons/music-on.png");
    toggle->SetIsOn(false);
    // No frame passes between the change and the check, so the sprite is switched by the toggle's
    // event and not by polling.
    EXPECT_EQ(image->sprite, "Icons/music-off.png");
    toggle->SetIsOn(true);
    EXPECT_EQ(image->sprite, "Icons/music-on.png");
}

TEST_F(PanelAnimationTest, ShowHideButtonAppliesItsStartStateAndFlipsOnEveryClick) {
    GameObject* a = Panel("A");
    GameObject* b = Panel("B");
    // One object is shown and the other hidden, so the start state has to be applied to the whole
    // group for both to match.
    b->SetActive(false);
    GameObject* host = Panel("Toggle");
    auto* button = host->AddComponent<engine::ui::Button>();
    auto* showHide = host->AddComponent<ButtonShowHide>();
    showHide->startShowGroup = true;
    showHide->showHideGroup = {a, b};
    // Has neither a Button nor a group. Starting and clicking must still work, and the click flips
    // the flag although there is nothing to show.
    GameObject* lonely = Panel("Lonely");
    auto* empty = lonely->AddComponent<ButtonShowHide>();
    Frames(1);
    EXPECT_TRUE(showHide->show);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    // Goes through the button's event, while the direct Click further down takes the same path by
    // hand. Both flip show and apply it to each object of the group.
    button->onClick.Invoke();
    EXPECT_FALSE(showHide->show);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
    showHide->Click();
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    empty->Click();
    EXPECT_TRUE(empty->show);
}

TEST_F(PanelAnimationTest, TurntableEasesTowardsItsTargetAngle) {
    GameObject* rifle = GameObject::Create("Rifle");
    auto* turntable = rifle->AddComponent<Rotate3DObject>();
    turntable->weaponTargetAngle = 90.0f;
    Frames(1);
    float early = rifle->transform().eulerAngles().y;
    // After one frame the angle has left 0 but covered only a small part of the 90 degrees, so the
    // turn is eased and not set at once.
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 10.0f);
    Frames(300);
    // The angle closes in on its target step by step, so the check allows half a degree even after
    // 300 frames, which is 5 s.
    EXPECT_NEAR(rifle->transform().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(PanelAnimationTest, TurntableFollowsTheAxisAndSwipesAgainstTheirDirection) {
    // Input is shared by the whole process and not owned by the world. It is cleared here and
    // again at the end, so that a held axis or finger cannot leak between tests.
    engine::Input::Reset();
    engine::Input::Install(world);
    GameObject* rifle = GameObject::Create("Rifle");
    auto* turntable = rifle->AddComponent<Rotate3DObject>();
    Frames(1);
    // A swipe of 60 pixels to the right in one frame turns the target by 60 x -30 x 1/60 degrees.
    engine::Input::PushTouch(0, engine::TouchPhase::Began, {100, 100});
    // The touch needs a frame of its own as a starting point, so that the next one sees a movement
    // of exactly 60 pixels.
    Frames(1);
    engine::Input::PushTouch(0, engine::TouchPhase::Moved, {160, 100});
    Frames(1);
    EXPECT_NEAR(turntable->weaponTargetAngle, -30.0f, 1e-3f);
    engine::Input::PushTouch(0, engine::TouchPhase::Ended, {160, 100});
    Frames(2);
    float afterSwipe = turntable->weaponTargetAngle;
    EXPECT_NEAR(afterSwipe, -30.0f, 1e-3f) << "a finger at rest does not turn it";
    engine::Input::PushAxisRaw("Horizontal", 1.0f);
    Frames(30);
    EXPECT_GT(turntable->weaponTargetAngle, afterSwipe);
    // 30 frames are 0.5 s, so at 200 degrees per second the target can gain at most 100 degrees.
    // The lower check allows for an axis that builds up gradually.
    EXPECT_LT(turntable->weaponTargetAngle, afterSwipe + 200.0f * 0.5f + 1e-3f);  // never faster than 200 per second
    engine::Input::Reset();
}

TEST_F(PanelAnimationTest, GoExchangeReplacesTheStorePopupInOneFrame) {
    auto store = engine::Resources::LoadTemplate("Popups/StorePopup");
    ASSERT_NE(store, nullptr);
    engine::LogCapture log;
    GameObject* popup = engine::Instantiate(*store, canvas);
    ASSERT_NE(popup, nullptr);
    auto* controller = popup->GetComponent<StorePopupController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Exchange.path, "Popups/ExchangePopup");
    EXPECT_TRUE(controller->Exchange);
    EXPECT_FALSE(log.Contains("StorePopup.json")) << "the store popup loads cleanly";
    // A stand-in for the exchange popup, so this test needs only the screens' own types.
    controller->Exchange.asset = std::make_shared<engine::Template>(
        "Test/Exchange", nlohmann::json::parse(R"({ "name": "ExchangePopup", "components": [ { "type": "RectTransform" } ] })"));
    Frames(1);

    // A Ref turns false once its object is gone, whereas the raw pointer would dangle. After the
    // frame below only storeRef may be used to ask about the popup.
    engine::Ref<GameObject> storeRef(popup);
    controller->GoExchange();
    GameObject* exchange = canvas->FindChild("ExchangePopup");
    ASSERT_NE(exchange, nullptr);
    EXPECT_TRUE(exchange->activeInHierarchy());
    // The popup is only marked here and still exists until the frame ends, so its pointer can be
    // read. The exchange popup is already on the canvas by then, which leaves no frame with
    // neither of them shown.
    EXPECT_TRUE(popup->IsDestroying());
    Frames(1);
    EXPECT_FALSE(storeRef);
    EXPECT_NE(canvas->FindChild("ExchangePopup"), nullptr);
}

TEST_F(PanelAnimationTest, StorePopupGrowsOpenThroughTheScaleLerperOnItsRoot) {
    // Screens hold the popup itself and grow it with the ScaleLerper they find on it.
    auto store = engine::Resources::LoadTemplate("Popups/StorePopup");
    ASSERT_NE(store, nullptr);
    GameObject* popup = engine::Instantiate(*store, canvas);
    ASSERT_NE(popup, nullptr);
    // Hidden before its first frame, as a screen would hold it, so the lerper has to cope with
    // being asked to open before it has started.
    popup->SetActive(false);
    Frames(1);
    auto* lerper = popup->GetComponent<ScaleLerper>();
    ASSERT_NE(lerper, nullptr);
    lerper->ScaleOut();
    EXPECT_TRUE(popup->activeSelf());
    // Checked with no frame in between: ScaleOut must put the popup below full size at once, or it
    // would flash at full size before growing.
    EXPECT_LT(engine::LocalScale(*popup).x, lerper->maxScale.x);
    Frames(60);
    EXPECT_EQ(engine::LocalScale(*popup), lerper->maxScale);
}

TEST_F(PanelAnimationTest, StorePopupWithoutExchangeTemplateStaysOpen) {
    GameObject* popup = Panel("StorePopup");
    auto* controller = popup->AddComponent<StorePopupController>();
    engine::LogCapture log;
    controller->GoExchange();
    Frames(1);
    EXPECT_TRUE(log.Contains("has no Exchange template"));
    // Without a template there is nothing to replace the popup with, so GoExchange logs a message
    // and leaves it open instead of closing it on the player.
    EXPECT_FALSE(popup->IsDestroying());
    controller->DisposePopup();
    // DisposePopup works without an Exchange template, so the popup can still be closed.
    EXPECT_TRUE(popup->IsDestroying());
}

}  // namespace
}  // namespace game
