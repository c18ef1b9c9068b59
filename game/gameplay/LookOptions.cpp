// The look options read the settings each frame, so a change in the popup applies at once.
#include "game/gameplay/LookOptions.h"

#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "game/gameplay/PlayerLook.h"
#include "game/wallet/SettingsManager.h"

namespace game::look {

float Gain() { return SettingsManager::LOOK_SPEED; }

float PitchSign() { return SettingsManager::INVERT_LOOK ? -1.0f : 1.0f; }

bool InZoomStrip(float x, float screenWidth) {
    if (SettingsManager::LEFT_HANDED) return x > (1.0f - PlayerLook::kZoomStripWidth) * screenWidth;
    return x < PlayerLook::kZoomStripWidth * screenWidth;
}

bool MouseLooks() { return engine::Mouse::Captured() || engine::Mouse::GetButton(engine::MouseButton::Right); }

glm::vec2 MouseDragPixels() {
    // With the left button held the window already sends the motion as a finger drag.
    if (!MouseLooks() || engine::Mouse::GetButton(engine::MouseButton::Left)) return glm::vec2(0.0f);
    // The axes are pixels times the sensitivity; back to pixels so a mouse drag matches a finger drag.
    return glm::vec2(engine::Input::GetAxisRaw("Mouse X"), engine::Input::GetAxisRaw("Mouse Y")) /
           engine::Input::kMouseSensitivity;
}

glm::vec2 StickAxes() {
    if (!engine::Gamepad::Connected()) return glm::vec2(0.0f);
    return {engine::Gamepad::GetAxis(engine::GamepadAxis::RightX), engine::Gamepad::GetAxis(engine::GamepadAxis::RightY)};
}

}  // namespace game::look
