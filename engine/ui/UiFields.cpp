// Reading the widgets' enumerations from scene files, by name or by number.
#include "engine/ui/UiFields.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"
#include "engine/reflect/LoadContext.h"

namespace engine::ui::detail {

// Turns an enumeration value from a scene file, given as an integer or as an exact, case-sensitive
// name, into its position in `names`. On failure it reports to `ctx` and returns -1, which makes
// the generated readers keep the field's present value.
int ReadEnumIndex(const nlohmann::json& j, LoadContext& ctx, std::initializer_list<std::string_view> names) {
    int count = static_cast<int>(names.size());
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v >= 0 && v < count) return v;
        ctx.Error("value " + std::to_string(v) + " is out of range");
        return -1;
    }
    if (j.is_string()) {
        int i = 0;
        for (std::string_view name : names) {
            if (name == j.get<std::string>()) return i;
            ++i;
        }
    }
    // Reached by unknown names and by other kinds of JSON, fractional numbers included.
    std::string expected;
    for (std::string_view name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
    ctx.Error("expected one of " + expected + ", not " + QuoteJson(j));
    return -1;
}

}  // namespace engine::ui::detail
