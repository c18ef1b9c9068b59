// Civil calendar arithmetic (days from and to 1970-01-01) and the system or virtual wall clock.
#include "engine/platform/DateTime.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given proleptic Gregorian date; counts in 400-year eras so that it is
// exact for any year, before 1970 included.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, int count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Clock state: the main loop is the only caller, so plain statics suffice. Shifts are kept in whole
// nanoseconds so that thousands of 1/60 s frames add up without drifting below a second boundary.
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
bool virtualMode = false;
std::int64_t virtualStart = 0;    // civil seconds
std::int64_t virtualElapsed = 0;  // nanoseconds fed by Advance
std::int64_t offsetNanos = 0;     // MoveMinutes, both modes

// A shift of the clock larger than this is refused; it also keeps the nanosecond sums far from overflow.
constexpr double kMaxShiftSeconds = 100.0 * 366 * 86400;

std::int64_t ToNanos(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

std::string Describe(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

bool WithinShiftLimit(std::int64_t currentNanos, double addSeconds) {
    return std::isfinite(addSeconds) && std::fabs(static_cast<double>(currentNanos) / 1e9 + addSeconds) <= kMaxShiftSeconds;
}

// The current local moment as whole civil seconds plus nanoseconds of the running second.
void CurrentMoment(std::int64_t& seconds, std::int64_t& nanos) {
    std::int64_t extra = offsetNanos;
    if (virtualMode) {
        seconds = virtualStart;
        extra += virtualElapsed;
    } else {
        const auto now = std::chrono::system_clock::now();
        const std::time_t whole = std::chrono::system_clock::to_time_t(now);
        extra += std::chrono::duration_cast<std::chrono::nanoseconds>(now - std::chrono::system_clock::from_time_t(whole))
                     .count();
        std::tm local{};
        localtime_r(&whole, &local);
        const DateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second reads as :59
        seconds = t.ToSeconds();
    }
    seconds += FloorDiv(extra, kNanosPerSecond);
    nanos = extra - FloorDiv(extra, kNanosPerSecond) * kNanosPerSecond;
}

}  // namespace

DateTime DateTime::FromSeconds(std::int64_t secondsSinceEpoch) {
    const std::int64_t days = FloorDiv(secondsSinceEpoch, kSecondsPerDay);
    const std::int64_t rest = secondsSinceEpoch - days * kSecondsPerDay;
    DateTime t;
    std::int64_t y = 0;
    CivilFromDays(days, y, t.month, t.day);
    t.year = static_cast<int>(y);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::AddSeconds(double s) const {
    if (!std::isfinite(s)) return *this;
    return FromSeconds(ToSeconds() + static_cast<std::int64_t>(std::floor(s)));
}

DateTime DateTime::AddMinutes(double m) const { return AddSeconds(m * 60.0); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // Fixed layout "YYYY-MM-DD HH:MM:SS": digits at fixed offsets, separators checked one by one.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    DateTime t;
    if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) || !ReadDigits(text, 8, 2, t.day) ||
        !ReadDigits(text, 11, 2, t.hour) || !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second))
        return std::nullopt;
    if (!t.IsValid()) return std::nullopt;
    return t;
}

std::string DateTime::ToIso() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

double WallClock::NowSeconds() {
    std::int64_t seconds = 0, nanos = 0;
    CurrentMoment(seconds, nanos);
    return static_cast<double>(seconds) + static_cast<double>(nanos) / 1e9;
}

DateTime WallClock::Now() {
    std::int64_t seconds = 0, nanos = 0;
    CurrentMoment(seconds, nanos);
    return DateTime::FromSeconds(seconds);
}

void WallClock::UseSystemClock() { virtualMode = false; }

void WallClock::UseVirtualClock(DateTime start) {
    virtualMode = true;
    virtualStart = start.ToSeconds();
    virtualElapsed = 0;
}

void WallClock::Advance(double realSeconds) {
    if (!virtualMode || !(realSeconds > 0.0)) return;
    if (!WithinShiftLimit(virtualElapsed, realSeconds)) {
        Log::Warning("WallClock: refused to advance the virtual clock by " + Describe(realSeconds) + " s");
        return;
    }
    virtualElapsed += ToNanos(realSeconds);
}

bool WallClock::MoveMinutes(double minutes) {
    if (!WithinShiftLimit(offsetNanos, minutes * 60.0)) {
        Log::Warning("WallClock: refused to move the clock by " + Describe(minutes) + " minutes");
        return false;
    }
    offsetNanos += ToNanos(minutes * 60.0);
    return true;
}

bool WallClock::IsVirtual() { return virtualMode; }

void WallClock::Reset() {
    virtualMode = false;
    virtualStart = 0;
    virtualElapsed = 0;
    offsetNanos = 0;
}

}  // namespace engine
