/*
 * Loads key-to-text tables for the languages and answers lookups from copies of the current and
 * English ones. Awake parses the tables into dicAllData before a language can be chosen,
 * LoadLocalizedText copies from there, and GetLocalizedValue reads the copies. The layout test
 * mode bypasses them and searches all parsed tables through a cache of longest texts.
 */
#include "front_end/LocalizationManager.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/util/Text.h"
#include "front_end/LocalizedText.h"

namespace KelProject {

void LocalizationManager::Describe(dg::Fields& f) {
    f.Field("TestGetTextLongest", &LocalizationManager::TestGetTextLongest);
    f.Field("ArrTextAsset", &LocalizationManager::ArrTextAsset);
    f.Field("IsTestSetup", &LocalizationManager::IsTestSetup);
    f.Field("LangTestSetup", &LocalizationManager::LangTestSetup);
}

DG_REGISTER_COMPONENT(LocalizationManager);

void LocalizationManager::Awake() {
    if (instance && instance.get() != this) {
        dg::Destroy(gameObject());
        return;
    }
    instance = this;
    // The tables must be parsed before the test language is loaded below, which would otherwise
    // find none and log an error.
    GetAllData();
    dg::DontDestroyOnLoad(gameObject());
    if (IsTestSetup) LoadLocalizedText(LangTestSetup, true);
}

void LocalizationManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the reference to
    // the manager that stays.
    if (instance.get() == this) instance = nullptr;
}

LocalizationManager::Table LocalizationManager::ParseTable(std::string_view text, char separator) {
    Table table;
    std::size_t row = 0;
    // The bound includes text.size(), so a text ending in a separator yields one last empty row,
    // dropped for having no TAB. When no separator is left, end is the text's size and from passes
    // it, ending the loop.
    for (std::size_t from = 0; from <= text.size(); ++row) {
        std::size_t end = text.find(separator, from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (row < 2) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue; // a row without a text (the empty one after the last line feed)
        const std::string_view rest = line.substr(tab + 1);
        // The row "play TAB Go TAB note" stores "Go" under "play"; without a second TAB the rest
        // of the row is taken whole.
        table.insert_or_assign(std::string(line.substr(0, tab)),
                               dg::ReplaceAll(rest.substr(0, rest.find('\t')), "\\n", "\n"));
    }
    return table;
}

void LocalizationManager::GetAllData() {
    dicAllData.clear();
    // The cache is derived from the tables, so it is emptied with them and rebuilt at the next
    // test-mode lookup.
    dicLongestString.clear();
    for (std::size_t i = 0; i < ArrTextAsset.size(); ++i) {
        if (ArrTextAsset[i].empty()) continue;
        auto text = dg::Resources::LoadText(ArrTextAsset[i]);
        if (!text) {
            dg::Debug::LogError("LocalizationManager: no text resource \"" + ArrTextAsset[i] + "\"");
            continue;
        }
        // The element's index becomes the language number, so an empty entry must keep its place
        // in the list or later languages would shift.
        dicAllData.insert_or_assign(static_cast<LANGUAGE>(i), ParseTable(*text, enterRow));
    }
}

void LocalizationManager::LoadLocalizedText(LANGUAGE lang, bool forceLoad) {
    if (lang == curLang) return;
    // Set before the table is looked up, so a language without one still counts as current and
    // asking for it again returns at once, with no second error line.
    curLang = lang;
    if (auto it = dicAllData.find(lang); it != dicAllData.end()) localizedText = it->second;
    else dg::Debug::LogError("Resources string not found, use last lang.");
    if (auto en = dicAllData.find(LANGUAGE::EN); en != dicAllData.end()) localizedTextEN = en->second;
    LoadTextDone = true;
    if (forceLoad) ForceLoadText();
}

void LocalizationManager::ForceLoadText() {
    // A label may change the scene while it loads (a text mesh rebuilt, a layout); the list is taken first and
    // each label checked again before it reloads.
    std::vector<dg::Ref<LocalizedText>> labels;
    for (LocalizedText* label : dg::FindObjectsOfType<LocalizedText>()) labels.emplace_back(label);
    for (const auto& label : labels)
        if (label && label->enabled()) label->LoadText("", "");
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key, bool forceEN) const {
    if (key.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) {
        dg::Debug::LogWarning("Key invalid");
        return "";
    }
    if (TestGetTextLongest) {
        // Lengths are compared in code points, not bytes, so an accented letter counts once
        // although UTF-8 stores it in two. On equal length the language with the lower number
        // keeps its text. forceEN plays no part in this mode.
        if (dicLongestString.empty()) {
            for (const auto& [lang, table] : dicAllData) {
                for (const auto& [k, text] : table) {
                    auto [it, added] = dicLongestString.try_emplace(k, text);
                    if (!added && dg::CodePointCount(text) > dg::CodePointCount(it->second)) it->second = text;
                }
            }
        }
        if (auto it = dicLongestString.find(key); it != dicLongestString.end()) return it->second;
    } else {
        // Both copies are empty until the first LoadLocalizedText, so before that a lookup reports
        // the key as missing, even with forceEN.
        const Table& table = forceEN ? localizedTextEN : localizedText;
        if (auto it = table.find(key); it != table.end()) return it->second;
    }
    dg::Debug::LogWarning(" +++ Key not found: " + dg::Printable(key));
    return missingTextString + " " + std::string(key);
}

std::string LocalizationManager::GetAllCharacter() const {
    std::string all;
    std::set<char32_t> seen;
    for (const auto& [lang, table] : dicAllData) {
        for (const auto& [key, text] : table) {
            // The mapping call serves as a walk over decoded characters: the callback returns each
            // one unchanged and the mapped text is dropped. A character is appended only when the
            // set accepts it as new.
            dg::MapCharacters(text, [&](std::size_t, char32_t, char32_t c) {
                if (seen.insert(c).second) dg::AppendUtf8(all, c);
                return c;
            });
        }
    }
    dg::Debug::Log("LocalizationManager: " + std::to_string(seen.size()) + " characters");
    return all;
}

} // namespace KelProject
