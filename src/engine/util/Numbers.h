#pragma once
// Number rules the game inherited from its managed runtime, written so that no input can reach
// undefined behaviour: locale-independent parsing, en-US formatting, saturating arithmetic and
// float-to-int conversions that never see NaN or an out-of-range value.
//
// Parsing never logs: it returns std::nullopt and the load point that called it names the file,
// row and field in its own error line.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace dg {

namespace detail {
// Reads "[sign]digits" into a sign and a magnitude; false for anything else or a magnitude above
// 2^64-1. `strict` refuses white space and '+'; `allowMinus` is false for unsigned strict parsing.
bool ParseIntegerText(std::string_view text, bool strict, bool allowMinus, bool& negative,
                      std::uint64_t& magnitude);

template <typename T>
concept ParseableInt = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8;

template <ParseableInt T>
std::optional<T> ParseIntChecked(std::string_view text, bool strict) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ParseIntegerText(text, strict, std::is_signed_v<T> || !strict, negative, magnitude)) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        constexpr std::uint64_t maxPos = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (negative) {
            if (magnitude > maxPos + 1) return std::nullopt;
            // -(maxPos + 1) is the minimum: build it without negating a value that does not fit.
            if (magnitude == maxPos + 1) return std::numeric_limits<T>::min();
            return static_cast<T>(-static_cast<std::int64_t>(magnitude));
        }
        if (magnitude > maxPos) return std::nullopt;
        return static_cast<T>(magnitude);
    } else {
        // The managed runtime accepts "-0" (and "-000") for unsigned types and nothing else negative.
        if (negative) return magnitude == 0 ? std::optional<T>(T{0}) : std::nullopt;
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(magnitude);
    }
}
} // namespace detail

// ---- parsing ---------------------------------------------------------------------------------

// Lenient integer parse, as int.Parse with NumberStyles.Integer: leading and trailing white space
// (tab, LF, VT, FF, CR, space), one leading '+' or '-', then ASCII digits. Out of range -> nullopt.
// Unsigned types accept "-0" as the managed runtime does, and refuse every other negative.
template <detail::ParseableInt T>
std::optional<T> ParseInt(std::string_view text) { return detail::ParseIntChecked<T>(text, false); }

// Strict integer parse for table cells: digits only, an optional leading '-' for signed types,
// no white space, no '+'. Out of range -> nullopt.
template <detail::ParseableInt T>
std::optional<T> ParseIntStrict(std::string_view text) { return detail::ParseIntChecked<T>(text, true); }

// Decimal float parse in the invariant culture: optional white space around, optional sign,
// digits with an optional '.' fraction (".5" and "5." are fine), optional exponent "e[+-]digits";
// also "Infinity", "-Infinity" and "NaN" in any case. No thousands separators. The result is the
// correctly rounded float; a value too large becomes +-infinity and one too small +-0, as the
// managed runtime has done since its IEEE-correct parser.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text); // same rules, to double
// "True" or "False" in any letter case, with white space around allowed; anything else -> nullopt.
std::optional<bool> ParseBool(std::string_view text);

// ---- formatting ------------------------------------------------------------------------------

// "N0" in en-US: digits grouped by three with ',' ("-1,234,567").
std::string FormatN0(std::int64_t value);
// "F<digits>" ("F1", "F2"): the exact binary value correctly rounded to `digits` decimals; an exact
// tie (only values like 0.125 or 2.5 can be one) goes to the even digit, as the managed runtime's
// exact formatter does ("F2" of 0.125 is "0.12", "F0" of 2.5 is "2", "F2" of 1.005 is "1.00"
// because the double is just below 1.005). A negative value keeps its sign even when it rounds
// to zero ("-0.00"). `digits` is clamped to 0..99. NaN and infinities give "NaN", "Infinity",
// "-Infinity".
std::string FormatFixed(double value, int digits);
// float.ToString(): the shortest digits that read back as the same float, written in fixed
// notation while the value's decimal exponent is in -4..8 ("100", "0.0001", "123456790"), else in
// the "1.5E+20" / "1E-05" style (two exponent digits at least). -0 gives "-0"; NaN and infinities
// give "NaN", "Infinity", "-Infinity" (the invariant culture's symbols).
std::string FormatFloat(float value);
// double.ToString(): as FormatFloat with double's shortest digits; fixed for exponents -4..16.
std::string FormatDouble(double value);

// ---- saturating integer arithmetic -------------------------------------------------------------

std::int32_t SatAdd(std::int32_t a, std::int32_t b); // a + b clamped to the int32 range
std::int32_t SatSub(std::int32_t a, std::int32_t b); // a - b clamped to the int32 range
std::int32_t SatMul(std::int32_t a, std::int32_t b); // a * b clamped to the int32 range
std::int64_t SatAdd(std::int64_t a, std::int64_t b); // a + b clamped to the int64 range
std::int64_t SatSub(std::int64_t a, std::int64_t b); // a - b clamped to the int64 range
std::int64_t SatMul(std::int64_t a, std::int64_t b); // a * b clamped to the int64 range
std::int32_t ClampToInt32(std::int64_t value);       // value clamped to the int32 range

// Integer division with a defined answer everywhere: a zero divisor gives `fallback`, and
// INT_MIN / -1 saturates to INT_MAX. Rounds toward zero like the managed '/'.
std::int32_t SafeDiv(std::int32_t a, std::int32_t b, std::int32_t fallback = 0);
std::int64_t SafeDiv(std::int64_t a, std::int64_t b, std::int64_t fallback = 0);
// Float division that gives `fallback` for a zero divisor instead of an infinity or NaN.
float SafeDiv(float a, float b, float fallback = 0.f);

// ---- float to integer --------------------------------------------------------------------------
// The managed "(int)x" truncates toward zero; what it does with NaN or a value outside the int range
// is unspecified there and undefined in C++. Here NaN gives 0 and out-of-range values saturate to
// INT_MIN / INT_MAX (so +inf -> INT_MAX, -inf -> INT_MIN, 3e9 -> INT_MAX).

std::int32_t FloatToIntTrunc(float value);      // (int)value, toward zero, NaN -> 0, saturating
std::int32_t FloatToIntTrunc(double value);     // (int)value for doubles, same rules
std::int64_t FloatToInt64Trunc(double value);   // (long)value, toward zero, NaN -> 0, saturating
double RoundHalfEven(double value);             // Math.Round: nearest, halves to even (2.5 -> 2)
std::int32_t RoundToInt(float value);           // Mathf.RoundToInt: halves to even, NaN -> 0, saturating
std::int32_t RoundToInt(double value);          // as above for doubles
std::int32_t FloorToInt(float value);           // Mathf.FloorToInt, NaN -> 0, saturating
std::int32_t FloorToInt(double value);          // as above for doubles
std::int32_t CeilToInt(float value);            // Mathf.CeilToInt, NaN -> 0, saturating
std::int32_t CeilToInt(double value);           // as above for doubles

} // namespace dg
