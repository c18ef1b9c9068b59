// The small rig the look, motion and controls tests share: a 1280x720 screen with the UI events on a
// world of their own, and the pieces of a play screen (started screen, wide vantage, zoom slider, look).
#pragma once

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerLookLimit.h"

namespace game::testrig {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;
/// At full zoom a drag across the whole height of the 720-pixel test screen turns the scope's 10 degree view.
constexpr float kPerPoint = 10.0f / 720.0f;

/// The base of the fixtures: SetUp readies input and UI events, TearDown clears them. A derived
/// fixture calls LookRig::SetUp() first and LookRig::TearDown() last.
class LookRig : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        engine::ui::EventSystem::Install(world);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }

    /// Steps the world `n` frames of `frame` seconds each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(frame);
    }

    static PlayScreenController* StartedPlayScreen() {
        auto* screen = engine::GameObject::Create("PlayScreen")->AddComponent<PlayScreenController>();
        screen->IsGameStarted = true;
        return screen;
    }
    /// The player's vantage ("PlayerPos") with limits wide enough that no test drag reaches them.
    static PlayerLookLimit* WideVantage() {
        engine::GameObject* pos = engine::GameObject::Create("Vantage");
        pos->tag = "PlayerPos";
        auto* limit = pos->AddComponent<PlayerLookLimit>();
        limit->left = limit->right = 1000;
        limit->up = limit->down = 80;
        return limit;
    }
    static engine::ui::Slider* ZoomSlider(float value) {
        auto* slider = engine::GameObject::Create("Zoom")->AddComponent<engine::ui::Slider>();
        slider->minValue = 0.01f;
        slider->SetValue(value);
        return slider;
    }
    /// A look on `player` wired to the screen and slider, started by one frame.
    PlayerLook* StartLook(engine::GameObject* player, PlayScreenController* screen, engine::ui::Slider* slider) {
        auto* look = player->AddComponent<PlayerLook>();
        look->PlayScreenCtrl = screen;
        look->ZoomSlider = slider;
        Frames(1);  // Start
        return look;
    }

    engine::World world;
    double frame = kFrame;  ///< Seconds each frame of Frames takes.
};

}  // namespace game::testrig
