#include "foundation/config/ConfigTextReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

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
    std::string shown(cell.substr(0, 40));
    if (cell.size() > 40) shown += "...";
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

// ---- lines and pieces ------------------------------------------------------------------------------------------

// The records of the lines in [p, end), which starts at a line start; firstLine is the file line number of p.
void ReadLines(const RecordShape& shape, const std::vector<CellReader>& readers, RecordSink& sink, std::size_t piece,
               const char* p, const char* const end, int firstLine, std::string_view source) {
    const std::size_t count = shape.columns.size();
    const ColumnSlot* columns = shape.columns.data();
    ReadPlace at{source, firstLine - 1};
    // One line break after the last record ends that line; every further one starts a new (empty) line.
    while (p < end) {
        ++at.line;
        if (AtLineEnd(p, end)) ThrowEmptyLine(at);
        if (shape.comments && IsCommentLine(p, end)) {
            p = NextLine(p, end);
            continue;
        }
        char* record = sink.NewRecord(piece);
        for (std::size_t c = 0; c + 1 < count; ++c) p = readers[c](record, columns[c], p, end, at, c + 1, count) + 1;
        p = readers[count - 1](record, columns[count - 1], p, end, at, count, count);
        // p is at the line end: step over CR LF, LF or the end.
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
    }
}

// Below a megabyte (every table the game ships) threads cost more than they save.
unsigned ReadWorkers(std::size_t bytes) {
    constexpr std::size_t kParallelFrom = std::size_t{1} << 20;
    constexpr std::size_t kBytesPerWorker = std::size_t{256} << 10;
    if (bytes < kParallelFrom) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>({cores, 8, bytes / kBytesPerWorker}));
}

// Cuts [p, end) into up to `parts` pieces that each start at a line start; returns the piece starts.
std::vector<const char*> SplitAtLines(const char* p, const char* end, unsigned parts) {
    std::vector<const char*> starts{p};
    const std::size_t bytes = static_cast<std::size_t>(end - p);
    for (unsigned i = 1; i < parts; ++i) {
        const char* target = p + bytes / parts * i;
        if (target <= starts.back()) continue;
        const char* start = NextLine(target, end);
        if (start >= end) break;
        starts.push_back(start);
    }
    return starts;
}

// Runs work(i) for every piece: pieces 1.. on helper threads, piece 0 on the calling thread, then waits for all.
template <class Work>
void RunPieces(std::size_t pieces, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(pieces - 1);
    std::size_t started = 1;
    // A thread that cannot be started leaves its piece (and every later one) to the calling thread.
    try {
        for (; started < pieces; ++started) helpers.emplace_back([&work, started] { work(started); });
    } catch (const std::system_error&) {
    }
    work(0);
    for (std::size_t i = started; i < pieces; ++i) work(i);
    for (std::thread& t : helpers) t.join();
}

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

    const unsigned workers = count == 0 ? 1 : ReadWorkers(static_cast<std::size_t>(end - p));
    if (workers <= 1) {
        sink.Prepare(1);
        ReadLines(shape, readers, sink, 0, p, end, line + 1, source);
        return;
    }
    // A large text: each piece on its own thread into its own series. The first fault in file order is the one
    // reported; a piece past the first learns its file line only then, and is read again to report it.
    const std::vector<const char*> starts = SplitAtLines(p, end, workers);
    const std::size_t pieces = starts.size();
    auto pieceEnd = [&](std::size_t i) { return i + 1 < pieces ? starts[i + 1] : end; };
    std::vector<std::exception_ptr> faults(pieces);
    sink.Prepare(pieces);
    RunPieces(pieces, [&](std::size_t i) {
        try {
            ReadLines(shape, readers, sink, i, starts[i], pieceEnd(i), i == 0 ? line + 1 : 1, source);
        } catch (...) {
            faults[i] = std::current_exception();
        }
    });
    for (std::size_t i = 0; i < pieces; ++i) {
        if (!faults[i]) continue;
        if (i > 0) {
            const int firstLine = line + 1 + static_cast<int>(std::count(starts[0], starts[i], '\n'));
            ReadLines(shape, readers, sink, i, starts[i], pieceEnd(i), firstLine, source);
        }
        std::rethrow_exception(faults[i]); // only reached when the second reading did not throw
    }
}

} // namespace detail
} // namespace VorFramework
