/*
 * Keeps dates and durations as counts of 100 ns ticks and supplies the current time through a
 * replaceable Clock. Calendar fields are derived on demand from whole days by CivilFromDays, and
 * FromParts goes back through DaysFromCivil. Date arithmetic saturates in int64 and is then
 * clamped by FromTicks to the DateTime range. ToString and ParseExact walk a format string in runs
 * of equal letters. Clock::Current shares one clock between callers, a SystemClock until
 * SetCurrent installs another, such as a ManualClock.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/util/Numbers.h"

namespace dg {

namespace {

constexpr std::int64_t kDaysTo1970 = 719'162; // days from 0001-01-01 to 1970-01-01

struct Ymd {
    int year, month, day;
};

// Civil calendar from days since 1970-01-01 and back (Howard Hinnant's era algorithm, exact for the
// proleptic Gregorian calendar over the whole DateTime range).
Ymd CivilFromDays(std::int64_t z) {
    // Moves the origin to 0000-03-01. With years starting in March, the leap day is the last day
    // of a year and the month lengths before it follow a fixed pattern.
    z += 719'468;
    // An era is 400 years, or 146,097 days. The adjustment makes the division round down for
    // negative values: -1 becomes -146,097 / 146,097 = -1 instead of 0.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes out the leap days passed so far so that dividing by 365 gives the year of the era. For
    // 1970-01-01, doe is 135,080 and (135,080 - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March span 153 days, which lets integer division find the month, counted
    // from March as 0. Day 306 gives 1532 / 153 = 10, which is January.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they get one year added: 1600
    // + 369 + 1 = 1970.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Inverse of CivilFromDays, using the same March-based years. It does not validate its arguments;
// FromParts checks them first. For 2000-03-01 the era is 5 and the day of the era 0, giving
// 730,485 - 719,468 = 11,017.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const auto m = static_cast<unsigned>(month);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

std::int64_t ClampTicks(std::int64_t t) {
    return t < DateTime::MinTicks ? DateTime::MinTicks : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t);
}

// value x unit, rounded to whole milliseconds half away from zero, as ticks (saturating; NaN -> 0).
std::int64_t RoundedMillisTicks(double value, double millisPerUnit) {
    if (std::isnan(value)) return 0;
    // The half is added in the direction of the sign because the conversion truncates: 1.5 ms
    // becomes 2 and -1.5 ms becomes -2.
    const double ms = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    return SatMul(FloatToInt64Trunc(ms), TimeSpan::TicksPerMillisecond);
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Pads to at least the width but never cuts: 2024 at width 3 stays 2024. Callers pass non-negative
// values, as the zeros would otherwise land before the minus sign.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

// Needs i to be inside s, since the character there is counted without a check.
std::size_t RunLength(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) ++n;
    return n;
}

// Reads between minDigits and maxDigits ASCII digits at text[pos].
bool ReadDigits(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    // The callers ask for at most 7 digits, so value cannot overflow an int. After a failure pos
    // may have moved, which does not matter because they give up at once.
    int n = 0;
    value = 0;
    while (n < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos, ++n;
    }
    return n >= minDigits;
}

} // namespace

// ---- TimeSpan ----------------------------------------------------------------------------------

TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(RoundedMillisTicks(ms, 1.0)); }
// The factors are milliseconds per unit, so these factories resolve whole milliseconds only:
// FromSeconds(0.0004) is 0.4 ms and yields zero.
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(RoundedMillisTicks(seconds, 1e3)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(RoundedMillisTicks(minutes, 60e3)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(RoundedMillisTicks(hours, 3600e3)); }
TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(RoundedMillisTicks(days, 86400e3)); }
TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(SatAdd(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return TimeSpan(SatSub(ticks_, o.ticks_)); }
// Subtracts from zero with saturation because the smallest int64 has no positive counterpart.
TimeSpan TimeSpan::operator-() const { return TimeSpan(SatSub(std::int64_t{0}, ticks_)); }

// ---- DateTime ----------------------------------------------------------------------------------

DateTime DateTime::FromTicks(std::int64_t ticks) { return DateTime(ClampTicks(ticks)); }

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month test comes before DaysInMonth in the chain, and the year and month are known to be
    // valid before any conversion starts.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // Shifts the day count from 1970 to 0001-01-01, where ticks start. The last valid day, number
    // 3,652,058, comes to about 3.16e18 ticks, well within int64, so no saturation is needed here.
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // Extreme inputs saturate at each step and FromTicks then clamps them, so they end at the
    // limit of the range instead of wrapping round.
    return FromTicks(SatAdd(SatMul(seconds, TimeSpan::TicksPerSecond), UnixEpochTicks));
}

DateTime DateTime::FromFileTimeUtc(std::int64_t fileTime) { return FromTicks(SatAdd(fileTime, FileTimeEpochTicks)); }

// Year, Month and Day each repeat the whole calendar conversion; ToString converts once and reuses
// the result.
int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

dg::DayOfWeek DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, was a Monday, and the 1 added makes it index 1 in a week that starts on
    // Sunday.
    return static_cast<dg::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TimeSpan::TicksPerDay;
    // Subtracts the day number of 1 January of the same year, then adds 1, so 1 January is day 1
    // and 31 December is 365 or 366.
    return static_cast<int>(days - (DaysFromCivil(Year(), 1, 1) + kDaysTo1970)) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::AddTicks(std::int64_t ticks) const { return FromTicks(SatAdd(ticks_, ticks)); }
DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
// The double-based adders round to whole milliseconds, while AddTicks and Add keep full tick
// precision. AddDays(0.5) adds 43,200,000 ms.
DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(RoundedMillisTicks(ms, 1.0)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(RoundedMillisTicks(seconds, 1e3)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(RoundedMillisTicks(minutes, 60e3)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(RoundedMillisTicks(hours, 3600e3)); }
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundedMillisTicks(days, 86400e3)); }

std::int64_t DateTime::ToUnixSeconds() const {
    // Ticks are never negative, so truncating division rounds down here.
    return ticks_ / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToFileTimeUtc() const {
    // Times before the file time epoch are reported as 0 rather than as negative counts.
    return ticks_ < FileTimeEpochTicks ? 0 : ticks_ - FileTimeEpochTicks;
}

// Repeated letters choose the form of a field: on 5 March, M gives 3, MM gives 03, MMM gives Mar
// and MMMM gives March. Names are the English ones in the tables above, whatever the locale.
std::string DateTime::ToString(std::string_view format) const {
    const Ymd ymd = CivilFromDays(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const std::size_t n = RunLength(format, i);
        const int w = static_cast<int>(n);
        switch (c) {
        case 'y':
            if (n <= 2) AppendPadded(out, ymd.year % 100, w);
            else AppendPadded(out, ymd.year, w);
            break;
        case 'M':
            if (n <= 2) AppendPadded(out, ymd.month, w);
            else if (n == 3) out.append(kMonthNames[ymd.month - 1], 3);
            else out += kMonthNames[ymd.month - 1];
            break;
        case 'd':
            if (n <= 2) AppendPadded(out, ymd.day, w);
            else if (n == 3) out.append(kDayNames[static_cast<int>(DayOfWeek())], 3);
            else out += kDayNames[static_cast<int>(DayOfWeek())];
            break;
        case 'H': AppendPadded(out, Hour(), n >= 2 ? 2 : 1); break;
        // Midnight and noon both show as 12, and 13 becomes 1.
        case 'h': AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, n >= 2 ? 2 : 1); break;
        case 'm': AppendPadded(out, Minute(), n >= 2 ? 2 : 1); break;
        case 's': AppendPadded(out, Second(), n >= 2 ? 2 : 1); break;
        case 't':
            out += Hour() < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P");
            break;
        case 'f': {
            const int digits = w > 7 ? 7 : w;
            std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond; // 7 digits of 100 ns
            // Drops digits without rounding, so a fraction of 9999999 printed with fff is 999 and
            // never carries into the seconds already written.
            for (int k = digits; k < 7; ++k) fraction /= 10;
            AppendPadded(out, fraction, digits);
            break;
        }
        case '\'':
        case '"': {
            // Copies quoted text literally and steps past the closing quote; without one, the rest
            // of the format is literal. The continue skips the run advance below, since i has
            // already been moved.
            std::size_t j = i + 1;
            while (j < format.size() && format[j] != c) out += format[j++];
            i = j < format.size() ? j + 1 : j;
            continue;
        }
        case '\\':
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        default:
            out += c;
            ++i;
            continue;
        }
        i += n;
    }
    return out;
}

// Text must match the whole format, and fields the format leaves out keep their starting values,
// so a time alone lands on 0001-01-01. Ranges are not checked while reading but by FromParts at
// the end.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fractionTicks = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const std::size_t n = RunLength(format, i);
        int value = 0;
        switch (c) {
        case 'y':
            if (n == 1 || n == 2) {
                if (!ReadDigits(text, pos, static_cast<int>(n), 2, value)) return std::nullopt;
                // Two-digit years pivot at 50: 49 is 2049 and 50 is 1950.
                year = value < 50 ? 2000 + value : 1900 + value;
            } else {
                if (n > 5 || !ReadDigits(text, pos, static_cast<int>(n), static_cast<int>(n), value)) return std::nullopt;
                year = value;
            }
            break;
        case 'M':
        case 'd':
        case 'H':
        case 'm':
        case 's': {
            // A single letter takes a second digit whenever one follows, so the format Hmm reads
            // 93 as the hour of 930 and the parse fails. Longer runs, which ToString writes as
            // names for M and d, are refused.
            if (n > 2 || !ReadDigits(text, pos, static_cast<int>(n), 2, value)) return std::nullopt;
            (c == 'M' ? month : c == 'd' ? day : c == 'H' ? hour : c == 'm' ? minute : second) = value;
            break;
        }
        case 'f': {
            if (n > 7 || !ReadDigits(text, pos, static_cast<int>(n), static_cast<int>(n), value)) return std::nullopt;
            fractionTicks = value;
            // Scales the digits read up to ticks: 123 under fff becomes 1,230,000.
            for (std::size_t k = n; k < 7; ++k) fractionTicks *= 10;
            break;
        }
        case '\'':
        case '"': {
            std::size_t j = i + 1;
            while (j < format.size() && format[j] != c) {
                if (pos >= text.size() || text[pos] != format[j]) return std::nullopt;
                ++pos, ++j;
            }
            i = j < format.size() ? j + 1 : j;
            continue;
        }
        case '\\':
            if (i + 1 < format.size()) {
                if (pos >= text.size() || text[pos] != format[i + 1]) return std::nullopt;
                ++pos;
            }
            i += 2;
            continue;
        case 'h':
        case 't':
            return std::nullopt; // 12-hour text needs AM/PM parsing, which nothing uses
        default:
            if (pos >= text.size() || text[pos] != c) return std::nullopt;
            ++pos;
            ++i;
            continue;
        }
        i += n;
    }
    // Leftover text after the format ends is a mismatch, trailing spaces included.
    if (pos != text.size()) return std::nullopt;
    auto dt = FromParts(year, month, day, hour, minute, second);
    if (!dt) return std::nullopt;
    return dt->AddTicks(fractionTicks);
}

// ---- Clock -------------------------------------------------------------------------------------

DateTime Clock::NowLocal() const { return ToLocal(NowUtc()); }
DateTime Clock::ToLocal(DateTime utc) const { return utc.Add(UtcOffset()); }
DateTime Clock::ToUtc(DateTime local) const { return local.Add(-UtcOffset()); }
std::int64_t Clock::ToFileTime(DateTime local) const { return ToUtc(local).ToFileTimeUtc(); }

namespace {
std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
} // namespace

// Creates the system clock on first use. The caller gets its own reference, so a clock replaced by
// SetCurrent stays valid for whoever still holds it.
std::shared_ptr<Clock> Clock::Current() {
    std::lock_guard lock(g_clockMutex);
    if (!g_clock) g_clock = std::make_shared<SystemClock>();
    return g_clock;
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(g_clockMutex);
    // A null argument restores the system clock, which keeps Current from ever returning null.
    g_clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

DateTime SystemClock::NowUtc() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Rounds down to whole ticks, since system_clock's own resolution differs between platforms.
    const auto sinceEpoch = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::FromTicks(SatAdd(sinceEpoch.count(), DateTime::UnixEpochTicks));
}

TimeSpan SystemClock::UtcOffset() const {
    tzset(); // picks up a changed TZ; cheap when it has not changed
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_gmtoff is the offset in seconds east of UTC at this moment, daylight saving included; if
    // the conversion fails, local time equals UTC.
    if (!localtime_r(&now, &local)) return TimeSpan();
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

ManualClock::ManualClock(DateTime utc, TimeSpan offset) : utcTicks_(utc.Ticks()), offsetTicks_(offset.Ticks()) {}
DateTime ManualClock::NowUtc() const { return DateTime::FromTicks(utcTicks_.load()); }
TimeSpan ManualClock::UtcOffset() const { return TimeSpan(offsetTicks_.load()); }
void ManualClock::SetUtc(DateTime utc) { utcTicks_.store(utc.Ticks()); }
// Converts with the offset stored now, so SetUtcOffset has to come first. A later offset change
// leaves UTC alone and shifts the local time.
void ManualClock::SetLocal(DateTime local) { utcTicks_.store(ToUtc(local).Ticks()); }
void ManualClock::SetUtcOffset(TimeSpan offset) { offsetTicks_.store(offset.Ticks()); }
// Goes through whole milliseconds, so a step of 0.0004 s does not move the clock; Advance accepts
// single ticks.
void ManualClock::AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }

void ManualClock::Advance(TimeSpan span) {
    std::int64_t current = utcTicks_.load();
    // A failed exchange reloads current, so the span is added again to the newest value and
    // advances from several threads are not lost. A plain atomic add would bypass the clamping to
    // the DateTime range.
    while (!utcTicks_.compare_exchange_weak(current, DateTime::FromTicks(current).Add(span).Ticks())) {
    }
}

} // namespace dg
