// The record rule: numbers, numeric strings, booleans and their text forms, reported when they do not fit.
#include "game/data/RecordReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace game {

// With a pointer it gives "levels-en at /Cities/2/Id: message"; an empty pointer drops the " at "
// part, so a problem of the whole document reads "levels-en: message".
std::string ContentProblem::ToString() const {
    std::string out = document;
    if (!pointer.empty()) out += " at " + pointer;
    return out + ": " + message;
}

ProblemSink LogProblems() {
    return [](const ContentProblem& p) { engine::Log::Warning(p.ToString()); };
}

// JSON pointers separate steps with '/' and escape with '~', so both are rewritten inside a key:
// "a/b" becomes the step "/a~1b". The child site shares the parent's sink instead of copying it.
ReadSite ReadSite::operator/(std::string_view key) const {
    std::string escaped;
    for (char c : key) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return ReadSite(sink, document, pointer + "/" + escaped);
}

ReadSite ReadSite::operator/(std::size_t index) const {
    return ReadSite(sink, document, pointer + "/" + std::to_string(index));
}

// Calling an empty std::function throws, so a site built with an empty sink drops its problems
// silently.
void ReadSite::Problem(std::string message) const {
    if (*sink) (*sink)(ContentProblem{document, pointer, std::move(message)});
}

namespace {

// The result is a view into the caller's text and must not outlive it. The casts matter because
// std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Plain decimal notation: an optional sign, digits, and for fractions a "." with digits around it.
bool IsPlainDecimal(std::string_view s, bool allowFraction) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0, fraction = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (allowFraction && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++fraction;
    }
    // Rejects leftovers such as the "e3" of "1e3", and text without a digit such as "-" or ".".
    // With fractions allowed, "5." and ".5" both pass, since one digit on either side is enough. A
    // true result also means the text is not empty, which the callers' s.front() relies on.
    return i == s.size() && digits + fraction > 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// The reader keeps references to both arguments, so they must outlive it. A value that is not an
// object is reported once here; Find then returns nullptr for each key, and the fields keep their
// defaults without further reports.
RecordReader::RecordReader(const nlohmann::json& object, const ReadSite& site) : object(object), site(site) {
    if (!object.is_object()) site.Problem("expected an object");
}

// nullptr means the key is missing, which is no problem. A key holding JSON null is found, fits
// none of the types and is reported.
const nlohmann::json* RecordReader::Find(std::string_view key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool RecordReader::ReadInt(const nlohmann::json& value, std::int32_t& out) {
    constexpr double kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_integer()) {
        // Unsigned values are checked in their own type: 18446744073709551615 fetched as a signed
        // number would become -1 and pass the range check.
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(kMax)) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        auto v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction ("3.0") is still that number.
        double v = value.get<double>();
        // The range is checked before the cast because converting an out-of-range double is
        // undefined. 3.5 fails the floor comparison, NaN fails it too, and infinity fails the
        // range.
        if (v != std::floor(v) || v < kMin || v > kMax) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_string()) {
        std::string_view s = Trim(value.get_ref<const std::string&>());
        // Stricter than for JSON numbers: the string "3.0" is refused although the number 3.0 is
        // accepted.
        if (!IsPlainDecimal(s, false)) return false;
        // std::from_chars does not accept a leading plus sign.
        if (s.front() == '+') s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Digits alone do not guarantee a fit: "3000000000" gets this far and fails with an
        // out-of-range error.
        return ec == std::errc() && end == s.data() + s.size();
    }
    return false;
}

void RecordReader::Bad(std::string_view key, const nlohmann::json& value, std::string_view expected) const {
    (site / key).Problem("\"" + std::string(key) + "\" holds " + engine::QuoteJson(value) + ", expected " + std::string(expected) +
                         "; the default is kept");
}

void RecordReader::operator()(std::string_view key, std::int32_t& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    std::int32_t v = 0;
    if (ReadInt(*value, v)) out = v;
    else Bad(key, *value, "a whole number");
}

void RecordReader::operator()(std::string_view key, float& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (value->is_number()) {
        out = value->get<float>();
        return;
    }
    if (value->is_string()) {
        std::string_view s = Trim(value->get_ref<const std::string&>());
        if (IsPlainDecimal(s, true)) {
            if (s.front() == '+') s.remove_prefix(1);
            float v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
            // A number too large for a float sets ec and falls through to the report, leaving the
            // field untouched.
            if (ec == std::errc() && end == s.data() + s.size()) {
                out = v;
                return;
            }
        }
    }
    Bad(key, *value, "a number");
}

void RecordReader::operator()(std::string_view key, bool& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (value->is_boolean()) {
        out = value->get<bool>();
        return;
    }
    // Only the two words count, in either case and with outer spaces ignored, so " TRUE " is true.
    // The numbers 0 and 1 are reported instead of converted.
    if (value->is_string()) {
        std::string_view s = Trim(value->get_ref<const std::string&>());
        if (EqualsIgnoreCase(s, "true")) return void(out = true);
        if (EqualsIgnoreCase(s, "false")) return void(out = false);
    }
    Bad(key, *value, "true or false");
}

void RecordReader::operator()(std::string_view key, std::string& out) {
    const nlohmann::json* value = Find(key);
    if (!value) return;
    if (value->is_string()) out = value->get<std::string>();
    else if (value->is_number() || value->is_boolean()) out = value->dump();
    else Bad(key, *value, "a text");
}

}  // namespace game
