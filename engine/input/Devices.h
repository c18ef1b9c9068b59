// Mouse buttons and wheel, pointer capture, and one gamepad: what desktop and console players add to touch.
// Like Input, a backend pushes at any time and BeginFrame makes this frame's snapshot.
#pragma once
#include <string_view>

namespace engine {

enum class MouseButton { Left, Right, Middle, Count };

// clang-format off
enum class GamepadButton {
    South, East, West, North,   // A, B, X, Y on an Xbox pad
    Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Mouse {
public:
    static bool GetButton(MouseButton button);      ///< Held now.
    static bool GetButtonDown(MouseButton button);  ///< Went down this frame.
    /// Wheel notches this frame; positive turns away from the player.
    static float ScrollDelta();

    /// The game wants the pointer hidden and held in the window, so that any motion looks. The backend
    /// follows the wish; without a window it is only remembered.
    static void SetCaptured(bool captured);
    static bool Captured();

    static void PushButton(MouseButton button, bool down);
    static void PushScroll(float notches);
};

class Gamepad {
public:
    /// [Limit: 0..1] Stick values inside it read as 0, so a resting stick never drifts the view.
    static constexpr float kStickDeadZone = 0.2f;
    /// A trigger pressed past this counts as a button press. [Limit: 0..1]
    static constexpr float kTriggerPress = 0.5f;

    static bool Connected();
    /// Sticks -1..1 with +Y up and the dead zone taken out; triggers 0..1.
    static float GetAxis(GamepadAxis axis);
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    /// A trigger crossed kTriggerPress this frame.
    static bool GetTriggerDown(GamepadAxis trigger);

    static void SetConnected(bool connected);
    static void PushButton(GamepadButton button, bool down);
    /// Raw values as the device reports them (sticks -1..1 with +Y up, triggers 0..1); clamped.
    static void PushAxis(GamepadAxis axis, float value);
};

namespace devices {
/// Called by Input::BeginFrame: this frame's buttons, wheel and sticks.
void BeginFrame();
/// Called by Input::Reset.
void Reset();
}  // namespace devices

std::string_view GamepadButtonName(GamepadButton button);

}  // namespace engine
