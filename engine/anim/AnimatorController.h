// An animation controller asset: states playing clips, bool parameters, and transitions between states
// on those parameters with a cross-fade.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct AnimatorState {
    std::string name;
    std::string clip;  ///< Name of the clip in the rig; a missing clip holds the bind pose.
    bool loop = true;
    float speed = 1.0f;  ///< Playback rate. [Limit: >= 0]
};

struct AnimatorCondition {
    int parameter = 0;  ///< Index into the controller's parameters.
    bool value = true;  ///< The transition needs the parameter to have this value.
};

struct AnimatorTransition {
    int from = -1;  ///< State index, or kAnyState.
    int to = 0;
    float duration = 0.25f;  ///< Cross-fade, seconds of game time. [Limit: >= 0]
    std::vector<AnimatorCondition> conditions;  ///< All must hold.
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

/// JSON form:
/// { "parameters": [ { "name": "Walk", "type": "bool", "default": false } ],
///   "defaultState": "Idle",
///   "states": [ { "name": "Idle", "clip": "idle", "loop": true, "speed": 1 } ],
///   "transitions": [ { "from": "Idle" or "*", "to": "Walk", "duration": 0.2,
///                      "conditions": [ { "parameter": "Walk", "value": true } ] } ] }
/// Transitions are tried in the order listed; those from "*" (any state) never lead to the state already
/// playing. The first whose conditions hold is taken, one per frame.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    /// Parses the JSON form; a broken controller is logged with `source` and gives nullptr. A transition
    /// naming an unknown state or parameter is logged and left out.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, std::string_view source);
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text, std::string_view source);
    /// A text resource by path, loaded once.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
};

}  // namespace engine
