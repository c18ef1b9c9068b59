// Buttons keep what the backend pushed since the last frame: a press and release inside one frame still reads
// as a press for that frame.
#include "engine/input/Devices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Collects mouse and gamepad changes on a pending side and publishes them when devices::BeginFrame
// runs, so what the button, wheel and axis getters return stays fixed until the next call. The
// push functions write the pending side and the getters read the published side. Connection and
// pointer capture skip that step and take effect at once. Everything lives in one static State,
// which Reset replaces as a whole.
template <std::size_t N>
struct Buttons {
    std::array<bool, N> held{}, down{}, pendingHeld{}, pendingDown{};
    void Push(std::size_t i, bool isDown) {
        if (i >= N) return;
        // Only a change from up to down counts, so repeated down reports for a held button give
        // one press. A release does not clear the flag, which lets a short tap survive until
        // Frame.
        if (isDown && !pendingHeld[i]) pendingDown[i] = true;
        pendingHeld[i] = isDown;
    }
    void Frame() {
        held = pendingHeld;
        down = pendingDown;
        // Only the press edge is cleared. pendingHeld stays, so a button held over many frames
        // needs no new pushes.
        pendingDown.fill(false);
        // a press released within the frame still holds for it
        for (std::size_t i = 0; i < N; ++i) held[i] = held[i] || down[i];
    }
};

constexpr std::size_t kMouseButtons = static_cast<std::size_t>(MouseButton::Count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t kPadAxes = static_cast<std::size_t>(GamepadAxis::Count);

struct State {
    Buttons<kMouseButtons> mouse;
    float scrollPending = 0, scroll = 0;
    bool captured = false;
    bool connected = false;
    Buttons<kPadButtons> pad;
    std::array<float, kPadAxes> axes{}, previousAxes{}, pendingAxes{};
};

State& S() {
    static State state;
    return state;
}

bool IsTrigger(GamepadAxis a) { return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger; }

}  // namespace

bool Mouse::GetButton(MouseButton b) { return static_cast<std::size_t>(b) < kMouseButtons && S().mouse.held[static_cast<std::size_t>(b)]; }
bool Mouse::GetButtonDown(MouseButton b) { return static_cast<std::size_t>(b) < kMouseButtons && S().mouse.down[static_cast<std::size_t>(b)]; }
float Mouse::ScrollDelta() { return S().scroll; }
void Mouse::SetCaptured(bool captured) { S().captured = captured; }
bool Mouse::Captured() { return S().captured; }
void Mouse::PushButton(MouseButton b, bool down) { S().mouse.Push(static_cast<std::size_t>(b), down); }
void Mouse::PushScroll(float notches) {
    if (std::isfinite(notches)) S().scrollPending += notches;
}

bool Gamepad::Connected() { return S().connected; }

float Gamepad::GetAxis(GamepadAxis a) {
    const auto i = static_cast<std::size_t>(a);
    if (i >= kPadAxes) return 0.0f;
    const float v = S().axes[i];
    if (IsTrigger(a)) return v;
    // With a dead zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -1 still gives -1.
    if (std::abs(v) <= kStickDeadZone) return 0.0f;
    // Rescaled past the dead zone, so the stick still reaches full speed.
    return std::copysign((std::abs(v) - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

bool Gamepad::GetButton(GamepadButton b) { return static_cast<std::size_t>(b) < kPadButtons && S().pad.held[static_cast<std::size_t>(b)]; }
bool Gamepad::GetButtonDown(GamepadButton b) { return static_cast<std::size_t>(b) < kPadButtons && S().pad.down[static_cast<std::size_t>(b)]; }

bool Gamepad::GetTriggerDown(GamepadAxis t) {
    if (!IsTrigger(t)) return false;
    const auto i = static_cast<std::size_t>(t);
    // Compares two successive snapshots: 0.4 then 0.5 is a press, while 0.7 then 0.7 is not.
    return S().axes[i] >= kTriggerPress && S().previousAxes[i] < kTriggerPress;
}

void Gamepad::SetConnected(bool connected) {
    S().connected = connected;
    if (!connected) {  // a pad pulled out mid-press must not leave a stick held or a trigger pulled
        // Drops published and pending buttons together, so they read as released at once. The axes
        // fall to 0 at the next BeginFrame.
        S().pad = {};
        S().pendingAxes.fill(0.0f);
    }
}
void Gamepad::PushButton(GamepadButton b, bool down) { S().pad.Push(static_cast<std::size_t>(b), down); }
void Gamepad::PushAxis(GamepadAxis a, float value) {
    const auto i = static_cast<std::size_t>(a);
    // A non-finite value is dropped, which keeps the last good one.
    if (i >= kPadAxes || !std::isfinite(value)) return;
    S().pendingAxes[i] = std::clamp(value, IsTrigger(a) ? 0.0f : -1.0f, 1.0f);
}

namespace devices {
void BeginFrame() {
    State& s = S();
    s.mouse.Frame();
    s.pad.Frame();
    // Has to come before axes is overwritten, or GetTriggerDown would compare a snapshot with
    // itself.
    s.previousAxes = s.axes;
    s.axes = s.pendingAxes;
    s.scroll = s.scrollPending;
    s.scrollPending = 0;
}
void Reset() { S() = State{}; }
}  // namespace devices

std::string_view GamepadButtonName(GamepadButton b) {
    static constexpr std::string_view names[] = {"South", "East", "West", "North", "Back", "Start", "LeftShoulder",
                                                 "RightShoulder", "LeftStick", "RightStick", "DPadUp", "DPadDown",
                                                 "DPadLeft", "DPadRight"};
    const auto i = static_cast<std::size_t>(b);
    // The bound comes from the enum, not the table, so names needs one entry per button in enum
    // order.
    return i < kPadButtons ? names[i] : "?";
}

}  // namespace engine
