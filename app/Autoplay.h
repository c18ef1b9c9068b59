// The autoplayer for tests and soak runs: plays the mission in the play scene as a player would, with fingers
// on the screen and taps on the buttons, seeing only the rendered world, until the mission ends or time is up.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace app {

/// How a run ended, printed by the driver as one JSON line.
struct AutoplayResult {
    std::string outcome;  ///< "won", "failed", "timeout", or "left" (the play scene closed).
    double seconds = 0;   ///< Real time played.
    int shots = 0;        ///< Taps on the fire button.
    int targetsLeft = 0;  ///< Living targets in sight at the end.
    std::optional<std::string> failure;  ///< The reason the failure panel gave.

    nlohmann::json ToJson() const;
};

/// A living target as the player sees it.
struct SeenTarget {
    engine::Ref<engine::GameObject> object;
    glm::vec3 position{0.0f};  ///< Where its feet are.
};

/// Yaw and pitch, degrees; pitch positive down, as the look's angles.
struct Turn {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

class Autoplay {
public:
    /// `frame` runs one frame of the game, `frameSeconds` long in real time.
    Autoplay(std::function<void()> frame, double frameSeconds);

    /// Whether the active scene holds a mission the autoplayer can play (a look rig with its play screen).
    static bool MissionInPlay();
    /// Plays for at most `seconds` of real time (counted in frames run).
    AutoplayResult Run(double seconds);

    // --- the player's judgement, public for tests ---

    /// The nearest of `targets` to `eye`; the current one is kept while it is still among them, so a tie
    /// does not make the aim hop. nullopt when there is none.
    static std::optional<std::size_t> ChooseTarget(const std::vector<SeenTarget>& targets, glm::vec3 eye,
                                                   const engine::Ref<engine::GameObject>& current);
    /// The turn that brings a line looking along `forward` onto `point` seen from `eye`.
    static Turn TurnTo(glm::vec3 eye, glm::vec3 forward, glm::vec3 point);
    /// Finger travel in pixels that turns the look by `turn` at slider value `zoom` on a screen
    /// `screenHeight` pixels tall, whatever the frame rate.
    static glm::vec2 DragFor(Turn turn, float zoom, float screenHeight);

    /// How high on a person the autoplayer aims: the chest, well inside the body. [Limit: metres]
    static constexpr float kAimHeight = 1.25f;
    /// How close the line must pass to that point before it fires. [Limit: metres]
    static constexpr float kFireTolerance = 0.15f;
    /// Where it aims for a headshot: the middle of the head, between the head line (1.65) and the crown (1.8).
    /// [Limit: metres]
    static constexpr float kHeadHeight = 1.72f;
    /// How close the line must pass to the middle of the head: well inside it, so the hit is sure. [Limit: metres]
    static constexpr float kHeadTolerance = 0.045f;
    /// Farthest a head is aimed at; beyond, the body. [Limit: metres]
    static constexpr float kHeadshotReach = 110.0f;
    /// How long it waits for a sure line to a standing target's head before it takes the body. [Limit: seconds of
    /// real time]
    static constexpr double kHeadPatience = 3.0;

    /// Whether the head is the mark: a target that stands still within reach, while the wait for its sure line
    /// has not run out.
    static bool AimForHead(bool steady, float distance, double waitedForHead);
    /// Things nearer the rifle than this do not block its line. [Limit: metres]
    static constexpr float kArmsReach = 1.5f;
    /// Least real time between two taps on the fire button (the rifle's cooldown is 0.3 s of game time).
    static constexpr double kFireInterval = 0.5;
    /// Below this a person counts as standing still: the first shot waits for that, since a miss or a hit that
    /// does not kill sends every target running. [Limit: metres per second]
    static constexpr float kSteadySpeed = 0.4f;
    /// How long the first shot waits, with a clear line, for every target in sight to stand still: long enough for
    /// a target to walk to the first place it waits, where it takes a headshot. Routes that never stop still get
    /// their shot. [Limit: seconds of real time]
    static constexpr double kPatience = 20.0;

    /// Whether the first shot is taken now: at once when the street is already alarmed, else once every target in
    /// sight stands still, or once the wait with a clear line has lasted `kPatience`.
    static bool TakeFirstShot(bool alarmed, bool allSteady, double waited);

private:
    struct Sight;
    Sight Look();
    void Act(const Sight& sight);
    void Tap(glm::vec2 at);
    void SetZoom(const Sight& sight, float value);
    void Steer(const Sight& sight, Turn error);
    void LiftLookFinger();
    static glm::vec2 FreeSpot();
    bool ClearLine(const Sight& sight, glm::vec3 forward, const SeenTarget& target, glm::vec3 point, float tolerance) const;
    bool Steady(const engine::Ref<engine::GameObject>& target) const;

    std::function<void()> frame;
    double frameSeconds;
    double elapsed = 0;  ///< Real time played, counted in frames so a paused game cannot hold the run.
    AutoplayResult result;
    double lastShot = -1e9;
    double lastZoomTap = -1e9;

    // Fingers: one for the look, one for taps on buttons and the slider.
    static constexpr int kLookFinger = 1;
    static constexpr int kTapFinger = 2;
    std::optional<glm::vec2> tapDown;   ///< A tap pressed last frame, released this frame.
    std::optional<glm::vec2> lookDown;  ///< Where the look finger rests now, when it is down.
    Turn pending;                       ///< Turn dragged in but not yet shown by the eased view.

    int stalled = 0;  ///< Frames the view has not turned while a drag pushed it.
    float lastViewYaw = 0.0f, lastTargetYaw = 0.0f;
    float viewWound = 0.0f, targetWound = 0.0f;  ///< Yaws followed past +-180 without wrapping.

    /// Every target in sight with its smoothed ground speed, so the first shot can wait for them all to stop.
    struct Watched {
        engine::Ref<engine::GameObject> object;
        glm::vec3 last{0.0f};
        double at = 0.0;  ///< When `last` was taken.
        float speed = 0.0f;
        bool seen = false;  ///< Seen this frame.
    };
    std::vector<Watched> watched;
    bool AllSteady(const Sight& sight);
    double clearSince = -1.0;  ///< When the line first came clear on a target without the shot being taken.

    engine::Ref<engine::GameObject> current;  ///< The target being aimed at.
    glm::vec3 lastSeen{0.0f};                 ///< Its position last frame, for its speed.
    glm::vec3 velocity{0.0f};
    double headSince = -1.0;      ///< When it began to wait for a sure line to the current target's head.
    glm::vec3 lastForward{0.0f};  ///< The rifle's line last frame: the sway carries it on while the shot leaves.
};

}  // namespace app
