// Calendar arithmetic, the ISO form of the --clock option, and the system and virtual wall clock.
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(DateTime, SecondsRoundTripAcrossCalendarEdges) {
    struct Case { DateTime t; std::int64_t seconds; };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 2, 29, 12, 0, 0}, 951825600},
        {{2026, 12, 22, 18, 36, 19}, 1797964579},
        {{2100, 3, 1, 0, 0, 0}, 4107542400},  // 2100 is no leap year
        {{1, 1, 1, 0, 0, 0}, -62135596800},
    };
    // Each row is checked in both directions, so an error in one conversion can't hide behind the
    // other. Seconds count from the start of 1970, so the second before it is -1 and year 1 is far
    // below zero.
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToSeconds(), c.seconds) << c.t.ToIso();
        EXPECT_EQ(DateTime::FromSeconds(c.seconds), c.t) << c.seconds;
    }
}

TEST(DateTime, AddRoundsDownToWholeSeconds) {
    const DateTime t{2024, 2, 28, 23, 59, 59};
    EXPECT_EQ(t.AddSeconds(1.0), (DateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(t.AddSeconds(0.9), t);
    // Rounding is towards the past, not towards zero: 59 s less 0.1 is 58.9, which reads as 58.
    // Cutting off the fraction of the shift itself would leave the time at 59.
    EXPECT_EQ(t.AddSeconds(-0.1), (DateTime{2024, 2, 28, 23, 59, 58}));
    EXPECT_EQ(t.AddMinutes(-5.5), (DateTime{2024, 2, 28, 23, 54, 29}));
    // 366 days, not 365, lead to the same date a year on, because the span crosses 29 February
    // 2024.
    EXPECT_EQ(t.AddMinutes(24 * 60 * 366.0), (DateTime{2025, 2, 28, 23, 59, 59}));
}

TEST(DateTime, ParseIsoIsStrict) {
    EXPECT_EQ(DateTime::ParseIso("2024-02-29 23:59:59"), (DateTime{2024, 2, 29, 23, 59, 59}));
    EXPECT_EQ(DateTime::ParseIso("2026-12-22 18:36:19")->ToIso(), "2026-12-22 18:36:19");
    // Each string breaks one rule: a day, month, hour, minute or second out of range, a one-digit
    // month, a `T` for the space, a trailing space, or year 0.
    for (const char* bad : {"", "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
                            "2024-01-01 10:60:00", "2024-01-01 10:00:60", "2024-1-01 10:00:00",
                            "2024-01-01T10:00:00", "2024-01-01 10:00:00 ", "0000-01-01 00:00:00", "nope"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

class WallClockTest : public ::testing::Test {
protected:
    // The clock is static state shared by the whole process; without this a virtual time or an
    // offset would leak into the tests run after this one.
    void TearDown() override { WallClock::Reset(); }
};

TEST_F(WallClockTest, VirtualClockMovesOnlyWithAdvanceAndMinuteMoves) {
    const DateTime start{2026, 12, 22, 23, 59, 0};
    WallClock::UseVirtualClock(start);
    EXPECT_EQ(WallClock::Now(), start);

    // 60 s in frames of 1/60 s must land exactly on the next minute, not a second short.
    for (int i = 0; i < 3600; ++i) WallClock::Advance(1.0 / 60.0);
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 12, 23, 0, 0, 0}));

    WallClock::Advance(0.5);
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 12, 23, 0, 0, 0}));
    // Now() shows whole seconds, but the half second is kept: 60 s of frames plus 0.5 is 60.5 s
    // since the start.
    EXPECT_NEAR(WallClock::NowSeconds() - static_cast<double>(start.ToSeconds()), 60.5, 1e-3);
    WallClock::Advance(-100.0);  // real time does not run backwards
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 12, 23, 0, 0, 0}));

    WallClock::MoveMinutes(25);
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 12, 23, 0, 25, 0}));
    // Unlike Advance, MoveMinutes may go back: 00:25:00 less 30 min 30 s is 23:54:30 the day
    // before.
    WallClock::MoveMinutes(-30.5);
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 12, 22, 23, 54, 30}));
}

TEST_F(WallClockTest, SystemClockTakesMinuteOffsetsButIgnoresAdvance) {
    const DateTime before = WallClock::Now();
    WallClock::Advance(3600.0);
    const DateTime unmoved = WallClock::Now();
    // The clock really runs between the two reads, so a few seconds are allowed; had Advance
    // counted, the difference would be about 3600.
    EXPECT_LT(unmoved.ToSeconds() - before.ToSeconds(), 5);

    WallClock::MoveMinutes(-120);
    const std::int64_t shift = WallClock::Now().ToSeconds() - unmoved.ToSeconds();
    EXPECT_NEAR(static_cast<double>(shift), -7200.0, 5.0);

    WallClock::Reset();
    EXPECT_NEAR(static_cast<double>(WallClock::Now().ToSeconds() - unmoved.ToSeconds()), 0.0, 5.0);
    EXPECT_FALSE(WallClock::IsVirtual());
}

TEST_F(WallClockTest, AbsurdShiftsAreRefusedNotOverflowed) {
    WallClock::UseVirtualClock({2026, 1, 1, 0, 0, 0});
    EXPECT_FALSE(WallClock::MoveMinutes(1e300));
    WallClock::Advance(1e300);
    // NaN compares false with every limit, so a plain "too large" test would let it through.
    EXPECT_FALSE(WallClock::MoveMinutes(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(WallClock::MoveMinutes(-60));
    EXPECT_TRUE(WallClock::MoveMinutes(60));
    // The moves of -60 and +60 cancel out, so landing on the start also shows that no refused
    // shift left a trace, including that of Advance, whose result isn't checked above.
    EXPECT_EQ(WallClock::Now(), (DateTime{2026, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
