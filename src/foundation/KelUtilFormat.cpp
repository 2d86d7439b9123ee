/*
 * Turns numbers, codes and clock readings into display text, and measures time from a fixed
 * milestone. The tick-based duration texts share one path: the public method answers non-positive
 * input with a fixed zero text, Split cuts the ticks into fields, and Pad2 joins them. The
 * milestone counters all read the engine clock in local time, so a change of the device's clock or
 * time zone moves them. Divisions here truncate, so a partial unit is dropped and not rounded up.
 */
#include "foundation/KelUtil.h"

#include <string>

#include "engine/time/Clock.h"
#include "engine/util/Numbers.h"
#include "game/DataPlayerDefault.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

namespace {

// Two digits at least, as every field of the time texts. Built piecewise: GCC 12 warns falsely (-Wrestrict) on
// the concatenated form in optimised builds.
std::string Pad2(std::int64_t v) {
    // A negative value would come out as "0-5", so callers rule out non-positive durations first.
    std::string text;
    if (v < 10) text += '0';
    text += std::to_string(v);
    return text;
}

// hours is the running total, while hoursOfDay starts again at 0 each day; a text without a day
// field needs the former or it would lose whole days.
struct Fields {
    std::int64_t days, hoursOfDay, hours, minutes, seconds;
};

// 93784 seconds give days 1, hoursOfDay 2, hours 26, minutes 3 and seconds 4. Fractions of a
// second are cut off.
Fields Split(std::int64_t ticks) {
    const std::int64_t s = ticks / dg::TimeSpan::TicksPerSecond;
    return {s / 86400, s / 3600 % 24, s / 3600, s / 60 % 60, s % 60};
}

// Uses the total hours, so 26 hours read "26 : 03 : 04" and do not wrap at a day. Below one hour
// the hour field is left out and only two fields remain.
std::string HoursMinutesSeconds(std::int64_t ticks) {
    const Fields f = Split(ticks);
    if (f.hours > 0) return Pad2(f.hours) + " : " + Pad2(f.minutes) + " : " + Pad2(f.seconds);
    return Pad2(f.minutes) + " : " + Pad2(f.seconds);
}

// The dereference relies on 1 January 2011 being a valid date. The span is negative when the local
// clock stands before it.
dg::TimeSpan SinceMilestone() {
    const dg::DateTime milestone = *dg::DateTime::FromParts(2011, 1, 1);
    return dg::Clock::Current()->NowLocal() - milestone;
}

} // namespace

// Values below 100000, negative ones included, are written in full. From there on the last three
// digits are cut, not rounded: 100999 becomes 100 followed by "K".
std::string KelUtil::GetStringFormatNum(std::int64_t v) {
    if (v < 100000) return dg::FormatN0(v);
    return dg::FormatN0(v / 1000) + "K";
}

std::string KelUtil::GetStringDamage(std::int32_t n) {
    if (n < 1000) return std::to_string(n);
    // The tenth is the truncated hundreds digit: for 1950, n / 1000 is 1 and n / 100 % 10 is 9,
    // giving "1.9 k".
    if (n < 10000) return std::to_string(n / 1000) + "." + std::to_string(n / 100 % 10) + " k";
    // From 10000 the thousands have two digits at least, so the "0,0" pattern is plain digit grouping.
    return dg::FormatN0(n / 1000) + " k";
}

// Keeps the two leading digits and rounds down. For 12345 the unit grows to 1000, where 12345 /
// 1000 = 12 ends the loop, and the result is 12000. Values below 10, negative ones included, come
// back unchanged.
std::int64_t KelUtil::RoundCashForTarget(std::int64_t cash) {
    if (cash < 10) return cash;
    std::int64_t unit = 1;
    while (cash / unit >= 100) unit *= 10;
    return cash / unit * unit;
}

// A missing profile and an item absent from the inventory both give the default level. The lookup
// returns a pointer so that a stored level of 0 stays distinct from no entry.
std::int32_t KelUtil::GetLevelItem(std::int32_t idItem) {
    const UserData* data = KelSystem::Profile();
    const std::int32_t* level = data ? data->inventory.get(idItem) : nullptr;
    return level ? *level : DataPlayerDefault::Default_LevelGun;
}

// Matches exactly and is case-sensitive; an unknown or empty code counts as English. Accepts the
// language forms "TUR" and "BRA_POR" besides the country codes, which GetLangCountryByCode does
// not.
std::string KelUtil::GetNameCountryByCode(std::string_view code) {
    if (code == "TH") return "Thai";
    if (code == "TR" || code == "TUR") return "Turkish";
    if (code == "ES") return "Spanish";
    if (code == "BR" || code == "PT" || code == "BRA_POR") return "Portuguese";
    if (code == "KR") return "Korean";
    if (code == "DE") return "German";
    if (code == "JP") return "Japanese";
    if (code == "ID") return "Indonesian";
    if (code == "VN") return "Vietnamese";
    if (code == "IT") return "Italian";
    if (code == "RU") return "Russian";
    if (code == "FR") return "French";
    if (code == "CNT") return "Chinese (T)";
    if (code == "CNS" || code == "CN") return "Chinese (S)";
    return "English";
}

Country_Use_Lang KelUtil::GetLangCountryByCode(std::string_view code) {
    // "TUR" and "BRA_POR" name a language here, not a country, so they fall to the default.
    if (code == "TH") return Country_Use_Lang::TH;
    if (code == "TR") return Country_Use_Lang::TUR;
    if (code == "ES") return Country_Use_Lang::ES;
    if (code == "BR" || code == "PT") return Country_Use_Lang::BRA_POR;
    if (code == "KR") return Country_Use_Lang::KR;
    if (code == "DE") return Country_Use_Lang::DE;
    if (code == "JP") return Country_Use_Lang::JP;
    if (code == "ID") return Country_Use_Lang::ID;
    if (code == "VN") return Country_Use_Lang::VN;
    if (code == "IT") return Country_Use_Lang::IT;
    if (code == "RU") return Country_Use_Lang::RU;
    if (code == "FR") return Country_Use_Lang::FR;
    if (code == "CNT") return Country_Use_Lang::CNT;
    if (code == "CNS" || code == "CN") return Country_Use_Lang::CNS;
    return Country_Use_Lang::US;
}

// Takes seconds, not ticks, and joins the fields without spaces. Hours are the total and appear
// only when there are some: 3725 gives "01:02:05" and 125 gives "02:05".
std::string KelUtil::TimeToStringOp(std::int64_t s) {
    if (s <= 0) return "00:00";
    const std::int64_t h = s / 3600, m = s / 60 % 60, sec = s % 60;
    if (h > 0) return Pad2(h) + ":" + Pad2(m) + ":" + Pad2(sec);
    return Pad2(m) + ":" + Pad2(sec);
}

std::string KelUtil::TimeToString(std::int32_t s) {
    if (s <= 0) return "00 : 00 : 00";
    // Widened before the multiplication, because the tick count of a long duration does not fit in
    // 32 bits.
    return HoursMinutesSeconds(static_cast<std::int64_t>(s) * dg::TimeSpan::TicksPerSecond);
}

std::string KelUtil::TimeToString(std::int64_t ticks) {
    if (ticks <= 0) return "00 : 00 : 00";
    return HoursMinutesSeconds(ticks);
}

// From one day on the layout changes to an unpadded day count and tight colons: 93784 seconds read
// "1d 02:03:04". Below a day the hour field stays even when it is zero, unlike in TimeToString.
std::string KelUtil::TimeToStringFull(std::int64_t ticks) {
    if (ticks <= 0) return "00 : 00 : 00";
    const Fields f = Split(ticks);
    if (f.days >= 1)
        return std::to_string(f.days) + "d " + Pad2(f.hoursOfDay) + ":" + Pad2(f.minutes) + ":" + Pad2(f.seconds);
    return Pad2(f.hoursOfDay) + " : " + Pad2(f.minutes) + " : " + Pad2(f.seconds);
}

// Shows all four fields whatever the length, so 93784 seconds read "01 : 02 : 03 : 04".
std::string KelUtil::TimeToDayString(std::int64_t ticks) {
    if (ticks <= 0) return "00 : 00 : 00 : 00";
    const Fields f = Split(ticks);
    return Pad2(f.days) + " : " + Pad2(f.hoursOfDay) + " : " + Pad2(f.minutes) + " : " + Pad2(f.seconds);
}

std::int64_t KelUtil::GetNumberOfSecondsFromMilestone() {
    return SinceMilestone().Ticks() / dg::TimeSpan::TicksPerSecond;
}

std::int64_t KelUtil::GetNumberOfMinutesFromMilestone() {
    return SinceMilestone().Ticks() / dg::TimeSpan::TicksPerMinute;
}

std::int64_t KelUtil::GetNumberOfMiliSecondsFromMilestone() {
    return SinceMilestone().Ticks() / dg::TimeSpan::TicksPerMillisecond;
}

// Counts from the origin of DateTime ticks and not from the 2011 milestone, so the result must not
// be compared with the FromMilestone values.
std::int64_t KelUtil::GetCurrentTimeSec(bool) {
    return dg::Clock::Current()->NowLocal().Ticks() / dg::TimeSpan::TicksPerSecond;
}

std::int64_t KelUtil::GetStickTime() { return dg::Clock::Current()->NowLocal().Ticks(); }

// Takes the year from the clock and only the day from the caller. The count starts at one: day 1
// of 2011 gives 0 + 1 = 1. Past years enter at an average length of 365.24 days and the fraction
// is cut, so day 10 of 2013 gives 730.48 + 10, that is 740.
std::int32_t KelUtil::GetNumberOfDayFromMilestone(std::int32_t dayOfYear) {
    const int year = dg::Clock::Current()->NowLocal().Year();
    return dg::FloatToIntTrunc((year - 2011) * 365.24 + dayOfYear);
}

std::int32_t KelUtil::GetNumberOfDayFromMilestone() {
    return GetNumberOfDayFromMilestone(dg::Clock::Current()->NowLocal().DayOfYear());
}

} // namespace KelProject
