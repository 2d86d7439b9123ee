#pragma once
// The wall clock, injectable so tests can set the date and the time zone.
//
// Times are the managed runtime's ticks: 100 ns units since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar, as int64, valid from 0 to 9999-12-31 23:59:59.9999999. Saved offer timers
// and the first-start stamp hold such ticks, so they keep their meaning. A DateTime carries no
// time zone: whether it is UTC or local is up to the caller, and the Clock converts between them.
//
// Arithmetic that would leave the valid range saturates at its ends (the managed runtime throws),
// and fractional amounts are rounded to whole milliseconds, half away from zero, as the classic
// runtime's AddSeconds/AddDays and TimeSpan.FromSeconds do.
#include <atomic>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dg {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double ms); // whole milliseconds (rounded), saturating, NaN -> 0
    static TimeSpan FromSeconds(double seconds); // whole milliseconds (rounded), saturating, NaN -> 0
    static TimeSpan FromMinutes(double minutes); // whole milliseconds (rounded), saturating, NaN -> 0
    static TimeSpan FromHours(double hours);     // whole milliseconds (rounded), saturating, NaN -> 0
    static TimeSpan FromDays(double days);       // whole milliseconds (rounded), saturating, NaN -> 0

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components, each truncated toward zero and carrying the sign of the span (as managed).
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    // The whole span in each unit, with its fraction.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan operator+(TimeSpan o) const; // saturating sum
    TimeSpan operator-(TimeSpan o) const; // saturating difference
    TimeSpan operator-() const;           // negation (the most negative span saturates)
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;        // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;    // 1970-01-01
    static constexpr std::int64_t FileTimeEpochTicks = 504'911'232'000'000'000; // 1601-01-01

    constexpr DateTime() = default;           // 0001-01-01 00:00:00
    static DateTime FromTicks(std::int64_t ticks); // clamped into the valid range
    // A calendar date and time; nullopt if any part is out of range (Feb 30, hour 24, year 0...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromUnixSeconds(std::int64_t seconds);   // seconds since 1970-01-01, saturating
    static DateTime FromFileTimeUtc(std::int64_t fileTime);  // 100 ns since 1601-01-01, saturating
    // ParseExact in the invariant culture with the numeric tokens of ToString (yyyy, yy, MM, M, dd,
    // d, HH, H, mm, m, ss, s, f...; a doubled letter needs exactly two digits, a single one takes one
    // or two; yy maps 00-49 to 2000-2049 and 50-99 to 1950-1999) and literal text that must match
    // exactly; no white space around. nullopt for text that does not fit the format, a token it
    // cannot read (names, AM/PM) or an impossible date.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);
    static bool IsLeapYear(int year);            // Gregorian rule
    static int DaysInMonth(int year, int month); // 28..31; 0 for a month outside 1..12

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;        // 1..9999
    int Month() const;       // 1..12
    int Day() const;         // 1..31
    int Hour() const;        // 0..23
    int Minute() const;      // 0..59
    int Second() const;      // 0..59
    int Millisecond() const; // 0..999
    dg::DayOfWeek DayOfWeek() const; // 0001-01-01 was a Monday
    int DayOfYear() const;   // 1..366
    DateTime Date() const;   // the same day at midnight
    TimeSpan TimeOfDay() const; // time since midnight

    DateTime AddTicks(std::int64_t ticks) const; // saturating
    DateTime Add(TimeSpan span) const;           // saturating
    DateTime AddMilliseconds(double ms) const;   // rounded to whole ms, saturating; NaN adds nothing
    DateTime AddSeconds(double seconds) const;   // rounded to whole ms, saturating; NaN adds nothing
    DateTime AddMinutes(double minutes) const;   // rounded to whole ms, saturating; NaN adds nothing
    DateTime AddHours(double hours) const;       // rounded to whole ms, saturating; NaN adds nothing
    DateTime AddDays(double days) const;         // rounded to whole ms, saturating; NaN adds nothing

    std::int64_t ToUnixSeconds() const; // whole seconds since 1970-01-01, rounded down (negative before it)
    std::int64_t ToFileTimeUtc() const; // 100 ns since 1601-01-01 of this (UTC) time; 0 before 1601
    // Custom format in the invariant culture: yyyy (4 digits), yy, MM/M, MMM/MMMM (Jan/January),
    // dd/d, ddd/dddd (Sun/Sunday), HH/H, hh/h (12-hour), tt (AM/PM), mm/m, ss/s, f to fffffff
    // (fraction digits, truncated); 'quoted' or "quoted" text and \x are literal; every other
    // character is copied as it is (so '/', ':', '-', '_' and spaces come out unchanged).
    std::string ToString(std::string_view format) const;

    constexpr auto operator<=>(const DateTime&) const = default;
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); } // both in range: no overflow
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

// The wall clock. Game code asks Clock::Current(); tests install a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime NowUtc() const = 0;    // the current time in UTC
    virtual TimeSpan UtcOffset() const = 0; // local time minus UTC, now
    DateTime NowLocal() const;              // NowUtc() + UtcOffset()
    DateTime ToLocal(DateTime utc) const;   // utc + the current offset
    DateTime ToUtc(DateTime local) const;   // local - the current offset
    // DateTime.ToFileTime of a local time: its UTC equivalent as a file time.
    std::int64_t ToFileTime(DateTime local) const;

    static std::shared_ptr<Clock> Current();               // the clock in use (a SystemClock by default)
    static void SetCurrent(std::shared_ptr<Clock> clock);  // install a clock; nullptr restores the system clock
};

// Real time from the system clock; the local offset comes from the C library's time zone (TZ).
class SystemClock final : public Clock {
public:
    DateTime NowUtc() const override;
    TimeSpan UtcOffset() const override;
};

// A clock that only moves when told to. Thread-safe, since workers may read the time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utc = DateTime::FromUnixSeconds(0), TimeSpan offset = TimeSpan());
    DateTime NowUtc() const override;
    TimeSpan UtcOffset() const override;
    void SetUtc(DateTime utc);           // jump to a UTC time
    void SetLocal(DateTime local);       // jump so that NowLocal() reads `local`
    void Advance(TimeSpan span);         // move forward (or back, for a negative span), saturating
    void AdvanceSeconds(double seconds); // Advance(TimeSpan::FromSeconds(seconds))
    void SetUtcOffset(TimeSpan offset);  // change the time zone

private:
    std::atomic<std::int64_t> utcTicks_;
    std::atomic<std::int64_t> offsetTicks_;
};

} // namespace dg
