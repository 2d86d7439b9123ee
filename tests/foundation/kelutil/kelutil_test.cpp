// The shared helpers: texts by id, number and time formats, codes, easing and vectors, paths, strings and JSON.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../config/Lookup6Support.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Clock.h"
#include "foundation/KelParams.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// Up to 99,999 the digits are only grouped. From 100,000 the number is divided by 1000 and cut, so
// 123456 gives "123K" and 1234567 gives "1,234K". Negative numbers are grouped but not shortened,
// as -123456 shows.
TEST(KelUtilFormat, Numbers) {
    struct Case {
        std::int64_t v;
        const char* text;
    } nums[] = {{0, "0"},          {999, "999"},         {99999, "99,999"},       {100000, "100K"},
                {123456, "123K"},  {1234567, "1,234K"},  {-5, "-5"},              {-123456, "-123,456"},
                {INT64_MAX, "9,223,372,036,854,775K"}};
    for (const Case& c : nums) EXPECT_EQ(KelUtil::GetStringFormatNum(c.v), c.text) << c.v;

    // Three ranges: below 1000 the plain number, below 10000 one decimal, and from there whole
    // thousands. Decimals are cut and not rounded, so 9999 gives "9.9 k" and not "10.0 k". A
    // negative number stays plain, without grouping.
    struct Damage {
        std::int32_t n;
        const char* text;
    } damages[] = {{999, "999"},    {1000, "1.0 k"},   {1234, "1.2 k"},        {9999, "9.9 k"}, {10000, "10 k"},
                   {12345, "12 k"}, {1234567, "1,234 k"}, {-5000, "-5000"},   {0, "0"},
                   {INT_MAX, "2,147,483 k"}};
    for (const Damage& c : damages) EXPECT_EQ(KelUtil::GetStringDamage(c.n), c.text) << c.n;

    // The two leading digits stay and the rest become zeros, always downwards for positive
    // amounts: 1999 gives 1900, 987 gives 980 and 12345 gives 12000. Numbers of one or two digits
    // come back unchanged. INT64_MAX checks that finding the scale does not overflow.
    struct Cash {
        std::int64_t in, out;
    } cash[] = {{99, 99},         {100, 100},     {1999, 1900}, {12345, 12000}, {987, 980}, {5, 5},
                {-500, -500},     {0, 0},         {10, 10},     {105, 100},
                {INT64_MAX, 9200000000000000000}};
    for (const Cash& c : cash) EXPECT_EQ(KelUtil::RoundCashForTarget(c.in), c.out) << c.in;
}

TEST(KelUtilFormat, Times) {
    // TimeToString is overloaded on the argument type: an int counts seconds and a 64-bit value
    // counts ticks. Multiplying by this constant therefore also selects the tick form, and the
    // zero case needs its explicit int64_t to do the same.
    constexpr std::int64_t kSecond = dg::TimeSpan::TicksPerSecond;
    // The forms differ in when they drop the hours. The op form leaves them out below one hour,
    // zero included. TimeToString leaves them out for 59 seconds but prints all three fields for
    // zero. The full form keeps them and adds a day count from 86400 seconds on.
    struct Case {
        const char* name;
        std::string got, expected;
    } cases[] = {
        {"op, under a minute", KelUtil::TimeToStringOp(59), "00:59"},
        {"op, one hour", KelUtil::TimeToStringOp(3600), "01:00:00"},
        {"op, zero", KelUtil::TimeToStringOp(0), "00:00"},
        {"op, negative", KelUtil::TimeToStringOp(-30), "00:00"},
        {"op, just under an hour", KelUtil::TimeToStringOp(3599), "59:59"},
        {"op, three-digit hours", KelUtil::TimeToStringOp(100 * 3600 + 61), "100:01:01"},
        {"seconds, hours left out", KelUtil::TimeToString(59), "00 : 59"},
        {"seconds, with hours", KelUtil::TimeToString(3661), "01 : 01 : 01"},
        {"seconds, past a day the hours keep counting", KelUtil::TimeToString(25 * 3600), "25 : 00 : 00"},
        {"seconds, zero", KelUtil::TimeToString(0), "00 : 00 : 00"},
        {"ticks", KelUtil::TimeToString(std::int64_t{59} * kSecond), "00 : 59"},
        {"ticks, zero", KelUtil::TimeToString(std::int64_t{0}), "00 : 00 : 00"},
        {"full, from a day", KelUtil::TimeToStringFull((86400 + 2 * 3600 + 3 * 60 + 4) * kSecond), "1d 02:03:04"},
        {"full, under a day", KelUtil::TimeToStringFull((2 * 3600 + 3 * 60 + 4) * kSecond), "02 : 03 : 04"},
        {"full, under an hour keeps the hours", KelUtil::TimeToStringFull(59 * kSecond), "00 : 00 : 59"},
        {"full, zero", KelUtil::TimeToStringFull(0), "00 : 00 : 00"},
        {"full, many days", KelUtil::TimeToStringFull((12 * 86400 + 5) * kSecond), "12d 00:00:05"},
        {"days", KelUtil::TimeToDayString((3 * 86400 + 4 * 3600 + 5 * 60 + 6) * kSecond), "03 : 04 : 05 : 06"},
        {"days, zero", KelUtil::TimeToDayString(-1), "00 : 00 : 00 : 00"},
    };
    // The calls were already made while the table was being built, so the loop only compares texts
    // and names the case that differs.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Puts a hand-set clock in place of the current one, so the time helpers return fixed numbers.
class KelUtilClock : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<dg::ManualClock>();
        // An offset other than zero separates local time from UTC. A helper that read UTC by
        // mistake would be off by 7 hours, or 25200 seconds.
        clock->SetUtcOffset(dg::TimeSpan::FromHours(7));
        dg::Clock::SetCurrent(clock);
    }
    // The current clock is static and outlives the fixture, so it has to be unset here or later
    // tests would read this frozen time.
    void TearDown() override { dg::Clock::SetCurrent(nullptr); }
    std::shared_ptr<dg::ManualClock> clock;
};

TEST_F(KelUtilClock, MilestonesCountLocalTime) {
    // One day, one minute and 30.25 seconds after the start of 2011: 86400 + 90 = 86490 seconds.
    // In minutes that is 1441.5, cut to 1441, and in milliseconds 86490250.
    clock->SetLocal(*dg::DateTime::FromParts(2011, 1, 2, 0, 1, 30, 250));
    EXPECT_EQ(KelUtil::GetNumberOfSecondsFromMilestone(), 86490);
    EXPECT_EQ(KelUtil::GetNumberOfMinutesFromMilestone(), 1441);
    EXPECT_EQ(KelUtil::GetNumberOfMiliSecondsFromMilestone(), 86490250);
    const std::int64_t ticks = dg::DateTime::FromParts(2011, 1, 2, 0, 1, 30, 250)->Ticks();
    EXPECT_EQ(KelUtil::GetStickTime(), ticks);
    // Whole seconds by integer division, so the 250 milliseconds are lost.
    EXPECT_EQ(KelUtil::GetCurrentTimeSec(), ticks / dg::TimeSpan::TicksPerSecond);

    clock->SetLocal(*dg::DateTime::FromParts(2013, 2, 1, 12));
    // The sum is 740.48 and its fraction is cut. Without an argument the day of the year is used,
    // 31 + 1 for the first of February.
    EXPECT_EQ(KelUtil::GetNumberOfDayFromMilestone(10), 740);    // 2 x 365.24 + 10
    EXPECT_EQ(KelUtil::GetNumberOfDayFromMilestone(), 730 + 32); // today is day 32
}

// The two lookups do not accept the same codes. "TUR" and "BRA_POR" have a name, but their
// language falls back to US, while "TR", "BR" and "PT" are known to both. Matching is
// case-sensitive, so "tr" is unknown, and an unknown or empty code gives English.
TEST(KelUtilCodes, CountryAndLanguage) {
    struct Case {
        const char* code;
        const char* name;
        Country_Use_Lang lang;
    } cases[] = {
        {"TH", "Thai", Country_Use_Lang::TH},          {"TR", "Turkish", Country_Use_Lang::TUR},
        {"TUR", "Turkish", Country_Use_Lang::US},      {"ES", "Spanish", Country_Use_Lang::ES},
        {"BR", "Portuguese", Country_Use_Lang::BRA_POR}, {"PT", "Portuguese", Country_Use_Lang::BRA_POR},
        {"BRA_POR", "Portuguese", Country_Use_Lang::US}, {"KR", "Korean", Country_Use_Lang::KR},
        {"DE", "German", Country_Use_Lang::DE},        {"JP", "Japanese", Country_Use_Lang::JP},
        {"ID", "Indonesian", Country_Use_Lang::ID},    {"VN", "Vietnamese", Country_Use_Lang::VN},
        {"IT", "Italian", Country_Use_Lang::IT},       {"RU", "Russian", Country_Use_Lang::RU},
        {"FR", "French", Country_Use_Lang::FR},        {"CNT", "Chinese (T)", Country_Use_Lang::CNT},
        {"CNS", "Chinese (S)", Country_Use_Lang::CNS}, {"CN", "Chinese (S)", Country_Use_Lang::CNS},
        {"tr", "English", Country_Use_Lang::US},       {"US", "English", Country_Use_Lang::US},
        {"", "English", Country_Use_Lang::US},         {"GB", "English", Country_Use_Lang::US},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelUtil::GetNameCountryByCode(c.code), c.name) << "\"" << c.code << "\"";
        EXPECT_EQ(KelUtil::GetLangCountryByCode(c.code), c.lang) << "\"" << c.code << "\"";
    }
}

// One id column and fifteen language columns, separated by tabs. The rows below must keep the same
// number of tabs, because a missing one would shift the later cells into another language.
const char* kStringHeader = "id\tEnglish\tGerman\tRussian\tFrench\tItalian\tJapanese\tTChinese\tSChinese\tSpanish\t"
                            "Thai\tKorean\tVietnamese\tPortuguese\tTurkish\tIndonesia\n";

class KelUtilTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // Each row serves a purpose: 1 has text in every language, 2 has an empty Japanese cell, 3
        // swaps its placeholders in German, 4 holds stray braces, and 20 is the name used by the
        // achievements.
        state.config().configResourceString = Load<ConfigResourceString>(
            std::string(kStringHeader) +
            "1\tPlay\tSpielen\tru\tJouer\tit\tプレイ\tzh-t\tzh-s\tJugar\tth\tko\tvi\tJogar\ttr\tMain\n"
            "2\tNo Japanese\tde\tru\tfr\tit\t\tzh-t\tzh-s\tes\tth\tko\tvi\tpt\ttr\tid\n"
            "3\t{0} of {1} {0}\t{1} von {0}\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
            "4\tLevel {0} {a} {1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
            "20\tBoss Hunter\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n");
    }
    // The helpers are static and take no state, yet they answer from this object, so changing it
    // between two calls changes what they return.
    lookup6::GameState state;
};

TEST_F(KelUtilTexts, ByIdInThePlayersLanguage) {
    // The play flag is part of each case because it decides whether the chosen language counts:
    // Japanese is read only after play, and before it the English column is used. An empty cell is
    // returned as it is, with no fallback to English.
    struct Case {
        const char* name;
        bool clickPlay;
        Country_Use_Lang lang;
        int id;
        std::string expected;
    } cases[] = {
        {"Japanese before play reads English", false, Country_Use_Lang::JP, 1, "Play"},
        {"Japanese after play", true, Country_Use_Lang::JP, 1, "プレイ"},
        {"an empty cell gives an empty text", true, Country_Use_Lang::JP, 2, ""},
        {"US reads English", true, Country_Use_Lang::US, 1, "Play"},
        {"no language reads English", true, Country_Use_Lang::None, 1, "Play"},
        {"German", true, Country_Use_Lang::DE, 1, "Spielen"},
        {"Portuguese", true, Country_Use_Lang::BRA_POR, 1, "Jogar"},
        {"Indonesian", true, Country_Use_Lang::ID, 1, "Main"},
        {"a missing id", true, Country_Use_Lang::DE, 77, "E:77"},
        {"a missing negative id", false, Country_Use_Lang::DE, -3, "E:-3"},
    };
    for (const Case& c : cases) {
        state.clickPlay = c.clickPlay;
        state.SetLanguage(c.lang);
        EXPECT_EQ(KelUtil::GetString(c.id), c.expected) << c.name;
    }
    state.SetLanguage(Country_Use_Lang::DE);
    EXPECT_EQ(KelUtil::GetLogString(1), "Play") << "the log text is always English";
    EXPECT_EQ(KelUtil::GetLogString(77), "E:77");
    // German is still set at this point. Reading "Play" and not "Spielen" shows that the language
    // is ignored without a profile.
    state.SetPresent(false);
    EXPECT_EQ(KelUtil::GetString(1), "Play") << "no profile: no language";
    // The table goes last because all lookups above need it. Without one, a known id is answered
    // like a missing id.
    state.config().configResourceString = nullptr;
    EXPECT_EQ(KelUtil::GetString(1), "E:1") << "no table";
}

TEST_F(KelUtilTexts, PlaceholdersAreReplacedLiterally) {
    state.clickPlay = true;
    state.SetLanguage(Country_Use_Lang::DE);
    // The parameters are matched by number and not by position in the text. German row 3 is "{1}
    // von {0}", so the second parameter comes out first.
    EXPECT_EQ(KelUtil::ParseString(3, {"5", "10"}), "10 von 5");
    state.SetLanguage(Country_Use_Lang::US);
    EXPECT_EQ(KelUtil::ParseString(3, {"5", "10"}), "5 of 10 5") << "every occurrence";
    // Only {0} is a complete numbered placeholder. {a} has no number and {1 has no closing brace,
    // so both stay and the parameter "8" goes unused.
    EXPECT_EQ(KelUtil::ParseString(4, {"7", "8"}), "Level 7 {a} {1") << "stray braces stay";
    EXPECT_EQ(KelUtil::ParseString(3, {"5"}), "5 of {1} 5") << "a placeholder without a parameter stays";
    EXPECT_EQ(KelUtil::ParseString(77, {"5"}), "E:77");
    // The text is filled in a single pass, and what was inserted is not scanned again. Replacing
    // one number after the other would turn the first "{1}" into "x" as well and give "xx".
    EXPECT_EQ(KelUtil::FillPlaceholders("{0}{1}", {"{1}", "x"}), "{1}x") << "a parameter's text is not a placeholder";
}

TEST_F(KelUtilTexts, FixedTextsGoThroughTheStaticTable) {
    state.config().configLocalizeStatic = Load<ConfigLocalizeStatic>(
        std::string(kStringHeader) + "1\tSettings\tEinstellungen\t\t\t\t\t\t\t\t\t\t\t\t\t\n");
    state.clickPlay = true;
    state.SetLanguage(Country_Use_Lang::DE);
    // A text is looked up by its English column, ignoring case: "settings" finds "Settings" and
    // returns that row's German cell.
    EXPECT_EQ(KelUtil::GetString(std::string_view("settings")), "Einstellungen");
    // This text is not in the static table, so the search goes on to the resource strings and
    // finds row 1 there.
    EXPECT_EQ(KelUtil::GetString(std::string_view("Play")), "Spielen") << "from the resource strings";
}

TEST_F(KelUtilTexts, AchievementNames) {
    const std::string header = "achievementId\tnameId\tdescId\tobjectiveType\t_counter\t_counterIOS\tIdObject\t"
                               "IdObjectName\tIdGoogleAchi\trewardGold\ticonName\tskull\tisFeedFB\t"
                               "feedFBPayMoney\tloop\n";
    // Builds one table line in the column order of the header. Only the id, the objective type and
    // the loop value vary. All rows share name id 20, so any difference between the results comes
    // from the suffix.
    auto row = [](int id, int type, int loop) {
        return std::to_string(id) + "\t20\t2\t" + std::to_string(type) + "\t5\t5\t\t\t\t5\t\t1\t\t\t" +
               std::to_string(loop) + "\n";
    };
    // Type 3 has a single achievement, type 4 has two, and type 5 has one that loops. These are
    // the three ways a name gets its suffix or goes without.
    state.config().configAchievement = Load<ConfigAchievement>(header + row(1, 3, 0) + row(2, 4, 0) +
                                                               row(3, 4, 0) + row(4, 5, 10));
    // The stored count of 2 for achievement 4 leads to the suffix 3 in the looping case.
    state.profile.achievementLoopCount[4] = 2;
    struct Case {
        const char* name;
        int achievementId, skull;
        std::string expected;
    } cases[] = {
        {"the only one of its type", 1, 1, "Boss Hunter"},
        {"one of several of its type", 3, 2, "Boss Hunter 2"},
        {"a looping one counts its loops", 4, 1, "Boss Hunter 3"},
        {"an unknown achievement", 9, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelUtil::GetNameAchievement(20, c.achievementId, c.skull), c.expected) << c.name;
}

// For the groups 20 and 21 the tracking name is built from the group and the number, and the given
// name "x" is ignored. For item 5 it is the other way round: the given name is returned and the
// number is not used.
TEST(KelUtilTexts2, SmallNames) {
    EXPECT_EQ(KelUtil::getMissionDifficulty(1), "Easy");
    EXPECT_EQ(KelUtil::getMissionDifficulty(2), "Medium");
    EXPECT_EQ(KelUtil::getMissionDifficulty(0), "Hard");
    EXPECT_EQ(KelUtil::GetFBTrackingItemGroup(20), "Grenades");
    EXPECT_EQ(KelUtil::GetFBTrackingItemGroup(21), "AIDKits");
    EXPECT_EQ(KelUtil::GetFBTrackingItemGroup(5), "Boost");
    EXPECT_EQ(KelUtil::GetFBTrackingItemName(20, "x", 3), "GrenadesPack3");
    EXPECT_EQ(KelUtil::GetFBTrackingItemName(21, "x", 5), "AIDKitsPack5");
    EXPECT_EQ(KelUtil::GetFBTrackingItemName(5, "Damage", 5), "Damage");
}

// The inventory maps a gun id to its level. Level 0 stands both for a gun that is not owned and
// for an absent profile, so callers need no check of their own.
TEST(KelUtilProfile, LevelOfAnOwnedGun) {
    lookup6::GameState state;
    state.profile.inventory[7] = 4;
    EXPECT_EQ(KelUtil::GetLevelItem(7), 4);
    EXPECT_EQ(KelUtil::GetLevelItem(8), 0);
    state.SetPresent(false);
    EXPECT_EQ(KelUtil::GetLevelItem(7), 0);
}

// The exponential curve does not start at exactly 0: 2 to the power of -10 is 1/1024. easeOutExpo
// takes time, start, change and duration, so halfway it gives 3 + 10 * (1 - 1/32) = 12.6875. A
// duration of 0 gives start plus change, 13, without a division. The low pass moves a quarter of
// the way from 2 to 4, to 2.5.
TEST(KelUtilMath, EasingCurves) {
    struct Case {
        const char* name;
        float got, expected;
    } cases[] = {
        {"sine in at 0", KelUtil::SineEaseIn(0), 0},
        {"sine in at 1", KelUtil::SineEaseIn(1), 1},
        {"sine in at 0.5", KelUtil::SineEaseIn(0.5f), 1 - std::sqrt(0.5f)},
        {"sine out at 1", KelUtil::SineEaseOut(1), 1},
        {"sine out at 0.5", KelUtil::SineEaseOut(0.5f), std::sqrt(0.5f)},
        {"expo in at 1", KelUtil::easeInExpo(1), 1},
        {"expo in at 0", KelUtil::easeInExpo(0), 1.f / 1024},
        {"expo out at the start", KelUtil::easeOutExpo(0, 3, 10, 2), 3},
        {"expo out halfway", KelUtil::easeOutExpo(1, 3, 10, 2), 3 + 10 * (1 - 1.f / 32)},
        {"expo out without duration is at its end", KelUtil::easeOutExpo(0, 3, 10, 0), 13},
        {"cubic in", KelUtil::easeInCubic(0.5f), 0.125f},
        {"low pass", KelUtil::lowPass(2, 4, 0.25f), 2.5f},
    };
    // Sine and power results carry float rounding, so the values are compared with a tolerance and
    // not for equality.
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-6f) << c.name;
    dg::Vector3 out(1, 1, 1);
    // The second argument is both the old value and the result. Each component moves halfway to
    // its target: 1 towards 3 gives 2, and 1 towards -1 gives 0.
    KelUtil::lowPassVector3({3, -1, 1}, out, 0.5f);
    EXPECT_EQ(out, dg::Vector3(2, 0, 1));
}

TEST(KelUtilMath, Vectors) {
    // The vector has length 5, so reaching 10 doubles each component. The next one is too short to
    // give a reliable direction and becomes zero instead of being blown up to length 10.
    EXPECT_EQ(KelUtil::SetVectorLength({3, 0, 4}, 10), dg::Vector3(6, 0, 8));
    EXPECT_EQ(KelUtil::SetVectorLength({1e-6f, 0, 0}, 10), dg::Vector3::zero());

    // Starts at a value that no case expects, so a matching result must have been written by the
    // call.
    dg::Vector3 point(9, 9, 9);
    // The arguments after the result are a point on the line, its direction, and the plane, here y
    // = 1 facing up. The plane lies 4 below y = 5 and the direction goes down by 1, so t = -4 / -1
    // = 4 and the point is y = 1.
    EXPECT_TRUE(KelUtil::LinePlaneIntersection(point, {0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(point, dg::Vector3(0, 1, 0)) << "a unit direction meets the plane";
    // The step t counts in lengths of the direction but is applied as a plain length, so a longer direction
    // stops short: t = -4 / -2 = 2, and 2 units down from y = 5 is y = 3.
    EXPECT_TRUE(KelUtil::LinePlaneIntersection(point, {0, 5, 0}, {0, -2, 0}, {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(point, dg::Vector3(0, 3, 0));
    // The direction points up, so t = -4 / 1 = -4. A negative step is accepted: the line is
    // endless in both directions and is not a ray.
    EXPECT_TRUE(KelUtil::LinePlaneIntersection(point, {0, 5, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(point, dg::Vector3(0, 1, 0)) << "a direction away from the plane goes back along the line";
    // The direction is at a right angle to the plane's normal, so the divisor is 0 and no step
    // exists. The result is still overwritten, so a caller must look at the return value and not
    // at the point.
    EXPECT_FALSE(KelUtil::LinePlaneIntersection(point, {0, 5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}));
    EXPECT_EQ(point, dg::Vector3::zero()) << "a parallel line gives the zero point";

    // Both directions run from the target to the object. For (3, 4, 0) the full vector has length
    // 5 and gives (0.6, 0.8, 0). FaceDirection drops the height first, which leaves (3, 0, 0) and
    // gives (1, 0, 0). When nothing is left the answer is the zero vector and not a division by
    // zero.
    struct Case {
        const char* name;
        dg::Vector3 obj, target, face, look;
    } cases[] = {
        {"level, away from the target", {0, 0, 0}, {0, 0, 5}, {0, 0, -1}, {0, 0, -1}},
        {"above: only the flat part counts", {3, 4, 0}, {0, 0, 0}, {1, 0, 0}, {0.6f, 0.8f, 0}},
        {"straight above: no flat direction", {0, 0, 0}, {0, 7, 0}, {0, 0, 0}, {0, -1, 0}},
        {"the same point", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelUtil::FaceDirection(c.obj, c.target), c.face) << c.name;
        EXPECT_EQ(KelUtil::LookDirection(c.obj, c.target), c.look) << c.name;
    }
}

class KelUtilScene : public testing_support::EngineTest {};

TEST_F(KelUtilScene, FacingTurnsTheForwardDirection) {
    auto* obj = dg::GameObject::Create("obj");
    auto* target = dg::GameObject::Create("target");
    // Placed to the side and above, so that turning with and without the height gives different
    // results.
    target->transform()->set_position({5, 3, 0});
    // Forward ends up pointing away from the target, the same sense as FaceDirection: from (5, 3,
    // 0) to the origin, flattened to (-1, 0, 0). LookAtObject below keeps the height.
    KelUtil::FaceObjectTo(*obj->transform(), *target->transform());
    EXPECT_EQ(obj->transform()->forward(), dg::Vector3(-1, 0, 0));
    KelUtil::LookAtObject(*obj->transform(), *target->transform());
    EXPECT_EQ(obj->transform()->forward(), dg::Vector3::Normalize({-5, -3, 0}));

    // Half way from forward (0, 0, 1) to (-1, 0, 0).
    obj->transform()->set_forward({0, 0, 1});
    // The mix is 0.5 * (0, 0, 1) + 0.5 * (-1, 0, 0) = (-0.5, 0, 0.5), which is then brought to
    // length 1.
    KelUtil::LerpFaceObjectTo(*obj->transform(), *target->transform(), 0.5f);
    EXPECT_EQ(obj->transform()->forward(), dg::Vector3::Normalize({-0.5f, 0, 0.5f}));
    // Forward is set back because the turn starts from the current direction, which the call above
    // has changed.
    obj->transform()->set_forward({0, 0, 1});
    KelUtil::LerpFaceObjectTo(*obj->transform(), *target->transform(), 7);
    EXPECT_EQ(obj->transform()->forward(), dg::Vector3(-1, 0, 0)) << "the step is clamped to 1";

    target->transform()->set_position({0, 9, 0});
    KelUtil::FaceObjectTo(*obj->transform(), *target->transform()); // no direction: must not fault
    // The target is now straight above, which leaves FaceObjectTo no flat direction but still
    // gives LerpLookAtObject one: (0, -9, 0), of length 1 after scaling. A step of 1 takes it over
    // completely.
    KelUtil::LerpLookAtObject(*obj->transform(), *target->transform(), 1);
    EXPECT_EQ(obj->transform()->forward(), dg::Vector3(0, -1, 0));
}

TEST_F(KelUtilScene, LayersAndTextAlpha) {
    auto* root = dg::GameObject::Create("root");
    auto* child = dg::GameObject::Create("child");
    auto* grandchild = dg::GameObject::Create("grandchild");
    auto* other = dg::GameObject::Create("other");
    // The parents must be set first, because SetLayerTree walks the hierarchy as it is at the time
    // of the call.
    child->transform()->SetParent(root->transform(), false);
    grandchild->transform()->SetParent(child->transform(), false);
    KelUtil::SetLayerTree(*root->transform(), 12);
    EXPECT_EQ(KelUtil::GetKelLayer(*root), 12);
    EXPECT_EQ(KelUtil::GetKelLayer(*child), 12);
    EXPECT_EQ(KelUtil::GetKelLayer(*grandchild), 12);
    // An object outside the tree keeps layer 0, so the call did not reach beyond the root's
    // children.
    EXPECT_EQ(KelUtil::GetKelLayer(*other), 0);

    auto* text = root->AddComponent<dg::TextMesh>();
    text->color = dg::Color(0.2f, 0.4f, 0.6f, 1);
    // Only the alpha changes. The other three channels are compared too, so a helper that replaced
    // the whole colour would fail.
    KelUtil::SetAlphaForTextMesh(*text, 0.25f);
    EXPECT_EQ(text->color, dg::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(KelUtilScene, ColoursFromHexText) {
    // The channels come out in the range 0 to 255 while alpha is 1, so "80" gives 128 and not
    // about 0.5. The prefix may be "#", "0x" or absent.
    struct Case {
        const char* text;
        dg::Color color;
    } cases[] = {
        {"#FF8000", {255, 128, 0, 1}},
        {"0x0000ff", {0, 0, 255, 1}},
        {"102030", {16, 32, 48, 1}},
        {"#80FF8000", {255, 128, 0, 1}}, // a leading alpha byte is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(KelUtil::HexToColor(c.text), c.color) << c.text;
    // A letter outside the hexadecimal digits, no digits at all, a prefix alone, a space inside
    // and too many digits. Each gives opaque black and a log line, so a bad text does not stop the
    // caller.
    for (const char* bad : {"#GG0000", "", "#", "12 34", "1234567890"}) {
        // Cleared in each round, otherwise the message of an earlier text would satisfy the check
        // for this one.
        log.Clear();
        EXPECT_EQ(KelUtil::HexToColor(bad), dg::Color(0, 0, 0, 1)) << "\"" << bad << "\"";
        EXPECT_TRUE(log.Contains("not a hexadecimal colour")) << "\"" << bad << "\"";
    }
}

TEST(KelUtilPaths, EquipmentAndEffects) {
    // Only the ids 1 to 4 have a path here. Their neighbours 0 and 5 and a negative id check that
    // the range is closed at both ends and gives an empty text.
    struct Case {
        int id;
        const char* path;
    } cases[] = {
        {1, "Prefab/Equipment/Hat/ZC_HatHalf_0002_Mesh"},
        {2, "Prefab/Equipment/Hat/ZC_HatHalf_0000_Mesh"},
        {3, "Prefab/Equipment/Shield/Zombie@Zombie_0002_IdleShield_0001"},
        {4, "Prefab/Equipment/Shield/Zombie@Zombie_0001_IdleShield_0001"},
        {0, ""},
        {5, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KelUtil::GetEquipmentSourcePath(c.id), c.path) << c.id;

    lookup6::GameState state;
    // The lookup must cope with an absent table, so that is tried before one is loaded.
    state.config().configEff = nullptr;
    EXPECT_EQ(KelUtil::GetPathEffByID(EffectID::Headshot), "") << "no effect table";
    // The row's id is the numeric value of EffectID::Headshot. Gift has no row and gives an empty
    // path, the same answer as with no table.
    state.config().configEff = Load<ConfigEff>("id\ttype\tpath\tdes\tnum\n72\teff\tEffects/Headshot\thead\t3\n");
    EXPECT_EQ(KelUtil::GetPathEffByID(EffectID::Headshot), "Effects/Headshot");
    EXPECT_EQ(KelUtil::GetPathEffByID(EffectID::Gift), "");
}

TEST(KelUtilStrings, ListsAndText) {
    const std::vector<std::string> items{"a", "b"};
    const std::vector<std::string> none;
    // The separator follows every item, the last one included.
    EXPECT_EQ(KelUtil::List2String(&items), "a;b;");
    EXPECT_EQ(KelUtil::List2String(&none), "");
    EXPECT_EQ(KelUtil::List2String(nullptr), "");
    // Empty parts are dropped. That is what makes the closing separator harmless and lets the two
    // forms round-trip, but it also means that an empty item would be lost on the way back.
    EXPECT_EQ(KelUtil::String2List("a;;b;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(KelUtil::String2List("").empty());
    EXPECT_EQ(KelUtil::String2List(KelUtil::List2String(&items)), items) << "the two forms round-trip";
    EXPECT_EQ(KelUtil::ConvertListStringToArray(&items), items);
    // An empty list and a null one both give no value, so a caller has to test the optional before
    // using the array.
    EXPECT_FALSE(KelUtil::ConvertListStringToArray(&none).has_value());
    EXPECT_FALSE(KelUtil::ConvertListStringToArray(nullptr).has_value());
    EXPECT_EQ(KelUtil::StringReplace("say \"hi\""), "say hi");
    EXPECT_EQ(KelUtil::ToStringJNode(nlohmann::json("cap")), "cap");
    EXPECT_EQ(KelUtil::ToStringJNode(nlohmann::json(12)), "12");
    // An object is written as its JSON text with the quotes removed, so the result can no longer
    // be parsed as JSON.
    EXPECT_EQ(KelUtil::ToStringJNode(nlohmann::json{{"k", "v"}}), "{k:v}");
}

TEST(KelUtilStrings, PictureAddresses) {
    // Size and type are added only when given. Every added part begins with "&", which works
    // because the query already opens with "g".
    EXPECT_EQ(KelUtil::GetPictureURL("42", 100, 50, "large"),
              "/42/picture?g&width=100&height=50&type=large&redirect=false");
    EXPECT_EQ(KelUtil::GetPictureURL("42"), "/42/picture?g&redirect=false");
    // A nullopt skips the width, so the height can be given alone.
    EXPECT_EQ(KelUtil::GetPictureURL("42", std::nullopt, 50), "/42/picture?g&height=50&redirect=false");

    // The address counts only as a text at data.url. A url at the top level, one of another type,
    // or a value that is no object at all gives no value instead of a JSON exception.
    struct Case {
        const char* name;
        nlohmann::json obj;
        std::optional<std::string> url;
    } cases[] = {
        {"data with a url", {{"data", {{"url", "https://x/p.jpg"}, {"is_silhouette", false}}}}, "https://x/p.jpg"},
        {"no data", {{"url", "https://x/p.jpg"}}, std::nullopt},
        {"data without a url", {{"data", {{"width", 5}}}}, std::nullopt},
        {"a url that is not text", {{"data", {{"url", 5}}}}, std::nullopt},
        {"not an object", nlohmann::json::array({1, 2}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KelUtil::DeserializePictureURLObject(c.obj), c.url) << c.name;
}

class KelUtilAvatar : public testing_support::EngineTest {};

TEST_F(KelUtilAvatar, AvatarIdsFromPictureAddresses) {
    // The query is cut off first, so a slash inside it does not count. Then the part after the
    // last slash loses its final six characters: "12345_n.jpg" becomes "12345" and "abcdef123456"
    // becomes "abcdef". Exactly six characters leave an empty id, fewer give no value, and an
    // address without a slash gives "unknown".
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> id;
    } cases[] = {
        {"a picture with a query", "https://cdn.example/v/t1/p50x50/12345_n.jpg?oh=abc/def", "12345"},
        {"no query", "https://cdn.example/abcdef123456", "abcdef"},
        {"exactly six characters", "https://cdn.example/123456", ""},
        {"no slash", "picture.jpg", "unknown"},
        {"a slash only in the query", "picture.jpg?a=/b", "unknown"},
        {"too short", "https://cdn.example/12345", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KelUtil::ParseUniqueIdFromAvatarUrlFB(c.url), c.id) << c.name;
    // Only the five-character case is too short, so this line in the log comes from the last
    // round.
    EXPECT_TRUE(log.Contains("too short to hold an id"));
}

TEST(KelUtilMisc, ZombieSpeedByDifficulty) {
    lookup6::GameState state(99);
    // Three different speeds, so the returned number tells which branch was taken.
    VelocityParam::FAST = 3;
    VelocityParam::NORMAL = 2;
    VelocityParam::SLOW = 1;
    VelocityParam::RATE_EASY_FAST = 0.2f;
    VelocityParam::RATE_EASY_NORMAL = 0.5f;
    VelocityParam::RATE_NORMAL_FAST = 0.6f;
    VelocityParam::RATE_NORMAL_NORMAL = 0.3f;
    // A generator with the same seed as the game state, so it yields the same draws. The two stay
    // in step only as long as each call to GetMovingTimeZombie takes exactly one number.
    dg::SystemRandom twin(99);
    for (int difficulty : {1, 2, 3, 4, 0}) {
        for (int i = 0; i < 300; ++i) {
            const auto r = static_cast<float>(twin.NextDouble());
            // Difficulty 2 and 3 share the normal rates. Any other value has no rates, so nearly
            // every draw ends in the slow speed.
            const float fast = difficulty == 1 ? 0.2f : difficulty <= 3 && difficulty >= 2 ? 0.6f : 0;
            const float normal = difficulty == 1 ? 0.5f : difficulty <= 3 && difficulty >= 2 ? 0.3f : 0;
            // The rates are stacked on one scale. With 0.2 and 0.5, a draw of 0.15 is fast, 0.6 is
            // normal because it is at most 0.7, and 0.8 is slow.
            const float expected = r <= fast ? 3.f : r <= fast + normal ? 2.f : 1.f;
            EXPECT_EQ(KelUtil::GetMovingTimeZombie(difficulty), expected) << "difficulty " << difficulty;
        }
    }
    // These parameters are static, so the values set above would carry over into later tests.
    VelocityParam::FAST = VelocityParam::NORMAL = VelocityParam::SLOW = 0;
    VelocityParam::RATE_EASY_FAST = VelocityParam::RATE_EASY_NORMAL = 0;
    VelocityParam::RATE_NORMAL_FAST = VelocityParam::RATE_NORMAL_NORMAL = 0;
    EXPECT_EQ(KelUtil::GetMovingTimeZombie(1), 0) << "the parameters the game never loads";
}

TEST(KelUtilMisc, SharedScratchArray) {
    // Must be held by reference: a copy would take the write below, and the second call would not
    // show it.
    auto& scratch = KelUtil::GetTempIntArray();
    EXPECT_EQ(scratch.size(), 10u);
    scratch[3] = 42;
    EXPECT_EQ(KelUtil::GetTempIntArray()[3], 42) << "one array for every caller";
    // The array outlives the test, so the changed element is put back.
    scratch[3] = 0;
}

} // namespace
