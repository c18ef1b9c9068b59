// Scene-file readers for the widgets' enumerations: written by name ("MiddleCenter", "Horizontal") or by
// number.
#pragma once
#include <initializer_list>
#include <string_view>

#include "engine/core/FieldCodecFwd.h"

namespace engine::ui::detail {

/// The index of an enumeration value written by name or number, `names` listing the values in order from 0; -1
/// (with the error reported to `ctx`) when it is neither.
int ReadEnumIndex(const nlohmann::json& j, LoadContext& ctx, std::initializer_list<std::string_view> names);

}  // namespace engine::ui::detail

/// Declares the scene-file reader of an enumeration of engine::ui; the value names follow in order.
#define LONGSHOT_UI_ENUM_FIELD(Enum, ...)                                                          \
    template <>                                                                                    \
    struct engine::FieldCodec<Enum> {                                                              \
        static void Read(const nlohmann::json& j, Enum& out, engine::LoadContext& ctx) {           \
            if (int i = engine::ui::detail::ReadEnumIndex(j, ctx, {__VA_ARGS__}); i >= 0) out = static_cast<Enum>(i); \
        }                                                                                          \
    }
