// Culture table, the pattern-driven date-time writer and strict reader, and the general number format.
#include "engine/platform/Culture.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Writes and reads dates, times and numbers in the style of a culture, taken from one fixed table.
// Lookups hand out pointers and references into that table, and the device culture is resolved in
// order: an explicit choice, then the environment, then the first entry. Formatting and parsing of
// date-times walk the same pattern string in runs of equal letters, so text written by one is
// accepted by the other for a valid moment with a four-digit year. The chosen culture is the one
// piece of mutable state. Numbers take a separate path that rearranges the digits of a rounded
// exponent form.
const std::array<Culture, 6>& Cultures() {
    // Built on first use and kept until the program ends, so pointers from Find stay valid. The
    // en-US entry must stay first: Device and SetDevice fall back to index 0.
    static const std::array<Culture, 6> kCultures = {
        Culture("en-US", "M/d/yyyy h:mm:ss tt", '.'), Culture("en-GB", "dd/MM/yyyy HH:mm:ss", '.'),
        Culture("de-DE", "dd.MM.yyyy HH:mm:ss", ','), Culture("fr-FR", "dd/MM/yyyy HH:mm:ss", ','),
        Culture("es-ES", "d/M/yyyy H:mm:ss", ','),    Culture("ru-RU", "dd.MM.yyyy H:mm:ss", ','),
    };
    return kCultures;
}

// Null means no explicit choice, which lets Device consult the environment. It points into the
// table and owns nothing.
const Culture* chosenDevice = nullptr;

// Only these letters form runs. Any other pattern character is a literal handled one at a time.
bool IsFieldLetter(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't'; }

// The width is a minimum, padded with zeros: 5 gives "5" at width 1 and "05" at width 2, while 12
// at width 1 stays "12".
void AppendNumber(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

// Reads a numeric field: `minDigits` to `maxDigits` digits, as many as are there.
bool ReadField(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int count = 0;
    out = 0;
    while (count < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // Reading stops at `maxDigits` even if more digits follow; the next pattern step then fails on
    // the leftover. For "d/M", the text "123/4" reads day 12 and then finds "3" where "/" is due.
    return count >= minDigits;
}

}  // namespace

const std::array<Culture, 6>& Culture::Known() { return Cultures(); }

const Culture* Culture::Find(std::string_view name) {
    // Locale names carry an encoding (".UTF-8") or modifier ("@euro") after the culture itself.
    const std::size_t end = name.find_first_of(".@");
    // "de_DE.UTF-8" becomes "de_DE" before the comparison.
    if (end != std::string_view::npos) name = name.substr(0, end);
    for (const Culture& culture : Cultures()) {
        const std::string& candidate = culture.Name();
        // Equal length is required, so a bare "de" does not match "de-DE", and indexing the
        // candidate below stays in range.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const char c = name[i] == '_' ? '-' : name[i];
            // The casts matter because std::tolower is undefined for negative char values.
            same = std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(candidate[i]));
        }
        if (same) return &culture;
    }
    return nullptr;
}

const Culture& Culture::Device() {
    if (chosenDevice) return *chosenDevice;
    // The environment is read again on each call until SetDevice makes a choice.
    if (const Culture* fromEnvironment = Find(FromEnvironment())) return *fromEnvironment;
    return Cultures()[0];
}

void Culture::SetDevice(std::string_view name) {
    chosenDevice = Find(name);
    if (!chosenDevice) {
        Log::Warning("Unknown culture \"" + std::string(name) + "\"; using en-US");
        // The fallback is stored as a real choice, so an unknown name also overrides the
        // environment until ResetDevice.
        chosenDevice = &Cultures()[0];
    }
}

void Culture::ResetDevice() { chosenDevice = nullptr; }

std::string Culture::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // The first variable with a value decides, even when it matches nothing: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives "", and Device then uses en-US.
        const Culture* culture = Find(value);
        return culture ? culture->Name() : std::string();
    }
    return {};
}

// Each run of one field letter becomes one field, and the run length is its minimum width. `i`
// advances by the whole run, so "tt" writes its marker once.
std::string Culture::FormatDateTime(const DateTime& t) const {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i];
        std::size_t run = 1;
        while (IsFieldLetter(letter) && i + run < pattern.size() && pattern[i + run] == letter) ++run;
        const int width = static_cast<int>(run);
        switch (letter) {
            case 'd': AppendNumber(out, t.day, width); break;
            case 'M': AppendNumber(out, t.month, width); break;
            case 'y': AppendNumber(out, t.year, width); break;
            case 'H': AppendNumber(out, t.hour, width); break;
            // The 12-hour clock has no zero: hour 0 gives 12, 12 stays 12 and 13 gives 1.
            case 'h': AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, width); break;
            case 'm': AppendNumber(out, t.minute, width); break;
            case 's': AppendNumber(out, t.second, width); break;
            case 't': out += t.hour < 12 ? "AM" : "PM"; break;
            default: out += letter; break;
        }
        i += run;
    }
    return out;
}

// Follows the pattern as FormatDateTime does, with `pos` moving through the text. Every failed
// step returns at once, so `pos` is never past the end when the next step begins.
std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
    DateTime t;
    // The 12-hour value and the AM/PM marker are held apart because the marker comes after the
    // hour; -1 means not seen.
    int hour12 = -1;
    int pm = -1;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i];
        std::size_t run = 1;
        while (IsFieldLetter(letter) && i + run < pattern.size() && pattern[i + run] == letter) ++run;
        i += run;
        const int minDigits = letter == 'y' ? 4 : static_cast<int>(run);
        const int maxDigits = letter == 'y' ? 4 : 2;
        bool ok = true;
        switch (letter) {
            case 'd': ok = ReadField(text, pos, minDigits, maxDigits, t.day); break;
            case 'M': ok = ReadField(text, pos, minDigits, maxDigits, t.month); break;
            case 'y': ok = ReadField(text, pos, minDigits, maxDigits, t.year); break;
            case 'H': ok = ReadField(text, pos, minDigits, maxDigits, t.hour); break;
            case 'h': ok = ReadField(text, pos, minDigits, maxDigits, hour12); break;
            case 'm': ok = ReadField(text, pos, minDigits, maxDigits, t.minute); break;
            case 's': ok = ReadField(text, pos, minDigits, maxDigits, t.second); break;
            case 't': {
                const std::string_view rest = text.substr(pos);
                ok = rest.starts_with("AM") || rest.starts_with("PM");
                if (ok) pm = rest[0] == 'P' ? 1 : 0;
                pos += 2;
                break;
            }
            default: ok = pos < text.size() && text[pos] == letter; ++pos; break;
        }
        if (!ok) return std::nullopt;
    }
    // Leftover text after a complete match is rejected.
    if (pos != text.size()) return std::nullopt;
    if (hour12 != -1) {
        if (hour12 < 1 || hour12 > 12 || pm == -1) return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon shift: 12 AM is 0, 12 PM is 12 and 1
        // PM is 13.
        t.hour = hour12 % 12 + (pm == 1 ? 12 : 0);
    }
    // Digit counts alone would let through 31 February or hour 24; this check refuses them.
    if (!t.IsValid()) return std::nullopt;
    return t;
}

std::string Culture::FormatNumber(float value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0.0f) return "0";  // negative zero too, as a player would expect

    // Seven significant digits, correctly rounded, give the digits and the decimal exponent at once.
    char buffer[32];
    // 1234.5 prints as "1.234500e+03", which splits into digits "12345", once trailing zeros are
    // dropped, and exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    const char* p = buffer;
    std::string out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // The exponent is tested after rounding. 12345678 has exponent 7 and becomes "1.234568E+07",
    // with the culture's separator in place of the point.
    if (exponent >= 7 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        AppendNumber(out, std::abs(exponent), 2);
    } else if (exponent >= 0) {
        // Exponent 3 means four integer digits, so "12345" becomes "1234.5". With fewer digits,
        // zeros fill up: "15" with exponent 6 becomes "1500000".
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits) + decimalSeparator + digits.substr(integerDigits);
        }
    } else {
        // Exponent -4 puts three zeros after the separator, so digits "12" give "0.00012".
        out += std::string("0") + decimalSeparator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

}  // namespace engine
