// The named easing curves: linear, and quad, cubic, quart, quint, sine, expo, circ, back, elastic and bounce,
// each in, out and in-out (written "quadIn", "quadOut", "quadInOut").
#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut, BackIn, BackOut, BackInOut, ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
    Count  ///< Number of curves; not a curve.
};

/// The curve at `t` (clamped to 0..1): 0 at 0 and 1 at 1 for every curve; back and elastic overshoot between.
float Evaluate(Ease ease, float t);
/// "linear", "quadIn", ... ; letter case is ignored. nullopt for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
