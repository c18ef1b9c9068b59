// The look options on a small rig: the look speed and the inverted pitch scale every source of turn (finger,
// mouse, gamepad), and the left-handed layout moves the zoom strip and its touch zone to the right.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/PlayLayoutOptions.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/wallet/SettingsManager.h"
#include "tests/aim/LookRig.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using testrig::kDt;
using testrig::kPerPoint;

class LookOptions : public testrig::LookRig {
protected:
    void SetUp() override {
        LookRig::SetUp();
        screen = StartedPlayScreen();
        WideVantage();
        slider = ZoomSlider(0.5f);
        GameObject* player = GameObject::Create("Player");
        look = StartLook(player, screen, slider);
    }
    void TearDown() override {
        SettingsManager::INVERT_LOOK = false;
        SettingsManager::LOOK_SPEED = 1.0f;
        SettingsManager::LEFT_HANDED = false;
        engine::Mouse::SetCaptured(false);
        engine::Gamepad::SetConnected(false);
        LookRig::TearDown();
    }
    void Drag(int finger, glm::vec2 from, glm::vec2 step) {
        Input::PushTouch(finger, TouchPhase::Began, from);
        Frames(1);
        Input::PushTouch(finger, TouchPhase::Moved, from + step);
        Frames(1);
        Input::PushTouch(finger, TouchPhase::Ended, from + step);
        Frames(1);
    }
    glm::vec2 Turn() const { return {look->PlayerYTargetAngle, look->PlayerXTargetAngle}; }
    void Zero() { look->PlayerYTargetAngle = look->PlayerXTargetAngle = 0.0f; }

    PlayScreenController* screen = nullptr;
    engine::ui::Slider* slider = nullptr;
    PlayerLook* look = nullptr;
};

TEST_F(LookOptions, SpeedAndInversionScaleTheSameFingerDrag) {
    // Each row: the two options and the turn of one drag of (+40, +20) pixels at zoom 0.5, relative to the
    // designed turn (yaw, pitch). Dragging up normally tilts up (a negative pitch).
    struct Row {
        bool invert;
        float speed;
        float yaw, pitch;
    };
    const Row rows[] = {
        {false, 1.0f, 1.0f, 1.0f},
        {false, 0.5f, 0.5f, 0.5f},   // half the turn
        {false, 2.0f, 2.0f, 2.0f},   // double the turn
        {true, 1.0f, 1.0f, -1.0f},   // the other way up, same sideways
        {true, 2.0f, 2.0f, -2.0f},
    };
    const float designedYaw = 40 * kPerPoint / 0.5f, designedPitch = -20 * kPerPoint / 0.5f;
    for (const Row& row : rows) {
        SettingsManager::INVERT_LOOK = row.invert;
        SettingsManager::LOOK_SPEED = row.speed;
        Zero();
        Drag(0, {640, 360}, {40, 20});
        EXPECT_NEAR(Turn().x, designedYaw * row.yaw, 1e-3f) << row.invert << " " << row.speed;
        EXPECT_NEAR(Turn().y, designedPitch * row.pitch, 1e-3f) << row.invert << " " << row.speed;
    }
}

TEST_F(LookOptions, TheMouseLooksOnlyWhileTheRightButtonIsHeldOrThePointerIsCaptured) {
    auto move = [&](glm::vec2 pixels) {
        Input::PushMouseMotion(pixels);
        Frames(1);
    };
    move({30, 0});
    EXPECT_EQ(Turn(), glm::vec2(0.0f)) << "a free mouse only points";

    engine::Mouse::PushButton(engine::MouseButton::Right, true);
    Frames(1);
    move({30, -10});
    EXPECT_NEAR(Turn().x, 30 * kPerPoint / 0.5f, 1e-3f) << "the same turn as a finger drag of the same pixels";
    EXPECT_NEAR(Turn().y, 10 * kPerPoint / 0.5f, 1e-3f);
    engine::Mouse::PushButton(engine::MouseButton::Right, false);
    Frames(1);

    Zero();
    SettingsManager::INVERT_LOOK = true;
    SettingsManager::LOOK_SPEED = 0.5f;
    engine::Mouse::SetCaptured(true);
    move({30, -10});
    EXPECT_NEAR(Turn().x, 0.5f * 30 * kPerPoint / 0.5f, 1e-3f);
    EXPECT_NEAR(Turn().y, -0.5f * 10 * kPerPoint / 0.5f, 1e-3f) << "the options apply to the mouse too";
}

TEST_F(LookOptions, TheRightStickTurnsAsTheArrowKeysDoAndRestsInsideTheDeadZone) {
    engine::Gamepad::SetConnected(true);
    engine::Gamepad::PushAxis(engine::GamepadAxis::RightX, 0.1f);  // resting drift
    Frames(2);
    EXPECT_EQ(Turn(), glm::vec2(0.0f));
    engine::Gamepad::PushAxis(engine::GamepadAxis::RightX, 1.0f);
    engine::Gamepad::PushAxis(engine::GamepadAxis::RightY, -1.0f);  // pushed down
    Frames(1);
    EXPECT_NEAR(Turn().x, PlayerLook::kAxisSpeed * kDt / 0.5f, 1e-3f);
    EXPECT_NEAR(Turn().y, PlayerLook::kAxisSpeed * kDt / 0.5f, 1e-3f) << "stick down tilts down";
    engine::Gamepad::SetConnected(false);  // unplugged mid-push: nothing keeps turning
    Zero();
    Frames(2);
    EXPECT_EQ(Turn(), glm::vec2(0.0f));
}

// A play screen of its own: the three widgets where the shipped screen has them, and the layout mover.
class LeftHanded : public LookOptions {
protected:
    GameObject* Widget(const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, canvas);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    void Build() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        fire = Widget("FireButton", {1, 0}, {1, 0}, {-48, 40}, {190, 190});
        ammo = Widget("Ammo", {1, 0}, {1, 0}, {-48, 246}, {330, 66});
        strip = Widget("ZoomStrip", {0, 0.5f}, {0, 0.5f}, {28, -10}, {104, 470});
        pause = Widget("PauseButton", {0, 1}, {0, 1}, {28, -24}, {68, 68});
        if (!picture) {
            picture = GameObject::Create("TargetCam")->AddComponent<engine::render::Camera>();
            picture->rect = {0.755f, 0.6f, 0.225f, 0.34f};
        }
        auto* layout = canvas->AddComponent<PlayLayoutOptions>();
        layout->FireButton = fire;
        layout->AmmoRow = ammo;
        layout->ZoomStrip = strip;
        layout->Others = {pause};
        layout->PictureCamera = picture;
        Frames(1);
    }
    static engine::ui::Rect Screen(GameObject* o) { return o->GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

    GameObject *canvas = nullptr, *fire = nullptr, *ammo = nullptr, *strip = nullptr, *pause = nullptr;
    engine::render::Camera* picture = nullptr;
};

TEST_F(LeftHanded, TheFireButtonAndAmmunitionMoveLeftAndTheZoomStripRightWithTheSameMargins) {
    Build();
    const engine::ui::Rect fireBefore = Screen(fire), stripBefore = Screen(strip);
    EXPECT_NEAR(picture->rect.x, 0.755f, 1e-6f) << "right-handed: nothing moves";
    engine::Object::Destroy(canvas);
    Frames(1);

    SettingsManager::LEFT_HANDED = true;
    Build();
    const float w = Input::ScreenSize().x;
    EXPECT_NEAR(Screen(fire).min.x, w - fireBefore.max().x, 0.5f) << "mirrored: the same distance from the left edge";
    EXPECT_NEAR(Screen(fire).min.y, fireBefore.min.y, 0.5f);
    EXPECT_LT(Screen(ammo).max().x, w * 0.5f);
    EXPECT_GT(Screen(strip).min.x, 0.8f * w) << "the strip sits in the right fifth";
    EXPECT_NEAR(w - Screen(strip).max().x, stripBefore.min.x, 0.5f);
    EXPECT_GT(Screen(pause).min.x, 0.8f * w) << "the rest of the screen makes way";
    EXPECT_NEAR(picture->rect.x, 1.0f - 0.755f - 0.225f, 1e-5f) << "the target's picture moves to the left";
    EXPECT_NEAR(picture->rect.y, 0.6f, 1e-6f);
}

TEST_F(LeftHanded, TheZoomStripsTouchZoneFollowsIt) {
    // Each row: the layout, where the finger begins (share of the width), whether the drag turned the view.
    struct Row {
        bool leftHanded;
        float x;
        bool turns;
    };
    const Row rows[] = {
        {false, 0.1f, false}, {false, 0.9f, true},  // the designed strip on the left
        {true, 0.1f, true},   {true, 0.9f, false},  // a touch at x < 0.2 w no longer zooms; one at x > 0.8 w does
        {true, 0.5f, true},
    };
    for (const Row& row : rows) {
        SettingsManager::LEFT_HANDED = row.leftHanded;
        Zero();
        Drag(3, {row.x * Input::ScreenSize().x, 360}, {40, 0});
        EXPECT_EQ(Turn().x != 0.0f, row.turns) << "left-handed " << row.leftHanded << " at " << row.x;
        EXPECT_EQ(look->ZoomTouchId, PlayerLook::kNoZoomTouch) << "the zoom finger is freed when it lifts";
    }
    // While it is held, the right-side finger is the zoom finger.
    SettingsManager::LEFT_HANDED = true;
    Input::PushTouch(5, TouchPhase::Began, {0.85f * Input::ScreenSize().x, 300});
    Frames(1);
    EXPECT_EQ(look->ZoomTouchId, 5);
}

}  // namespace
}  // namespace game
