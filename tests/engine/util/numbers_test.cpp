/*
 * Checks the number helpers for parsing, formatting, saturating arithmetic, safe division,
 * conversion and rounding, with most effort at the edges of each type. The tests mostly run a
 * table of inputs and expected results in one loop and name the row when it fails. Integer parsing
 * goes through a local adapter that turns a result of whatever width into text, so one table
 * serves signed and unsigned types alike. The shortest float and double texts are also parsed
 * back, which ties the formatters to the parsers. The tests share just constants and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/util/Numbers.h"

namespace {

// The limits at which results saturate. The minimum's magnitude is one more than the maximum, so
// negating the minimum does not fit, a case that several tables below try.
constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// Stands for the integer type in a table row, because a template argument cannot vary from row to
// row at run time. A new entry also needs its case in Parse.
enum class Width { I8, U8, I16, U16, I32, U32, I64, U64 };

// Turns a parsed number of whatever width into text and passes "no value" on unchanged, so that a
// refusal stays distinct from a parsed 0.
template <typename T>
std::optional<std::string> AsText(std::optional<T> v) {
    if (!v) return std::nullopt;
    // Signed types widen to long long and unsigned ones to unsigned long long. A single signed
    // type would not do: the largest 64-bit unsigned value would come out as -1.
    return std::to_string(static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(*v));
}

// Parses with the type the width names and gives the result as text, so one table covers all widths.
std::optional<std::string> Parse(Width w, std::string_view text, bool strict) {
    switch (w) {
    case Width::I8: return AsText(strict ? dg::ParseIntStrict<std::int8_t>(text) : dg::ParseInt<std::int8_t>(text));
    case Width::U8: return AsText(strict ? dg::ParseIntStrict<std::uint8_t>(text) : dg::ParseInt<std::uint8_t>(text));
    case Width::I16: return AsText(strict ? dg::ParseIntStrict<std::int16_t>(text) : dg::ParseInt<std::int16_t>(text));
    case Width::U16: return AsText(strict ? dg::ParseIntStrict<std::uint16_t>(text) : dg::ParseInt<std::uint16_t>(text));
    case Width::I32: return AsText(strict ? dg::ParseIntStrict<std::int32_t>(text) : dg::ParseInt<std::int32_t>(text));
    case Width::U32: return AsText(strict ? dg::ParseIntStrict<std::uint32_t>(text) : dg::ParseInt<std::uint32_t>(text));
    case Width::I64: return AsText(strict ? dg::ParseIntStrict<std::int64_t>(text) : dg::ParseInt<std::int64_t>(text));
    case Width::U64: return AsText(strict ? dg::ParseIntStrict<std::uint64_t>(text) : dg::ParseInt<std::uint64_t>(text));
    }
    // Reached just for a value that is not one of the listed widths. It looks the same as a
    // refused text, so a width left out of the switch shows up as failing rows that expect a
    // number.
    return std::nullopt;
}

// One text with the result expected from each parser. The two columns differ where the lenient one
// accepts surrounding white space, a leading plus or an unsigned "-0", and the strict one does
// not.
struct IntCase {
    const char* name;
    Width width;
    const char* text;
    std::optional<std::string> lenient; // expected from ParseInt
    std::optional<std::string> strict;  // expected from ParseIntStrict
};

// Lets a table row say that the text is refused. No value equals no value, so the same comparison
// serves both successes and failures.
const std::optional<std::string> kFail = std::nullopt;

TEST(Numbers, ParseIntEachWidthWithRangeChecks) {
    // A number beyond its type's range is refused, not clamped: "128" gives no int8 at all. The
    // last row keeps its literal in two pieces because a hex escape takes in as many hex digits as
    // follow; joined, the 1 would become part of the escape.
    const IntCase cases[] = {
        {"int8 max", Width::I8, "127", "127", "127"},
        {"int8 min", Width::I8, "-128", "-128", "-128"},
        {"int8 above max", Width::I8, "128", kFail, kFail},
        {"int8 below min", Width::I8, "-129", kFail, kFail},
        {"uint8 max", Width::U8, "255", "255", "255"},
        {"uint8 above max", Width::U8, "256", kFail, kFail},
        {"uint8 negative", Width::U8, "-1", kFail, kFail},
        {"uint8 minus zero", Width::U8, "-0", "0", kFail},
        {"uint8 plus sign", Width::U8, "+7", "7", kFail},
        {"int16 bounds", Width::I16, "-32768", "-32768", "-32768"},
        {"int16 above max", Width::I16, "32768", kFail, kFail},
        {"uint16 above max", Width::U16, "65536", kFail, kFail},
        {"int32 max", Width::I32, "2147483647", "2147483647", "2147483647"},
        {"int32 min", Width::I32, "-2147483648", "-2147483648", "-2147483648"},
        {"int32 above max", Width::I32, "2147483648", kFail, kFail},
        {"int32 below min", Width::I32, "-2147483649", kFail, kFail},
        {"uint32 max", Width::U32, "4294967295", "4294967295", "4294967295"},
        {"uint32 above max", Width::U32, "4294967296", kFail, kFail},
        {"int64 max", Width::I64, "9223372036854775807", "9223372036854775807", "9223372036854775807"},
        {"int64 min", Width::I64, "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"},
        {"int64 above max", Width::I64, "9223372036854775808", kFail, kFail},
        {"uint64 max", Width::U64, "18446744073709551615", "18446744073709551615", "18446744073709551615"},
        {"uint64 above max", Width::U64, "18446744073709551616", kFail, kFail},
        {"far beyond 64 bits", Width::I64, "99999999999999999999999", kFail, kFail},
        {"leading zeros", Width::I32, "007", "7", "7"},
        {"white space around", Width::I32, " \t42\r\n", "42", kFail},
        {"white space then sign", Width::I32, "  -7 ", "-7", kFail},
        {"plus sign", Width::I32, "+42", "42", kFail},
        {"space inside", Width::I32, "4 2", kFail, kFail},
        {"space after sign", Width::I32, "- 5", kFail, kFail},
        {"two signs", Width::I32, "+-1", kFail, kFail},
        {"empty", Width::I32, "", kFail, kFail},
        {"only white space", Width::I32, "   ", kFail, kFail},
        {"only a sign", Width::I32, "-", kFail, kFail},
        {"decimal point", Width::I32, "1.5", kFail, kFail},
        {"exponent", Width::I32, "1e3", kFail, kFail},
        {"hex", Width::I32, "0x10", kFail, kFail},
        {"trailing letter", Width::I32, "12a", kFail, kFail},
        {"full-width digit", Width::I32, "\xEF\xBC\x91", kFail, kFail},
        {"no-break space is not white", Width::I32, "\xC2\xA0" "1", kFail, kFail},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(Parse(c.width, c.text, false), c.lenient) << c.name << " (ParseInt)";
        EXPECT_EQ(Parse(c.width, c.text, true), c.strict) << c.name << " (ParseIntStrict)";
    }
}

// A number too large for the type becomes infinity and one too small becomes 0; neither counts as
// a failure. The two types part where their ranges do: 1e39 exceeds the largest float, about
// 3.4e38, but is an ordinary double, and 1e-310 is 0 as a float but a subnormal double.
TEST(Numbers, ParseFloatAndDouble) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        const char* text;
        std::optional<float> f;
        std::optional<double> d;
    };
    const Case cases[] = {
        {"plain", "1.5", 1.5f, 1.5},
        {"exponent", "1e3", 1000.f, 1000.0},
        {"signed exponent", "-2.5E-3", -0.0025f, -0.0025},
        {"leading point", ".5", 0.5f, 0.5},
        {"trailing point", "5.", 5.f, 5.0},
        {"plus everywhere", "+.5e+2", 50.f, 50.0},
        {"white space around", " \t3.25\n", 3.25f, 3.25},
        {"integer", "42", 42.f, 42.0},
        {"overflow is infinity", "1e400", inf, std::numeric_limits<double>::infinity()},
        {"negative overflow", "-1e400", -inf, -std::numeric_limits<double>::infinity()},
        {"underflow is zero", "1e-400", 0.f, 0.0},
        {"float overflow only", "1e39", inf, 1e39},
        {"double subnormal", "1e-310", 0.f, 1e-310},
        {"infinity word", "Infinity", inf, std::numeric_limits<double>::infinity()},
        {"infinity any case", "-INFINITY", -inf, -std::numeric_limits<double>::infinity()},
        {"comma decimal", "1,5", std::nullopt, std::nullopt},
        {"thousands separator", "1,000", std::nullopt, std::nullopt},
        {"bare exponent", "1e", std::nullopt, std::nullopt},
        {"no mantissa", "e3", std::nullopt, std::nullopt},
        {"lone point", ".", std::nullopt, std::nullopt},
        {"hex float", "0x1p3", std::nullopt, std::nullopt},
        {"short inf", "inf", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt},
        {"space inside", "1 .5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Compared exactly, with no tolerance: the parser has to land on the same value as the
        // literal in the row.
        EXPECT_EQ(dg::ParseFloat(c.text), c.f) << c.name;
        EXPECT_EQ(dg::ParseDouble(c.text), c.d) << c.name;
    }
    // Not a number never equals itself, so it cannot be a row in the table above and is tested
    // with isnan instead.
    auto nan = dg::ParseFloat("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_TRUE(dg::ParseDouble("nan").has_value());
}

// The first text exceeds the midpoint by about 1e-25, while doubles near 1 are about 2e-16 apart,
// so a detour through double would lose that excess.
TEST(Numbers, ParseFloatRoundsOnceStraightToFloat) {
    // Just above the midpoint between 1 and the next float: through a double it would first round
    // to the exact midpoint and then to even (1.0f); read directly it rounds up.
    EXPECT_EQ(dg::ParseFloat("1.0000000596046447753906251"), std::nextafter(1.f, 2.f));
    EXPECT_EQ(dg::ParseFloat("1.000000059604644775390625"), 1.f); // the exact midpoint goes to even
    EXPECT_EQ(dg::ParseFloat("0.1"), 0.1f);
    // This is 2^24 + 1. Floats are 2 apart from 2^24 on, so it lies exactly between 16777216 and
    // 16777218 and goes to the even one.
    EXPECT_EQ(dg::ParseFloat("16777217"), 16777216.f);
}

// Takes the two words in whatever case, with white space around them. A part of a word, a word
// with more behind it, "1" and "yes" give no value, which is not the same as false.
TEST(Numbers, ParseBool) {
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    const Case cases[] = {{"True", true},   {"False", false},       {"TRUE", true},         {"false", false},
                          {"tRuE", true},   {"  True\t", true},     {"yes", std::nullopt},  {"1", std::nullopt},
                          {"", std::nullopt}, {"Tru", std::nullopt}, {"True1", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(dg::ParseBool(c.text), c.expected) << "'" << c.text << "'";
}

TEST(Numbers, FormatN0GroupsDigitsEnUs) {
    struct Case {
        std::int64_t value;
        const char* expected;
    };
    // The rows sit on either side of where a separator appears: 999 has none, 1000 has one, and
    // -999 must not get one after its sign. The smallest value has a magnitude that does not fit
    // its own type, so a formatter cannot simply negate it.
    const Case cases[] = {{0, "0"},
                          {999, "999"},
                          {1000, "1,000"},
                          {-999, "-999"},
                          {100000, "100,000"},
                          {-1234567, "-1,234,567"},
                          {kI64Max, "9,223,372,036,854,775,807"},
                          {kI64Min, "-9,223,372,036,854,775,808"}};
    for (const Case& c : cases) EXPECT_EQ(dg::FormatN0(c.value), c.expected) << c.value;
}

TEST(Numbers, FormatFixedIsTheExactValueRounded) {
    struct Case {
        const char* name;
        double value;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {"one decimal", 1.5, 1, "1.5"},
        {"pads zeros", 100, 1, "100.0"},
        {"no grouping", 1234.5678, 2, "1234.57"},
        {"exact tie to even, down", 0.125, 2, "0.12"},
        {"exact tie to even, up", 0.375, 2, "0.38"},
        {"F0 tie 2.5", 2.5, 0, "2"},
        {"F0 tie 3.5", 3.5, 0, "4"},
        {"F0 tie 0.5", 0.5, 0, "0"},
        {"binary value just below the tie", 1.005, 2, "1.00"},
        {"binary value just above the tie", 0.45, 1, "0.5"},
        {"negative rounding to zero keeps sign", -0.001, 2, "-0.00"},
        {"negative zero", -0.0, 1, "-0.0"},
        {"large", 1e21, 0, "1000000000000000000000"},
        {"many digits show the binary value", 0.1, 20, "0.10000000000000000555"},
        {"negative digits clamp to F0", 5.25, -3, "5"},
        {"NaN", std::nan(""), 2, "NaN"},
        {"infinity", std::numeric_limits<double>::infinity(), 2, "Infinity"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), 2, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(dg::FormatFixed(c.value, c.digits), c.expected) << c.name;
}

// The text has to be as short as it can be and still read back as the same float. 123456789 is
// stored as 123456792, and "123456790" is enough to find that value again, since floats there are
// 8 apart. The rows also mark where the form changes: 0.0001 and 1e8 are plain, 1e-05 and 1e9 have
// an exponent.
TEST(Numbers, FormatFloatShortestRoundTrip) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {1.5f, "1.5"},
        {100.f, "100"},
        {-60.f, "-60"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.f / 3.f, "0.33333334"},
        {3.14159265f, "3.1415927"},
        {0.0001f, "0.0001"},
        {1e-05f, "1E-05"},
        {2.5e-05f, "2.5E-05"},
        {1e8f, "100000000"},
        {123456789.f, "123456790"},
        {1e9f, "1E+09"},
        {1e20f, "1E+20"},
        {16777216.f, "16777216"},
        {FLT_MAX, "3.4028235E+38"},
        {FLT_MIN, "1.1754944E-38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.f, "0"},
        {-0.f, "-0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dg::FormatFloat(c.value), c.expected) << c.expected;
        // Not a number would fail a comparison even with itself, so just finite values are read
        // back. The sign of -0 rests on the text check alone, as 0 and -0 compare equal.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(dg::ParseFloat(dg::FormatFloat(c.value)), c.value) << c.expected;
        }
    }
}

// The same rules for double, with its own limits: 1e16 is still plain and 1e17 has an exponent.
// 0.1 + 0.2 needs 17 digits, because the sum is not the double nearest to 0.3.
TEST(Numbers, FormatDoubleShortestRoundTrip) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {1e-05, "1E-05"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {-0.0, "-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dg::FormatDouble(c.value), c.expected) << c.expected;
        EXPECT_EQ(dg::ParseDouble(dg::FormatDouble(c.value)), c.value) << c.expected;
    }
}

// A result that does not fit stops at the nearer limit instead of wrapping round. 65536 times
// 65536 is 2^32 and would wrap to 0 in 32 bits; the smallest value times -1 is one above the
// largest and has to give the largest.
TEST(Numbers, SaturatingArithmetic) {
    struct Case32 {
        const char* name;
        std::int32_t got, expected;
    };
    const Case32 cases32[] = {
        {"add in range", dg::SatAdd(5, -7), -2},
        {"add above max", dg::SatAdd(kI32Max, 1), kI32Max},
        {"add below min", dg::SatAdd(kI32Min, -1), kI32Min},
        {"sub below min", dg::SatSub(kI32Min, 1), kI32Min},
        {"sub above max", dg::SatSub(kI32Max, -1), kI32Max},
        {"sub of min from zero", dg::SatSub(0, kI32Min), kI32Max},
        {"mul in range", dg::SatMul(-3, 4), -12},
        {"mul above max", dg::SatMul(65536, 65536), kI32Max},
        {"mul below min", dg::SatMul(-65536, 65536), kI32Min},
        {"mul min by -1", dg::SatMul(kI32Min, -1), kI32Max},
        {"clamp above", dg::ClampToInt32(3'000'000'000LL), kI32Max},
        {"clamp below", dg::ClampToInt32(-3'000'000'000LL), kI32Min},
        {"clamp in range", dg::ClampToInt32(-42), -42},
    };
    for (const Case32& c : cases32) EXPECT_EQ(c.got, c.expected) << c.name;

    struct Case64 {
        const char* name;
        std::int64_t got, expected;
    };
    // The same edges in 64 bits. Both arguments are written as 64-bit values so that the calls do
    // not mix widths; 2^32 times 2^32 is 2^64, beyond even the unsigned range.
    const Case64 cases64[] = {
        {"add above max", dg::SatAdd(kI64Max, std::int64_t{1}), kI64Max},
        {"add below min", dg::SatAdd(kI64Min, std::int64_t{-1}), kI64Min},
        {"sub above max", dg::SatSub(kI64Max, std::int64_t{-1}), kI64Max},
        {"sub below min", dg::SatSub(kI64Min, std::int64_t{1}), kI64Min},
        {"mul above max", dg::SatMul(std::int64_t{1} << 32, std::int64_t{1} << 32), kI64Max},
        {"mul below min", dg::SatMul(-(std::int64_t{1} << 32), std::int64_t{1} << 32), kI64Min},
        {"mul min by -1", dg::SatMul(kI64Min, std::int64_t{-1}), kI64Max},
        {"mul in range", dg::SatMul(std::int64_t{3'000'000'000}, std::int64_t{3}), 9'000'000'000},
    };
    for (const Case64& c : cases64) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Plain integer division is undefined for a zero divisor and for the smallest value divided by -1.
// Here the first gives the third argument, or 0 without one, and the second gives the largest
// value.
TEST(Numbers, SafeDivNeverFaults) {
    EXPECT_EQ(dg::SafeDiv(7, 2), 3);
    EXPECT_EQ(dg::SafeDiv(-7, 2), -3); // toward zero
    EXPECT_EQ(dg::SafeDiv(7, 0), 0);
    EXPECT_EQ(dg::SafeDiv(7, 0, -1), -1);
    EXPECT_EQ(dg::SafeDiv(kI32Min, -1), kI32Max);
    EXPECT_EQ(dg::SafeDiv(kI64Min, std::int64_t{-1}), kI64Max);
    EXPECT_EQ(dg::SafeDiv(std::int64_t{10}, std::int64_t{0}, std::int64_t{99}), 99);
    EXPECT_EQ(dg::SafeDiv(1.f, 4.f), 0.25f);
    EXPECT_EQ(dg::SafeDiv(1.f, 0.f), 0.f);
    // Negative zero compares equal to zero, so it also leads to the fallback and not to negative
    // infinity.
    EXPECT_EQ(dg::SafeDiv(1.f, -0.f, 5.f), 5.f);
}

// Converting a floating value outside the integer's range is undefined in C++, so the range and
// not-a-number have to be dealt with before the cast. Floats just below 2^31 are 128 apart, so
// 2147483520 is the last that fits, while the largest int32 itself turns into 2^31 as a float. The
// double rows show that the fraction is dropped before the limit matters: 2147483647.9 is still in
// range.
TEST(Numbers, FloatToIntTruncatesAndSaturates) {
    const float finf = std::numeric_limits<float>::infinity();
    const double dinf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::int32_t got, expected;
    };
    const Case cases[] = {
        {"positive truncates", dg::FloatToIntTrunc(1.9f), 1},
        {"negative truncates toward zero", dg::FloatToIntTrunc(-1.9f), -1},
        {"NaN", dg::FloatToIntTrunc(std::nanf("")), 0},
        {"+inf", dg::FloatToIntTrunc(finf), kI32Max},
        {"-inf", dg::FloatToIntTrunc(-finf), kI32Min},
        {"+3e9", dg::FloatToIntTrunc(3e9f), kI32Max},
        {"-3e9", dg::FloatToIntTrunc(-3e9f), kI32Min},
        {"largest float below 2^31", dg::FloatToIntTrunc(2147483520.f), 2147483520},
        {"2^31 as float", dg::FloatToIntTrunc(2147483648.f), kI32Max},
        {"-2^31 as float is exact", dg::FloatToIntTrunc(-2147483648.f), kI32Min},
        {"double just below max", dg::FloatToIntTrunc(2147483647.9), kI32Max},
        {"double just above min", dg::FloatToIntTrunc(-2147483648.9), kI32Min},
        {"double below min", dg::FloatToIntTrunc(-2147483649.0), kI32Min},
        {"double NaN", dg::FloatToIntTrunc(std::nan("")), 0},
        {"double -inf", dg::FloatToIntTrunc(-dinf), kI32Min},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    // The largest int64 is about 9.22e18, so 9.3e18 is just outside on either side. -2^63 is exact
    // as a double and has to come through unchanged.
    EXPECT_EQ(dg::FloatToInt64Trunc(9.3e18), kI64Max);
    EXPECT_EQ(dg::FloatToInt64Trunc(-9.3e18), kI64Min);
    EXPECT_EQ(dg::FloatToInt64Trunc(-9223372036854775808.0), kI64Min);
    EXPECT_EQ(dg::FloatToInt64Trunc(1e18), 1'000'000'000'000'000'000);
    EXPECT_EQ(dg::FloatToInt64Trunc(-2.7), -2);
    EXPECT_EQ(dg::FloatToInt64Trunc(std::nan("")), 0);
}

TEST(Numbers, RoundingHalvesGoToEven) {
    struct Case {
        double value;
        double expected;
    };
    // Near 2^52 doubles are 1 apart, so adding 0.5 to 2^52 + 1 would make a tie that rounds to the
    // next even number. A value with no fraction must come back as it went in.
    const Case cases[] = {
        {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},
        {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0}, {2.6, 3.0},
        {-2.4, -2.0},
        // floor(x + 0.5) gets this one wrong: x + 0.5 rounds up to 1.
        {0.49999999999999994, 0.0},
        {4503599627370497.0, 4503599627370497.0}, // 2^52 + 1: no fraction left
        {1e300, 1e300},
    };
    // Zero and negative zero compare equal, so the row for -0.5 checks the size of the result and
    // not its sign.
    for (const Case& c : cases) EXPECT_EQ(dg::RoundHalfEven(c.value), c.expected) << c.value;

    // Hides the IntCase used for parsing until the end of this test.
    struct IntCase {
        const char* name;
        std::int32_t got, expected;
    };
    // The same halves to an int: 12.5 goes down to 12 and 13.5 up to 14. Floor and ceiling part at
    // -0.5, which gives -1 and 0. All three clamp to the int32 range and turn not a number into 0.
    const IntCase ints[] = {
        {"RoundToInt 0.5", dg::RoundToInt(0.5f), 0},
        {"RoundToInt 1.5", dg::RoundToInt(1.5f), 2},
        {"RoundToInt 2.5", dg::RoundToInt(2.5f), 2},
        {"RoundToInt -0.5", dg::RoundToInt(-0.5f), 0},
        {"RoundToInt -1.5", dg::RoundToInt(-1.5f), -2},
        {"RoundToInt 12.5 (burn ticks)", dg::RoundToInt(12.5f), 12},
        {"RoundToInt 13.5", dg::RoundToInt(13.5f), 14},
        {"RoundToInt -3.7", dg::RoundToInt(-3.7f), -4},
        {"RoundToInt NaN", dg::RoundToInt(std::nanf("")), 0},
        {"RoundToInt 3e9", dg::RoundToInt(3e9f), kI32Max},
        {"RoundToInt -inf", dg::RoundToInt(-std::numeric_limits<float>::infinity()), kI32Min},
        {"FloorToInt -0.5", dg::FloorToInt(-0.5f), -1},
        {"FloorToInt 2.9", dg::FloorToInt(2.9f), 2},
        {"FloorToInt NaN", dg::FloorToInt(std::nanf("")), 0},
        {"FloorToInt 1e10", dg::FloorToInt(1e10f), kI32Max},
        {"CeilToInt -0.5", dg::CeilToInt(-0.5f), 0},
        {"CeilToInt 2.1", dg::CeilToInt(2.1f), 3},
        {"CeilToInt -1e10", dg::CeilToInt(-1e10), kI32Min},
        {"CeilToInt NaN", dg::CeilToInt(std::nan("")), 0},
    };
    for (const IntCase& c : ints) EXPECT_EQ(c.got, c.expected) << c.name;
}

} // namespace

// A channel is held to 0..1 and scaled to 0..255: 0.5 gives 127.5, stored as 128. Not a number is
// neither below 0 nor above 1, so comparisons with the limits would not catch it, and it needs an
// answer of its own, here 0.
TEST(Numbers, ColourChannelsToBytesClampAndRefuseNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const dg::Color32 c(dg::Color(nan, -0.5f, 2.f, 0.5f));
    EXPECT_EQ(c.r, 0) << "not a number";
    EXPECT_EQ(c.g, 0) << "below 0";
    EXPECT_EQ(c.b, 255) << "above 1";
    EXPECT_EQ(c.a, 128) << "rounded to nearest";
}
