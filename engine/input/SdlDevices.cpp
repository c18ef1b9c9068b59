// SDL game controllers (the pad database SDL ships maps every common pad to one layout) and the mouse's
// extra buttons. The left button stays a finger, as the window's touch backend already sends it.
#include "engine/input/SdlDevices.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"

namespace engine::sdl {
namespace {

// Passes SDL mouse and controller events on to the engine's input classes and keeps at most one
// controller open. PrepareDevices starts the controller subsystem, without which no pad events
// arrive. HandleDeviceEvent then routes each event: an added device goes to OpenPad, which sets
// pad and padId, and later button, axis and removal events count only if they carry that padId.
// ClosePad resets both together.
SDL_GameController* pad = nullptr;
// SDL instance ids are not negative, so -1 matches no pad while none is open.
SDL_JoystickID padId = -1;
// Records the attempt, not its success: a failed start is warned about once and not retried.
bool subsystemTried = false;
// Last capture state asked of SDL, kept even if the request failed, so a refusal is not repeated
// and logged every frame.
bool appliedCapture = false;

// Buttons without a GamepadButton counterpart give nullopt, and HandleDeviceEvent drops them.
std::optional<GamepadButton> MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

void OpenPad(int deviceIndex) {
    if (pad) return;  // one pad plays; a second one waits until the first is gone
    pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return Log::Warning(std::string("cannot open the game controller: ") + SDL_GetError());
    // The added event carries a device index, but removal, button and axis events carry an
    // instance id, so the id has to be looked up here for later comparisons.
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    Gamepad::SetConnected(true);
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void ClosePad() {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
    Gamepad::SetConnected(false);
    // the back key the East button held must not stay down
    Input::PushKey(KeyCode::Escape, false);
}

}  // namespace

void PrepareDevices() {
    if (!subsystemTried) {
        subsystemTried = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("no game controller support: ") + SDL_GetError());
    }
    // SDL is called only when the wanted state differs from the last one applied.
    if (Mouse::Captured() != appliedCapture) {
        appliedCapture = Mouse::Captured();
        if (SDL_SetRelativeMouseMode(appliedCapture ? SDL_TRUE : SDL_FALSE) != 0)
            Log::Warning(std::string("cannot capture the pointer: ") + SDL_GetError());
    }
}

void HandleDeviceEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events under this id; skipping them keeps a finger
            // from counting as a mouse button as well.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) Mouse::PushButton(MouseButton::Left, down);
            else if (e.button.button == SDL_BUTTON_RIGHT) Mouse::PushButton(MouseButton::Right, down);
            else if (e.button.button == SDL_BUTTON_MIDDLE) Mouse::PushButton(MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float y = static_cast<float>(e.wheel.y);
            // With flipped ("natural") scrolling SDL reports the opposite sign, so a y of -1
            // becomes 1 and the wheel direction means the same on either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            Mouse::PushScroll(y);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unplugging a pad other than the open one changes nothing.
            if (e.cdevice.which == padId) ClosePad();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != padId) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (auto b = MapButton(e.cbutton.button)) {
                Gamepad::PushButton(*b, down);
                // B is the pad's back key, as the phone's back button is Escape.
                if (*b == GamepadButton::East) Input::PushKey(KeyCode::Escape, down);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != padId) break;
            // SDL sticks range from -32768 to 32767: 32767 gives exactly 1, 16384 about 0.5, and
            // -32768 about -1.00003. Triggers run from 0 to 32767, so they give 0 to 1.
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: Gamepad::PushAxis(GamepadAxis::LeftX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: Gamepad::PushAxis(GamepadAxis::LeftY, -v); break;  // SDL's +Y is down
                case SDL_CONTROLLER_AXIS_RIGHTX: Gamepad::PushAxis(GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: Gamepad::PushAxis(GamepadAxis::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Gamepad::PushAxis(GamepadAxis::LeftTrigger, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Gamepad::PushAxis(GamepadAxis::RightTrigger, v); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace engine::sdl
