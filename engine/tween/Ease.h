// Named easing curves: how a tween's progress through its duration becomes progress through its values.
#pragma once
#include <optional>
#include <string_view>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

/// The standard set. Scene files and code name a curve "Linear" or direction then family: "InQuad",
/// "OutBack", "InOutElastic"; an "ease" prefix ("easeOutBack") is accepted too, letters in any case.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The curve at `t`: exactly 0 at t <= 0 and exactly 1 at t >= 1; Back and Elastic leave 0..1 in between.
float Evaluate(Ease ease, float t);
/// The curve's name in its canonical form ("OutBack").
std::string_view EaseName(Ease ease);
/// nullopt for a name that is not a curve.
std::optional<Ease> ParseEase(std::string_view name);

/// Scene files write a curve by name ("OutBack") or by its number in the list above.
template <>
struct FieldCodec<Ease> {
    static void Read(const nlohmann::json& j, Ease& out, LoadContext& ctx);
};

}  // namespace engine
