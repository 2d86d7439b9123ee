/*
 * Finds string rows by id or English wording and picks the text for the player's language. Text
 * lookups in both tables go through one helper that lower-cases the query to match the strKey
 * filled at load. GetCurLocalizeText searches its own table first, then the resource strings, and
 * falls back to the text it was given.
 */
#include "foundation/config/ConfigResourceString.h"

#include "engine/util/Text.h"
#include "foundation/config/ConfigIndexLookup.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

template <class Table>
typename Table::RecordPtr FindByEnglish(const Table& table, std::string_view text) {
    // A row with an empty English cell has an empty strKey, so an empty query could otherwise
    // match it.
    if (text.empty()) return nullptr;
    return FindByIndexOrNull<std::string>(table, "strKey", dg::ToLowerAscii(text));
}

} // namespace

// The reference points into this record, so it must not outlive it. An empty cell comes back
// empty, with no fallback to English.
const std::string& ResourceStringConfig::GetText(Country_Use_Lang lang) const {
    switch (lang) {
    case Country_Use_Lang::DE: return German;
    case Country_Use_Lang::FR: return French;
    case Country_Use_Lang::IT: return Italian;
    case Country_Use_Lang::ES: return Spanish;
    case Country_Use_Lang::RU: return Russian;
    case Country_Use_Lang::KR: return Korean;
    case Country_Use_Lang::JP: return Japanese;
    case Country_Use_Lang::TH: return Thai;
    case Country_Use_Lang::VN: return Vietnamese;
    case Country_Use_Lang::CNS: return SChinese;
    case Country_Use_Lang::CNT: return TChinese;
    case Country_Use_Lang::BRA_POR: return Portuguese;
    case Country_Use_Lang::TUR: return Turkish;
    case Country_Use_Lang::ID: return Indonesia;
    default: return English;
    }
}

ConfigResourceString::RecordPtr ConfigResourceString::GetConfigByID(std::int32_t id) const {
    return FindByIndexOrNull<std::int32_t>(*this, "id", id);
}

ConfigResourceString::RecordPtr ConfigResourceString::GetConfigByTextE(std::string_view text) const {
    return FindByEnglish(*this, text);
}

ConfigLocalizeStatic::RecordPtr ConfigLocalizeStatic::GetConfigByTextE(std::string_view text) const {
    return FindByEnglish(*this, text);
}

std::string ConfigLocalizeStatic::GetCurLocalizeText(std::string_view curE) const {
    if (!KelSystem::IsClickPlay()) return std::string(curE);
    RecordPtr row = GetConfigByTextE(curE);
    if (!row) {
        // The resource string table is tried only after a miss here, and only if the manager holds
        // one.
        if (const auto& strings = ConfigManager::instance().configResourceString) row = strings->GetConfigByTextE(curE);
    }
    if (!row) return std::string(curE);
    const Country_Use_Lang lang = KelSystem::LangUseNow();
    // The English wording asked for is the text itself, whatever case the table writes it in.
    if (lang == Country_Use_Lang::None || lang == Country_Use_Lang::US) return std::string(curE);
    // A language GetText does not list yields the row's English in the table's own letter case,
    // not curE.
    return row->GetText(lang);
}

} // namespace KelProject
