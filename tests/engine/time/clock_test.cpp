/*
 * Tests dates, time spans and clocks that measure time in ticks of 100 nanoseconds, with dates
 * counted from the first day of year 1. Most expected values come from a helper that builds dates
 * out of parts, while tick and Unix constants written as plain numbers anchor that helper
 * independently. Larger sets of cases sit in tables whose name or format is printed on failure.
 * The clock tests drive a manual clock by hand and compare UTC with local time. Two tests change
 * process-wide state, the current clock and the TZ variable, and end by selecting the system clock
 * again and restoring the variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/Clock.h"

namespace {

using dg::DateTime;
using dg::DayOfWeek;
using dg::TimeSpan;

// Builds a date that the test expects to be valid. Impossible parts record a failure and yield the
// default date, so the calling test carries on with tick 0. The check is an EXPECT because gtest's
// ASSERT macros return without a value and cannot be used in a function that returns one.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto dt = DateTime::FromParts(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d;
    return dt.value_or(DateTime());
}

TEST(DateTime, UnixEpochAndTicks) {
    // The epoch lies 719162 days after 0001-01-01, and 719162 * 864000000000 ticks per day gives
    // this number.
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Ticks(), 621355968000000000);
    EXPECT_EQ(At(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(At(1970, 1, 1).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime().Ticks(), 0);
    // Parts stop at whole milliseconds, which leaves the last 9999 ticks of the final millisecond
    // to be added by hand. Together they reach the largest tick value exactly, with no saturation
    // involved.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, PastTheYear2038) {
    const DateTime t = DateTime::FromUnixSeconds(2147483648LL); // one past the int32 limit
    EXPECT_EQ(t, At(2038, 1, 19, 3, 14, 8));
    EXPECT_EQ(t.ToUnixSeconds(), 2147483648LL);
    EXPECT_EQ(At(2100, 1, 1).ToUnixSeconds(), 4102444800LL);
    // Negative seconds count back from the epoch; 86400 of them make one day, so this is midnight
    // of the day before.
    EXPECT_EQ(DateTime::FromUnixSeconds(-86400), At(1969, 12, 31));
    // Before the epoch a fraction rounds down, to the earlier second.
    EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 500).ToUnixSeconds(), -1);
}

// Checks that a tick count splits into the right calendar fields, at both ends of the range and
// around leap years. The day of the year shows the leap day at work: 31 + 29 = 60 for 29 February
// 2000, and 366 for the last day of 2024.
TEST(DateTime, CalendarFields) {
    struct Case {
        const char* name;
        DateTime t;
        int year, month, day, hour, minute, second, ms;
        DayOfWeek dow;
        int dayOfYear;
    };
    const Case cases[] = {
        {"first day", DateTime(), 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {"file time epoch", At(1601, 1, 1), 1601, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {"unix epoch", At(1970, 1, 1), 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
        {"leap day 2000", At(2000, 2, 29, 13, 7, 9, 250), 2000, 2, 29, 13, 7, 9, 250, DayOfWeek::Tuesday, 60},
        {"end of a leap year", At(2024, 12, 31, 23, 59, 59, 999), 2024, 12, 31, 23, 59, 59, 999, DayOfWeek::Tuesday,
         366},
        {"2026-12-27 is a Sunday", At(2026, 12, 27, 9, 5, 3), 2026, 12, 27, 9, 5, 3, 0, DayOfWeek::Sunday, 361},
        {"last day", DateTime::FromTicks(DateTime::MaxTicks), 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.Year(), c.year) << c.name;
        EXPECT_EQ(c.t.Month(), c.month) << c.name;
        EXPECT_EQ(c.t.Day(), c.day) << c.name;
        EXPECT_EQ(c.t.Hour(), c.hour) << c.name;
        EXPECT_EQ(c.t.Minute(), c.minute) << c.name;
        EXPECT_EQ(c.t.Second(), c.second) << c.name;
        EXPECT_EQ(c.t.Millisecond(), c.ms) << c.name;
        EXPECT_EQ(c.t.DayOfWeek(), c.dow) << c.name;
        EXPECT_EQ(c.t.DayOfYear(), c.dayOfYear) << c.name;
        EXPECT_EQ(c.t.Date(), At(c.year, c.month, c.day)) << c.name;
        // The date and the time of day must add up to the original without loss. In the last row
        // the millisecond reads 999, yet 9999 further ticks remain, and TimeOfDay has to keep them
        // for this to hold.
        EXPECT_EQ(c.t.Date() + c.t.TimeOfDay(), c.t) << c.name;
    }
}

// Each refused row breaks one rule, so a failure points at the missing check. The four rows for 29
// February cover the whole Gregorian rule: 2024 divides by 4, 2023 does not, 1900 is a century,
// and 2000 divides by 400.
TEST(DateTime, FromPartsRefusesImpossibleDates) {
    struct Case {
        const char* name;
        int y, mo, d, h, mi, s, ms;
        bool ok;
    };
    const Case cases[] = {
        {"leap day in a leap year", 2024, 2, 29, 0, 0, 0, 0, true},
        {"leap day in a common year", 2023, 2, 29, 0, 0, 0, 0, false},
        {"century without leap day", 1900, 2, 29, 0, 0, 0, 0, false},
        {"400-year leap day", 2000, 2, 29, 0, 0, 0, 0, true},
        {"April 31", 2024, 4, 31, 0, 0, 0, 0, false},
        {"year 0", 0, 1, 1, 0, 0, 0, 0, false},
        {"year 10000", 10000, 1, 1, 0, 0, 0, 0, false},
        {"month 13", 2024, 13, 1, 0, 0, 0, 0, false},
        {"day 0", 2024, 1, 0, 0, 0, 0, 0, false},
        {"hour 24", 2024, 1, 1, 24, 0, 0, 0, false},
        {"minute 60", 2024, 1, 1, 0, 60, 0, 0, false},
        {"second -1", 2024, 1, 1, 0, 0, -1, 0, false},
        {"millisecond 1000", 2024, 1, 1, 0, 0, 0, 1000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value(), c.ok) << c.name;
}

// Results outside the range stop at the first or last tick instead of wrapping or failing. Amounts
// given as floating point are rounded to whole milliseconds, halves away from zero: 0.0004 s is
// 0.4 ms and adds nothing, 0.0005 s is half a millisecond and adds 10000 ticks. AddTicks is exact,
// which is why it supplies the expected values.
TEST(DateTime, ArithmeticSaturatesAndRoundsToMilliseconds) {
    const DateTime max = DateTime::FromTicks(DateTime::MaxTicks);
    const DateTime base = At(2024, 6, 1, 12);
    struct Case {
        const char* name;
        DateTime got, expected;
    };
    const Case cases[] = {
        {"ticks past the end", max.AddTicks(1), max},
        {"days before the start", DateTime().AddDays(-1), DateTime()},
        {"huge seconds", base.AddSeconds(1e30), max},
        {"huge negative days", base.AddDays(-1e30), DateTime()},
        {"int64 ticks", base.AddTicks(std::numeric_limits<std::int64_t>::max()), max},
        {"NaN adds nothing", base.AddSeconds(std::nan("")), base},
        {"below half a millisecond", base.AddSeconds(0.0004), base},
        {"half a millisecond rounds away from zero", base.AddSeconds(0.0005), base.AddTicks(10000)},
        {"negative half", base.AddSeconds(-0.0005), base.AddTicks(-10000)},
        {"one and a half seconds", base.AddSeconds(1.5), base.AddTicks(15000000)},
        {"a day", base.AddDays(1), At(2024, 6, 2, 12)},
        {"hours across a month", base.AddHours(24 * 30), At(2024, 7, 1, 12)},
        {"minutes", base.AddMinutes(-90), At(2024, 6, 1, 10, 30)},
        {"milliseconds", base.AddMilliseconds(1.4), base.AddTicks(10000)},
        {"span", base + TimeSpan::FromHours(1.5), At(2024, 6, 1, 13, 30)},
        {"from ticks below zero", DateTime::FromTicks(-5), DateTime()},
        {"unix seconds saturate", DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::max()), max},
        {"negative unix seconds saturate", DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::min()),
         DateTime()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.Ticks(), c.expected.Ticks()) << c.name;
    // Noon to the following midnight is 12 of 24 hours, so subtracting two dates gives a span of
    // half a day.
    EXPECT_DOUBLE_EQ((At(2024, 6, 2, 0) - At(2024, 6, 1, 12)).TotalDays(), 0.5);
    EXPECT_LT(At(2024, 1, 1), At(2024, 1, 2));
}

TEST(DateTime, FileTimes) {
    EXPECT_EQ(At(1601, 1, 1).ToFileTimeUtc(), 0);
    // From 1601 to 2000 there are 399 * 365 + 96 = 145731 days, and at 864000000000 ticks per day
    // that is this number. File times use the same tick length as DateTime and differ in their
    // starting point.
    EXPECT_EQ(At(2000, 1, 1).ToFileTimeUtc(), 125911584000000000);
    EXPECT_EQ(DateTime::FromFileTimeUtc(125911584000000000), At(2000, 1, 1));
    EXPECT_EQ(At(1500, 1, 1).ToFileTimeUtc(), 0); // no file time before 1601
    // The two directions are not symmetric before 1601. Reading -1 gives the tick before the
    // epoch, while writing an earlier date gives 0, so such dates do not survive a round trip.
    EXPECT_EQ(DateTime::FromFileTimeUtc(-1), At(1601, 1, 1).AddTicks(-1));
}

// Token length decides the padding: MM gives two digits and M gives one where one is enough.
// Fractions are cut, not rounded, so 7 ms prints as 007 with three places and 00 with two. Quotes
// and a backslash turn format letters into plain text.
TEST(DateTime, ToStringFormats) {
    const DateTime t = At(2026, 12, 27, 9, 5, 3, 7);
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-12-27 09:05:03"},
        {"yyyyMMdd", "20261227"},
        {"HH:mm:ss", "09:05:03"},
        {"yyyy/MM/dd HH:mm:ss", "2026/12/27 09:05:03"},
        {"yyyy-MM-dd_HH-mm-ss", "2026-12-27_09-05-03"},
        {"HH:mm:ss.fff", "09:05:03.007"},
        {"ff", "00"},
        {"fffffff", "0070000"},
        {"yy M d H m s", "26 12 27 9 5 3"},
        {"dddd, MMMM d", "Sunday, December 27"},
        {"ddd MMM", "Sun Dec"},
        {"h:mm tt", "9:05 AM"},
        {"'Day' d", "Day 27"},
        {"\\d d", "d 27"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.expected) << c.format;
    EXPECT_EQ(At(5, 3, 1).ToString("yyyy"), "0005");
    // On the 12-hour clock hour 0 and hour 12 both print as 12, and only the AM or PM mark tells
    // midnight from noon.
    EXPECT_EQ(At(2024, 1, 1, 12).ToString("hh tt"), "12 PM");
    EXPECT_EQ(At(2024, 1, 1, 0).ToString("h tt"), "12 AM");
}

// The text must match the format from the first character to the last, and anything else yields
// nullopt. Parts absent from the format take their lowest value: a bare time lands on 1 January of
// year 1, and a bare year on its first day. Two-digit years switch century between 49, read as
// 2049, and 50, read as 1950.
TEST(DateTime, ParseExact) {
    struct Case {
        const char* name;
        const char* text;
        const char* format;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"server time", "2024/03/05 17:04:09", "yyyy/MM/dd HH:mm:ss", At(2024, 3, 5, 17, 4, 9)},
        {"date only", "2024/03/05", "yyyy/MM/dd", At(2024, 3, 5)},
        {"two-digit tokens need two digits", "2024/3/5", "yyyy/MM/dd", std::nullopt},
        {"one-letter tokens take one or two", "2024/3/15", "yyyy/M/d", At(2024, 3, 15)},
        {"fraction", "12:00:00.123", "HH:mm:ss.fff", At(1, 1, 1, 12, 0, 0, 123)},
        {"two-digit year", "49-01-02", "yy-MM-dd", At(2049, 1, 2)},
        {"two-digit year last century", "50-01-02", "yy-MM-dd", At(1950, 1, 2)},
        {"impossible date", "2023/02/29", "yyyy/MM/dd", std::nullopt},
        {"hour 24", "2024/03/05 24:00:00", "yyyy/MM/dd HH:mm:ss", std::nullopt},
        {"leading white space", " 2024/03/05", "yyyy/MM/dd", std::nullopt},
        {"trailing text", "2024/03/05x", "yyyy/MM/dd", std::nullopt},
        {"wrong separator", "2024-03-05", "yyyy/MM/dd", std::nullopt},
        {"short year", "224/03/05", "yyyy/MM/dd", std::nullopt},
        {"quoted literal", "T2024", "'T'yyyy", At(2024, 1, 1)},
        {"empty text", "", "yyyy", std::nullopt},
        {"names are not parsed", "Dec", "MMM", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTime::ParseExact(c.text, c.format), c.expected) << c.name;

    const DateTime t = At(2031, 7, 4, 23, 59, 1, 45);
    // Formatting and parsing with one format must return the same date. The 45 ms are written as
    // 045, so a parser that dropped the leading zero would read a different fraction.
    EXPECT_EQ(DateTime::ParseExact(t.ToString("yyyy-MM-dd HH:mm:ss.fff"), "yyyy-MM-dd HH:mm:ss.fff"), t);
}

TEST(TimeSpan, ComponentsAndTotals) {
    // Uses a different count for every unit, so a component that returned its neighbour's value
    // would be noticed.
    const TimeSpan s(1 * TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                     4 * TimeSpan::TicksPerSecond + 5 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(s.TotalHours(), 26.0 + 3.0 / 60 + 4.0 / 3600 + 0.005 / 3600);

    // Minus 90 minutes splits into -1 hour and -30 minutes, not -2 hours and +30, so the parts
    // still add up to the whole.
    const TimeSpan back = TimeSpan::FromMinutes(-90);
    EXPECT_EQ(back.Hours(), -1); // components carry the sign
    EXPECT_EQ(back.Minutes(), -30);
    EXPECT_DOUBLE_EQ(back.TotalMinutes(), -90.0);
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -5400.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(1.5).TotalDays(), 1.5);

    // 1.0005 s is 1000.5 ms, which rounds up to 1001 ms. Spans follow the same rounding, NaN and
    // saturation rules as date arithmetic.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 1001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromDays(-1e300).Ticks(), std::numeric_limits<std::int64_t>::min());
    const TimeSpan most(std::numeric_limits<std::int64_t>::min());
    // The lowest int64 has no positive counterpart, since its magnitude is one more than the
    // maximum. Negating it directly would overflow, so the result stops at the maximum.
    EXPECT_EQ((-most).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ((most - TimeSpan(1)).Ticks(), std::numeric_limits<std::int64_t>::min());
}

// ---- clocks --------------------------------------------------------------------------------------

TEST(ManualClock, SetAdvanceAndTimeZone) {
    dg::ManualClock clock(At(2024, 12, 31, 20), TimeSpan::FromHours(7));
    EXPECT_EQ(clock.NowUtc(), At(2024, 12, 31, 20));
    EXPECT_EQ(clock.NowLocal(), At(2025, 1, 1, 3)); // the local date has already turned
    EXPECT_EQ(clock.UtcOffset(), TimeSpan::FromHours(7));

    clock.Advance(TimeSpan::FromMinutes(30));
    EXPECT_EQ(clock.NowUtc(), At(2024, 12, 31, 20, 30));
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(clock.NowUtc(), At(2024, 12, 31, 20, 30, 1, 500));
    clock.Advance(TimeSpan::FromSeconds(-1.5));
    EXPECT_EQ(clock.NowUtc(), At(2024, 12, 31, 20, 30));

    // A new offset leaves the UTC time alone and moves only the local view: 20:30 minus 5 h 30 min
    // is 15:00. SetLocal works the other way and adds the 5 h 30 min back, turning 08:00 into
    // 13:30 UTC.
    clock.SetUtcOffset(TimeSpan::FromMinutes(-330));
    EXPECT_EQ(clock.NowLocal(), At(2024, 12, 31, 15));
    clock.SetLocal(At(2025, 3, 1, 8));
    EXPECT_EQ(clock.NowUtc(), At(2025, 3, 1, 13, 30));
    clock.SetUtc(At(2030, 1, 1));
    EXPECT_EQ(clock.NowUtc(), At(2030, 1, 1));

    // Advancing follows the saturation of date arithmetic, so even the largest span leaves the
    // clock on the last valid tick.
    clock.Advance(TimeSpan(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(clock.NowUtc().Ticks(), DateTime::MaxTicks);
}

TEST(ManualClock, LocalFileTimeIsTheUtcFileTime) {
    // DateTime.ToFileTime of a local time converts to UTC first.
    dg::ManualClock clock(At(2024, 3, 5, 10), TimeSpan::FromHours(9));
    EXPECT_EQ(clock.ToFileTime(clock.NowLocal()), clock.NowUtc().ToFileTimeUtc());
    EXPECT_EQ(clock.ToUtc(At(2024, 3, 5, 19)), At(2024, 3, 5, 10));
    EXPECT_EQ(clock.ToLocal(At(2024, 3, 5, 10)), At(2024, 3, 5, 19));
}

TEST(Clock, CurrentIsInjectable) {
    auto manual = std::make_shared<dg::ManualClock>(At(2026, 12, 27));
    dg::Clock::SetCurrent(manual);
    EXPECT_EQ(dg::Clock::Current().get(), manual.get());
    EXPECT_EQ(dg::Clock::Current()->NowUtc().DayOfWeek(), DayOfWeek::Sunday);
    // Passing null brings the system clock back, which also keeps this test's manual clock from
    // leaking into later tests.
    dg::Clock::SetCurrent(nullptr);
    auto system = dg::Clock::Current();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(dynamic_cast<dg::SystemClock*>(system.get()), nullptr);
}

TEST(SystemClock, FollowsTheSystemTimeAndZone) {
    dg::SystemClock clock;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The two readings are taken at slightly different moments and cut to whole seconds, so a few
    // seconds of difference are allowed.
    EXPECT_NEAR(static_cast<double>(clock.NowUtc().ToUnixSeconds()), static_cast<double>(now), 5.0);

    const char* oldTz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string saved = oldTz ? oldTz : "";
    // Nothing calls tzset between setenv and UtcOffset, so the clock itself has to notice a
    // changed zone on every query. The checks are EXPECT, not ASSERT, because an early return
    // would skip the restoring code below.
    setenv("TZ", "UTC0", 1);
    EXPECT_EQ(clock.UtcOffset(), TimeSpan());
    setenv("TZ", "JST-9", 1); // POSIX sign: nine hours east of UTC
    EXPECT_EQ(clock.UtcOffset(), TimeSpan::FromHours(9));
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

} // namespace
