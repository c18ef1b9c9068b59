// Scene-file readers for the widgets' enumerations: written by name ("MiddleCenter", "Horizontal") or by
// number.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflect/FieldCodec.h"

namespace engine::ui::detail {

/// `names` lists the enumeration's values in order, from 0.
template <class E>
void ReadEnum(const nlohmann::json& j, E& out, LoadContext& ctx,
              std::initializer_list<std::string_view> names) {
    int count = static_cast<int>(names.size());
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v >= 0 && v < count)
            out = static_cast<E>(v);
        else
            ctx.Error("value " + std::to_string(v) + " is out of range");
        return;
    }
    if (j.is_string()) {
        int i = 0;
        for (std::string_view name : names) {
            if (name == j.get<std::string>()) {
                out = static_cast<E>(i);
                return;
            }
            ++i;
        }
    }
    std::string expected;
    for (std::string_view name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
    ctx.Error("expected one of " + expected + ", not " + j.dump());
}

}  // namespace engine::ui::detail

/// Declares the scene-file reader of an enumeration of engine::ui; the value names follow in order.
#define LONGSHOT_UI_ENUM_FIELD(Enum, ...)                                                \
    template <>                                                                          \
    struct engine::FieldCodec<Enum> {                                                    \
        static void Read(const nlohmann::json& j, Enum& out, engine::LoadContext& ctx) { \
            engine::ui::detail::ReadEnum(j, out, ctx, {__VA_ARGS__});                    \
        }                                                                                \
    }
