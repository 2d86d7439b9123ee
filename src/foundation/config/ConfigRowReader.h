#pragma once
// A table row reader built at compile time for one record type's columns. The record lists its members in column
// order, once, where it defines TableRowReader():
//
//     detail::RowReader Row::TableRowReader() { return detail::RowReaderFor<Row, &Row::id, &Row::speed, ...>(); }
//
// Each column's kind is then known where its cell is read: no choice by kind a cell, the field written at its
// member. The row's number cells (integers and decimals of up to eight digits, each as the eight bytes that end it,
// a decimal's point taken out) are checked and converted together, four to a few vector instructions
// (subtract '0', multiply-add digit pairs, then pairs of pairs: SSSE3, chosen at run time; an 8-byte word
// arithmetic elsewhere), or eight a pass with their extents, signs and points found in the lanes too (AVX2, chosen
// before SSSE3). The rarer forms go the ways of the shape-driven reader (ConfigTextReader.cpp), and a row
// it does not take (a faulty cell, a short row, TABs in the last column) is read again by the cell readers, so
// every value and error is theirs. A list that does not match the record's layout (Describe) is not used.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DG_ROW_SSSE3 1
#define DG_ROW_AVX2 1
#endif

#include "foundation/config/ConfigTextReader.h"

namespace VorFramework::detail {

#if defined(__GNUC__) || defined(__clang__)
#define DG_ROW_INLINE inline __attribute__((always_inline))
#define DG_NOINLINE_ROW __attribute__((noinline, cold))
#else
#define DG_ROW_INLINE inline
#define DG_NOINLINE_ROW
#endif
// The row functions are one straight run of scalar code a cell: GCC's automatic vectoriser packs their pointers and
// masks into vector registers and spills them, which doubles the instructions.
#if defined(__GNUC__) && !defined(__clang__)
#define DG_ROW_SCALAR __attribute__((optimize("no-tree-vectorize")))
#else
#define DG_ROW_SCALAR
#endif

// ---- the cell forms both fast readers share --------------------------------------------------------------------

// Exact float powers of ten, for the divisions of the plain decimal readings.
inline constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

inline constexpr std::uint64_t kZeros = 0x3030303030303030u;

DG_ROW_INLINE std::uint64_t Load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The bytes of w that are not ASCII digits, as a mask of their high halves (zero when all eight are digits).
DG_ROW_INLINE std::uint64_t NonDigits(std::uint64_t w) {
    // Both tests byte by byte: its high half is 3, and adding 6 keeps it so (a carry never leaves a byte below 0x40).
    return ((w & 0xF0F0F0F0F0F0F0F0u) ^ kZeros) | (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ kZeros);
}
DG_ROW_INLINE bool AllDigits(std::uint64_t w) { return NonDigits(w) == 0; }

// The number eight digit bytes spell, the first byte the most significant.
DG_ROW_INLINE std::uint64_t DigitsValue(std::uint64_t w) {
    w &= 0x0F0F0F0F0F0F0F0Fu;
    w = w * 10 + (w >> 8);
    return ((w & 0x000000FF000000FFu) * 0x000F424000000064u + ((w >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u) >> 32;
}

// The n (1 to 8) bytes that end at e, led by '0' bytes up to eight: their digits read as the same number.
DG_ROW_INLINE std::uint64_t ZeroLed(const char* e, std::size_t n) {
    const unsigned shift = static_cast<unsigned>(8 * (8 - n)); // at most 56
    const std::uint64_t keep = ~std::uint64_t{0} << shift;
    return (Load8(e - 8) & keep) | (kZeros & ~keep);
}

// A decimal's point taken out of the n (1 to 8) bytes that end at e. Gives the remaining bytes zero-led in `word`
// (to be checked as digits), how many of them follow the point, and how many there are; false for two points.
DG_ROW_INLINE bool DecimalWord(const char* e, std::size_t n, std::uint64_t& word, unsigned& fraction,
                               std::size_t& digits) {
    const unsigned shift = static_cast<unsigned>(8 * (8 - n));
    std::uint64_t v = Load8(e - 8) & (~std::uint64_t{0} << shift);
    // The point, if any: a byte equal to '.' among the cell's bytes.
    const std::uint64_t t = v ^ 0x2E2E2E2E2E2E2E2Eu;
    const std::uint64_t points = ~(((t & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | t | 0x7F7F7F7F7F7F7F7Fu) &
                                 (~std::uint64_t{0} << shift);
    digits = n;
    fraction = 0;
    if (points) {
        if (points & (points - 1)) { // two points
            word = kZeros;
            return false;
        }
        const unsigned at = static_cast<unsigned>(std::countr_zero(points)) / 8;
        fraction = 7 - at;
        // The point taken out: the bytes before it move up by one.
        const std::uint64_t below = at ? v & (~std::uint64_t{0} >> (64 - 8 * at)) : 0;
        const std::uint64_t above = ((v >> (8 * at)) >> 8) << 8 << (8 * at);
        v = (below << 8) | above;
        --digits;
    }
    if (digits == 0) {
        word = kZeros;
        return true;
    }
    const std::uint64_t keep = ~std::uint64_t{0} << (8 * (8 - digits));
    word = (v & keep) | (kZeros & ~keep);
    return true;
}

// "True" or "False" in any letter case: setting bit 5 lowers a letter and makes no other byte one of these.
DG_ROW_INLINE bool KnownBool(const char* s, const char* e, bool& out) {
    const std::size_t n = static_cast<std::size_t>(e - s);
    if (n - 4 > 1) return false;
    std::uint32_t w;
    std::memcpy(&w, s, 4);
    w |= 0x20202020u;
    constexpr std::uint32_t kTrue = 't' | 'r' << 8 | 'u' << 16 | 'e' << 24;
    constexpr std::uint32_t kFals = 'f' | 'a' << 8 | 'l' << 16 | 's' << 24;
    if (n == 4 && w == kTrue) {
        out = true;
        return true;
    }
    if (n == 5 && w == kFals && (s[4] | 0x20) == 'e') {
        out = false;
        return true;
    }
    return false;
}

// The rarer forms, out of line (ConfigTextReader.cpp): a number of more than eight digits or a decimal of eight,
// taken as the shape-driven reader takes it; an empty cell by its column's null value; a text into a string.
template <class I>
bool LongIntegerCell(const char* s, const char* e, const char* limit, I& out);
bool LongFloatCell(const char* s, const char* e, const char* limit, float& out);
bool NullCell(char* record, const ColumnSlot& slot);
void AssignTextCell(std::string& field, const char* s, const char* e);

// ---- the columns of one record type ----------------------------------------------------------------------------

template <auto Member> struct MemberOf;
template <class R, class F, F R::*Member>
struct MemberOf<Member> {
    using Record = R;
    using Field = F;
};

// What a column's cell is read as.
enum class CellForm : std::uint8_t { Integer, Decimal, Boolean, String, View };

template <class F>
constexpr CellForm FormOf() {
    if constexpr (std::is_same_v<F, float>) return CellForm::Decimal;
    else if constexpr (std::is_same_v<F, bool>) return CellForm::Boolean;
    else if constexpr (std::is_same_v<F, std::string>) return CellForm::String;
    else if constexpr (std::is_same_v<F, TableText>) return CellForm::View;
    else return CellForm::Integer;
}

template <auto... Members>
struct ColumnList {
    static constexpr std::size_t count = sizeof...(Members);
    static constexpr std::array<CellForm, count> forms{FormOf<typename MemberOf<Members>::Field>()...};
    static constexpr bool IsNumber(CellForm f) { return f == CellForm::Integer || f == CellForm::Decimal; }
    // Each column's place among the number cells (its lane), and how many there are.
    static constexpr std::size_t numbers = [] {
        std::size_t n = 0;
        for (CellForm f : forms) n += IsNumber(f);
        return n;
    }();
    static constexpr std::array<std::size_t, count> lane = [] {
        std::array<std::size_t, count> l{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i) l[i] = IsNumber(forms[i]) ? n++ : 0;
        return l;
    }();
    // The column of each lane (lanes past the last number cell are filler).
    static constexpr std::array<std::size_t, numbers + 1> column = [] {
        std::array<std::size_t, numbers + 1> c{};
        for (std::size_t i = 0; i < count; ++i)
            if (IsNumber(forms[i])) c[lane[i]] = i;
        return c;
    }();
    // Lanes are converted four at a time (eight in the AVX2 build).
    static constexpr std::size_t groups = (numbers + 3) / 4;
    static constexpr std::size_t passes = (numbers + 7) / 8;
};

// ---- converting the lanes --------------------------------------------------------------------------------------

// Each of four lanes' eight digit bytes as its number; false when any byte of any lane is not a digit.
DG_ROW_INLINE bool ConvertLanesScalar(const std::uint64_t (&words)[4], std::uint32_t (&values)[4]) {
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bad |= NonDigits(words[i]);
        values[i] = static_cast<std::uint32_t>(DigitsValue(words[i]));
    }
    return bad == 0;
}

#if DG_ROW_SSSE3
// The four lanes in two registers: the digits as bytes 0-9 (anything else is above 9 after the subtraction, as bytes
// below '0' wrap), digit pairs multiplied and added (10 a + b), pairs of pairs (100 ab + cd), and the two halves of
// each lane (10000 abcd + efgh).
__attribute__((target("ssse3"))) inline bool ConvertLanesSsse3(const std::uint64_t (&words)[4],
                                                               std::uint32_t (&values)[4]) {
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i tens = _mm_set_epi8(1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10);
    const __m128i hundreds = _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100);
    const __m128i tenThousands = _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000);
    const __m128i a = _mm_sub_epi8(_mm_set_epi64x(static_cast<long long>(words[1]), static_cast<long long>(words[0])), zero);
    const __m128i b = _mm_sub_epi8(_mm_set_epi64x(static_cast<long long>(words[3]), static_cast<long long>(words[2])), zero);
    const __m128i bad = _mm_or_si128(_mm_subs_epu8(a, nine), _mm_subs_epu8(b, nine));
    const __m128i a4 = _mm_madd_epi16(_mm_maddubs_epi16(a, tens), hundreds);
    const __m128i b4 = _mm_madd_epi16(_mm_maddubs_epi16(b, tens), hundreds);
    // Up to 9999 a half: the signed pack keeps them.
    const __m128i v = _mm_madd_epi16(_mm_packs_epi32(a4, b4), tenThousands);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values), v);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xFFFF;
}

inline bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

#if DG_ROW_AVX2
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

#if DG_ROW_AVX2
// Whether [s, e) holds an LF; 32 bytes may be read from any place below e.
__attribute__((target("avx2,bmi2"))) inline bool HasLineBreakAvx2(const char* s, const char* e) {
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i found = _mm256_setzero_si256();
    const char* q = s;
    for (; e - q > 32; q += 32)
        found = _mm256_or_si256(found, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), lf));
    // The last bytes up to e (one to 32 of them, or none for an empty row).
    const auto last = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), lf)));
    return (_bzhi_u32(last, static_cast<unsigned>(e - q)) | static_cast<unsigned>(_mm256_movemask_epi8(found))) != 0;
}
#endif

// ---- the row ---------------------------------------------------------------------------------------------------

// The instructions a row reader is built for, chosen once at run time: the number lanes' word arithmetic, SSSE3
// for their conversion, or AVX2 for the whole of each group of four (their cells' extents, signs, points and zero
// lead as well).
enum class RowBuild : std::uint8_t { Scalar, Ssse3, Avx2 };

template <class Columns, RowBuild Build, class T, auto... Members>
struct FixedRow {
    static constexpr std::size_t N = Columns::count;

    template <std::size_t I>
    static constexpr auto kMember = std::get<I>(std::tuple{Members...});
    template <std::size_t I>
    using Field = typename MemberOf<kMember<I>>::Field;
    template <std::size_t I>
    static DG_ROW_INLINE Field<I>& At(char* record) {
        return reinterpret_cast<T*>(record)->*kMember<I>;
    }

    // Where the row's cells lie: cell I is [Start<I>, End<I>), its TAB or line end at End<I> (the last one's CR
    // left out).
    struct Place {
        const char* s;
        const char* base;
        const std::uint32_t* sep;
        const char* lastEnd;
        template <std::size_t I>
        DG_ROW_INLINE const char* Start() const {
            if constexpr (I == 0) return s;
            else return base + sep[I - 1] + 1;
        }
        template <std::size_t I>
        DG_ROW_INLINE const char* End() const {
            if constexpr (I + 1 == N) return lastEnd;
            else return base + sep[I];
        }
    };

    // Four number cells: each lane's word, the decimals' places after the point, and one bit a lane for a sign and
    // for a cell that is not a plain number of up to eight digits (empty, longer, or faulty).
    struct Lanes {
        std::uint64_t words[4];
        std::uint32_t values[4];
        unsigned fraction[4] = {}; // set for decimal lanes only
        unsigned negative = 0;
        unsigned odd = 0;
    };

    // Lane K's cell as its word (a filler lane: zeros).
    template <std::size_t K>
    static DG_ROW_INLINE void Prepare(Lanes& l, const Place& at) {
        constexpr std::size_t j = K % 4;
        if constexpr (K >= Columns::numbers) {
            l.words[j] = kZeros;
        } else {
            constexpr std::size_t I = Columns::column[K];
            using F = Field<I>;
            const char* s = at.template Start<I>();
            const char* e = at.template End<I>();
            bool negative = false;
            if constexpr (std::is_signed_v<F>) negative = *s == '-';
            const auto n = static_cast<std::size_t>(e - s) - negative;
            l.negative |= static_cast<unsigned>(negative) << j;
            if (n - 1 >= 8) {
                l.words[j] = kZeros;
                l.odd |= 1u << j;
                return;
            }
            if constexpr (std::is_same_v<F, float>) {
                std::size_t digits = 0;
                if (!DecimalWord(e, n, l.words[j], l.fraction[j], digits) || digits - 1 >= 7) l.odd |= 1u << j;
            } else {
                l.words[j] = ZeroLed(e, n);
            }
        }
    }

    // A number cell longer than the plain readings take, or faulty: the long readings, else the cell readers'.
    template <std::size_t I>
    static DG_NOINLINE_ROW bool StoreLong(char* record, const char* s, const char* e, const char* limit) {
        using F = Field<I>;
        F& field = At<I>(record);
        if constexpr (std::is_same_v<F, float>) return LongFloatCell(s, e, limit, field);
        else return LongIntegerCell(s, e, limit, field);
    }

    // A number cell that is not plain: empty (its null value, in line: a column of empty cells is common), longer
    // (the long readings), else the cell readers'.
    template <std::size_t I>
    static DG_ROW_INLINE bool StoreOdd(char* record, const ColumnSlot& slot, const char* s, const char* e,
                                       const char* limit) {
        using F = Field<I>;
        if (s == e) {
            if (!slot.null.declared) return false; // the cell readers raise the empty cell
            if constexpr (std::is_same_v<F, float>) At<I>(record) = slot.null.number;
            else At<I>(record) = static_cast<F>(slot.null.integer);
            return true;
        }
        return StoreLong<I>(record, s, e, limit);
    }

    // Lane K's value into its field; false when the row must go to the cell readers.
    template <std::size_t K>
    static DG_ROW_INLINE bool Store(char* record, const ColumnSlot* slots, const Lanes& l, const Place& at,
                                    const char* limit) {
        if constexpr (K >= Columns::numbers) {
            return true;
        } else {
            constexpr std::size_t I = Columns::column[K];
            constexpr std::size_t j = K % 4;
            using F = Field<I>;
            if (l.odd >> j & 1) return StoreOdd<I>(record, slots[I], at.template Start<I>(), at.template End<I>(), limit);
            const std::uint32_t value = l.values[j];
            const bool negative = l.negative >> j & 1;
            F& field = At<I>(record);
            if constexpr (std::is_same_v<F, float>) {
                const float v = static_cast<float>(value) / kPow10[l.fraction[j]];
                field = negative ? -v : v;
            } else {
                using U = std::make_unsigned_t<F>;
                // Eight digits fit every field of 32 bits or more; the narrow ones are checked.
                if constexpr (sizeof(F) < 4) {
                    if (value > static_cast<std::uint32_t>(std::numeric_limits<F>::max()) + negative) return false;
                }
                field = negative ? static_cast<F>(static_cast<U>(0u - static_cast<U>(value))) : static_cast<F>(value);
            }
            return true;
        }
    }

    // Number group G (lanes 4G to 4G + 3): prepared, checked and converted together, then stored.
    template <std::size_t G>
    static DG_ROW_INLINE bool Group(char* record, const ColumnSlot* slots, const Place& at, const char* limit) {
        Lanes l;
        Prepare<4 * G>(l, at);
        Prepare<4 * G + 1>(l, at);
        Prepare<4 * G + 2>(l, at);
        Prepare<4 * G + 3>(l, at);
        bool digits;
#if DG_ROW_SSSE3
        if constexpr (Build != RowBuild::Scalar) digits = ConvertLanesSsse3(l.words, l.values);
        else digits = ConvertLanesScalar(l.words, l.values);
#else
        digits = ConvertLanesScalar(l.words, l.values);
#endif
        return digits && Store<4 * G>(record, slots, l, at, limit) && Store<4 * G + 1>(record, slots, l, at, limit) &&
               Store<4 * G + 2>(record, slots, l, at, limit) && Store<4 * G + 3>(record, slots, l, at, limit);
    }

#if DG_ROW_AVX2
    // What lane K's field takes, known at compile time: a sign, a point, and the largest magnitude (every field of
    // 32 bits or more holds any eight digits). Filler lanes take none of them.
    template <std::size_t K>
    static constexpr bool kLaneSigned = [] {
        if constexpr (K >= Columns::numbers) return false;
        else return std::is_signed_v<Field<Columns::column[K]>>;
    }();
    template <std::size_t K>
    static constexpr bool kLaneDecimal = [] {
        if constexpr (K >= Columns::numbers) return false;
        else return std::is_same_v<Field<Columns::column[K]>, float>;
    }();
    // (kWide: above any eight digits, and one more than it still a 32-bit number.)
    static constexpr std::int32_t kWide = 1 << 30;
    template <std::size_t K>
    static constexpr std::int32_t kLaneLimit = [] {
        if constexpr (K >= Columns::numbers) {
            return kWide;
        } else {
            using F = Field<Columns::column[K]>;
            if constexpr (std::is_integral_v<F> && sizeof(F) < 4) return static_cast<std::int32_t>(std::numeric_limits<F>::max());
            else return kWide;
        }
    }();
    // The same for every lane of the passes, by its number.
    template <std::size_t... L>
    static constexpr std::array<std::int32_t, sizeof...(L)> LaneLimits(std::index_sequence<L...>) {
        return {kLaneLimit<L>...};
    }
    template <std::size_t... L>
    static constexpr std::array<bool, sizeof...(L)> LaneDecimals(std::index_sequence<L...>) {
        return {kLaneDecimal<L>...};
    }
    static constexpr auto kLimits = LaneLimits(std::make_index_sequence<8 * Columns::passes>());
    static constexpr auto kDecimals = LaneDecimals(std::make_index_sequence<8 * Columns::passes>());
    static constexpr std::int32_t LimitOf(std::size_t k) { return kLimits[k]; }
    static constexpr bool DecimalAt(std::size_t k) { return kDecimals[k]; }

    // Lane K's cell as its length and the eight bytes that end it (a filler lane: one '0').
    template <std::size_t K>
    static DG_ROW_INLINE void LaneCell(const Place& at, long long& length, long long& word) {
        if constexpr (K >= Columns::numbers) {
            length = 1;
            word = static_cast<long long>(kZeros);
        } else {
            constexpr std::size_t I = Columns::column[K];
            const char* e = at.template End<I>();
            length = e - at.template Start<I>();
            word = static_cast<long long>(Load8(e - 8));
        }
    }

    // The eight lanes of a pass come out of the conversion in the order of its two halves' 128-bit parts: lanes
    // 0, 1, 4, 5 of the pass (the first half's 0, 1, the second's 0, 1), then 2, 3, 6, 7. Where lane j ends up:
    static constexpr std::size_t kSlotOf(std::size_t j) { return (j & 1) + ((j >> 1) & 1) * 4 + ((j >> 2) & 1) * 2; }

    // Lane K's converted value (its 32 bits: a float's or an integer's) into its field.
    template <std::size_t K>
    static DG_ROW_INLINE void Put(char* record, const std::int32_t (&out)[8]) {
        if constexpr (K < Columns::numbers) {
            using F = Field<Columns::column[K]>;
            constexpr std::size_t slot = kSlotOf(K % 8);
            if constexpr (std::is_same_v<F, float>) At<Columns::column[K]>(record) = std::bit_cast<float>(out[slot]);
            else At<Columns::column[K]>(record) = static_cast<F>(out[slot]);
        }
    }

    // Lane K again when its cell is not plain (`odd` holds a bit a lane of the pass).
    template <std::size_t K>
    static DG_ROW_INLINE bool PutOdd(char* record, const ColumnSlot* slots, const Place& at, const char* limit,
                                     int odd) {
        if constexpr (K >= Columns::numbers) {
            return true;
        } else {
            constexpr std::size_t I = Columns::column[K];
            if (!(odd >> (K % 8) & 1)) return true;
            return StoreOdd<I>(record, slots[I], at.template Start<I>(), at.template End<I>(), limit);
        }
    }

    // The constants of the lanes' reading, built once a pass and shared by its two halves.
    struct LaneConstants {
        __m256i ones, zero, zeros, bits, lowByte, minus, eight, one, point, byteOnes, seven, firstZero;
    };

    // Four number cells as a half of a pass: each lane's digits zero-led (a decimal's point taken out), and masks
    // of its sign and of a cell that is not plain; the places after a decimal's point.
    struct Half {
        __m256i word, negative, odd, places;
    };

    // Lanes K to K + 3 in four 64-bit lanes, without a branch a cell: each cell's eight ending bytes cut to its
    // length, its sign found and left out, a decimal's (first) point found and taken out (the bytes before it moved
    // up by one, the places after it counted), the rest led by '0' bytes. A cell that is not a plain number of up
    // to eight digits (empty, longer) is a lane marked odd and read as '0'; a second point stays in the word and
    // fails the digit check.
    template <std::size_t K>
    __attribute__((target("avx2"))) static inline Half ShapeHalf(const Place& at, const LaneConstants& c) {
        long long length[4], bytes[4];
        LaneCell<K>(at, length[0], bytes[0]);
        LaneCell<K + 1>(at, length[1], bytes[1]);
        LaneCell<K + 2>(at, length[2], bytes[2]);
        LaneCell<K + 3>(at, length[3], bytes[3]);
        const __m256i len = _mm256_set_epi64x(length[3], length[2], length[1], length[0]);
        const __m256i cell = _mm256_set_epi64x(bytes[3], bytes[2], bytes[1], bytes[0]);
        Half h;
        // Shifts of 64 or more (an empty cell, one longer than the word) give zero: those lanes are odd anyway.
        const __m256i first =
            _mm256_and_si256(_mm256_srlv_epi64(cell, _mm256_sub_epi64(c.bits, _mm256_slli_epi64(len, 3))), c.lowByte);
        constexpr bool anySigned = kLaneSigned<K> || kLaneSigned<K + 1> || kLaneSigned<K + 2> || kLaneSigned<K + 3>;
        if constexpr (anySigned) {
            const __m256i signedLanes = _mm256_set_epi64x(-static_cast<long long>(kLaneSigned<K + 3>),
                                                          -static_cast<long long>(kLaneSigned<K + 2>),
                                                          -static_cast<long long>(kLaneSigned<K + 1>),
                                                          -static_cast<long long>(kLaneSigned<K>));
            h.negative = _mm256_and_si256(_mm256_cmpeq_epi64(first, c.minus), signedLanes);
        } else {
            h.negative = c.zero;
        }
        const __m256i n = _mm256_add_epi64(len, h.negative); // the digits (and point) after the sign
        h.odd = _mm256_or_si256(_mm256_cmpgt_epi64(n, c.eight), _mm256_cmpgt_epi64(c.one, n));
        const __m256i keep = _mm256_sllv_epi64(c.ones, _mm256_sub_epi64(c.bits, _mm256_slli_epi64(n, 3)));
        const __m256i v = _mm256_and_si256(cell, keep);
        h.word = _mm256_or_si256(v, _mm256_andnot_si256(keep, c.zeros));
        h.places = c.zero;
        constexpr bool anyDecimal =
            kLaneDecimal<K> || kLaneDecimal<K + 1> || kLaneDecimal<K + 2> || kLaneDecimal<K + 3>;
        if constexpr (anyDecimal) {
            const __m256i decimalLanes = _mm256_set_epi64x(-static_cast<long long>(kLaneDecimal<K + 3>),
                                                           -static_cast<long long>(kLaneDecimal<K + 2>),
                                                           -static_cast<long long>(kLaneDecimal<K + 1>),
                                                           -static_cast<long long>(kLaneDecimal<K>));
            const __m256i point = _mm256_cmpeq_epi8(v, c.point);
            const __m256i pointBits = _mm256_and_si256(point, c.byteOnes); // one bit a point
            const __m256i none = _mm256_cmpeq_epi64(pointBits, c.zero);
            // The bytes before the point (none without one): the lowest point bit less one.
            const __m256i lowest = _mm256_and_si256(pointBits, _mm256_sub_epi64(c.zero, pointBits));
            const __m256i below = _mm256_andnot_si256(none, _mm256_add_epi64(lowest, c.ones));
            const __m256i stay = _mm256_or_si256(below, point);
            // The zero-led word with the bytes before the point moved up by one and a '0' into the first byte,
            // which a point leaves empty. Without a point the first byte is a digit or '0' already (or, in a
            // cell of eight, any byte: eight digits are odd and not read from the word), and stays one.
            const __m256i decimalWord = _mm256_or_si256(
                _mm256_or_si256(_mm256_slli_epi64(_mm256_and_si256(h.word, below), 8), _mm256_andnot_si256(stay, h.word)),
                c.firstZero);
            const __m256i digits = _mm256_add_epi64(n, _mm256_andnot_si256(none, c.ones));
            // Up to seven digits the division is exact; none or eight: the longer forms.
            const __m256i decimalOdd =
                _mm256_or_si256(_mm256_cmpgt_epi64(digits, c.seven), _mm256_cmpgt_epi64(c.one, digits));
            h.word = _mm256_blendv_epi8(h.word, decimalWord, decimalLanes);
            h.odd = _mm256_or_si256(h.odd, _mm256_and_si256(decimalOdd, decimalLanes));
            // The places after the point: the bytes above it, summed a lane.
            h.places = _mm256_and_si256(
                _mm256_sad_epu8(_mm256_andnot_si256(_mm256_or_si256(none, stay), c.byteOnes), c.zero), decimalLanes);
        }
        h.word = _mm256_blendv_epi8(h.word, c.zeros, h.odd);
        return h;
    }

    // The 64-bit lanes of two halves as the eight 32-bit lanes of one register, in the conversion's order (kSlotOf):
    // the low half of each 64-bit lane, a's two of each 128-bit part before b's.
    __attribute__((target("avx2"))) static inline __m256i LowHalves(__m256i a, __m256i b) {
        return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0x88));
    }

    // A compile-time value for each of a pass's eight lanes, in the conversion's order.
    template <std::size_t K, class F>
    __attribute__((target("avx2"))) static inline __m256i LaneValues(F of) {
        return _mm256_setr_epi32(of(K), of(K + 1), of(K + 4), of(K + 5), of(K + 2), of(K + 3), of(K + 6), of(K + 7));
    }

    // Number pass P (lanes 8P to 8P + 7), its two halves shaped side by side (ShapeHalf), then checked as digits and
    // converted together: digits as bytes 0-9, pairs multiplied and added (`vpmaddubsw`), pairs of pairs
    // (`vpmaddwd`), both halves' four-digit quarters packed into one register and summed as 10000 abcd + efgh
    // (`vpmaddwd`) for all eight lanes at once; the signs applied, the narrow fields' ranges compared, and the
    // decimals divided by their power of ten (the same IEEE division as the scalar one, so the same float). An odd
    // lane is stored by the forms above.
    template <std::size_t P>
    __attribute__((target("avx2"))) static inline bool PassAvx2(char* record, const ColumnSlot* slots, const Place& at,
                                                                const char* limit) {
        constexpr std::size_t K = 8 * P;
        const LaneConstants c{_mm256_set1_epi64x(-1),  _mm256_setzero_si256(), _mm256_set1_epi8('0'),
                              _mm256_set1_epi64x(64),  _mm256_set1_epi64x(0xFF), _mm256_set1_epi64x('-'),
                              _mm256_set1_epi64x(8),   _mm256_set1_epi64x(1),    _mm256_set1_epi8('.'),
                              _mm256_set1_epi8(1),     _mm256_set1_epi64x(7),    _mm256_set1_epi64x('0')};
        const Half a = ShapeHalf<K>(at, c);
        const Half b = ShapeHalf<K + 4>(at, c);
        const __m256i da = _mm256_sub_epi8(a.word, c.zeros);
        const __m256i db = _mm256_sub_epi8(b.word, c.zeros);
        const __m256i nine = _mm256_set1_epi8(9);
        const __m256i bad = _mm256_or_si256(_mm256_subs_epu8(da, nine), _mm256_subs_epu8(db, nine));
        const __m256i tens = _mm256_set1_epi16(0x010A);
        const __m256i hundreds = _mm256_set1_epi32(0x00010064);
        const __m256i qa = _mm256_madd_epi16(_mm256_maddubs_epi16(da, tens), hundreds);
        const __m256i qb = _mm256_madd_epi16(_mm256_maddubs_epi16(db, tens), hundreds);
        // Each quarter is at most 9999: the unsigned pack keeps it, and 10000 abcd + efgh fits 32 bits.
        const __m256i value = _mm256_madd_epi16(_mm256_packus_epi32(qa, qb), _mm256_set1_epi32(0x0001'2710));
        const __m256i sign = LowHalves(a.negative, b.negative);
        bool fits = _mm256_testz_si256(bad, bad);
        constexpr bool anyNarrow = [] {
            for (std::size_t k = K; k < K + 8; ++k)
                if (LimitOf(k) != kWide) return true;
            return false;
        }();
        if constexpr (anyNarrow) {
            // A negative field's magnitude may be one more than its largest value.
            const __m256i limits = _mm256_sub_epi32(LaneValues<K>(LimitOf), sign);
            const __m256i over = _mm256_cmpgt_epi32(value, limits);
            fits &= static_cast<bool>(_mm256_testz_si256(over, over));
        }
        if (!fits) return false;
        __m256i out = _mm256_sub_epi32(_mm256_xor_si256(value, sign), sign);
        constexpr int decimals = [] {
            int mask = 0;
            for (std::size_t j = 0; j < 8; ++j)
                if (DecimalAt(K + j)) mask |= 1 << kSlotOf(j);
            return mask;
        }();
        if constexpr (decimals != 0) {
            const __m256 powers = _mm256_loadu_ps(kPow10);
            const __m256 divisor = _mm256_permutevar8x32_ps(powers, LowHalves(a.places, b.places));
            const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(value), divisor);
            const __m256 signedQuotient = _mm256_xor_ps(quotient, _mm256_castsi256_ps(_mm256_slli_epi32(sign, 31)));
            out = _mm256_blend_epi32(out, _mm256_castps_si256(signedQuotient), decimals);
        }
        std::int32_t stored[8];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(stored), out);
        [&]<std::size_t... J>(std::index_sequence<J...>) { (Put<K + J>(record, stored), ...); }(
            std::make_index_sequence<8>());
        const int oddLanes = _mm256_movemask_pd(_mm256_castsi256_pd(a.odd)) |
                             _mm256_movemask_pd(_mm256_castsi256_pd(b.odd)) << 4;
        if (oddLanes == 0) return true;
        return [&]<std::size_t... J>(std::index_sequence<J...>) {
            return (PutOdd<K + J>(record, slots, at, limit, oddLanes) && ...);
        }(std::make_index_sequence<8>());
    }
#endif

    // A boolean or text cell into its field (a number cell: nothing, its group stored it).
    template <std::size_t I>
    static DG_ROW_INLINE bool StoreOther(char* record, const ColumnSlot& slot, const Place& at, const char* limit,
                                         char*& kept) {
        constexpr CellForm form = Columns::forms[I];
        if constexpr (Columns::IsNumber(form)) {
            return true;
        } else {
            const char* s = at.template Start<I>();
            const char* e = at.template End<I>();
            auto& field = At<I>(record);
            if constexpr (form == CellForm::Boolean) {
                if (s == e) {
                    if (!slot.null.declared) return false;
                    field = slot.null.boolean;
                    return true;
                }
                return KnownBool(s, e, field);
            } else if constexpr (form == CellForm::String) {
                if (s == e) return NullCell(record, slot);
                AssignTextCell(field, s, e);
                return true;
            } else {
                if (s == e) return NullCell(record, slot);
                const auto n = static_cast<std::size_t>(e - s);
                // Short cells in one 16-byte move (the buffer has room past the piece's bytes for it), cells of up
                // to 32 bytes in one 32-byte move where the piece has 32 bytes from the cell's start: the buffer
                // then has them too, as the cells kept before this one lie before it in the piece.
                if (n <= 16 && limit - s >= 16) std::memcpy(kept, s, 16);
                else if (n <= 32 && limit - s >= 32) std::memcpy(kept, s, 32);
                else std::memcpy(kept, s, n);
                PointTableText(field, std::string_view(kept, n));
                kept += n;
                return true;
            }
        }
    }

    template <std::size_t... I, std::size_t... G>
    static DG_ROW_INLINE bool Body(char* record, const ColumnSlot* slots, const char* s, const char* base,
                                   const std::uint32_t* sep, const char* limit, char*& kept, std::index_sequence<I...>,
                                   std::index_sequence<G...>) {
        // Each separator is a TAB or an LF: the row's own are TABs but for the LF that ends it.
        const char* lastEnd = base + sep[N - 1];
        if (*lastEnd != '\n') return false;
#if DG_ROW_AVX2
        // No LF before the row's last separator: then every one before it is a TAB. Looked for 32 bytes at a time
        // where the piece has room past the row for a whole load.
        if (Build == RowBuild::Avx2 && limit - lastEnd >= 32) {
            if (HasLineBreakAvx2(s, lastEnd)) return false;
        } else
#endif
        {
            unsigned misplaced = 0;
            for (std::size_t c = 0; c + 1 < N; ++c) misplaced |= static_cast<unsigned char>(base[sep[c]]);
            if ((misplaced & ~static_cast<unsigned>('\t')) != 0) return false;
        }
        Place at{s, base, sep, lastEnd};
        if (lastEnd > at.template Start<N - 1>() && lastEnd[-1] == '\r') at.lastEnd = lastEnd - 1;
#if DG_ROW_AVX2
        if constexpr (Build == RowBuild::Avx2)
            return (PassAvx2<G>(record, slots, at, limit) && ...) &&
                   (StoreOther<I>(record, slots[I], at, limit, kept) && ...);
        else
#endif
            return (Group<G>(record, slots, at, limit) && ...) &&
                   (StoreOther<I>(record, slots[I], at, limit, kept) && ...);
    }

    DG_ROW_SCALAR static bool Read(char* record, const ColumnSlot* slots, const char* s, const char* base,
                                   const std::uint32_t* sep, const char* limit, char*& kept) {
        return Body(record, slots, s, base, sep, limit, kept, std::make_index_sequence<N>(),
                    std::make_index_sequence<Columns::groups>());
    }
#if DG_ROW_SSSE3
    __attribute__((target("ssse3"), flatten)) static bool ReadSsse3(char* record, const ColumnSlot* slots,
                                                                         const char* s, const char* base,
                                                                         const std::uint32_t* sep, const char* limit,
                                                                         char*& kept) {
        return Body(record, slots, s, base, sep, limit, kept, std::make_index_sequence<N>(),
                    std::make_index_sequence<Columns::groups>());
    }
#endif
#if DG_ROW_AVX2
    __attribute__((target("avx2,bmi,bmi2,popcnt"), flatten)) static bool ReadAvx2(char* record, const ColumnSlot* slots,
                                                                                 const char* s, const char* base,
                                                                                 const std::uint32_t* sep,
                                                                                 const char* limit, char*& kept) {
        return Body(record, slots, s, base, sep, limit, kept, std::make_index_sequence<N>(),
                    std::make_index_sequence<Columns::passes>());
    }
#endif
};

// Whether the listed members are the layout's columns, in order.
template <class T, auto... Members>
bool ListMatchesLayout() {
    const RecordShape& shape = LayoutOf<T>().shape();
    if (shape.columns.size() != sizeof...(Members)) return false;
    const T probe{};
    const char* base = reinterpret_cast<const char*>(&probe);
    const std::size_t offsets[] = {static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*Members)) - base)...};
    const CellKind kinds[] = {CellKindOf<typename MemberOf<Members>::Field>::value...};
    for (std::size_t i = 0; i < sizeof...(Members); ++i)
        if (shape.columns[i].offset != offsets[i] || shape.columns[i].kind != kinds[i]) return false;
    return true;
}

// One build of the row reader of record type T whose columns are Members, in column order (nullptr where this
// processor or compiler lacks the build; the list is not checked against the layout here).
template <RowBuild Build, class T, auto... Members>
RowReader RowReaderBuiltFor() {
    using Row = FixedRow<ColumnList<Members...>, Build, T, Members...>;
    if constexpr (Build == RowBuild::Scalar) {
        return &Row::Read;
#if DG_ROW_AVX2
    } else if constexpr (Build == RowBuild::Avx2) {
        return HasAvx2() ? &Row::ReadAvx2 : nullptr;
#endif
#if DG_ROW_SSSE3
    } else if constexpr (Build == RowBuild::Ssse3) {
        return HasSsse3() ? &Row::ReadSsse3 : nullptr;
#endif
    } else {
        return nullptr;
    }
}

// The row reader of record type T whose columns are Members, in column order, in the widest build this processor
// runs; nullptr when they are not the layout's columns (the shape-driven reader reads the rows then) or on a byte
// order the 8-byte reads do not suit.
template <class T, auto... Members>
    requires(sizeof...(Members) > 0 && (std::is_base_of_v<typename MemberOf<Members>::Record, T> && ...))
RowReader RowReaderFor() {
    if constexpr (std::endian::native != std::endian::little) {
        return nullptr;
    } else {
        static const RowReader reader = [] {
            if (!ListMatchesLayout<T, Members...>()) return RowReader{nullptr};
            for (RowReader built : {RowReaderBuiltFor<RowBuild::Avx2, T, Members...>(),
                                    RowReaderBuiltFor<RowBuild::Ssse3, T, Members...>()})
                if (built) return built;
            return RowReaderBuiltFor<RowBuild::Scalar, T, Members...>();
        }();
        return reader;
    }
}

} // namespace VorFramework::detail
