#include "foundation/config/ConfigTextReader.h"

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

std::string Where(std::string_view source, int line) {
    std::string where;
    if (!source.empty()) {
        where.append(source);
        where.append(": ");
    }
    where.append("line ");
    where.append(std::to_string(line));
    return where;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lowerB[i]) return false;
    return true;
}

} // namespace

CellError ParseFloatCell(std::string_view cell, float& out) {
    const char* last = cell.data() + cell.size();
    float value = 0;
    // Fixed notation only: the tables hold plain decimals, and "inf" or "nan" must never reach a game figure.
    auto [ptr, ec] = std::from_chars(cell.data(), last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return CellError::OutOfRange;
    if (ec != std::errc() || ptr != last) return CellError::Invalid;
    if (!std::isfinite(value)) return CellError::Invalid;
    out = value;
    return CellError::None;
}

CellError ParseBoolCell(std::string_view cell, bool& out) {
    if (EqualsNoCase(cell, "true")) {
        out = true;
        return CellError::None;
    }
    if (EqualsNoCase(cell, "false")) {
        out = false;
        return CellError::None;
    }
    return CellError::Invalid;
}

bool IsCommentLine(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return end - p >= 2 && p[0] == '/' && p[1] == '/';
}

void ThrowEmptyLine(std::string_view source, int line) {
    throw ConfigFormatException(Where(source, line) + ": empty line among the records");
}

void ThrowTooFewCells(std::string_view source, int line, std::size_t found, std::size_t needed) {
    throw ConfigFormatException(Where(source, line) + ": " + std::to_string(found) + " cells, the record needs " +
                                std::to_string(needed));
}

void ThrowEmptyCell(std::string_view source, int line, std::size_t column, std::string_view field) {
    throw ConfigFormatException(Where(source, line) + ", column " + std::to_string(column) + " (" +
                                std::string(field) + "): empty cell in a field without a null value");
}

void ThrowBadCell(std::string_view source, int line, std::size_t column, std::string_view field, CellKind kind,
                  std::string_view cell, CellError error) {
    std::string shown(cell.substr(0, 40));
    if (cell.size() > 40) shown += "...";
    const char* what = error == CellError::OutOfRange ? "' is out of range for a field of kind " : "' is not a valid ";
    throw ConfigFormatException(Where(source, line) + ", column " + std::to_string(column) + " (" +
                                std::string(field) + "): '" + shown + what + std::string(CellKindName(kind)));
}

} // namespace detail
} // namespace VorFramework
