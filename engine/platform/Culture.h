// The device culture: how dates, times and numbers are written for the player and read back from saves.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/DateTime.h"

namespace engine {

/// A culture's general date-and-time pattern (short date, then long time to whole seconds; .NET's "G")
/// and its general number format, for en-US (the default), en-GB, de-DE, fr-FR, es-ES and ru-RU.
class Culture {
public:
    /// nullptr when unknown. Accepts "de-DE", "de_DE", "de_DE.UTF-8", "de_DE@euro", in any letter case.
    static const Culture* Find(std::string_view name);
    /// Every culture the game knows, en-US first.
    static const std::array<Culture, 6>& Known();
    /// The culture chosen by SetDevice, else the one the environment names, else en-US.
    static const Culture& Device();
    /// An unknown name logs a warning and falls back to en-US.
    static void SetDevice(std::string_view name);
    /// Forgets SetDevice's choice, so Device() follows the environment again (tests).
    static void ResetDevice();
    /// The culture named by the first non-empty of LC_ALL, LC_TIME, LANG (the variable that is in force,
    /// as for the C library); "" when it names none of ours ("C" and "POSIX" name none).
    static std::string FromEnvironment();

    const std::string& Name() const { return name; }
    char DecimalSeparator() const { return decimalSeparator; }
    /// The pattern in .NET notation, e.g. "dd.MM.yyyy HH:mm:ss".
    const std::string& DateTimePattern() const { return pattern; }

    /// `t` must be valid (DateTime::IsValid).
    std::string FormatDateTime(const DateTime& t) const;
    /// Strict: only text in this culture's own pattern with in-range fields; nullopt otherwise. Single-letter
    /// fields take one or two digits, doubled letters exactly two, the year exactly four.
    std::optional<DateTime> ParseDateTime(std::string_view text) const;
    /// General format of a single-precision number: at most 7 significant digits, no trailing zeros, the
    /// culture's decimal separator, "-" for negatives; exponent form ("1.234568E+07") where .NET's "G" uses it.
    std::string FormatNumber(float value) const;

    Culture(std::string name, std::string pattern, char decimalSeparator)
        : name(std::move(name)), pattern(std::move(pattern)), decimalSeparator(decimalSeparator) {}

private:
    std::string name;
    std::string pattern;
    char decimalSeparator;
};

}  // namespace engine
