// The one argument a registered method may take from data: none, an int, a float, a bool or a string.
#pragma once
#include <optional>
#include <string>
#include <variant>

namespace engine {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

const char* ArgKindName(ArgKind kind);

/// Converts a value to the kind a method takes (numbers between int and float, text parsed strictly,
/// bools from "true"/"false"/0/1). nullopt when it does not convert.
std::optional<Value> ConvertValue(const Value& value, ArgKind kind);

/// Text form of a value, for logs and the automation driver.
std::string ValueToString(const Value& value);

}  // namespace engine
