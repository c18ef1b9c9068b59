// A fresh world with the event system, a 1280x720 screen and helpers to build widget trees and tap them.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        Input::SetScreenSize({1280, 720});
        EventSystem::Install(world);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        Input::SetScreenSize({1280, 720});
    }

    /// A widget centred at `center` (canvas units from the bottom-left) of `size`, under `parent` (the
    /// canvas).
    GameObject* Widget(const char* name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return o;
    }

    void Frame() { world.Step(1.0 / 60.0); }
    void Press(glm::vec2 at, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Began, at);
        Frame();
    }
    void MoveTo(glm::vec2 at, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Moved, at);
        Frame();
    }
    void Release(glm::vec2 at, int finger = 0) {
        Input::PushTouch(finger, TouchPhase::Ended, at);
        Frame();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    void Tap(GameObject& widget) { Tap(*ScreenCenter(widget)); }

    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
