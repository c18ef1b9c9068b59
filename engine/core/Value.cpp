// Conversions of the one argument that data passes to a method.
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace engine {

// Converts the single argument that data hands to a method into the kind the method declares, and
// renders values as text. ConvertValue tries the alternatives a value may hold and yields nullopt
// where the meaning would change, instead of rounding or guessing.
const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
    }
    return "?";
}

namespace {
// The whole text must be a finite number: "1.5" passes, while "1.5x" stops early and "1e999"
// overflows to infinity, so both are refused.
std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}
}  // namespace

std::optional<Value> ConvertValue(const Value& value, ArgKind kind) {
    switch (kind) {
        // A method without an argument accepts any value and drops it.
        case ArgKind::None: return Value{};
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&value)) return *i;
            if (auto* f = std::get_if<float>(&value)) {
                // Only whole numbers convert: 3.0 gives 3, 2.5 gives nothing. As a float the limit
                // rounds up to 2147483648, so the comparison must be strict to keep the cast in
                // range; NaN fails the first test.
                if (*f == std::floor(*f) && std::fabs(*f) < 2147483647.0f) return static_cast<int>(*f);
                return std::nullopt;
            }
            if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
            if (auto* s = std::get_if<std::string>(&value)) {
                int out = 0;
                // Accepts digits with an optional minus sign and nothing around them: "12"
                // converts, "12a", "+12" and "3.0" do not, nor does a number too large for int.
                auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
                if (ec == std::errc() && ptr == s->data() + s->size()) return out;
            }
            return std::nullopt;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&value)) return *f;
            if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
            if (auto* s = std::get_if<std::string>(&value))
                if (auto d = ParseNumber(*s); d && std::fabs(*d) <= std::numeric_limits<float>::max())
                    return static_cast<float>(*d);
            // Bools end here too: they convert to int but not to float.
            return std::nullopt;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&value)) return *b;
            if (auto* i = std::get_if<int>(&value)) {
                if (*i == 0 || *i == 1) return *i == 1;
                return std::nullopt;
            }
            if (auto* s = std::get_if<std::string>(&value)) {
                if (*s == "true" || *s == "1") return true;
                if (*s == "false" || *s == "0") return false;
            }
            return std::nullopt;
        case ArgKind::String:
            // A missing argument is refused rather than passed on as an empty string.
            if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
            return ValueToString(value);
    }
    return std::nullopt;
}

std::string ValueToString(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        // A stream prints up to six significant digits without padding: 0.5 gives "0.5", where
        // std::to_string would give "0.500000".
        std::ostringstream out;
        out << *f;
        return out.str();
    }
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return "";
}

}  // namespace engine
