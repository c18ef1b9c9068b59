// The frame's input: touches with finger ids and phases, named axes, keys and typed text. A backend (SDL, or
// the automation driver in headless runs) pushes events at any time; BeginFrame turns them into this frame's
// state.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Screen space: pixels, origin bottom-left, +Y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  ///< Movement since the previous frame, pixels.
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- what game code reads, fixed for the length of a frame ---

    /// Touches in the order they began. A finger that got no event this frame is Stationary; an Ended or
    /// Canceled touch is listed for exactly one frame.
    static int TouchCount();
    /// [Limit: 0 <= index < TouchCount()] Out of range gives a default Touch (and a logged error).
    static Touch GetTouch(int index);

    /// "Horizontal", "Vertical": -1..1, from the arrow keys and WASD, else from the value the backend pushed
    /// (a stick). "Mouse X", "Mouse Y": the pointer motion of this frame times kMouseSensitivity. Unknown: 0.
    static float GetAxisRaw(std::string_view name);
    /// The raw value approached over a short real time (kAxisSensitivity per second toward it,
    /// kAxisGravity per second back to 0, snapping to 0 when the raw value reverses). Mouse axes are not
    /// smoothed.
    static float GetAxis(std::string_view name);

    static bool GetKey(KeyCode key);      ///< Held now.
    static bool GetKeyDown(KeyCode key);  ///< Went down this frame.
    static bool GetKeyUp(KeyCode key);    ///< Went up this frame.
    /// Text typed this frame (UTF-8), for the focused input field.
    static const std::string& InputString();

    /// Screen size in pixels; 1280x720 until the platform sets it.
    static glm::vec2 ScreenSize();
    /// [Limit: both > 0] Other values are ignored with a warning.
    static void SetScreenSize(glm::vec2 pixels);

    // --- what a backend calls; events wait for the next BeginFrame ---

    /// `phase` is Began, Moved, Ended or Canceled (Stationary is what a finger with no event becomes).
    static void PushTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void PushKey(KeyCode key, bool down);
    /// A stick or scripted value for "Horizontal" / "Vertical" (clamped to -1..1); it holds until pushed
    /// again.
    static void PushAxisRaw(std::string_view name, float value);
    /// Pointer motion in pixels (+Y up); summed over the frame into "Mouse X" / "Mouse Y".
    static void PushMouseMotion(glm::vec2 deltaPixels);
    static void PushText(std::string_view utf8);

    // --- the frame ---

    /// Adds the Input-phase hook that calls BeginFrame to `world`. The UI's EventSystem::Install does this
    /// itself; install one or the other, once per world.
    static void Install(World& world);
    /// Applies queued events; `realDeltaSeconds` drives the axis smoothing.
    static void BeginFrame(float realDeltaSeconds);
    /// Same, with the current world's unscaled frame time.
    static void BeginFrame();
    /// Forgets every touch, key, axis and queued event (a new world, a test).
    static void Reset();

    static constexpr float kAxisSensitivity = 3.0f;   ///< Units per second toward the raw value.
    static constexpr float kAxisGravity = 3.0f;       ///< Units per second back to 0 when released.
    static constexpr float kMouseSensitivity = 0.1f;  ///< Axis units per pixel of pointer motion.
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace engine
