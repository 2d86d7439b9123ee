#include "foundation/config/ConfigTextReader.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// A second build of the line loop and the row reader for the processors of the last decade (AVX2, one-instruction
// bit counts and scans), chosen at run time.
#define DG_MODERN_X86 1
#endif

#include "engine/util/Text.h"
#include "foundation/config/ConfigErrors.h"
#include "foundation/config/ConfigRowReader.h"

namespace VorFramework {

std::string_view CellKindName(CellKind kind) {
    switch (kind) {
    case CellKind::UInt8: return "8-bit unsigned number";
    case CellKind::UInt16: return "16-bit unsigned number";
    case CellKind::Int16: return "16-bit signed number";
    case CellKind::Int32: return "32-bit signed number";
    case CellKind::Int64: return "64-bit signed number";
    case CellKind::Float: return "decimal number";
    case CellKind::Bool: return "boolean (True or False)";
    case CellKind::Text: return "text";
    case CellKind::TextView: return "text";
    }
    return "value";
}

std::string FormatFloat(float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

namespace detail {

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define DG_ALWAYS_INLINE inline __attribute__((always_inline))
#define DG_NOINLINE __attribute__((noinline))
#else
#define DG_ALWAYS_INLINE inline
#define DG_NOINLINE
#endif

// ---- error texts: the source (the resource path when known), the file line, the column and its field ----------

// Where a table is being read.
struct ReadPlace {
    std::string_view source;
    int line;
};

std::string Where(const ReadPlace& at) {
    std::string where;
    if (!at.source.empty()) {
        where.append(at.source);
        where.append(": ");
    }
    where.append("line ");
    where.append(std::to_string(at.line));
    return where;
}

[[noreturn]] void ThrowEmptyLine(const ReadPlace& at) {
    throw ConfigFormatException(Where(at) + ": empty line among the records");
}

[[noreturn]] void ThrowTooFewCells(const ReadPlace& at, std::size_t found, std::size_t needed) {
    throw ConfigFormatException(Where(at) + ": " + std::to_string(found) + " cells, the record needs " +
                                std::to_string(needed));
}

[[noreturn]] void ThrowEmptyCell(const ReadPlace& at, std::size_t column, const ColumnSlot& slot) {
    throw ConfigFormatException(Where(at) + ", column " + std::to_string(column) + " (" + slot.name +
                                "): empty cell in a field without a null value");
}

[[noreturn]] void ThrowBadCell(const ReadPlace& at, std::size_t column, const ColumnSlot& slot, std::string_view cell,
                               CellError error) {
    // Written out as resource paths are: a cell can hold a NUL, a control byte or broken UTF-8.
    const std::string shown = dg::Printable(cell, 40);
    const char* what = error == CellError::OutOfRange ? "' is out of range for a field of kind " : "' is not a valid ";
    throw ConfigFormatException(Where(at) + ", column " + std::to_string(column) + " (" + slot.name + "): '" + shown +
                                what + std::string(CellKindName(slot.kind)));
}

// ---- scanning --------------------------------------------------------------------------------------------------

// A line ends at the end of the text, at LF, or at a CR that stands right before LF or the end.
inline bool AtLineEnd(const char* q, const char* end) {
    return q == end || *q == '\n' || (*q == '\r' && (q + 1 == end || q[1] == '\n'));
}

// Where a cell that starts at p ends: the next TAB or the line end (the last column: only the line end).
const char* CellEnd(const char* p, const char* end, bool last) {
    const char* q = p;
    while (!AtLineEnd(q, end) && (last || *q != '\t')) ++q;
    return q;
}

const char* NextLine(const char* p, const char* end) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return nl ? static_cast<const char*>(nl) + 1 : end;
}

bool IsCommentLine(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return end - p >= 2 && p[0] == '/' && p[1] == '/';
}

// Digits from p as an integer of type I (a sign only for signed types); returns the first character after them.
template <class I>
inline const char* ScanInteger(const char* p, const char* end, I& out, CellError& error) {
    bool negative = false;
    if constexpr (std::is_signed_v<I>) {
        if (p < end && *p == '-') {
            negative = true;
            ++p;
        }
    }
    const char* digits = p;
    while (p < end && *p == '0') ++p; // leading zeros never overflow
    const char* significant = p;
    std::uint64_t value = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        ++p;
        if (p - significant > 19) break; // more digits than any field holds
    }
    if (p == digits) {
        error = CellError::Invalid;
        return p;
    }
    if (p - significant > 19) {
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) ++p;
        error = CellError::OutOfRange;
        return p;
    }
    using U = std::make_unsigned_t<I>;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + (negative ? 1u : 0u);
    if (value > limit) {
        error = CellError::OutOfRange;
        return p;
    }
    // Negation in unsigned arithmetic is exact for every value up to the limit (C++20 conversions wrap).
    out = negative ? static_cast<I>(static_cast<U>(0u - value)) : static_cast<I>(value);
    return p;
}

// A decimal too long for the exact short path: its extent ([-]digits[.digits]) through from_chars.
const char* ScanFloatSlow(const char* begin, const char* end, float& out, CellError& error) {
    const char* stop = begin;
    if (stop < end && *stop == '-') ++stop;
    bool point = false;
    while (stop < end && ((*stop >= '0' && *stop <= '9') || (*stop == '.' && !point))) {
        if (*stop == '.') point = true;
        ++stop;
    }
    float value = 0;
    // Fixed notation only: the tables hold plain decimals.
    auto [ptr, ec] = std::from_chars(begin, stop, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) error = CellError::OutOfRange;
    else if (ec != std::errc() || ptr != stop || !std::isfinite(value)) error = CellError::Invalid;
    else out = value;
    return stop;
}

// A plain decimal [-]digits[.digits]. Up to seven digits and ten decimals the value is exact: both operands of the
// division are exact floats, so the quotient is correctly rounded, as from_chars would give it.
inline const char* ScanFloat(const char* p, const char* end, float& out, CellError& error) {
    const char* begin = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint32_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p - '0');
        if (d < 10) {
            if (++digits > 7) return ScanFloatSlow(begin, end, out, error);
            mantissa = mantissa * 10 + d;
            if (point) ++fraction;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        error = CellError::Invalid;
        return p;
    }
    if (fraction > 10) return ScanFloatSlow(begin, end, out, error);
    const float value = static_cast<float>(mantissa) / kPow10[fraction];
    out = negative ? -value : value;
    return p;
}

inline const char* ScanBool(const char* p, const char* end, bool& out, CellError& error) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    auto word = [&](const char* w, std::size_t n) {
        if (static_cast<std::size_t>(end - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (lower(p[i]) != w[i]) return false;
        return true;
    };
    if (word("true", 4)) {
        out = true;
        return p + 4;
    }
    if (word("false", 5)) {
        out = false;
        return p + 5;
    }
    error = CellError::Invalid;
    return p;
}

// ---- cells -----------------------------------------------------------------------------------------------------

template <CellKind K> struct Stored;
template <> struct Stored<CellKind::UInt8> { using type = std::uint8_t; };
template <> struct Stored<CellKind::UInt16> { using type = std::uint16_t; };
template <> struct Stored<CellKind::Int16> { using type = std::int16_t; };
template <> struct Stored<CellKind::Int32> { using type = std::int32_t; };
template <> struct Stored<CellKind::Int64> { using type = std::int64_t; };
template <> struct Stored<CellKind::Float> { using type = float; };
template <> struct Stored<CellKind::Bool> { using type = bool; };
template <> struct Stored<CellKind::Text> { using type = std::string; };
template <> struct Stored<CellKind::TextView> { using type = TableText; };

// The record's field of a column: the layout measured its offset on a record of the same type.
template <CellKind K>
typename Stored<K>::type& FieldAt(char* record, const ColumnSlot& slot) {
    return *reinterpret_cast<typename Stored<K>::type*>(record + slot.offset);
}

// Writes the value an empty cell gives: the declared null value, or the empty text.
void StoreNull(char* record, const ColumnSlot& slot) {
    switch (slot.kind) {
    case CellKind::UInt8: FieldAt<CellKind::UInt8>(record, slot) = static_cast<std::uint8_t>(slot.null.integer); break;
    case CellKind::UInt16: FieldAt<CellKind::UInt16>(record, slot) = static_cast<std::uint16_t>(slot.null.integer); break;
    case CellKind::Int16: FieldAt<CellKind::Int16>(record, slot) = static_cast<std::int16_t>(slot.null.integer); break;
    case CellKind::Int32: FieldAt<CellKind::Int32>(record, slot) = static_cast<std::int32_t>(slot.null.integer); break;
    case CellKind::Int64: FieldAt<CellKind::Int64>(record, slot) = slot.null.integer; break;
    case CellKind::Float: FieldAt<CellKind::Float>(record, slot) = slot.null.number; break;
    case CellKind::Bool: FieldAt<CellKind::Bool>(record, slot) = slot.null.boolean; break;
    case CellKind::Text:
        if (slot.null.declared) FieldAt<CellKind::Text>(record, slot) = slot.null.text;
        else FieldAt<CellKind::Text>(record, slot).clear();
        break;
    case CellKind::TextView:
        FieldAt<CellKind::TextView>(record, slot) = slot.null.declared ? std::string_view(slot.null.text) : std::string_view();
        break;
    }
}

// Whether an empty cell is allowed: every text is, a number or boolean only with a declared null value.
bool TakesEmptyCell(const ColumnSlot& slot) {
    return slot.null.declared || slot.kind == CellKind::Text || slot.kind == CellKind::TextView;
}

void SetNull(char* record, const ColumnSlot& slot, const ReadPlace& at, std::size_t column) {
    if (!TakesEmptyCell(slot)) ThrowEmptyCell(at, column, slot);
    StoreNull(record, slot);
}

// A faulty number or boolean cell: a line that is too short reports the short line, else the cell itself.
[[noreturn]] void ThrowCellFault(const ColumnSlot& slot, const char* p, const char* end, bool last, CellError error,
                                 const ReadPlace& at, std::size_t column, std::size_t columns) {
    const char* cellEnd = CellEnd(p, end, last);
    if (!last && AtLineEnd(cellEnd, end)) ThrowTooFewCells(at, column, columns);
    ThrowBadCell(at, column, slot, std::string_view(p, static_cast<std::size_t>(cellEnd - p)),
                 error == CellError::None ? CellError::Invalid : error);
}

// Reads the cell of one column of kind K that starts at p. Returns where the cell ends: at its TAB for every column
// but the last, at the line end for the last. One instance per kind and position, chosen once per text.
template <CellKind K, bool Last>
const char* ReadCellOf(char* record, const ColumnSlot& slot, const char* p, const char* end, const ReadPlace& at,
                       std::size_t column, std::size_t columns) {
    // An empty cell: its TAB (or, for the last column, the line end) comes at once.
    if (AtLineEnd(p, end)) {
        if constexpr (!Last) ThrowTooFewCells(at, column, columns);
        SetNull(record, slot, at, column);
        return p;
    }
    if constexpr (!Last) {
        if (*p == '\t') {
            SetNull(record, slot, at, column);
            return p;
        }
    }
    auto& field = FieldAt<K>(record, slot);
    if constexpr (K == CellKind::Text || K == CellKind::TextView) {
        const char* q = p;
        if constexpr (Last) {
            // The last column takes the rest of the line, TABs included; only the line end's CR goes.
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            q = nl ? static_cast<const char*>(nl) : end;
            if (q > p && q[-1] == '\r') --q;
        } else {
            while (q < end && *q != '\t' && *q != '\n') ++q;
            if (q == end || *q == '\n') ThrowTooFewCells(at, column, columns);
        }
        // A view owns its characters here: these lines are few, and their text is not in the buffer kept.
        field = std::string_view(p, static_cast<std::size_t>(q - p));
        return q;
    } else {
        CellError error = CellError::None;
        const char* q;
        if constexpr (K == CellKind::Float) q = ScanFloat(p, end, field, error);
        else if constexpr (K == CellKind::Bool) q = ScanBool(p, end, field, error);
        else q = ScanInteger(p, end, field, error);
        // A number or boolean must fill its whole cell.
        const bool ended = Last ? AtLineEnd(q, end) : (q < end && *q == '\t');
        if (error != CellError::None || !ended) ThrowCellFault(slot, p, end, Last, error, at, column, columns);
        return q;
    }
}

using CellReader = const char* (*)(char*, const ColumnSlot&, const char*, const char*, const ReadPlace&, std::size_t,
                                   std::size_t);

template <bool Last>
CellReader ReaderFor(CellKind kind) {
    switch (kind) {
    case CellKind::UInt8: return &ReadCellOf<CellKind::UInt8, Last>;
    case CellKind::UInt16: return &ReadCellOf<CellKind::UInt16, Last>;
    case CellKind::Int16: return &ReadCellOf<CellKind::Int16, Last>;
    case CellKind::Int32: return &ReadCellOf<CellKind::Int32, Last>;
    case CellKind::Int64: return &ReadCellOf<CellKind::Int64, Last>;
    case CellKind::Float: return &ReadCellOf<CellKind::Float, Last>;
    case CellKind::Bool: return &ReadCellOf<CellKind::Bool, Last>;
    case CellKind::Text: return &ReadCellOf<CellKind::Text, Last>;
    case CellKind::TextView: return &ReadCellOf<CellKind::TextView, Last>;
    }
    return &ReadCellOf<CellKind::Text, Last>;
}

// ---- the fast path -----------------------------------------------------------------------------------------------

// A line whose end is known: its cells lie in [p, e) and *e is the CR or LF that ends it, a character no number
// reading takes, so the scans below need no bound of their own. The fast path takes the common forms only; on
// anything else it gives up (nullptr) and the line is read again by the cell readers above, which either accept
// it or raise the error. Every value it does take is the one those readers give.

// The digits that lead the eight bytes at p: how many (0 to 8), and in `value` the number they spell, without a
// branch per digit (the cells are short and of every length, so a loop's exit is hard to foresee).
inline unsigned LeadingDigits8(const char* p, std::uint64_t& value) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    // A byte is a digit when its high half is 3 and adding 6 keeps it so; a carry only reaches later bytes.
    const std::uint64_t nonDigit = ((v & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                                   (((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u);
    const unsigned n = nonDigit ? static_cast<unsigned>(std::countr_zero(nonDigit)) / 8 : 8;
    if (n == 0) {
        value = 0;
        return 0;
    }
    // The digits moved to the top bytes, zeros before them, then summed in pairs, fours and eights.
    v = (v & 0x0F0F0F0F0F0F0F0Fu) << (8 * (8 - n));
    v = v * 10 + (v >> 8);
    value = ((v & 0x000000FF000000FFu) * 0x000F424000000064u + ((v >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u) >> 32;
    return n;
}

// Digits from p onto value; limit is how far bytes may be read. Returns the first character after them.
inline const char* ScanDigits(const char* p, const char* limit, std::uint64_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        if (limit - p >= 8) {
            std::uint64_t lead = 0;
            const unsigned n = LeadingDigits8(p, lead);
            value = lead;
            if (n < 8) return p + n;
            p += 8;
        }
    }
    for (unsigned d; (d = static_cast<unsigned char>(*p - '0')) < 10; ++p) value = value * 10 + d;
    return p;
}

template <class I>
inline const char* FastInteger(const char* p, const char* limit, I& out) {
    bool negative = false;
    if constexpr (std::is_signed_v<I>) {
        negative = *p == '-';
        p += negative;
    }
    const char* digits = p;
    std::uint64_t value = 0;
    // Up to 19 digits never overflow 64 bits; longer cells (leading zeros or out of range) take the slow path.
    p = ScanDigits(p, limit, value);
    if (p == digits || p - digits > 19) return nullptr;
    using U = std::make_unsigned_t<I>;
    const std::uint64_t limitValue = static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + (negative ? 1u : 0u);
    if (value > limitValue) return nullptr;
    out = negative ? static_cast<I>(static_cast<U>(0u - value)) : static_cast<I>(value);
    return p;
}

inline const char* FastFloat(const char* p, const char* e, const char* limit, float& out) {
    const char* begin = p;
    const bool negative = *p == '-';
    p += negative;
    std::uint64_t whole = 0;
    const char* digits = p;
    p = ScanDigits(p, limit, whole);
    const std::ptrdiff_t wholeDigits = p - digits;
    std::uint64_t decimals = 0;
    std::ptrdiff_t fraction = 0;
    if (*p == '.' && wholeDigits <= 7) {
        const char* first = ++p;
        p = ScanDigits(p, limit, decimals);
        fraction = p - first;
    }
    if (wholeDigits + fraction == 0) return nullptr;
    if (wholeDigits + fraction > 7 || *p == '.') {
        // Too long for the exact division: the correctly rounding reading.
        CellError error = CellError::None;
        const char* stop = ScanFloatSlow(begin, e, out, error);
        return error == CellError::None ? stop : nullptr;
    }
    // Up to seven digits the mantissa and the power of ten are exact floats, so the quotient is correctly rounded.
    const std::uint64_t mantissa = whole * static_cast<std::uint64_t>(kPow10[fraction]) + decimals;
    const float value = static_cast<float>(mantissa) / kPow10[fraction];
    out = negative ? -value : value;
    return p;
}

// ---- the structural pass -----------------------------------------------------------------------------------------

// The offsets of every TAB and LF of a piece, found 64 bytes at a time (one compare of each byte against both, the
// results gathered into a bit mask and its set bits written out) a few kilobytes ahead of the rows that read them,
// so a row finds the extent of each of its cells by two loads and no scan.
template <bool Wide>
class SeparatorIndex {
public:
    SeparatorIndex(const char* base, const char* end, std::size_t columns)
        : base_(base), end_(end), scan_(base),
          // Room for a few kilobytes of separators, or for the whole piece when it is smaller (most tables).
          size_(std::max<std::size_t>(std::min<std::size_t>(1024, static_cast<std::size_t>(end - base) + 64), 4 * columns + 64) +
                kSlack),
          offsets_(std::make_unique_for_overwrite<std::uint32_t[]>(size_)) {}

    // At least `need` offsets from the first one not yet consumed, or nullptr when the piece holds fewer.
    DG_ALWAYS_INLINE const std::uint32_t* Take(std::size_t need) {
        if (tail_ - head_ < need) Refill();
        return tail_ - head_ < need ? nullptr : offsets_.get() + head_;
    }
    DG_ALWAYS_INLINE void Consume(std::size_t n) { head_ += n; }
    // Drops the offsets before p (after a line read by the cell readers).
    void SkipTo(const char* p) {
        const auto at = static_cast<std::uint32_t>(p - base_);
        while (head_ < tail_ && offsets_[head_] < at) ++head_;
        if (head_ == tail_ && scan_ < p) scan_ = p;
    }

private:
    // Room past the last offset: a block writes up to 64 offsets before it knows how many it found.
    static constexpr std::size_t kSlack = 64;

    DG_ALWAYS_INLINE void Refill() {
        std::copy(offsets_.get() + head_, offsets_.get() + tail_, offsets_.get());
        tail_ -= head_;
        head_ = 0;
        const std::size_t room = size_ - kSlack;
        // As far as there is room: a refill every few kilobytes of text, the offsets still in the first-level cache.
        while (scan_ < end_ && tail_ + 64 <= room) {
            std::uint64_t mask;
            if (end_ - scan_ >= 64) {
                mask = Mask(scan_);
            } else {
                // The last bytes, through a copy: a NUL is neither separator.
                char last[64] = {};
                std::memcpy(last, scan_, static_cast<std::size_t>(end_ - scan_));
                mask = Mask(last);
            }
            Flatten(static_cast<std::uint32_t>(scan_ - base_), mask);
            scan_ += std::min<std::ptrdiff_t>(64, end_ - scan_);
        }
    }

    static DG_ALWAYS_INLINE std::uint64_t Mask(const char* p) {
#if DG_MODERN_X86
        if constexpr (Wide) return SeparatorMaskAvx2(p);
#endif
        return SeparatorMask(p);
    }

#if DG_MODERN_X86
    // The same in two 32-byte compares (inlined where the whole line loop is built for AVX2).
    __attribute__((target("avx2"))) static inline std::uint64_t SeparatorMaskAvx2(const char* p) {
        const __m256i tab = _mm256_set1_epi8('\t');
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const auto low = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, tab), _mm256_cmpeq_epi8(a, lf))));
        const auto high = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, tab), _mm256_cmpeq_epi8(b, lf))));
        return low | static_cast<std::uint64_t>(high) << 32;
    }
#endif

    // Bit i is set when p[i] is a TAB or an LF.
    static DG_ALWAYS_INLINE std::uint64_t SeparatorMask(const char* p) {
#if defined(__SSE2__)
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i lf = _mm_set1_epi8('\n');
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const int bits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)));
            mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(bits)) << (16 * i);
        }
        return mask;
#else
        std::uint64_t mask = 0;
        for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == '\t' || p[i] == '\n') << i;
        return mask;
#endif
    }

    // The place of the lowest set bit of a mask; any number for an empty mask (the offsets past the last one found
    // are written but never read). One instruction: the compiler's own bit scan, knowing what an empty mask gives,
    // branched where the block's separators ran out (mispredicted about once a block) and took two more.
    static DG_ALWAYS_INLINE std::uint32_t LowestBit(std::uint64_t mask) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        // TZCNT, or BSF on a processor without it (the same for a non-empty mask).
        std::uint64_t at;
        __asm__("rep bsf %1, %0" : "=r"(at) : "r"(mask) : "cc");
        return static_cast<std::uint32_t>(at);
#else
        return static_cast<std::uint32_t>(std::countr_zero(mask | std::uint64_t{1} << 63));
#endif
    }

    // Writes the offset of every set bit; eight at a time whether or not they are all there, as a branch per bit
    // would be mispredicted at every cell.
    DG_ALWAYS_INLINE void Flatten(std::uint32_t at, std::uint64_t mask) {
        std::uint32_t* out = offsets_.get() + tail_;
        const int found = std::popcount(mask);
        for (int i = 0; i < 8; ++i) {
            out[i] = at + LowestBit(mask);
            mask &= mask - 1;
        }
        if (found > 8) {
            for (int i = 8; i < 16; ++i) {
                out[i] = at + LowestBit(mask);
                mask &= mask - 1;
            }
            for (int i = 16; mask; ++i) {
                out[i] = at + static_cast<std::uint32_t>(std::countr_zero(mask));
                mask &= mask - 1;
            }
        }
        tail_ += static_cast<std::size_t>(found);
    }

    const char* const base_;
    const char* const end_;
    const char* scan_;
    const std::size_t size_;
    std::unique_ptr<std::uint32_t[]> offsets_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

// ---- cells at known extents --------------------------------------------------------------------------------------

// A row whose cells the index has bounded: each cell is [s, e), *e its TAB or line end, and the eight bytes that end
// at e lie inside the text (the row starts eight bytes or more below the text's top); limit is the piece's end.
// Every value taken is the one the cell readers give; anything else gives up (false) and the line is read again by
// them, which accept it or raise the error.

// The rarer forms, out of the row's loop so that its values stay in registers.
template <class I>
DG_NOINLINE bool LongInteger(const char* s, const char* e, const char* limit, I& out) {
    return FastInteger(s, limit, out) == e;
}
DG_NOINLINE bool LongFloat(const char* s, const char* e, const char* limit, float& out) {
    return FastFloat(s, e, limit, out) == e;
}
DG_NOINLINE void AssignText(std::string& field, const char* s, const char* e) {
    field.assign(s, static_cast<std::size_t>(e - s));
}

template <class I>
DG_ALWAYS_INLINE bool KnownInteger(const char* s, const char* e, const char* limit, I& out) {
    const char* p = s;
    bool negative = false;
    if constexpr (std::is_signed_v<I>) {
        negative = *p == '-';
        p += negative;
    }
    const auto n = static_cast<std::size_t>(e - p);
    if (n - 1 >= 8) return LongInteger(s, e, limit, out); // no digit, or more than eight
    const std::uint64_t w = ZeroLed(e, n);
    if (!AllDigits(w)) return false;
    const std::uint64_t value = DigitsValue(w);
    using U = std::make_unsigned_t<I>;
    const std::uint64_t limitValue = static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + (negative ? 1u : 0u);
    if (value > limitValue) return false;
    out = negative ? static_cast<I>(static_cast<U>(0u - value)) : static_cast<I>(value);
    return true;
}

// [-]digits[.digits] of up to seven digits in all: the exact division of the fast path; longer forms through it.
DG_ALWAYS_INLINE bool KnownFloat(const char* s, const char* e, const char* limit, float& out) {
    const bool negative = *s == '-';
    const char* p = s + negative;
    const auto n = static_cast<std::size_t>(e - p);
    if (n - 1 >= 8) return LongFloat(s, e, limit, out);
    std::uint64_t w = 0;
    unsigned fraction = 0;
    std::size_t digits = 0;
    if (!DecimalWord(e, n, w, fraction, digits)) return false; // two points
    if (digits - 1 >= 7) return digits == 8 ? LongFloat(s, e, limit, out) : false;
    if (!AllDigits(w)) return false;
    const float value = static_cast<float>(DigitsValue(w)) / kPow10[fraction];
    out = negative ? -value : value;
    return true;
}

// An empty cell: the declared null value, or false for a number or boolean field without one.
DG_NOINLINE bool KnownNullSlow(char* record, const ColumnSlot& slot) {
    if (!TakesEmptyCell(slot)) return false;
    StoreNull(record, slot);
    return true;
}

// The common empty cells in line: a text without a null value, a number with one.
DG_ALWAYS_INLINE bool KnownNull(char* record, const ColumnSlot& slot) {
    if (!slot.null.declared) {
        if (slot.kind != CellKind::Text) return KnownNullSlow(record, slot);
        FieldAt<CellKind::Text>(record, slot).clear();
        return true;
    }
    switch (slot.kind) {
    case CellKind::Int32: FieldAt<CellKind::Int32>(record, slot) = static_cast<std::int32_t>(slot.null.integer); return true;
    case CellKind::Float: FieldAt<CellKind::Float>(record, slot) = slot.null.number; return true;
    case CellKind::Bool: FieldAt<CellKind::Bool>(record, slot) = slot.null.boolean; return true;
    default: return KnownNullSlow(record, slot);
    }
}

// One cell of a row at its known extent [s, e) (e > s); false when the cell readers must read the line.
DG_ALWAYS_INLINE bool KnownCell(char* record, const ColumnSlot& slot, const char* s, const char* e, const char* limit,
                                char*& kept) {
    // The 8-byte reads below take a cell's last byte as the word's highest: on another byte order every cell goes
    // to the cell readers.
    if constexpr (std::endian::native != std::endian::little) return false;
    switch (slot.kind) {
    case CellKind::UInt8: return KnownInteger(s, e, limit, FieldAt<CellKind::UInt8>(record, slot));
    case CellKind::UInt16: return KnownInteger(s, e, limit, FieldAt<CellKind::UInt16>(record, slot));
    case CellKind::Int16: return KnownInteger(s, e, limit, FieldAt<CellKind::Int16>(record, slot));
    case CellKind::Int32: return KnownInteger(s, e, limit, FieldAt<CellKind::Int32>(record, slot));
    case CellKind::Int64: return KnownInteger(s, e, limit, FieldAt<CellKind::Int64>(record, slot));
    case CellKind::Float: return KnownFloat(s, e, limit, FieldAt<CellKind::Float>(record, slot));
    case CellKind::Bool: return KnownBool(s, e, FieldAt<CellKind::Bool>(record, slot));
    case CellKind::Text: AssignText(FieldAt<CellKind::Text>(record, slot), s, e); return true;
    case CellKind::TextView: {
        const auto n = static_cast<std::size_t>(e - s);
        // Short cells in one 16-byte move (the buffer has room past the piece's bytes for it).
        if (n <= 16 && limit - s >= 16) std::memcpy(kept, s, 16);
        else std::memcpy(kept, s, n);
        PointTableText(FieldAt<CellKind::TextView>(record, slot), std::string_view(kept, n));
        kept += n;
        return true;
    }
    }
    return false;
}

// Every cell of one row that starts at s; sep holds the offsets (from base) of the row's `count` separators. False
// when the row needs the cell readers: a separator out of place (a short row, TABs in the last column), or a cell
// the above do not take.
DG_ALWAYS_INLINE bool KnownRowBody(char* record, const ColumnSlot* columns, std::size_t count, const char* s,
                               const char* base, const std::uint32_t* sep, const char* limit,
                               char*& kept) {
    // Each separator is a TAB or an LF: the row's own are TABs but for the LF that ends it.
    unsigned misplaced = 0;
    const std::size_t middle = count - 1;
    for (std::size_t c = 0; c < middle; ++c) {
        const char* e = base + sep[c];
        misplaced |= static_cast<unsigned char>(*e);
        if (s == e ? !KnownNull(record, columns[c]) : !KnownCell(record, columns[c], s, e, limit, kept)) return false;
        s = e + 1;
    }
    const char* e = base + sep[middle];
    if ((misplaced & ~static_cast<unsigned>('\t')) != 0 || *e != '\n') return false;
    if (e > s && e[-1] == '\r') --e;
    return s == e ? KnownNull(record, columns[middle]) : KnownCell(record, columns[middle], s, e, limit, kept);
}

// The row reader stands apart from the line loop, so that the compiler keeps the row's values in registers; one
// build for the processors of the last decade (one-instruction bit scans and shifts), one for any other.
DG_NOINLINE bool KnownRowPlain(char* record, const ColumnSlot* columns, std::size_t count, const char* s,
                               const char* base, const std::uint32_t* sep, const char* limit, char*& kept) {
    return KnownRowBody(record, columns, count, s, base, sep, limit, kept);
}
#if DG_MODERN_X86
__attribute__((target("popcnt,bmi,bmi2,avx2"))) DG_NOINLINE bool KnownRowModern(
    char* record, const ColumnSlot* columns, std::size_t count, const char* s, const char* base,
    const std::uint32_t* sep, const char* limit, char*& kept) {
    return KnownRowBody(record, columns, count, s, base, sep, limit, kept);
}
#endif

// ---- lines and pieces ------------------------------------------------------------------------------------------

// The line breaks in [p, end).
std::size_t CountBreaks(const char* p, const char* end) {
    std::size_t breaks = 0;
    // Byte-wide sums over short blocks: the compiler turns them into vector compares.
    for (; end - p >= 64; p += 64) {
        std::uint8_t block = 0;
        for (int i = 0; i < 64; ++i) block = static_cast<std::uint8_t>(block + (p[i] == '\n'));
        breaks += block;
    }
    for (; p < end; ++p) breaks += *p == '\n';
    return breaks;
}

#if DG_MODERN_X86
bool HasModernCpu();
// The same 64 bytes at a time: two 32-byte compares gathered into a bit mask and counted.
__attribute__((target("popcnt,avx2"))) std::size_t CountBreaksModern(const char* p, const char* end) {
    const __m256i lf = _mm256_set1_epi8('\n');
    std::size_t breaks = 0;
    for (; end - p >= 64; p += 64) {
        const auto low = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lf)));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), lf)));
        breaks += static_cast<std::size_t>(_mm_popcnt_u64(low | static_cast<std::uint64_t>(high) << 32));
    }
    for (; p < end; ++p) breaks += *p == '\n';
    return breaks;
}
#endif

// Lines in [p, end): the line breaks, and one more when the last line has none.
std::size_t CountLines(const char* p, const char* end) {
    if (p == end) return 0;
#if DG_MODERN_X86
    if (HasModernCpu()) return CountBreaksModern(p, end) + (end[-1] != '\n');
#endif
    return CountBreaks(p, end) + (end[-1] != '\n');
}

// What one piece's reading needs besides its own bounds.
struct PieceRead {
    const RecordShape& shape;
    const std::vector<CellReader>& readers;
    RecordSink& sink;
    std::size_t piece;
    const char* lo; // the first byte of the whole text
    std::string_view source;
    RowReader rows; // the record type's own row reader, or nullptr
};

// The records of the lines in [p, end), which starts at a line start; firstLine is the file line number of p.
// Returns how many records were read.
template <bool Modern>
DG_ALWAYS_INLINE std::size_t ReadLinesBody(const PieceRead& r, const char* p, const char* const end, int firstLine) {
    const std::size_t count = r.shape.columns.size();
    const ColumnSlot* columns = r.shape.columns.data();
    const CellReader* read = r.readers.data();
    const char* const base = p;
    SeparatorIndex<Modern> index(p, end, count);
    // Offsets are 32 bits: a piece of 4 GB (one line that long) is left to the cell readers.
    const bool indexed = static_cast<std::size_t>(end - p) < (std::size_t{1} << 32) - 128;
    // The characters of the TableText cells: never more than the piece holds, and room for a short cell's 16-byte
    // move past the last of them.
    char* kept = r.shape.keepsText ? r.sink.KeepText(r.piece, static_cast<std::size_t>(end - p) + 16) : nullptr;
    ReadPlace at{r.source, firstLine - 1};
    std::size_t made = 0;
    // One line break after the last record ends that line; every further one starts a new (empty) line.
    while (p < end) {
        ++at.line;
        if (AtLineEnd(p, end)) ThrowEmptyLine(at);
        if (r.shape.comments && IsCommentLine(p, end)) {
            p = NextLine(p, end);
            index.SkipTo(p);
            continue;
        }
        char* record = r.sink.NewRecord(r.piece);
        ++made;
        // Rows within eight bytes of the text's top are left to the cell readers, so that every number cell may be
        // read as the eight bytes that end it.
        const std::uint32_t* sep = p - r.lo >= 8 && indexed ? index.Take(count) : nullptr;
        if (sep && r.rows) {
            if (r.rows(record, columns, p, base, sep, end, kept)) {
                p = base + sep[count - 1] + 1;
                index.Consume(count);
                continue;
            }
        } else if (sep) {
#if DG_MODERN_X86
            const bool known = Modern ? KnownRowModern(record, columns, count, p, base, sep, end, kept)
                                      : KnownRowPlain(record, columns, count, p, base, sep, end, kept);
#else
            const bool known = KnownRowPlain(record, columns, count, p, base, sep, end, kept);
#endif
            if (known) {
                p = base + sep[count - 1] + 1;
                index.Consume(count);
                continue;
            }
        }
        // The last line without a line break, or a line the known-extent reading does not take.
        for (std::size_t c = 0; c + 1 < count; ++c) p = read[c](record, columns[c], p, end, at, c + 1, count) + 1;
        p = read[count - 1](record, columns[count - 1], p, end, at, count, count);
        // p is at the line end: step over CR LF, LF or the end.
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
        index.SkipTo(p);
    }
    return made;
}

#if DG_MODERN_X86
// The same reading built for the processors of the last decade (bit counts and scans of one instruction each),
// chosen at run time. Built without the automatic vectoriser: it packs the offsets the structural pass writes into
// vector registers one insert at a time, more instructions than the plain stores.
__attribute__((target("popcnt,bmi,bmi2,avx2"), optimize("no-tree-vectorize"), flatten)) std::size_t ReadLinesModern(const PieceRead& r, const char* p,
                                                                             const char* end, int firstLine) {
    return ReadLinesBody<true>(r, p, end, firstLine);
}
bool HasModernCpu() {
    static const bool has = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
    return has;
}
#endif

std::size_t ReadLines(const PieceRead& r, const char* p, const char* end, int firstLine) {
#if DG_MODERN_X86
    if (HasModernCpu()) return ReadLinesModern(r, p, end, firstLine);
#endif
    return ReadLinesBody<false>(r, p, end, firstLine);
}

// Below a megabyte (every table the game ships) threads cost more than they save.
constexpr std::size_t kParallelFrom = std::size_t{1} << 20;
// Pieces are small, so that a thread the system holds back mid-piece delays the whole text only a little.
constexpr std::size_t kPieceBytes = std::size_t{128} << 10;

// Cuts [p, end) into pieces of about kPieceBytes that each start at a line start; returns the piece starts.
std::vector<const char*> SplitAtLines(const char* p, const char* end) {
    std::vector<const char*> starts{p};
    while (static_cast<std::size_t>(end - starts.back()) > kPieceBytes + kPieceBytes / 2) {
        const char* start = NextLine(starts.back() + kPieceBytes, end);
        if (start >= end) break;
        starts.push_back(start);
    }
    return starts;
}

// The CPUs this process may run on (a container or `taskset` may allow fewer than the machine has); helpers
// beyond them only wait for a turn.
unsigned UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads that help read large texts, started on the first one and kept for the rest of the run: starting threads
// for each text costs more than reading a piece, and a caller never waits for a helper that has not yet woken up,
// it reads the pieces left over itself.
class ReadHelpers {
public:
    static ReadHelpers& Get() {
        static ReadHelpers helpers;
        return helpers;
    }

    // Runs task(i) for every i below count, on the calling thread and on every helper that is free; returns when
    // all are done. A second caller while one is running reads all of its pieces itself.
    void Run(std::size_t count, const std::function<void(std::size_t)>& task) {
        auto job = std::make_shared<Job>(task, count);
        bool shared = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!current_ && !threads_.empty()) {
                current_ = job;
                shared = true;
            }
        }
        if (shared) wake_.notify_all();
        job->Work();
        if (!shared) return;
        // Only pieces that a helper took are waited for.
        for (std::size_t done = job->done.load(); done < count; done = job->done.load()) job->done.wait(done);
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = nullptr;
    }

    ReadHelpers(const ReadHelpers&) = delete;
    ReadHelpers& operator=(const ReadHelpers&) = delete;

private:
    struct Job {
        Job(const std::function<void(std::size_t)>& t, std::size_t n) : task(t), count(n) {}
        // Takes pieces until none is left; a helper that comes late takes none and never touches the task.
        void Work() {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                task(i);
                if (done.fetch_add(1) + 1 == count) done.notify_all();
            }
        }
        const std::function<void(std::size_t)>& task;
        const std::size_t count;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
    };

    ReadHelpers() {
        const unsigned wanted = std::min(UsableCpus(), 16u) - 1;
        // A thread that cannot be started leaves its share to the others.
        try {
            for (unsigned i = 0; i < wanted; ++i) threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
        }
    }

    ~ReadHelpers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Serve() {
        std::shared_ptr<Job> last;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (current_ && current_ != last); });
                if (stopping_) return;
                job = current_;
            }
            job->Work();
            last = std::move(job);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Job> current_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// One piece as its reader leaves it; a cache line each, so that readers on different threads never share one.
struct alignas(64) PieceState {
    const char* begin = nullptr;
    const char* end = nullptr;
    std::size_t lines = 0; // line breaks, for the line numbers of a later piece
    std::exception_ptr fault;
};

} // namespace

CellError ParseFloatCell(std::string_view cell, float& out) {
    CellError error = CellError::None;
    float value = 0;
    const char* last = cell.data() + cell.size();
    const char* q = ScanFloat(cell.data(), last, value, error);
    if (error != CellError::None) return error;
    if (q != last) return CellError::Invalid;
    out = value;
    return CellError::None;
}

CellError ParseBoolCell(std::string_view cell, bool& out) {
    bool value = false;
    CellError error = CellError::None;
    const char* q = ScanBool(cell.data(), cell.data() + cell.size(), value, error);
    if (error != CellError::None || q != cell.data() + cell.size()) return CellError::Invalid;
    out = value;
    return CellError::None;
}

template <class I>
bool LongIntegerCell(const char* s, const char* e, const char* limit, I& out) {
    return LongInteger(s, e, limit, out);
}
template bool LongIntegerCell(const char*, const char*, const char*, std::uint8_t&);
template bool LongIntegerCell(const char*, const char*, const char*, std::uint16_t&);
template bool LongIntegerCell(const char*, const char*, const char*, std::int16_t&);
template bool LongIntegerCell(const char*, const char*, const char*, std::int32_t&);
template bool LongIntegerCell(const char*, const char*, const char*, std::int64_t&);

bool LongFloatCell(const char* s, const char* e, const char* limit, float& out) { return LongFloat(s, e, limit, out); }

bool NullCell(char* record, const ColumnSlot& slot) { return KnownNullSlow(record, slot); }

void AssignTextCell(std::string& field, const char* s, const char* e) { AssignText(field, s, e); }

void ReadTable(std::string_view text, std::string_view source, const RecordShape& shape, RecordSink& sink,
               RowReader rows) {
    std::vector<CellReader> readers;
    const std::size_t count = shape.columns.size();
    for (std::size_t c = 0; c < count; ++c)
        readers.push_back(c + 1 == count ? ReaderFor<true>(shape.columns[c].kind) : ReaderFor<false>(shape.columns[c].kind));

    // The header lines are skipped whatever they hold.
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    int line = 0;
    for (; p < end && line < shape.headerLines; ++line) p = NextLine(p, end);
    if (count == 0) return;

    if (static_cast<std::size_t>(end - p) < kParallelFrom) {
        sink.Prepare(1);
        sink.Reserve(0, CountLines(p, end));
        sink.Seal(0, ReadLines(PieceRead{shape, readers, sink, 0, text.data(), source, rows}, p, end, line + 1));
        sink.Commit();
        return;
    }

    const std::vector<const char*> starts = SplitAtLines(p, end);
    std::vector<PieceState> pieces(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        pieces[i].begin = starts[i];
        pieces[i].end = i + 1 < starts.size() ? starts[i + 1] : end;
    }
    sink.Prepare(pieces.size());
    // A piece past the first does not know its first line number until all before it are counted, so its faults
    // are reported after a second reading below.
    ReadHelpers::Get().Run(pieces.size(), [&](std::size_t i) {
        PieceState& piece = pieces[i];
        try {
            const std::size_t capacity = CountLines(piece.begin, piece.end);
            piece.lines = capacity - (piece.end[-1] != '\n');
            sink.Reserve(i, capacity);
            sink.Seal(i, ReadLines(PieceRead{shape, readers, sink, i, text.data(), source, rows}, piece.begin, piece.end,
                                    i == 0 ? line + 1 : 1));
        } catch (...) {
            piece.fault = std::current_exception();
        }
    });
    // The first fault in file order is the one reported.
    int firstLine = line + 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PieceState& piece = pieces[i];
        if (piece.fault) {
            if (i > 0) {
                sink.Reserve(i, CountLines(piece.begin, piece.end));
                ReadLines(PieceRead{shape, readers, sink, i, text.data(), source, rows}, piece.begin, piece.end, firstLine);
            }
            std::rethrow_exception(piece.fault); // only reached when the second reading did not throw
        }
        firstLine += static_cast<int>(piece.lines);
    }
    sink.Commit();
}

} // namespace detail
} // namespace VorFramework
