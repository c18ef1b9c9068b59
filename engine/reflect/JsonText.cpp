// Bounded JSON reading: a linear depth scan first, then the library's parser with all its exceptions caught.
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {

/// The byte offset where the nesting first goes deeper than the limit, or npos.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    if (std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (byte " + std::to_string(at) + ")";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not valid JSON (byte " + std::to_string(e.byte) + "): " + e.what();
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double, such as 1e999, is valid JSON the library cannot hold.
        error = std::string("a value out of range: ") + e.what();
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not readable: ") + e.what();
    }
    return std::nullopt;
}

std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars) {
    std::string text;
    try {
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception&) {
        text = "(unprintable)";
    }
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

}  // namespace engine
