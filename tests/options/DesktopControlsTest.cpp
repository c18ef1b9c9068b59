// The desktop and gamepad controls on a small rig: the wheel and triggers walk the five zoom steps, the
// pointer capture follows the game, the help panel closes on the back key, and the d-pad walks the buttons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/DesktopControls.h"
#include "game/gameplay/PlayScreenController.h"
#include "tests/aim/LookRig.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Gamepad;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Mouse;

// Each test plays on the live objects SetUp builds: input is pushed through the helpers, frames
// are run, and the effect is read back from the slider, the help panel or the mouse capture.
// Nothing here calls DesktopControls directly, so its per-frame handling is what gets tested.
class Controls : public testrig::LookRig {
protected:
    // The base rig comes first because the screen and the slider are made with its helpers. The
    // slider starts at 0.01, the lowest zoom, which the expected values in the zoom tests count
    // from.
    void SetUp() override {
        LookRig::SetUp();
        screen = StartedPlayScreen();
        slider = ZoomSlider(0.01f);
        help = GameObject::Create("Help")->AddComponent<OptionsHelpPanel>();
        // The panel starts hidden, so an open panel in a test is the result of that test's own
        // input.
        help->gameObject().SetActive(false);
        controls = GameObject::Create("Controls")->AddComponent<DesktopControls>();
        controls->PlayScreenCtrl = screen;
        controls->ZoomSlider = slider;
        controls->HelpPanel = help;
        // The references are all set before this first frame, so the controls never run a frame
        // half wired.
        Frames(1);
    }
    // Capture and connection are static device state that outlives the fixture, so both are put
    // back here or they would leak into the next test.
    void TearDown() override {
        Mouse::SetCaptured(false);
        Gamepad::SetConnected(false);
        LookRig::TearDown();
    }
    // One frame down and one frame up: the release needs its own frame so that a second call with
    // the same key counts as a new press.
    void Key(engine::KeyCode key) {
        Input::PushKey(key, true);
        Frames(1);
        Input::PushKey(key, false);
        Frames(1);
    }
    void Pad(GamepadButton b) {
        Gamepad::PushButton(b, true);
        Frames(1);
        Gamepad::PushButton(b, false);
        Frames(1);
    }
    void Wheel(float notches) {
        Mouse::PushScroll(notches);
        Frames(1);
    }

    PlayScreenController* screen = nullptr;
    engine::ui::Slider* slider = nullptr;
    OptionsHelpPanel* help = nullptr;
    DesktopControls* controls = nullptr;
};

TEST_F(Controls, TheWheelWalksTheFiveZoomStepsAndStopsAtBothEnds) {
    // The start is 0.01, so the first notch lands on 0.2. The repeated 1.0 is a sixth notch with
    // nowhere to go.
    const std::vector<float> up = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float expected : up) {
        Wheel(1);
        EXPECT_FLOAT_EQ(slider->value(), expected);
    }
    // The bottom stop is 0.01, not 0, and the repeated entry checks that a further notch stays
    // there.
    for (float expected : {0.8f, 0.6f, 0.4f, 0.2f, 0.01f, 0.01f}) {
        Wheel(-1);
        EXPECT_FLOAT_EQ(slider->value(), expected);
    }
    // A value a finger left between two steps goes to its neighbours.
    slider->SetValue(0.5f);
    // From 0.5 the next step up is 0.6, not 0.7: the wheel snaps to the fixed steps instead of
    // adding 0.2.
    Wheel(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    slider->SetValue(0.5f);
    Wheel(-1);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // No zoom while paused.
    screen->IsGameStarted = false;
    // The slider still holds 0.4 from the notch before, so a notch that got through would show as
    // 0.6.
    Wheel(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
}

TEST_F(Controls, TheLeftTriggerZoomsInOnEachPullNotWhileHeld) {
    Gamepad::SetConnected(true);
    Gamepad::PushAxis(GamepadAxis::LeftTrigger, 0.9f);
    // Three frames at 0.9 must give a single step, 0.01 to 0.2; a step per frame would reach 0.6.
    Frames(3);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    Gamepad::PushAxis(GamepadAxis::LeftTrigger, 0.0f);
    // The released trigger gets a frame of its own, so the controls see it let go before the next
    // pull.
    Frames(1);
    Gamepad::PushAxis(GamepadAxis::LeftTrigger, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // The left shoulder is the way back out, one step down from 0.4.
    Pad(GamepadButton::LeftShoulder);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST_F(Controls, ThePointerCaptureTogglesWithCAndIsGivenBackWhenPlayStops) {
    Key(engine::KeyCode::C);
    EXPECT_TRUE(Mouse::Captured());
    Key(engine::KeyCode::C);
    EXPECT_FALSE(Mouse::Captured());
    Key(engine::KeyCode::C);
    screen->IsGameStarted = false;  // paused: the menus need the pointer
    // Capture is dropped by the controls' own update, so a frame has to pass after the flag
    // changes.
    Frames(1);
    EXPECT_FALSE(Mouse::Captured());
    Key(engine::KeyCode::C);
    EXPECT_FALSE(Mouse::Captured()) << "no capture over a menu";
}

TEST_F(Controls, F1OpensTheHelpAndTheBackKeyOrStartClosesIt) {
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(help->IsOpen());
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(help->IsOpen());
    // Opened by call this time, so the Start button is checked independently of F1.
    help->Open();
    Gamepad::SetConnected(true);
    Pad(GamepadButton::Start);
    EXPECT_FALSE(help->IsOpen());
}

// Three buttons in an L and a toggle below them; the d-pad walks them, A presses.
class Focus : public Controls {
protected:
    engine::ui::Button* MakeButton(const char* name, glm::vec2 pos) {
        GameObject* o = GameObject::Create(name, canvas);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = {160, 60};
        return o->AddComponent<engine::ui::Button>();
    }
    // Tests call this first, since the widgets and the canvas are null until then. The four
    // widgets form a two by two grid: A and B on top, C and the toggle beneath them.
    void Build() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        a = MakeButton("A", {-200, 100});
        b = MakeButton("B", {200, 100});
        c = MakeButton("C", {-200, -100});
        GameObject* t = GameObject::Create("T", canvas);
        auto* rt = t->AddComponent<engine::ui::RectTransform>();
        rt->anchoredPosition = {200, -100};
        rt->sizeDelta = {60, 60};
        toggle = t->AddComponent<engine::ui::Toggle>();
        Gamepad::SetConnected(true);
        // Gives the new widgets a frame in the scene before the first d-pad press looks for them.
        Frames(1);
    }
    GameObject* Focused() { return engine::ui::EventSystem::CurrentSelected(); }

    GameObject* canvas = nullptr;
    engine::ui::Button *a = nullptr, *b = nullptr, *c = nullptr;
    engine::ui::Toggle* toggle = nullptr;
};

TEST_F(Focus, TheDPadWalksTheButtonsAndTheFocusedOneIsRinged) {
    Build();
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), &a->gameObject()) << "the first press shows the focus on the top-left widget";
    EXPECT_TRUE(engine::ui::FocusNavigation::ShowsFocus(a->gameObject()));
    // Each row: the press and where the focus lands.
    const std::pair<GamepadButton, GameObject*> walk[] = {
        {GamepadButton::DPadRight, &b->gameObject()}, {GamepadButton::DPadDown, &toggle->gameObject()},
        {GamepadButton::DPadLeft, &c->gameObject()},  {GamepadButton::DPadUp, &a->gameObject()},
        {GamepadButton::DPadUp, &a->gameObject()},  // nothing above: it stays
    };
    // The rows depend on their order, as each press starts from where the last one left the focus.
    // The loop runs A, B, toggle, C and back to A, which is where the presses after it set out
    // from.
    for (const auto& [press, expected] : walk) {
        Pad(press);
        EXPECT_EQ(Focused(), expected) << engine::GamepadButtonName(press);
    }
    // A presses the focused widget as a tap would.
    Pad(GamepadButton::DPadRight);
    Pad(GamepadButton::DPadDown);
    ASSERT_EQ(Focused(), &toggle->gameObject());
    Pad(GamepadButton::South);
    EXPECT_TRUE(toggle->isOn());
    // A finger on the screen hides the ring.
    Input::PushTouch(0, engine::TouchPhase::Began, {10, 10});
    Frames(1);
    EXPECT_FALSE(engine::ui::FocusNavigation::ShowsFocus(toggle->gameObject()));
}

TEST_F(Focus, WidgetsUnderAPopupAreOutOfReachAndLockedOnesAreSkipped) {
    Build();
    c->interactable = false;
    Pad(GamepadButton::DPadDown);
    // The first press lands on A, and C is straight below it, so this second press would reach C
    // if locked widgets were not skipped.
    Pad(GamepadButton::DPadDown);
    EXPECT_NE(Focused(), &c->gameObject());
    // A full-screen popup over the right half hides B and the toggle.
    GameObject* popup = GameObject::Create("Popup", canvas);
    auto* rt = popup->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = {0.5f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    // With the anchors apart, a zero size delta makes the popup exactly as large as the anchored
    // area, the right half of the canvas.
    rt->sizeDelta = {0, 0};
    popup->AddComponent<engine::ui::Image>();
    Frames(1);
    // Reachable is asked directly, so the result does not depend on where the focus happens to be.
    for (auto* s : engine::ui::FocusNavigation::Reachable()) {
        EXPECT_NE(&s->gameObject(), &b->gameObject());
        EXPECT_NE(&s->gameObject(), &toggle->gameObject());
    }
}

}  // namespace
}  // namespace game
