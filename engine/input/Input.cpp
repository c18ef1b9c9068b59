// Queued backend events become one consistent snapshot per frame, so every reader in a frame sees the same
// input.
#include "engine/input/Input.h"
#include "engine/input/Devices.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Component.h"  // World.h needs the complete GameObject and Component
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Turns queued touch, key, axis, mouse and text events into the state that the Input getters read.
// The push functions only append to the queue. BeginFrame then retires last frame's one-frame
// state, replays the queue in order and finally smooths the two movement axes. A touch or key
// event that would hide an earlier change from readers goes back into the queue for the next
// frame. Install ties BeginFrame to the world's Input phase, while the screen size bypasses the
// queue and survives Reset.
struct Event {
    enum class Kind { Touch, Key, Axis, Mouse, Text } kind;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string text;  ///< Axis name or typed text.
    float value = 0;
};

struct TouchState {
    Touch touch;
    // Deltas are measured from here, so several moves in one frame add up: from x = 10, moves to
    // 14 and then 19 give a delta of 9, not 5.
    glm::vec2 frameStart{0.0f};
    bool changedThisFrame = false;  ///< Began or ended this frame: a second change waits for the next frame.
};

constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
    std::vector<Event> queue;
    std::vector<TouchState> touches;
    // held lasts until the release is applied, while down and up are cleared at each BeginFrame.
    // Bit 0 is never set.
    std::bitset<kKeys> held, down, up;
    std::string text;
    // Values persist across frames until the same name is pushed again. The transparent comparator
    // lets Pushed search with a string_view without building a string.
    std::map<std::string, float, std::less<>> pushedAxes;
    glm::vec2 mouseFrame{0.0f};
    float smoothHorizontal = 0, smoothVertical = 0;
    glm::vec2 screen{1280.0f, 720.0f};
};

State& S() {
    static State state;
    return state;
}

// Folds out-of-range keys to 0. ApplyKey ignores 0, so callers can index the bitsets with the
// result and read false for such keys.
int Bit(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeys ? i : 0;
}

// The pointer goes into the touches vector and is good only until that vector changes size.
// ApplyTouch appends only when it got null here.
TouchState* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

bool IsOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Opposite keys cancel to 0, and holding both keys of one side still counts as 1.
float KeyAxis(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
    const State& s = S();
    float v = 0;
    if (s.held[Bit(positive)] || s.held[Bit(positiveAlt)]) v += 1;
    if (s.held[Bit(negative)] || s.held[Bit(negativeAlt)]) v -= 1;
    return v;
}

float Pushed(std::string_view name) {
    auto it = S().pushedAxes.find(name);
    return it == S().pushedAxes.end() ? 0.0f : it->second;
}

float MoveTowards(float from, float to, float step) {
    // Landing on the target when it is within one step prevents overshoot and jitter around it.
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Moves the smoothed axis one frame towards raw, using the gravity rate when nothing is pressed
// and the sensitivity rate otherwise. For example, at 0.8 with raw -1 and a step of 0.1 the result
// is -0.1, not 0.7.
float Smooth(float current, float raw, float dt) {
    if (raw == 0) return MoveTowards(current, 0, Input::kAxisGravity * dt);
    if (current != 0 && (raw > 0) != (current > 0)) current = 0;  // reversing starts from the middle
    return MoveTowards(current, raw, Input::kAxisSensitivity * dt);
}

// Returns false when the event has to wait for the next frame.
bool ApplyTouch(const Event& e) {
    State& s = S();
    TouchState* t = FindTouch(e.finger);
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {
                // The finger began or ended earlier in this frame. Waiting lets readers see that
                // change before a new touch replaces it.
                if (t->changedThisFrame) return false;
                // A finger that begins again lost its end somewhere: close the old touch first.
                t->touch.phase = TouchPhase::Canceled;
                // The new Began goes back to the queue. The next BeginFrame erases the canceled
                // touch first, so the retry finds no old touch and starts a fresh one.
                t->changedThisFrame = true;
                return false;
            }
            s.touches.push_back(
                {Touch{e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began}, e.position, true});
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t) return true;  // a stray move of a finger we never saw begin
            // The touch is already over. By the next frame it has been erased, and the move is
            // then ignored as a stray.
            if (IsOver(t->touch.phase)) return false;
            t->touch.position = e.position;
            t->touch.deltaPosition = e.position - t->frameStart;
            // A touch that begins and moves in one frame keeps showing Began, with its position
            // and delta already updated.
            if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t) return true;
            if (t->changedThisFrame) return false;  // began this frame: it shows Began once before it ends
            t->touch.position = e.position;
            t->touch.deltaPosition = e.position - t->frameStart;
            t->touch.phase = e.phase;
            t->changedThisFrame = true;
            return true;
    }
    return true;
}

bool ApplyKey(const Event& e) {
    State& s = S();
    int k = Bit(e.key);
    if (k == 0) return true;
    if (e.down) {
        // Released this frame, so a new press waits and GetKeyUp stays visible. Down, up, down
        // queued together take three frames: pressed, released, pressed again.
        if (s.up[k]) return false;
        // A repeated down for a held key changes nothing, so key repeat does not trigger
        // GetKeyDown again.
        if (!s.held[k]) s.held[k] = s.down[k] = true;
    } else {
        if (s.down[k]) return false;  // pressed this frame: held for one frame before it goes up
        if (s.held[k]) {
            s.held[k] = false;
            s.up[k] = true;
        }
    }
    return true;
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(TouchCount()) +
                   " touches");
        return {};
    }
    return S().touches[index].touch;
}

float Input::GetAxisRaw(std::string_view name) {
    if (name == "Horizontal") {
        float keys = KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
        // Keys win over a pushed axis. When no key is held, or opposite keys cancel out, the
        // pushed value is used.
        return keys != 0 ? keys : Pushed(name);
    }
    if (name == "Vertical") {
        float keys = KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
        return keys != 0 ? keys : Pushed(name);
    }
    if (name == "Mouse X") return S().mouseFrame.x * kMouseSensitivity;
    if (name == "Mouse Y") return S().mouseFrame.y * kMouseSensitivity;
    return Pushed(name);
}

float Input::GetAxis(std::string_view name) {
    // The smoothed values advance only in BeginFrame, so reading them several times in a frame
    // does not speed them up.
    if (name == "Horizontal") return S().smoothHorizontal;
    if (name == "Vertical") return S().smoothVertical;
    return GetAxisRaw(name);
}

bool Input::GetKey(KeyCode key) {
    return Bit(key) && S().held[Bit(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return Bit(key) && S().down[Bit(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return Bit(key) && S().up[Bit(key)];
}
const std::string& Input::InputString() {
    return S().text;
}

glm::vec2 Input::ScreenSize() {
    return S().screen;
}

void Input::SetScreenSize(glm::vec2 pixels) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    if (!(pixels.x > 0 && pixels.y > 0)) {
        char text[96];
        std::snprintf(text, sizeof text, "Input::SetScreenSize ignores a screen size of %gx%g", pixels.x,
                      pixels.y);
        Log::Warning(text);
        return;
    }
    S().screen = pixels;
}

void Input::PushTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Event e{Event::Kind::Touch};
    e.finger = fingerId;
    e.phase = phase;
    e.position = position;
    S().queue.push_back(std::move(e));
}

void Input::PushKey(KeyCode key, bool down) {
    Event e{Event::Kind::Key};
    e.key = key;
    e.down = down;
    S().queue.push_back(std::move(e));
}

void Input::PushAxisRaw(std::string_view name, float value) {
    Event e{Event::Kind::Axis};
    e.text = std::string(name);
    // The finite check is needed because clamp would let NaN through. Here a bad value becomes 0
    // and replaces the last one, unlike in Gamepad::PushAxis.
    e.value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    S().queue.push_back(std::move(e));
}

void Input::PushMouseMotion(glm::vec2 deltaPixels) {
    Event e{Event::Kind::Mouse};
    e.position = deltaPixels;
    S().queue.push_back(std::move(e));
}

void Input::PushText(std::string_view utf8) {
    Event e{Event::Kind::Text};
    e.text = std::string(utf8);
    S().queue.push_back(std::move(e));
}

void Input::Install(World& world) {
    // The state is static and outlives any world, so keys and touches from an earlier one are
    // dropped first.
    Reset();
    world.AddFrameHook(FramePhase::Input, [] { Input::BeginFrame(); });
}

void Input::BeginFrame() {
    // Unscaled time keeps the smoothing independent of timeScale. Without a world the step is 0,
    // so the smoothed axes do not ramp.
    BeginFrame(World::Exists() ? Time::UnscaledDeltaTime() : 0.0f);
}

void Input::BeginFrame(float realDeltaSeconds) {
    State& s = S();
    // Ended touches have been visible for one frame by now. They must go before the replay, or a
    // waiting Began would find the old touch again.
    std::erase_if(s.touches, [](const TouchState& t) { return IsOver(t.touch.phase); });
    for (auto& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = glm::vec2(0.0f);
        // Set before the replay, because ApplyTouch measures this frame's deltas from it.
        t.frameStart = t.touch.position;
        t.changedThisFrame = false;
    }
    s.down.reset();
    s.up.reset();
    s.text.clear();
    s.mouseFrame = glm::vec2(0.0f);
    devices::BeginFrame();

    std::vector<Event> events = std::move(s.queue);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    s.queue.clear();
    std::vector<Event> later;
    // Once a finger's or key's event waits, everything after it for the same finger or key waits too, in
    // order.
    std::vector<int> waitingFingers;
    std::bitset<kKeys> waitingKeys;
    for (Event& e : events) {
        bool applied = true;
        if (e.kind == Event::Kind::Touch) {
            bool waiting =
                std::find(waitingFingers.begin(), waitingFingers.end(), e.finger) != waitingFingers.end();
            applied = !waiting && ApplyTouch(e);
            // Only this finger is held back; other fingers and keys are still applied in this
            // frame.
            if (!applied && !waiting) waitingFingers.push_back(e.finger);
        } else if (e.kind == Event::Kind::Key) {
            bool waiting = waitingKeys[Bit(e.key)];
            applied = !waiting && ApplyKey(e);
            if (!applied) waitingKeys[Bit(e.key)] = true;
        } else if (e.kind == Event::Kind::Axis) {
            // Axis, mouse and text events never wait: the last axis value wins, motions add up and
            // text is joined in order.
            s.pushedAxes[e.text] = e.value;
        } else if (e.kind == Event::Kind::Mouse) {
            s.mouseFrame += e.position;
        } else {
            s.text += e.text;
        }
        if (!applied) later.push_back(std::move(e));
    }
    // Events pushed while we worked (none today) stay behind the ones that waited.
    later.insert(later.end(), std::make_move_iterator(s.queue.begin()),
                 std::make_move_iterator(s.queue.end()));
    s.queue = std::move(later);

    // A negative step would push the axes away from their target, so negative and non-finite times
    // count as 0.
    float dt = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0f) : 0.0f;
    // Runs after the replay, so a key pressed this frame already moves the axis.
    s.smoothHorizontal = Smooth(s.smoothHorizontal, GetAxisRaw("Horizontal"), dt);
    s.smoothVertical = Smooth(s.smoothVertical, GetAxisRaw("Vertical"), dt);
}

void Input::Reset() {
    // The screen size is not queued input, so it is carried over. Queued events and held keys are
    // dropped without a GetKeyUp.
    glm::vec2 screen = S().screen;
    S() = State{};
    S().screen = screen;
    devices::Reset();
}

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the listed phases, such as one cast from an integer.
    return "?";
}

}  // namespace engine
