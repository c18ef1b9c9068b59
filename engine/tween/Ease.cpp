// Easing curves over tweeny's Penner equations, evaluated on 0..1.
#include "engine/tween/Ease.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

#include <array>
#include <cctype>
#include <string>

#include <tweeny/easing.h>

namespace engine {
namespace {

// The curve argument is there only to deduce its type. The equation is a static member template,
// run here from 0 to 1 so that the result is the eased fraction itself.
template <class Curve>
float Run(const Curve&, float t) {
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

// The lambdas in the table capture nothing, so they convert to plain function pointers.
struct Entry {
    std::string_view name;
    float (*curve)(float);
};

using E = tweeny::easing;
// Row order must match the values of Ease: Evaluate and EaseName index this table by the enum
// value, and ParseEase casts a row index back to Ease. A missing row would still compile, leaving
// an empty name and a null curve at the end.
const std::array<Entry, kEaseCount> kCurves{{
    {"Linear", [](float t) { return Run(E::linear, t); }},
    {"InQuad", [](float t) { return Run(E::quadraticIn, t); }},
    {"OutQuad", [](float t) { return Run(E::quadraticOut, t); }},
    {"InOutQuad", [](float t) { return Run(E::quadraticInOut, t); }},
    {"InCubic", [](float t) { return Run(E::cubicIn, t); }},
    {"OutCubic", [](float t) { return Run(E::cubicOut, t); }},
    {"InOutCubic", [](float t) { return Run(E::cubicInOut, t); }},
    {"InQuart", [](float t) { return Run(E::quarticIn, t); }},
    {"OutQuart", [](float t) { return Run(E::quarticOut, t); }},
    {"InOutQuart", [](float t) { return Run(E::quarticInOut, t); }},
    {"InQuint", [](float t) { return Run(E::quinticIn, t); }},
    {"OutQuint", [](float t) { return Run(E::quinticOut, t); }},
    {"InOutQuint", [](float t) { return Run(E::quinticInOut, t); }},
    {"InSine", [](float t) { return Run(E::sinusoidalIn, t); }},
    {"OutSine", [](float t) { return Run(E::sinusoidalOut, t); }},
    {"InOutSine", [](float t) { return Run(E::sinusoidalInOut, t); }},
    {"InExpo", [](float t) { return Run(E::exponentialIn, t); }},
    {"OutExpo", [](float t) { return Run(E::exponentialOut, t); }},
    {"InOutExpo", [](float t) { return Run(E::exponentialInOut, t); }},
    {"InCirc", [](float t) { return Run(E::circularIn, t); }},
    {"OutCirc", [](float t) { return Run(E::circularOut, t); }},
    {"InOutCirc", [](float t) { return Run(E::circularInOut, t); }},
    {"InBack", [](float t) { return Run(E::backIn, t); }},
    {"OutBack", [](float t) { return Run(E::backOut, t); }},
    {"InOutBack", [](float t) { return Run(E::backInOut, t); }},
    {"InElastic", [](float t) { return Run(E::elasticIn, t); }},
    {"OutElastic", [](float t) { return Run(E::elasticOut, t); }},
    {"InOutElastic", [](float t) { return Run(E::elasticInOut, t); }},
    {"InBounce", [](float t) { return Run(E::bounceIn, t); }},
    {"OutBounce", [](float t) { return Run(E::bounceOut, t); }},
    {"InOutBounce", [](float t) { return Run(E::bounceInOut, t); }},
}};

// The size check keeps b[i] in range. The casts matter because std::tolower is undefined for
// negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The negated comparison also catches NaN, which gives 0. Between the ends, the Back and Elastic
// curves can leave 0..1.
float Evaluate(Ease ease, float t) {
    // The exponential equations stop a thousandth short of their ends, so the ends are pinned here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    int i = static_cast<int>(ease);
    // A value outside the table falls back to linear, the same curve EaseName reports for it.
    if (i < 0 || i >= kEaseCount) return t;
    return kCurves[i].curve(t);
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kCurves[i].name : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    // "easeOutQuad" is looked up as "OutQuad". The length test leaves a bare "ease" whole, and it
    // then matches no row.
    if (name.size() > 4 && EqualsIgnoringCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (int i = 0; i < kEaseCount; ++i)
        if (EqualsIgnoringCase(name, kCurves[i].name)) return static_cast<Ease>(i);
    return std::nullopt;
}

// On bad input the error goes to ctx and out keeps the value it had.
void FieldCodec<Ease>::Read(const nlohmann::json& j, Ease& out, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v >= 0 && v < kEaseCount) out = static_cast<Ease>(v);
        else ctx.Error("easing curve number " + std::to_string(v) + " is out of range");
        return;
    }
    if (j.is_string()) {
        if (auto ease = ParseEase(j.get<std::string>())) {
            out = *ease;
            return;
        }
    }
    // Reached by unknown names and by every other kind of JSON value, including fractional numbers
    // such as 1.5.
    ctx.Error("expected an easing curve such as \"Linear\", \"OutQuad\" or \"InOutBack\", not " + QuoteJson(j));
}

}  // namespace engine
