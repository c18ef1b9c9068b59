// The touch look on a small rig: the zoom strip and finger ids, drags in screen points divided by the zoom, limits on the target
// angles, easing on real time, and the gates of the play screen and the lock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/AimMath.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerLookLimit.h"
#include "tests/aim/LookRig.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using testrig::kDt;
using testrig::kPerPoint;

class LookTest : public testrig::LookRig {
protected:
    void SetUp() override {
        LookRig::SetUp();
        screen = StartedPlayScreen();
        limit = WideVantage();
        slider = ZoomSlider(1.0f);
        player = GameObject::Create("Player");
        player->tag = "Player";
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        LookRig::TearDown();
    }
    /// The look on the player, started; `yaw`/`pitch` is the vantage's rotation given to the player first.
    PlayerLook* Look(float pitch = 0.0f, float yaw = 0.0f) {
        player->transform().SetEulerAngles({pitch, yaw, 0.0f});
        look = StartLook(player, screen, slider);
        return look;
    }
    void Touch(int finger, TouchPhase phase, glm::vec2 at) { Input::PushTouch(finger, phase, at); }
    /// A finger that goes down at `from`, then moves by `step` each frame for `moves` frames, then lifts.
    void Drag(int finger, glm::vec2 from, glm::vec2 step, int moves = 1) {
        Touch(finger, TouchPhase::Began, from);
        Frames(1);
        for (int i = 1; i <= moves; ++i) {
            Touch(finger, TouchPhase::Moved, from + step * static_cast<float>(i));
            Frames(1);
        }
        Touch(finger, TouchPhase::Ended, from + step * static_cast<float>(moves));
        Frames(1);
    }
    float VisibleYaw() const { return aim::DeltaAngle(0.0f, player->transform().eulerAngles().y); }
    float VisiblePitch() const { return aim::DeltaAngle(0.0f, player->transform().eulerAngles().x); }

    PlayScreenController* screen = nullptr;
    PlayerLookLimit* limit = nullptr;
    engine::ui::Slider* slider = nullptr;
    GameObject* player = nullptr;
    PlayerLook* look = nullptr;
};

TEST_F(LookTest, DragTurnsByPointsOfAReferenceScreenOverTheSliderValueAtAnyFrameRate) {
    // Each row: slider value, screen height, frames per second, finger step per frame (pixels), and the
    // expected target yaw and pitch after two moves.
    struct Row {
        float zoom;
        float height;
        double fps;
        glm::vec2 step;
        float yaw, pitch;
    };
    const Row rows[] = {
        {1.0f, 720, 60, {36, 0}, 72 * kPerPoint, 0},              // two moves of 36: a tenth of the height, 1 degree
        {0.1f, 720, 60, {36, 0}, 72 * kPerPoint / 0.1f, 0},       // ten times the turn of full zoom
        {0.5f, 720, 60, {-20, 12}, -40 * kPerPoint / 0.5f, -24 * kPerPoint / 0.5f},  // a finger moving up tilts up
        {0.01f, 720, 60, {36, 0}, 72 * kPerPoint / 0.1f, 0},      // unzoomed below 0.1 turns as 0.1 does
        {0.0f, 720, 60, {1, 0}, 2 * kPerPoint / 0.1f, 0},         // a slider at 0 divides by 0.1, never by 0
        {0.1f, 720, 30, {36, 0}, 72 * kPerPoint / 0.1f, 0},       // the same finger at 30 frames a second
        {1.0f, 1440, 60, {72, 0}, 72 * kPerPoint, 0},             // a tenth of a taller screen: the same turn
        {1.0f, 360, 30, {18, -9}, 72 * kPerPoint, 36 * kPerPoint},
    };
    Look();
    for (const Row& row : rows) {
        look->PlayerYTargetAngle = look->PlayerXTargetAngle = 0.0f;
        Input::SetScreenSize({row.height * 16 / 9, row.height});
        frame = 1.0 / row.fps;
        slider->minValue = 0.0f;
        slider->SetValue(row.zoom);
        const glm::vec2 from = glm::vec2{row.height * 8 / 9, row.height / 2};
        Drag(0, from, row.step, 2);
        EXPECT_NEAR(look->PlayerYTargetAngle, row.yaw, 1e-3f) << "zoom " << row.zoom << " height " << row.height << " fps " << row.fps;
        EXPECT_NEAR(look->PlayerXTargetAngle, row.pitch, 1e-3f) << "zoom " << row.zoom << " height " << row.height << " fps " << row.fps;
        EXPECT_TRUE(std::isfinite(look->PlayerYTargetAngle));
    }
}

TEST_F(LookTest, AFullHeightDragTurnsOneScopeViewZoomedAndAHundredDegreesUnzoomed) {
    limit->up = limit->down = 120;  // room for the whole unzoomed turn
    Look();
    for (float zoom : {1.0f, 0.1f}) {
        look->PlayerYTargetAngle = 0.0f;
        slider->SetValue(zoom);
        Drag(0, {640, 0}, {0, 24}, 30);  // top to bottom in half a second
        EXPECT_NEAR(look->PlayerXTargetAngle, zoom == 1.0f ? -10.0f : -100.0f, 1e-2f) << zoom;
        look->PlayerXTargetAngle = 0.0f;
    }
}

TEST_F(LookTest, SameDragTurnsTenTimesLessAtFullZoomThanAtATenth) {
    Look();
    slider->SetValue(0.1f);
    Drag(0, {640, 360}, {4, 0}, 5);
    float wide = look->PlayerYTargetAngle;
    look->PlayerYTargetAngle = 0.0f;
    slider->SetValue(1.0f);
    Drag(0, {640, 360}, {4, 0}, 5);
    EXPECT_NEAR(wide / look->PlayerYTargetAngle, 10.0f, 1e-3f);
}

TEST_F(LookTest, KeysTurnAtAHundredDegreesASecondOverTheSliderValue) {
    Look();
    slider->SetValue(0.5f);
    Input::PushAxisRaw("Horizontal", 1.0f);
    Input::PushAxisRaw("Vertical", 1.0f);
    Frames(3);
    Input::PushAxisRaw("Horizontal", 0.0f);
    Input::PushAxisRaw("Vertical", 0.0f);
    Frames(2);
    EXPECT_NEAR(look->PlayerYTargetAngle, 3 * 100 * kDt / 0.5f, 1e-3f);
    EXPECT_NEAR(look->PlayerXTargetAngle, -3 * 100 * kDt / 0.5f, 1e-3f);
}

TEST_F(LookTest, ATouchBegunInTheZoomStripNeverTurnsTheViewUntilItEnds) {
    Look();
    // Finger 3 goes down at 19 % of the width and sweeps across the screen.
    Touch(3, TouchPhase::Began, {0.19f * 1280, 300});
    Frames(1);
    EXPECT_EQ(look->ZoomTouchId, 3);
    for (float x = 300; x <= 1200; x += 100) {
        Touch(3, TouchPhase::Moved, {x, 300});
        Frames(1);
    }
    EXPECT_EQ(look->PlayerYTargetAngle, 0.0f);
    Touch(3, TouchPhase::Ended, {1200, 300});
    Frames(1);
    EXPECT_EQ(look->ZoomTouchId, PlayerLook::kNoZoomTouch);
    // The same finger id, begun outside the strip, now turns.
    Drag(3, {640, 300}, {30, 0});
    EXPECT_GT(look->PlayerYTargetAngle, 0.0f);
}

TEST_F(LookTest, ATouchBegunAtTwentyPercentIsNotInTheStrip) {
    Look();
    Drag(2, {0.2f * 1280, 300}, {30, 0});
    EXPECT_EQ(look->ZoomTouchId, PlayerLook::kNoZoomTouch);
    EXPECT_GT(look->PlayerYTargetAngle, 0.0f);
}

TEST_F(LookTest, ACancelledZoomTouchFreesItsFingerId) {
    Look();
    Touch(0, TouchPhase::Began, {100, 300});
    Frames(1);
    ASSERT_EQ(look->ZoomTouchId, 0);
    Touch(0, TouchPhase::Canceled, {100, 300});
    Frames(1);
    EXPECT_EQ(look->ZoomTouchId, PlayerLook::kNoZoomTouch);
    Drag(0, {640, 300}, {30, 0});
    EXPECT_GT(look->PlayerYTargetAngle, 0.0f) << "a later finger 0 turns the view";
}

TEST_F(LookTest, AZoomTouchLiftedWhileTheLookIsLockedOrPausedIsFreedToo) {
    Look();
    for (int lockKind = 0; lockKind < 2; ++lockKind) {
        look->PlayerYTargetAngle = 0.0f;
        Touch(0, TouchPhase::Began, {100, 300});
        Frames(1);
        ASSERT_EQ(look->ZoomTouchId, 0);
        if (lockKind == 0) look->LockMove(true);
        else screen->IsGameStarted = false;
        Touch(0, TouchPhase::Ended, {100, 300});
        Frames(1);
        look->LockMove(false);
        screen->IsGameStarted = true;
        EXPECT_EQ(look->ZoomTouchId, PlayerLook::kNoZoomTouch) << lockKind;
        Drag(0, {640, 300}, {30, 0});
        EXPECT_GT(look->PlayerYTargetAngle, 0.0f) << lockKind;
    }
}

TEST_F(LookTest, ASecondTouchBegunInTheStripTakesTheZoomOver) {
    Look();
    Touch(0, TouchPhase::Began, {100, 300});
    Frames(1);
    Touch(1, TouchPhase::Began, {120, 400});
    Frames(1);
    EXPECT_EQ(look->ZoomTouchId, 1);
    Touch(0, TouchPhase::Moved, {160, 300});  // the first finger is an ordinary one now
    Frames(1);
    EXPECT_NEAR(look->PlayerYTargetAngle, 60 * kPerPoint, 1e-3f);
}

TEST_F(LookTest, TwoFingersMovingAtOnceBothAddTheirDeltas) {
    Look();
    Touch(0, TouchPhase::Began, {600, 300});
    Touch(1, TouchPhase::Began, {900, 300});
    Frames(1);
    Touch(0, TouchPhase::Moved, {620, 300});
    Touch(1, TouchPhase::Moved, {940, 310});
    Frames(1);
    EXPECT_NEAR(look->PlayerYTargetAngle, (20 + 40) * kPerPoint, 1e-3f);
    EXPECT_NEAR(look->PlayerXTargetAngle, -10 * kPerPoint, 1e-3f);
}

TEST_F(LookTest, LimitsHoldTheTargetAnglesAndTheViewEasesToThem) {
    // Each row: limits left, right, up, down; a drag step; the target angles after the drag.
    struct Row {
        int left, right, up, down;
        glm::vec2 step;
        float yaw, pitch;
    };
    const Row rows[] = {
        {30, 20, 10, 15, {400, -400}, 20, 15},      // beyond right and down
        {30, 20, 10, 15, {-400, 400}, -30, -10},    // beyond left and up
        {30, 20, 10, 15, {4, 0}, 4 * kPerPoint / 0.1f, 0},  // within: untouched
        {-10, -20, -5, -8, {0, 0}, 10, 5},          // contradicting limits end on the lower bound
    };
    slider->SetValue(0.1f);  // unzoomed, where a 400-pixel drag turns far
    for (const Row& row : rows) {
        limit->left = row.left, limit->right = row.right, limit->up = row.up, limit->down = row.down;
        player->transform().SetRotation({1, 0, 0, 0});
        if (look) engine::Object::Destroy(look);
        Frames(1);
        Look();
        Drag(0, {640, 360}, row.step);
        EXPECT_NEAR(look->PlayerYTargetAngle, row.yaw, 1e-3f) << row.left << " " << row.right;
        EXPECT_NEAR(look->PlayerXTargetAngle, row.pitch, 1e-3f) << row.up << " " << row.down;
        Frames(400);
        EXPECT_NEAR(VisibleYaw(), row.yaw, 0.05f);
        EXPECT_NEAR(VisiblePitch(), row.pitch, 0.05f);
    }
}

TEST_F(LookTest, TheViewEasesAtThreeTimesRealTimeAlsoWhileTheClockIsFrozen) {
    limit->right = 40;
    slider->SetValue(0.1f);
    Look();
    engine::Time::SetTimeScale(0.0f);
    Drag(0, {640, 360}, {400, 0});  // far beyond the limit: the target is 40
    ASSERT_FLOAT_EQ(look->PlayerYTargetAngle, 40.0f);
    // The frames of the drag already eased; measure from here: each frame closes 5 % of what is left.
    float before = VisibleYaw();
    Frames(1);
    EXPECT_NEAR(40.0f - VisibleYaw(), (40.0f - before) * (1.0f - 3.0f * kDt), 0.05f);
    Frames(300);
    EXPECT_NEAR(VisibleYaw(), 40.0f, 0.05f);
}

TEST_F(LookTest, TheStartRotationIsTheOriginOfTheAngles) {
    limit->left = limit->right = 10;
    slider->SetValue(0.1f);
    Look(/*pitch*/ -8.0f, /*yaw*/ 120.0f);
    EXPECT_NEAR(look->OffsetY, 120.0f, 1e-3f);
    EXPECT_NEAR(aim::DeltaAngle(0.0f, look->OffsetX), -8.0f, 1e-3f);
    Drag(0, {640, 360}, {400, 0});
    Frames(400);
    EXPECT_NEAR(VisibleYaw(), 130.0f, 0.05f);
    EXPECT_NEAR(VisiblePitch(), -8.0f, 0.05f);
}

TEST_F(LookTest, NothingTurnsBeforeTheGameStartsOrWhileLocked) {
    Look();
    screen->IsGameStarted = false;
    Drag(0, {640, 360}, {60, 0});
    Input::PushAxisRaw("Horizontal", 1.0f);
    Frames(2);
    Input::PushAxisRaw("Horizontal", 0.0f);
    EXPECT_EQ(look->PlayerYTargetAngle, 0.0f);
    screen->IsGameStarted = true;
    look->LockMove(true);
    Drag(0, {640, 360}, {60, 0});
    EXPECT_EQ(look->PlayerYTargetAngle, 0.0f);
    look->DontMove = false;  // the play screen writes the flag directly as well
    Drag(0, {640, 360}, {60, 0});
    EXPECT_GT(look->PlayerYTargetAngle, 0.0f);
}

TEST_F(LookTest, WithoutASliderSetItTakesTheHiddenOneThatAppliesTheZoom) {
    GameObject* zoomObject = GameObject::Create("PlayZoom");
    auto* zoom = zoomObject->AddComponent<engine::ui::Slider>();
    const engine::TypeInfo& type = engine::TypeRegistry::Of<PlayScreenController>();
    zoom->onValueChanged.AddCall({&screen->gameObject(), &type,
                                  type.FindMethod("UpdateZoom"), false, {}});
    zoomObject->SetActive(false);  // shown only once play starts
    look = player->AddComponent<PlayerLook>();
    look->PlayScreenCtrl = screen;
    Frames(1);
    EXPECT_EQ(look->ZoomSlider.Get(), zoom) << "not the other slider of the scene";
}

TEST_F(LookTest, WithoutLimitsTheViewStaysStillAndSaysWhy) {
    engine::Object::Destroy(limit);
    Frames(1);
    engine::LogCapture log;
    Look();
    Drag(0, {640, 360}, {60, 0});
    EXPECT_EQ(look->PlayerYTargetAngle, 0.0f);
    EXPECT_TRUE(log.Contains("PlayerLookLimit"));
}

}  // namespace
}  // namespace game
