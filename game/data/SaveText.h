// The fixed text form both JSON saves are written in: one line, every scalar as a JSON string.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

/// Objects as {"key":value, "key":value} in insertion order, arrays as [ a, b ] (empty: "[  ]"), every
/// number, boolean and text as a JSON string; null is written as an empty string.
/// Strings escape backslash, quote, line feed, carriage return, tab, backspace and form feed the JSON way
/// (other control characters as \u00XX); every other character is written unchanged.
std::string WriteSaveText(const nlohmann::ordered_json& value);

}  // namespace game
