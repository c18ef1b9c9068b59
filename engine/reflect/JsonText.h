// The one way every loader reads JSON text (content, scenes, templates, saves): nesting is bounded before any
// recursive work, every error of the JSON library becomes a message, and bad values are quoted briefly.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Deepest nesting of lists and objects a file may have; deeper text is refused before it is parsed, so
/// nothing that walks a document recursively can run out of stack. [Limit: 256 levels]
constexpr int kMaxJsonDepth = 256;

/// Parses `text` as one JSON document. On failure returns nullopt and says why in `error` (the byte or JSON
/// pointer where it went wrong); never throws. A number too large for a double (1e999) is read as null, with
/// a warning, so the document still loads and the field's reader reports the bad value.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

/// A bad value as a message quotes it: its JSON form, cut to `maxChars` with "..." when longer.
std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace engine
