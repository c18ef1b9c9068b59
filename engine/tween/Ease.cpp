// Easing curves over tweeny's equations.
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cctype>

#include <tweeny/easing.h>

namespace engine {

namespace {
constexpr std::string_view kNames[] = {
    "linear",    "quadIn",    "quadOut",    "quadInOut",    "cubicIn",   "cubicOut",   "cubicInOut",
    "quartIn",   "quartOut",  "quartInOut", "quintIn",      "quintOut",  "quintInOut", "sineIn",
    "sineOut",   "sineInOut", "expoIn",     "expoOut",      "expoInOut", "circIn",     "circOut",
    "circInOut", "backIn",    "backOut",    "backInOut",    "elasticIn", "elasticOut", "elasticInOut",
    "bounceIn",  "bounceOut", "bounceInOut",
};
static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));

template <class E>
float Run(const E& e, float t) { return e.run(t, 0.0f, 1.0f); }
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact whatever rounding a curve's formula has (expo's 2^-10 at 0, for one).
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::QuadIn: return Run(E::quadraticIn, t);
        case Ease::QuadOut: return Run(E::quadraticOut, t);
        case Ease::QuadInOut: return Run(E::quadraticInOut, t);
        case Ease::CubicIn: return Run(E::cubicIn, t);
        case Ease::CubicOut: return Run(E::cubicOut, t);
        case Ease::CubicInOut: return Run(E::cubicInOut, t);
        case Ease::QuartIn: return Run(E::quarticIn, t);
        case Ease::QuartOut: return Run(E::quarticOut, t);
        case Ease::QuartInOut: return Run(E::quarticInOut, t);
        case Ease::QuintIn: return Run(E::quinticIn, t);
        case Ease::QuintOut: return Run(E::quinticOut, t);
        case Ease::QuintInOut: return Run(E::quinticInOut, t);
        case Ease::SineIn: return Run(E::sinusoidalIn, t);
        case Ease::SineOut: return Run(E::sinusoidalOut, t);
        case Ease::SineInOut: return Run(E::sinusoidalInOut, t);
        case Ease::ExpoIn: return Run(E::exponentialIn, t);
        case Ease::ExpoOut: return Run(E::exponentialOut, t);
        case Ease::ExpoInOut: return Run(E::exponentialInOut, t);
        case Ease::CircIn: return Run(E::circularIn, t);
        case Ease::CircOut: return Run(E::circularOut, t);
        case Ease::CircInOut: return Run(E::circularInOut, t);
        case Ease::BackIn: return Run(E::backIn, t);
        case Ease::BackOut: return Run(E::backOut, t);
        case Ease::BackInOut: return Run(E::backInOut, t);
        case Ease::ElasticIn: return Run(E::elasticIn, t);
        case Ease::ElasticOut: return Run(E::elasticOut, t);
        case Ease::ElasticInOut: return Run(E::elasticInOut, t);
        case Ease::BounceIn: return Run(E::bounceIn, t);
        case Ease::BounceOut: return Run(E::bounceOut, t);
        case Ease::BounceInOut: return Run(E::bounceInOut, t);
        default: return t;
    }
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i].size() != name.size()) continue;
        bool same = std::equal(name.begin(), name.end(), kNames[i].begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : std::string_view("linear");
}

}  // namespace engine
