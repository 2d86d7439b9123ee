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

#include "engine/util/Text.h"
#include "foundation/config/ConfigErrors.h"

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
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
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

// The record's field of a column: the layout measured its offset on a record of the same type.
template <CellKind K>
typename Stored<K>::type& FieldAt(char* record, const ColumnSlot& slot) {
    return *reinterpret_cast<typename Stored<K>::type*>(record + slot.offset);
}

void SetNull(char* record, const ColumnSlot& slot, const ReadPlace& at, std::size_t column) {
    if (slot.kind == CellKind::Text) {
        FieldAt<CellKind::Text>(record, slot) = slot.null.declared ? slot.null.text : std::string();
        return;
    }
    if (!slot.null.declared) ThrowEmptyCell(at, column, slot);
    switch (slot.kind) {
    case CellKind::UInt8: FieldAt<CellKind::UInt8>(record, slot) = static_cast<std::uint8_t>(slot.null.integer); break;
    case CellKind::UInt16: FieldAt<CellKind::UInt16>(record, slot) = static_cast<std::uint16_t>(slot.null.integer); break;
    case CellKind::Int16: FieldAt<CellKind::Int16>(record, slot) = static_cast<std::int16_t>(slot.null.integer); break;
    case CellKind::Int32: FieldAt<CellKind::Int32>(record, slot) = static_cast<std::int32_t>(slot.null.integer); break;
    case CellKind::Int64: FieldAt<CellKind::Int64>(record, slot) = slot.null.integer; break;
    case CellKind::Float: FieldAt<CellKind::Float>(record, slot) = slot.null.number; break;
    case CellKind::Bool: FieldAt<CellKind::Bool>(record, slot) = slot.null.boolean; break;
    case CellKind::Text: break;
    }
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
    if constexpr (K == CellKind::Text) {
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
        field.assign(p, static_cast<std::size_t>(q - p));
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
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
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

inline const char* FastBool(const char* p, const char* e, bool& out) {
    CellError error = CellError::None;
    const char* q = ScanBool(p, e, out, error);
    return error == CellError::None ? q : nullptr;
}

// An empty cell: the declared null value, or nullptr for a number or boolean field without one.
inline bool FastNull(char* record, const ColumnSlot& slot) {
    if (slot.kind != CellKind::Text && !slot.null.declared) return false;
    const ReadPlace unused{{}, 0};
    SetNull(record, slot, unused, 0);
    return true;
}

// One cell from p; returns where the cell ends (its TAB, or e for the last column) or nullptr to give up.
template <bool Last>
inline const char* FastCell(char* record, const ColumnSlot& slot, const char* p, const char* e, const char* limit) {
    if (Last ? p == e : *p == '\t') return FastNull(record, slot) ? p : nullptr;
    const char* q = nullptr;
    switch (slot.kind) {
    case CellKind::UInt8: q = FastInteger(p, limit, FieldAt<CellKind::UInt8>(record, slot)); break;
    case CellKind::UInt16: q = FastInteger(p, limit, FieldAt<CellKind::UInt16>(record, slot)); break;
    case CellKind::Int16: q = FastInteger(p, limit, FieldAt<CellKind::Int16>(record, slot)); break;
    case CellKind::Int32: q = FastInteger(p, limit, FieldAt<CellKind::Int32>(record, slot)); break;
    case CellKind::Int64: q = FastInteger(p, limit, FieldAt<CellKind::Int64>(record, slot)); break;
    case CellKind::Float: q = FastFloat(p, e, limit, FieldAt<CellKind::Float>(record, slot)); break;
    case CellKind::Bool: q = FastBool(p, e, FieldAt<CellKind::Bool>(record, slot)); break;
    case CellKind::Text:
        if constexpr (Last) {
            q = e;
        } else {
            q = static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(e - p)));
            if (!q) return nullptr;
        }
        FieldAt<CellKind::Text>(record, slot).assign(p, static_cast<std::size_t>(q - p));
        return q;
    }
    // A number or boolean must fill its whole cell.
    if (!q || (Last ? q != e : *q != '\t')) return nullptr;
    return q;
}

// Every cell of a line whose end is known; false when the line needs the cell readers.
inline bool FastLine(char* record, const ColumnSlot* columns, std::size_t count, const char* p, const char* e,
                     const char* limit) {
    for (std::size_t c = 0; c + 1 < count; ++c) {
        p = FastCell<false>(record, columns[c], p, e, limit);
        if (!p) return false;
        ++p;
    }
    return FastCell<true>(record, columns[count - 1], p, e, limit) != nullptr;
}

// ---- lines and pieces ------------------------------------------------------------------------------------------

// Lines in [p, end): the line breaks, and one more when the last line has none.
std::size_t CountLines(const char* p, const char* end) {
    if (p == end) return 0;
    const char* const last = end;
    std::size_t breaks = 0;
    // Byte-wide sums over short blocks: the compiler turns them into vector compares.
    for (; end - p >= 64; p += 64) {
        std::uint8_t block = 0;
        for (int i = 0; i < 64; ++i) block = static_cast<std::uint8_t>(block + (p[i] == '\n'));
        breaks += block;
    }
    for (; p < end; ++p) breaks += *p == '\n';
    return breaks + (last[-1] != '\n');
}

// The records of the lines in [p, end), which starts at a line start; firstLine is the file line number of p.
// Returns how many records were read.
std::size_t ReadLines(const RecordShape& shape, const std::vector<CellReader>& readers, RecordSink& sink,
                      std::size_t piece, const char* p, const char* const end, int firstLine,
                      std::string_view source) {
    const std::size_t count = shape.columns.size();
    const ColumnSlot* columns = shape.columns.data();
    const CellReader* read = readers.data();
    ReadPlace at{source, firstLine - 1};
    std::size_t made = 0;
    // One line break after the last record ends that line; every further one starts a new (empty) line.
    while (p < end) {
        ++at.line;
        if (AtLineEnd(p, end)) ThrowEmptyLine(at);
        if (shape.comments && IsCommentLine(p, end)) {
            p = NextLine(p, end);
            continue;
        }
        char* record = sink.NewRecord(piece);
        ++made;
        if (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            const char* nl = static_cast<const char*>(found);
            if (FastLine(record, columns, count, p, nl[-1] == '\r' ? nl - 1 : nl, end)) {
                p = nl + 1;
                continue;
            }
        }
        // The last line without a line break, or a line the fast path does not take.
        for (std::size_t c = 0; c + 1 < count; ++c) p = read[c](record, columns[c], p, end, at, c + 1, count) + 1;
        p = read[count - 1](record, columns[count - 1], p, end, at, count, count);
        // p is at the line end: step over CR LF, LF or the end.
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
    }
    return made;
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

void ReadTable(std::string_view text, std::string_view source, const RecordShape& shape, RecordSink& sink) {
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
        sink.Seal(0, ReadLines(shape, readers, sink, 0, p, end, line + 1, source));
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
            sink.Seal(i, ReadLines(shape, readers, sink, i, piece.begin, piece.end, i == 0 ? line + 1 : 1, source));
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
                ReadLines(shape, readers, sink, i, piece.begin, piece.end, firstLine, source);
            }
            std::rethrow_exception(piece.fault); // only reached when the second reading did not throw
        }
        firstLine += static_cast<int>(piece.lines);
    }
    sink.Commit();
}

} // namespace detail
} // namespace VorFramework
