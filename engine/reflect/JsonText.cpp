// Bounded JSON reading: a linear depth scan first, then the library's parser with all its exceptions caught.
#include "engine/reflect/JsonText.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

/// Follows a scan through JSON text character by character and tells which characters belong to a string
/// (its quotes included), where brackets and digits mean nothing.
class StringTracker {
public:
    bool InString(char c) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            return true;
        }
        inString = c == '"';
        return inString;
    }

private:
    bool inString = false, escaped = false;
};

/// The byte offset where the nesting first goes deeper than the limit, or npos.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    StringTracker strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (strings.InString(c)) continue;
        if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// The text with every number too large for a double (1e999, valid JSON) turned into null, so the document
/// still reads and the reader of that field reports a bad value (null is neither a number, a text nor a
/// flag); nullopt when there is none (the usual case: nothing is copied).
std::optional<std::string> NullHugeNumbers(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    StringTracker strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (strings.InString(c)) continue;
        if (c != '-' && !(c >= '0' && c <= '9')) continue;
        std::size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        const std::string token(text.substr(i, end - i));
        const double value = std::strtod(token.c_str(), nullptr);
        if (std::isinf(value)) {
            Log::Warning("the number " + token.substr(0, 40) + " at byte " + std::to_string(i) +
                         " is too large to hold; it is read as null");
            if (!out) out.emplace();
            out->append(text.substr(copied, i - copied));
            out->append("null");
            copied = end;
        }
        i = end - 1;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    if (std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (byte " + std::to_string(at) + ")";
        return std::nullopt;
    }
    const std::optional<std::string> nulled = NullHugeNumbers(text);
    if (nulled) text = *nulled;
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
