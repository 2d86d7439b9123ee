#pragma once
// The text forms the local save writes into the key-value store, and their readers. Saves of every earlier version
// must keep reading, so each form is fixed to the character.
//
// Readers throw SaveFormatError for text that breaks its form (a number that does not parse, a repeated key); the
// load catches it per key and keeps the value it had.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/InfoArmor.h"
#include "game/OrderedMap.h"

namespace KelProject {

class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SaveText {

using IntIntMap = OrderedMap<std::int32_t, std::int32_t>;
using IntLongMap = OrderedMap<std::int32_t, std::int64_t>;

// Number pieces, parsed as the game always has (white space around and a leading sign allowed); throw
// SaveFormatError naming the piece.
std::int32_t ToInt32(std::string_view piece);
std::int64_t ToInt64(std::string_view piece);
std::uint16_t ToUInt16(std::string_view piece);
std::uint8_t ToByte(std::string_view piece);
float ToFloat(std::string_view piece);
bool ToBool(std::string_view piece); // "True"/"False" in any letter case

std::string BoolText(bool value); // "True" or "False"
std::string FloatText(float value); // general format, at most 7 significant digits ("0.1", "1.5E+20")

// Dictionary form: key "|" value "|" per entry, in map order; an empty map is the empty text.
std::string DictionaryText(const IntIntMap& map);
std::string DictionaryText(const IntLongMap& map);
// Splits on "|" into n pieces and reads floor((n - 1) / 2) pairs, so fewer than three pieces read as empty and a
// single pair without its final bar reads as nothing. A repeated key throws.
IntIntMap ParseDictionaryIntInt(std::string_view text);
IntLongMap ParseDictionaryIntLong(std::string_view text);

// reachCashLoc: the numbers joined by ",". Reading keeps every piece that parses and skips the rest; `pieces`
// (optional) receives the number of pieces, skipped ones included.
std::string IntListText(const std::vector<std::int32_t>& list);
std::vector<std::int32_t> ParseIntListLenient(std::string_view text, std::size_t* pieces = nullptr);
// receiveRewardedReachSkull: the flags joined by "," as True or False. Every piece must be a boolean.
std::string BoolListText(const std::vector<bool>& list);
std::vector<bool> ParseBoolList(std::string_view text);

// ---- the further forms, each element followed by "|" ----

// Arrays: an empty text or a text of one piece reads as no array; otherwise the first n - 1 of its n pieces.
std::string ArrayText(const std::vector<std::int32_t>& values);
std::string ArrayText(const std::vector<std::int64_t>& values);
std::string ArrayText(const std::vector<float>& values);
std::string ArrayText(const std::vector<bool>& values);
std::optional<std::vector<std::int32_t>> ParseIntArray(std::string_view text);
std::optional<std::vector<std::int64_t>> ParseLongArray(std::string_view text);
std::optional<std::vector<float>> ParseFloatArray(std::string_view text);
std::optional<std::vector<bool>> ParseBoolArray(std::string_view text);

// Armour: id "|" level "|" durability "|". Empty pieces are dropped first; fewer than three read as empty.
std::string ArmorText(const OrderedMap<std::int32_t, InfoArmor>& map);
OrderedMap<std::int32_t, InfoArmor> ParseArmor(std::string_view text);

// Key "|" text "|" and text "|" value "|": fewer than three pieces read as empty; a repeated key throws.
std::string IntStringText(const OrderedMap<std::int32_t, std::string>& map);
OrderedMap<std::int32_t, std::string> ParseIntString(std::string_view text);
std::string StringIntText(const OrderedMap<std::string, std::int32_t>& map);
OrderedMap<std::string, std::int32_t> ParseStringInt(std::string_view text);

// Lists: value "|". Reading skips empty pieces and, for numbers, pieces that do not parse.
std::string ListIntText(const std::vector<std::int32_t>& list);
std::vector<std::int32_t> ParseListInt(std::string_view text);
std::string ListStringText(const std::vector<std::string>& list);
std::vector<std::string> ParseListString(std::string_view text);

// Key ":" value "|" per entry. Reading sets every piece that splits on ":" into exactly two parts and ignores the
// others; a number or boolean that does not parse throws.
template <class K>
std::string ColonMapText(const OrderedMap<K, std::int32_t>& map);
template <class K>
std::string ColonMapText(const OrderedMap<K, bool>& map);
template <class K>
OrderedMap<K, std::int32_t> ParseColonMapInt(std::string_view text);
template <class K>
OrderedMap<K, bool> ParseColonMapBool(std::string_view text);

} // namespace SaveText
} // namespace KelProject

#include "game/SaveText.inl"
