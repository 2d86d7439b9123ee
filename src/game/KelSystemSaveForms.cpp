// The further save forms: one profile collection under a given key, and back. None of the collections they carry
// is persisted yet; the forms are kept exact so that a feature that starts persisting one reads old text right.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Text.h"
#include "game/KelSystem.h"
#include "game/SaveText.h"

namespace KelProject {

using dg::PlayerPrefs;

namespace {

// HasKey tells an absent key from one that holds empty text, which the text from GetString alone
// need not show; the loaders that return an optional ask here first.
bool Has(std::string_view key) { return PlayerPrefs::HasKey(key); }

// Absent key or empty text: no array.
template <class Parse>
auto LoadArray(std::string_view name, Parse parse) -> decltype(parse(std::string_view())) {
    // The parser's return type is also the result type, so it must accept std::nullopt: this line
    // answers for a missing key, the parser for empty text.
    if (!Has(name)) return std::nullopt;
    return parse(PlayerPrefs::GetString(name));
}

// Absent key: no map; otherwise the form's reader (which gives an empty map for an empty text).
template <class Parse>
auto LoadMap(std::string_view name, Parse parse) -> std::optional<decltype(parse(std::string_view()))> {
    if (!Has(name)) return std::nullopt;
    return parse(PlayerPrefs::GetString(name));
}

} // namespace

// A null pointer writes nothing, so text already stored under the key stays; to clear a
// collection, pass an empty one, which does reach SetString. The other savers here treat null the
// same way.
void KelSystem::SaveIntArrayData(std::string_view name, const std::vector<std::int32_t>* values) {
    if (values) PlayerPrefs::SetString(name, SaveText::ArrayText(*values));
}
std::optional<std::vector<std::int32_t>> KelSystem::LoadIntArrayData(std::string_view name) {
    return LoadArray(name, SaveText::ParseIntArray);
}

void KelSystem::SaveLongArrayData(std::string_view name, const std::vector<std::int64_t>* values) {
    if (values) PlayerPrefs::SetString(name, SaveText::ArrayText(*values));
}
std::optional<std::vector<std::int64_t>> KelSystem::LoadLongArrayData(std::string_view name) {
    return LoadArray(name, SaveText::ParseLongArray);
}

void KelSystem::SaveFloatArrayData(std::string_view name, const std::vector<float>* values) {
    if (values) PlayerPrefs::SetString(name, SaveText::ArrayText(*values));
}
std::optional<std::vector<float>> KelSystem::LoadFloatArrayData(std::string_view name) {
    return LoadArray(name, SaveText::ParseFloatArray);
}

void KelSystem::SaveBoolArrayData(std::string_view name, const std::vector<bool>* values) {
    if (values) PlayerPrefs::SetString(name, SaveText::ArrayText(*values));
}
std::optional<std::vector<bool>> KelSystem::LoadBoolArrayData(std::string_view name) {
    return LoadArray(name, SaveText::ParseBoolArray);
}

void KelSystem::SaveDictionaryIntInfoArmor(std::string_view name, const OrderedMap<std::int32_t, InfoArmor>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::ArmorText(*map));
}
std::optional<OrderedMap<std::int32_t, InfoArmor>> KelSystem::LoadDictionaryIntInfoArmor(std::string_view name) {
    return LoadMap(name, SaveText::ParseArmor);
}

// This loader merges into the caller's map instead of returning a new one: entries that the text
// does not name keep their values, and an absent key changes nothing.
void KelSystem::LoadDictionaryBoost(OrderedMap<std::int32_t, std::int32_t>& map, std::string_view name) {
    if (!Has(name)) return;
    std::string text = PlayerPrefs::GetString(name);
    auto pieces = dg::Split(text, '|');
    if (pieces.size() < 3) return;
    // A pair counts only when another piece follows it. Five pieces run i = 0 and 2 and leave the
    // fifth unread; four pieces run i = 0 alone. A repeated key takes the later value.
    for (std::size_t i = 0; i + 2 < pieces.size(); i += 2)
        map.insert_or_assign(SaveText::ToInt32(pieces[i]), SaveText::ToInt32(pieces[i + 1]));
}

void KelSystem::SaveDictionaryIntString(std::string_view name, const OrderedMap<std::int32_t, std::string>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::IntStringText(*map));
}
std::optional<OrderedMap<std::int32_t, std::string>> KelSystem::LoadDictionaryIntString(std::string_view name) {
    return LoadMap(name, SaveText::ParseIntString);
}

void KelSystem::SaveDictionaryStringInt(std::string_view name, const OrderedMap<std::string, std::int32_t>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::StringIntText(*map));
}
std::optional<OrderedMap<std::string, std::int32_t>> KelSystem::LoadDictionaryStringInt(std::string_view name) {
    return LoadMap(name, SaveText::ParseStringInt);
}

void KelSystem::SaveDictionaryStringSkinData(std::string_view name, const OrderedMap<std::string, SkinData>* map) {
    if (!map) return;
    std::string text;
    // Every entry ends in a bar, the last one too, because the loader reads a pair only while a
    // further piece follows. The bar is the separator, so neither the name nor the skin's text may
    // contain one.
    for (const auto& [picName, skin] : *map) text += picName + "|" + skin.ToString() + "|";
    PlayerPrefs::SetString(name, text);
}

// Stored skins are laid over the default ones: a stored name replaces its default, a new name is
// added, and a default that the text lacks stays. Fewer than three pieces give back the plain
// defaults.
OrderedMap<std::string, SkinData> KelSystem::LoadDictionaryStringSkinData(std::string_view name) {
    OrderedMap<std::string, SkinData> skins = InitDefaultGunSkin();
    auto pieces = dg::Split(PlayerPrefs::GetString(name), '|');
    for (std::size_t i = 0; i + 2 < pieces.size(); i += 2)
        skins.insert_or_assign(pieces[i], SkinData::Parse(pieces[i + 1]));
    return skins;
}

void KelSystem::SaveMission(std::string_view name, const OrderedMap<std::int32_t, MisssionInfo>* map) {
    if (!map) return;
    std::string text;
    // Key 7 with battle 300, icon 2 and position 5 becomes "7|300|2|5|". LoadMission relies on
    // this field order and on its step of four pieces.
    for (const auto& [key, mission] : *map)
        text += std::to_string(key) + "|" + std::to_string(mission.battleInfoID) + "|" +
                std::to_string(mission.iconID) + "|" + std::to_string(mission.idPosition) + "|";
    PlayerPrefs::SetString(name, text);
}

std::optional<OrderedMap<std::int32_t, MisssionInfo>> KelSystem::LoadMission(std::string_view name) {
    if (!Has(name)) return std::nullopt;
    OrderedMap<std::int32_t, MisssionInfo> out;
    auto pieces = dg::Split(PlayerPrefs::GetString(name), '|');
    if (pieces.size() < 5) return out;
    // The stored key is skipped: a mission files under the scene its battle record gives it.
    for (std::size_t i = 0; i + 4 < pieces.size(); i += 4) {
        MisssionInfo mission(SaveText::ToUInt16(pieces[i + 1]), SaveText::ToByte(pieces[i + 2]),
                             SaveText::ToByte(pieces[i + 3]));
        // The map key is read from the finished mission, so of two records that end up with the
        // same idPosition the later one stays. Nine pieces run the loop for i = 0 and 4.
        out.insert_or_assign(mission.idPosition, mission);
    }
    return out;
}

void KelSystem::SaveListInt(std::string_view name, const std::vector<std::int32_t>* list) {
    if (list) PlayerPrefs::SetString(name, SaveText::ListIntText(*list));
}
// The result is a plain vector and the key is not tested, so a caller cannot tell a missing list
// from an empty one.
std::vector<std::int32_t> KelSystem::LoadListInt(std::string_view name) {
    return SaveText::ParseListInt(PlayerPrefs::GetString(name));
}

void KelSystem::SaveListString(std::string_view name, const std::vector<std::string>* list) {
    if (list) PlayerPrefs::SetString(name, SaveText::ListStringText(*list));
}
std::vector<std::string> KelSystem::LoadListString(std::string_view name) {
    return SaveText::ParseListString(PlayerPrefs::GetString(name));
}

void KelSystem::SaveAchievementData(std::string_view name, const OrderedMap<AchievementType, std::int32_t>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::ColonMapText(*map));
}
OrderedMap<AchievementType, std::int32_t> KelSystem::LoadAchievementData(std::string_view name) {
    return SaveText::ParseColonMapInt<AchievementType>(PlayerPrefs::GetString(name));
}

void KelSystem::SaveAchievementActive(std::string_view name, const OrderedMap<AchievementType, bool>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::ColonMapText(*map));
}
OrderedMap<AchievementType, bool> KelSystem::LoadAchievementActive(std::string_view name) {
    // Both achievement savers write through ColonMapText, but the values come back through
    // different readers, Int above and Bool here, so a key must be loaded by the partner of the
    // method that saved it.
    return SaveText::ParseColonMapBool<AchievementType>(PlayerPrefs::GetString(name));
}

void KelSystem::SaveQuestReceivedStatus(std::string_view name, const OrderedMap<std::int32_t, bool>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::ColonMapText(*map));
}
OrderedMap<std::int32_t, bool> KelSystem::LoadQuestReceivedStatus(std::string_view name) {
    return SaveText::ParseColonMapBool<std::int32_t>(PlayerPrefs::GetString(name));
}

} // namespace KelProject
