#pragma once
// Reads a whole table text into records of one type, by the record's layout (ConfigRecordLayout.h):
// LF or CR LF line ends, the layout's header lines skipped, "//" comment lines only where the layout allows them,
// TAB-separated cells in column order with the last column taking the rest of the line, no quoting, no trimming.
// An empty line, a line with too few cells, an empty cell without a null value or a cell that does not convert
// fails the whole text: the records are returned only when every line was read.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/ConfigRecordLayout.h"

namespace VorFramework::detail {

enum class CellError : std::uint8_t { None, Invalid, OutOfRange };

// Number cells are read without locale: a sign only for signed kinds, the width's range, "." decimals.
template <class I>
inline CellError ParseIntegerCell(std::string_view cell, I& out) {
    const char* last = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), last, out);
    if (ec == std::errc::result_out_of_range) return CellError::OutOfRange;
    if (ec != std::errc() || ptr != last) return CellError::Invalid;
    return CellError::None;
}
CellError ParseFloatCell(std::string_view cell, float& out);
// "True" or "False" in any letter case.
CellError ParseBoolCell(std::string_view cell, bool& out);
// The first non-blank characters are "//".
bool IsCommentLine(const char* begin, const char* end);

// Error texts name the source (the resource path when known), the file line (1-based, header lines counted),
// the column and its field.
[[noreturn]] void ThrowEmptyLine(std::string_view source, int line);
[[noreturn]] void ThrowTooFewCells(std::string_view source, int line, std::size_t found, std::size_t needed);
[[noreturn]] void ThrowEmptyCell(std::string_view source, int line, std::size_t column, std::string_view field);
[[noreturn]] void ThrowBadCell(std::string_view source, int line, std::size_t column, std::string_view field,
                               CellKind kind, std::string_view cell, CellError error);

template <class T>
inline void SetEmptyCell(T& record, const FieldInfo<T>& f, std::string_view source, int line, std::size_t column) {
    if (f.kind == CellKind::Text) {
        record.*std::get<std::string T::*>(f.member) = f.null.declared ? f.null.text : std::string();
        return;
    }
    if (!f.null.declared) ThrowEmptyCell(source, line, column, f.name);
    switch (f.kind) {
    case CellKind::UInt8: record.*std::get<0>(f.member) = static_cast<std::uint8_t>(f.null.integer); break;
    case CellKind::UInt16: record.*std::get<1>(f.member) = static_cast<std::uint16_t>(f.null.integer); break;
    case CellKind::Int16: record.*std::get<2>(f.member) = static_cast<std::int16_t>(f.null.integer); break;
    case CellKind::Int32: record.*std::get<3>(f.member) = static_cast<std::int32_t>(f.null.integer); break;
    case CellKind::Int64: record.*std::get<4>(f.member) = f.null.integer; break;
    case CellKind::Float: record.*std::get<5>(f.member) = f.null.number; break;
    case CellKind::Bool: record.*std::get<6>(f.member) = f.null.boolean; break;
    case CellKind::Text: break;
    }
}

template <class T>
inline void SetCell(T& record, const FieldInfo<T>& f, std::string_view cell, std::string_view source, int line,
                    std::size_t column) {
    if (cell.empty()) {
        SetEmptyCell(record, f, source, line, column);
        return;
    }
    CellError e = CellError::None;
    switch (f.kind) {
    case CellKind::UInt8: e = ParseIntegerCell(cell, record.*(*std::get_if<0>(&f.member))); break;
    case CellKind::UInt16: e = ParseIntegerCell(cell, record.*(*std::get_if<1>(&f.member))); break;
    case CellKind::Int16: e = ParseIntegerCell(cell, record.*(*std::get_if<2>(&f.member))); break;
    case CellKind::Int32: e = ParseIntegerCell(cell, record.*(*std::get_if<3>(&f.member))); break;
    case CellKind::Int64: e = ParseIntegerCell(cell, record.*(*std::get_if<4>(&f.member))); break;
    case CellKind::Float: e = ParseFloatCell(cell, record.*(*std::get_if<5>(&f.member))); break;
    case CellKind::Bool: e = ParseBoolCell(cell, record.*(*std::get_if<6>(&f.member))); break;
    case CellKind::Text: (record.*(*std::get_if<7>(&f.member))).assign(cell.data(), cell.size()); break;
    }
    if (e != CellError::None) ThrowBadCell(source, line, column, f.name, f.kind, cell, e);
}

// Parses every record of a table text; throws ConfigFormatException before returning anything on the first fault.
template <class T>
std::vector<T> ReadRecords(std::string_view text, std::string_view source) {
    const RecordLayout<T>& layout = LayoutOf<T>();
    const std::vector<FieldInfo<T>>& columns = layout.columns();
    const std::size_t count = columns.size();
    const int headers = layout.headerLines();
    const bool comments = layout.comments();

    std::vector<T> records;
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    int line = 0;
    // One line break after the last record ends that line; every further one starts a new (empty) line.
    while (p < end) {
        ++line;
        if (line <= headers) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            p = nl ? static_cast<const char*>(nl) + 1 : end;
            continue;
        }
        if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n'))) ThrowEmptyLine(source, line);
        if (comments && IsCommentLine(p, end)) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            p = nl ? static_cast<const char*>(nl) + 1 : end;
            continue;
        }
        T& record = records.emplace_back();
        // Every cell but the last ends at a TAB; reaching the line's end first means the line is too short.
        for (std::size_t c = 0; c + 1 < count; ++c) {
            const char* q = p;
            while (q < end && *q != '\t' && *q != '\n') ++q;
            if (q == end || *q == '\n') ThrowTooFewCells(source, line, c + 1, count);
            SetCell(record, columns[c], std::string_view(p, static_cast<std::size_t>(q - p)), source, line, c + 1);
            p = q + 1;
        }
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lineEnd = nl ? static_cast<const char*>(nl) : end;
        const char* cellEnd = (lineEnd > p && lineEnd[-1] == '\r') ? lineEnd - 1 : lineEnd;
        SetCell(record, columns[count - 1], std::string_view(p, static_cast<std::size_t>(cellEnd - p)), source, line,
                count);
        p = nl ? lineEnd + 1 : end;
    }
    return records;
}

} // namespace VorFramework::detail
