/*
 * Turns text into numbers and numbers into text, and does integer arithmetic and float-to-integer
 * conversion that saturate or fall back instead of overflowing. The parsers work on views of the
 * caller's text: they trim it unless strict, check its grammar by hand and only then let
 * from_chars convert it. The shortest-form formatters take their digits from to_chars and place
 * the point and exponent themselves. Rounding, floor and ceiling to int32 all end in the double
 * FloatToIntTrunc, which holds the NaN and range checks. Nothing here keeps state between calls.
 */
#include "engine/util/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace dg {

namespace {

// The managed runtime's white space for number parsing: tab through carriage return, and space.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Plain ASCII comparison, so neither the locale nor a negative char value can affect it, as they
// could with std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result points into the caller's text, so it lives only as long as that does. Text that is
// all white space gives an empty view.
std::string_view TrimNumberWhite(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsNumberWhite(s[b])) ++b;
    while (e > b && IsNumberWhite(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Only a is folded, and only its ASCII letters, so lowerB must already be in lower case or nothing
// will match it.
bool EqualsIgnoreCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerB[i]) return false;
    }
    return true;
}

// Checks "digits[.digits][e[+-]digits]" with at least one mantissa digit, and works out the decimal
// exponent of the first non-zero digit, which tells an overflow from an underflow when from_chars
// reports the value out of range.
bool ScanDecimal(std::string_view s, int& leadExponent) {
    std::size_t i = 0;
    int intDigits = 0, mantissaDigits = 0;
    int firstNonZero = -1;       // index among mantissa digits
    int firstNonZeroIntPart = 0; // 1 if that digit lies before the point
    while (i < s.size() && IsDigit(s[i])) {
        if (firstNonZero < 0 && s[i] != '0') { firstNonZero = mantissaDigits; firstNonZeroIntPart = 1; }
        ++intDigits, ++mantissaDigits, ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            if (firstNonZero < 0 && s[i] != '0') firstNonZero = mantissaDigits;
            ++mantissaDigits, ++i;
        }
    }
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused here,
        // where from_chars would stop early and accept the "1".
        if (i == s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) {
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L); // far past any range
            ++i;
        }
        if (negExp) exponent = -exponent;
    }
    if (i != s.size()) return false;
    // Gives the power of ten of the first non-zero digit, before the written exponent is added.
    // "00123" has 5 integer digits and its first non-zero at index 2, so 5 - 1 - 2 = 2; "0.05" has
    // 1 and index 2, so -(2 - 1 + 1) = -2. A mantissa of zeros stays at 0.
    long lead = 0;
    if (firstNonZero >= 0)
        lead = firstNonZeroIntPart ? (intDigits - 1 - firstNonZero) : -(firstNonZero - intDigits + 1);
    leadExponent = static_cast<int>(std::clamp(lead + exponent, -2000000L, 2000000L));
    return true;
}

template <typename F>
std::optional<F> ParseFloating(std::string_view text) {
    std::string_view s = TrimNumberWhite(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    std::string_view body = s;
    // The sign comes off first because from_chars does not accept a leading '+'. A second sign, as
    // in "+-5", is left in body and fails ScanDecimal.
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "infinity"))
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    // Compares s, not body, so a signed "-nan" does not match and is then refused by ScanDecimal.
    if (EqualsIgnoreCase(s, "nan")) return std::numeric_limits<F>::quiet_NaN();
    int leadExponent = 0;
    if (!ScanDecimal(body, leadExponent)) return std::nullopt;
    F value{};
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range and does not say which way it went,
        // so the decimal exponent decides: "1e400" as a double has 400 and becomes infinity,
        // "1e-400" has -400 and becomes 0. The sign is applied below, so "-1e-400" gives -0.
        value = leadExponent > 0 ? std::numeric_limits<F>::infinity() : F{0};
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Lays out shortest round-trip digits the way the managed general format does: fixed notation
// unless the exponent is below -4 or at or beyond max(digit count, roundTripDigits).
template <typename F>
std::string FormatShortest(F value, int roundTripDigits) {
    // NaN and the infinities must leave here, since to_chars writes them without the 'e' that the
    // splitting below relies on. Zero is handled apart to keep its sign.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    (void)ec; // 64 bytes hold any float or double in scientific form
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    bool negative = sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // to_chars writes a '+' before positive exponents and from_chars rejects it; a '-' is
    // understood and stays.
    if (expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    const int digitCount = static_cast<int>(digits.size());
    const int scale = exponent + 1; // digits are 0.d1d2... x 10^scale
    const int maxDigits = std::max(digitCount, roundTripDigits);
    // The exponent is scale - 1, so scale < -3 means an exponent below -4: 0.0001 has scale -3 and
    // stays fixed, 0.00001 has -4 and becomes "1E-05".
    const bool scientific = scale > maxDigits || scale < -3;

    std::string out;
    if (negative) out += '-';
    // pos is the number of digits before the point; when negative, it counts the zeros just after
    // it. The float 123456790 has digits "12345679" and scale 9, so the loop writes all eight and
    // pads one '0'. 0.0001 has pos -3, giving "0", ".", "000" and "1".
    int pos = scientific ? 1 : scale;
    int next = 0;
    if (pos > 0) {
        for (; pos > 0; --pos) out += next < digitCount ? digits[static_cast<std::size_t>(next++)] : '0';
    } else {
        out += '0';
    }
    if (next < digitCount || pos < 0) {
        out += '.';
        for (; pos < 0; ++pos) out += '0';
        while (next < digitCount) out += digits[static_cast<std::size_t>(next++)];
    }
    if (scientific) {
        int e = scale - 1;
        out += 'E';
        out += e < 0 ? '-' : '+';
        int mag = e < 0 ? -e : e;
        // The exponent has at least two digits, so 5 is written as "05".
        if (mag < 10) out += '0';
        out += std::to_string(mag);
    }
    return out;
}

// Picks the end of the range lying on the side of the true result, whose sign the caller works out
// from the operands.
template <typename T>
T SaturateToward(bool negative) {
    return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

} // namespace

namespace detail {

// magnitude is meaningful only when this returns true. The sign is reported apart from it, so the
// caller can check the range of its own type, including a minimum whose magnitude is one above the
// maximum.
bool ParseIntegerText(std::string_view text, bool strict, bool allowMinus, bool& negative,
                      std::uint64_t& magnitude) {
    std::string_view s = strict ? text : TrimNumberWhite(text);
    negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-') {
            if (!allowMinus) return false;
            negative = true;
        } else if (strict) {
            return false;
        }
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    // With only digits left, the one way this can fail is a magnitude above 2^64-1.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    return ec == std::errc() && ptr == s.data() + s.size();
}

} // namespace detail

std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = TrimNumberWhite(text);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    return std::nullopt;
}

std::string FormatN0(std::int64_t value) {
    // Work on the magnitude as unsigned so that INT64_MIN needs no negation.
    std::uint64_t mag = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(mag);
    std::string out;
    if (value < 0) out += '-';
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to be written form whole groups of three: for
        // 1234567, n is 7, so before i = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatFixed(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // The clamp also keeps the output within the buffer size worked out below.
    digits = std::clamp(digits, 0, 99);
    // to_chars with a precision writes the exact value rounded half to even at that digit, which
    // is the managed runtime's rule; 309 integer digits + point + 99 decimals + sign fit.
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
    if (ec != std::errc()) return "NaN"; // cannot happen with this buffer
    return std::string(buf, end);
}

std::string FormatFloat(float value) { return FormatShortest(value, 9); }
std::string FormatDouble(double value) { return FormatShortest(value, 17); }

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells the
// direction.
std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    return __builtin_add_overflow(a, b, &r) ? SaturateToward<std::int32_t>(b < 0) : r;
}
// A difference overflows only when the signs differ: taking away a positive b can only fall below
// the minimum, a negative one only rise above the maximum.
std::int32_t SatSub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    return __builtin_sub_overflow(a, b, &r) ? SaturateToward<std::int32_t>(b > 0) : r;
}
// Operands of unlike sign overflow downward, of like sign upward. Zero never overflows, so its
// sign does not matter.
std::int32_t SatMul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    return __builtin_mul_overflow(a, b, &r) ? SaturateToward<std::int32_t>((a < 0) != (b < 0)) : r;
}
std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    return __builtin_add_overflow(a, b, &r) ? SaturateToward<std::int64_t>(b < 0) : r;
}
std::int64_t SatSub(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    return __builtin_sub_overflow(a, b, &r) ? SaturateToward<std::int64_t>(b > 0) : r;
}
std::int64_t SatMul(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    return __builtin_mul_overflow(a, b, &r) ? SaturateToward<std::int64_t>((a < 0) != (b < 0)) : r;
}

// The clamp must run at 64 bits, before the cast, or the high bits would be lost first.
std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SafeDiv(std::int32_t a, std::int32_t b, std::int32_t fallback) {
    if (b == 0) return fallback;
    // The minimum has no positive counterpart, so both dividing it by -1 and negating it would
    // overflow.
    if (b == -1) return a == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -a;
    return a / b;
}

std::int64_t SafeDiv(std::int64_t a, std::int64_t b, std::int64_t fallback) {
    if (b == 0) return fallback;
    if (b == -1) return a == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -a;
    return a / b;
}

// Negative zero compares equal to 0.f and gives the fallback too; a NaN divisor does not, and
// yields NaN.
float SafeDiv(float a, float b, float fallback) { return b == 0.f ? fallback : a / b; }

std::int32_t FloatToIntTrunc(double value) {
    if (std::isnan(value)) return 0;
    // Both bounds are exact doubles; everything strictly between truncates into range.
    if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    // The limit is one below the minimum because -2147483648.9 still truncates to -2147483648.
    if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Widening to double is exact, so the double version's bounds hold for floats too.
std::int32_t FloatToIntTrunc(float value) { return FloatToIntTrunc(static_cast<double>(value)); }

std::int64_t FloatToInt64Trunc(double value) {
    if (std::isnan(value)) return 0;
    // The int64 maximum, 2^63 - 1, has no exact double, so the test is against 2^63 itself.
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself is representable; the next double below it is not.
    if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // value - trunc(value) is exact for every double, so the halfway test is exact too.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value * 0.5);
    return std::round(value);
}

// NaN and infinities pass through the rounding unchanged and are settled by FloatToIntTrunc.
std::int32_t RoundToInt(double value) { return FloatToIntTrunc(RoundHalfEven(value)); }
std::int32_t RoundToInt(float value) { return RoundToInt(static_cast<double>(value)); }
// The floor has to come before the truncation, which goes toward zero: -0.5 floors to -1 but would
// truncate to 0.
std::int32_t FloorToInt(double value) { return FloatToIntTrunc(std::floor(value)); }
std::int32_t FloorToInt(float value) { return FloorToInt(static_cast<double>(value)); }
std::int32_t CeilToInt(double value) { return FloatToIntTrunc(std::ceil(value)); }
std::int32_t CeilToInt(float value) { return CeilToInt(static_cast<double>(value)); }

} // namespace dg
