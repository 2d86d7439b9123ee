/*
 * Converts the profile's values, lists and maps to delimited save text and back. Writers join
 * pieces with '|' after each one, or with ',' between them, and the matching parsers split on the
 * same character and pass the pieces to the strict converters, which throw SaveFormatError on a
 * piece they can't read. Two integer list parsers skip such pieces instead. Maps are written in
 * their enumeration order and refilled in text order, so a reloaded map lists its entries as
 * before.
 */
#include "game/SaveText.h"

#include <charconv>
#include <cmath>

#include "engine/util/Numbers.h"
#include "engine/util/Text.h"

namespace KelProject::SaveText {

namespace {

// Builds the message for the strict converters. Because it never returns, each of them can
// dereference its optional right after the check.
[[noreturn]] void Fail(std::string_view piece, std::string_view what) {
    throw SaveFormatError("\"" + std::string(piece) + "\" is not " + std::string(what));
}

// Shared by the maps with an int32 key; readValue turns the second piece of each pair into the
// value. Entries go into a fresh map without holes, so they enumerate in text order.
template <class Map, class ReadValue>
Map ParsePairs(std::string_view text, ReadValue readValue) {
    Map out;
    auto pieces = dg::Split(text, '|');
    // One complete pair is at least three pieces, since the '|' after the value leaves a last
    // piece behind it: "4|9|" splits into "4", "9" and "". Less than that gives an empty map.
    if (pieces.size() < 3) return out;
    // The last piece is left out of the count. "4|9|5|2|" has five pieces, so (5 - 1) / 2 = 2
    // pairs; a key left without a value, as in "4|9|5|", is dropped by the integer division.
    std::size_t pairs = (pieces.size() - 1) / 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        auto key = ToInt32(pieces[2 * i]);
        // try_emplace leaves an existing entry alone and reports false, so a repeated key rejects
        // the whole text instead of quietly losing one of the two values.
        if (!out.try_emplace(key, readValue(pieces[2 * i + 1])).second)
            throw SaveFormatError("the key " + std::to_string(key) + " appears twice");
    }
    return out;
}

// Reads what the ArrayText overloads write. An empty array is written as empty text and therefore
// comes back as nullopt, never as an empty vector, so callers must handle that case.
template <class T, class Read>
std::optional<std::vector<T>> ParseArray(std::string_view text, Read read) {
    if (text.empty()) return std::nullopt;
    auto pieces = dg::Split(text, '|');
    // Without any '|' there is no finished element: "5" gives nullopt, while "5|" gives one
    // element.
    if (pieces.size() <= 1) return std::nullopt;
    std::vector<T> out;
    out.reserve(pieces.size() - 1);
    // Stops before the last piece, which is what follows the final '|'. Writing the bound as i + 1
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) out.push_back(read(pieces[i]));
    return out;
}

} // namespace

std::int32_t ToInt32(std::string_view piece) {
    auto v = dg::ParseInt<std::int32_t>(piece);
    if (!v) Fail(piece, "a 32-bit integer");
    return *v;
}

std::int64_t ToInt64(std::string_view piece) {
    auto v = dg::ParseInt<std::int64_t>(piece);
    if (!v) Fail(piece, "a 64-bit integer");
    return *v;
}

std::uint16_t ToUInt16(std::string_view piece) {
    auto v = dg::ParseInt<std::uint16_t>(piece);
    if (!v) Fail(piece, "a number from 0 to 65535");
    return *v;
}

std::uint8_t ToByte(std::string_view piece) {
    auto v = dg::ParseInt<std::uint8_t>(piece);
    if (!v) Fail(piece, "a number from 0 to 255");
    return *v;
}

float ToFloat(std::string_view piece) {
    auto v = dg::ParseFloat(piece);
    if (!v) Fail(piece, "a number");
    return *v;
}

bool ToBool(std::string_view piece) {
    auto v = dg::ParseBool(piece);
    if (!v) Fail(piece, "True or False");
    return *v;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FloatText(float value) {
    // NaN and the infinities are handled first because to_chars would spell them "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Seven significant digits in the shorter of plain or exponent form, without trailing zeros:
    // 0.5 gives "0.5" and 12345678 gives "1.234568e+07". The longest result is well under 32
    // characters, so the buffer can't run out.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string out(buffer, result.ptr);
    // to_chars writes a lowercase exponent mark, while the save text uses a capital one:
    // "1.234568E+07".
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string DictionaryText(const IntIntMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += std::to_string(key) + "|" + std::to_string(value) + "|";
    return out;
}

std::string DictionaryText(const IntLongMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += std::to_string(key) + "|" + std::to_string(value) + "|";
    return out;
}

IntIntMap ParseDictionaryIntInt(std::string_view text) {
    return ParsePairs<IntIntMap>(text, [](std::string_view p) { return ToInt32(p); });
}

IntLongMap ParseDictionaryIntLong(std::string_view text) {
    return ParsePairs<IntLongMap>(text, [](std::string_view p) { return ToInt64(p); });
}

// Commas stand only between the numbers, with none at the end, unlike the '|' forms.
std::string IntListText(const std::vector<std::int32_t>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    return out;
}

// Skips pieces that aren't integers. The optional count covers the skipped ones too, so a caller
// can detect them: "3,x,7" returns 3 and 7 but sets the count to 3.
std::vector<std::int32_t> ParseIntListLenient(std::string_view text, std::size_t* pieces) {
    auto parts = dg::Split(text, ',');
    if (pieces) *pieces = parts.size();
    std::vector<std::int32_t> out;
    for (const std::string& part : parts)
        if (auto v = dg::ParseInt<std::int32_t>(part)) out.push_back(*v);
    return out;
}

std::string BoolListText(const std::vector<bool>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += BoolText(list[i]);
    }
    return out;
}

// Strict, unlike the integer list: one unreadable piece throws and no partial list is returned.
std::vector<bool> ParseBoolList(std::string_view text) {
    std::vector<bool> out;
    for (const std::string& part : dg::Split(text, ',')) out.push_back(ToBool(part));
    return out;
}

std::string ArrayText(const std::vector<std::int32_t>& values) {
    std::string out;
    for (auto v : values) out += std::to_string(v) + "|";
    return out;
}

std::string ArrayText(const std::vector<std::int64_t>& values) {
    std::string out;
    for (auto v : values) out += std::to_string(v) + "|";
    return out;
}

std::string ArrayText(const std::vector<float>& values) {
    std::string out;
    for (auto v : values) out += FloatText(v) + "|";
    return out;
}

std::string ArrayText(const std::vector<bool>& values) {
    std::string out;
    for (bool v : values) out += BoolText(v) + "|";
    return out;
}

std::optional<std::vector<std::int32_t>> ParseIntArray(std::string_view text) {
    return ParseArray<std::int32_t>(text, [](std::string_view p) { return ToInt32(p); });
}

std::optional<std::vector<std::int64_t>> ParseLongArray(std::string_view text) {
    return ParseArray<std::int64_t>(text, [](std::string_view p) { return ToInt64(p); });
}

std::optional<std::vector<float>> ParseFloatArray(std::string_view text) {
    return ParseArray<float>(text, [](std::string_view p) { return ToFloat(p); });
}

std::optional<std::vector<bool>> ParseBoolArray(std::string_view text) {
    return ParseArray<bool>(text, [](std::string_view p) { return ToBool(p); });
}

std::string ArmorText(const OrderedMap<std::int32_t, InfoArmor>& map) {
    std::string out;
    for (const auto& [id, armor] : map)
        out += std::to_string(id) + "|" + std::to_string(armor.level) + "|" + std::to_string(armor.durability) + "|";
    return out;
}

OrderedMap<std::int32_t, InfoArmor> ParseArmor(std::string_view text) {
    OrderedMap<std::int32_t, InfoArmor> out;
    auto pieces = dg::Split(text, '|', true);
    if (pieces.size() < 3) return out;
    // Takes whole groups of id, level and durability, in the order ArmorText writes them;
    // "7|2|50|" is armour 7 at level 2 with durability 50. Pieces left over after the last full
    // group are ignored.
    for (std::size_t i = 0; i + 3 <= pieces.size(); i += 3) {
        auto id = ToInt32(pieces[i]);
        InfoArmor armor{ToInt32(pieces[i + 1]), ToInt32(pieces[i + 2])};
        if (!out.try_emplace(id, armor).second)
            throw SaveFormatError("the armour " + std::to_string(id) + " appears twice");
    }
    return out;
}

// The value is written as it is, without escaping, so it must not contain '|', or the pieces after
// it would pair up wrongly on reading.
std::string IntStringText(const OrderedMap<std::int32_t, std::string>& map) {
    std::string out;
    for (const auto& [key, value] : map) out += std::to_string(key) + "|" + value + "|";
    return out;
}

OrderedMap<std::int32_t, std::string> ParseIntString(std::string_view text) {
    return ParsePairs<OrderedMap<std::int32_t, std::string>>(text, [](std::string_view p) { return std::string(p); });
}

std::string StringIntText(const OrderedMap<std::string, std::int32_t>& map) {
    std::string out;
    for (const auto& [key, value] : map) out += key + "|" + std::to_string(value) + "|";
    return out;
}

// Follows the counting of ParsePairs, which can't be used here because it reads each key as an
// integer.
OrderedMap<std::string, std::int32_t> ParseStringInt(std::string_view text) {
    OrderedMap<std::string, std::int32_t> out;
    auto pieces = dg::Split(text, '|');
    if (pieces.size() < 3) return out;
    std::size_t pairs = (pieces.size() - 1) / 2;
    for (std::size_t i = 0; i < pairs; ++i)
        if (!out.try_emplace(pieces[2 * i], ToInt32(pieces[2 * i + 1])).second)
            throw SaveFormatError("the key \"" + pieces[2 * i] + "\" appears twice");
    return out;
}

std::string ListIntText(const std::vector<std::int32_t>& list) { return ArrayText(list); }

// Reads the same text as ParseIntArray but leniently: unreadable pieces are skipped, and with
// nothing readable the result is an empty vector, not nullopt.
std::vector<std::int32_t> ParseListInt(std::string_view text) {
    std::vector<std::int32_t> out;
    for (const std::string& piece : dg::Split(text, '|', true))
        if (auto v = dg::ParseInt<std::int32_t>(piece)) out.push_back(*v);
    return out;
}

std::string ListStringText(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += s + "|";
    return out;
}

std::vector<std::string> ParseListString(std::string_view text) { return dg::Split(text, '|', true); }

} // namespace KelProject::SaveText
