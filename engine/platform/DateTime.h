// Local civil date and time to whole seconds, and the wall clock the game reads it from.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A local civil date and time to whole seconds. No time zone is attached: it is what the device clock shows.
/// Fields are only meaningful when valid (see IsValid); FromSeconds and the parsers only ever produce valid values.
struct DateTime {
    int year = 1;    ///< [Limit: 1..9999 for text forms]
    int month = 1;   ///< [Limit: 1..12]
    int day = 1;     ///< [Limit: 1..days of the month]
    int hour = 0;    ///< [Limit: 0..23]
    int minute = 0;  ///< [Limit: 0..59]
    int second = 0;  ///< [Limit: 0..59]

    /// Civil seconds since 1970-01-01 00:00:00, proleptic Gregorian calendar (negative before 1970).
    static DateTime FromSeconds(std::int64_t secondsSinceEpoch);
    std::int64_t ToSeconds() const;

    /// Both round the shifted moment down to whole seconds; a non-finite shift leaves the moment unchanged.
    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const;

    /// "YYYY-MM-DD HH:MM:SS"; nullopt on anything else or on out-of-range fields.
    static std::optional<DateTime> ParseIso(std::string_view text);
    std::string ToIso() const;

    /// True when every field is in range (years 1..9999, the day exists in its month).
    bool IsValid() const;
    static int DaysInMonth(int year, int month);

    auto operator<=>(const DateTime&) const = default;
};

/// The wall clock the game reads. Normal runs: the system's local time. Headless runs: starts at a given
/// moment and advances only with the virtual real time the app loop feeds it. Either way the automation
/// driver can move it by minutes.
class WallClock {
public:
    static DateTime Now();
    /// Now with the fraction of the current second, as civil seconds since the epoch; for intervals that
    /// must not lose the part of a second a DateTime drops.
    static double NowSeconds();

    static void UseSystemClock();                 ///< the default
    static void UseVirtualClock(DateTime start);  ///< from here on only Advance() moves it (and MoveMinutes)
    static void Advance(double realSeconds);      ///< virtual clock only; values <= 0 are ignored [Limit: total <= 100 years]
    /// An offset kept in both modes; may be negative. False (and no move) past the limit. [Limit: total within ±100 years]
    static bool MoveMinutes(double minutes);
    static bool IsVirtual();
    static void Reset();                          ///< system clock, no offset (tests)
};

}  // namespace engine
