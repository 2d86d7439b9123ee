#include "front_end/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"

namespace KelProject {

void LocalizationManager::Describe(dg::Fields& f) { f.Field("ArrTextAsset", &LocalizationManager::ArrTextAsset); }

DG_REGISTER_COMPONENT(LocalizationManager);

void LocalizationManager::Awake() {
    if (instance) return;
    instance = this;
    GetAllData();
}

void LocalizationManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

LocalizationManager::Table LocalizationManager::ParseTable(std::string_view text) {
    Table table;
    std::size_t row = 0;
    for (std::size_t from = 0; from <= text.size(); ++row) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (row < 2) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue; // a row without a text (the empty one after the last line feed)
        const std::string_view rest = line.substr(tab + 1);
        std::string value(rest.substr(0, rest.find('\t')));
        for (std::size_t at = 0; (at = value.find("\\n", at)) != std::string::npos; ++at) value.replace(at, 2, "\n");
        table.insert_or_assign(std::string(line.substr(0, tab)), std::move(value));
    }
    return table;
}

void LocalizationManager::GetAllData() {
    dicAllData.clear();
    for (std::size_t i = 0; i < ArrTextAsset.size(); ++i) {
        if (ArrTextAsset[i].empty()) continue;
        auto text = dg::Resources::LoadText(ArrTextAsset[i]);
        if (!text) {
            dg::Debug::LogError("LocalizationManager: no text resource \"" + ArrTextAsset[i] + "\"");
            continue;
        }
        dicAllData.insert_or_assign(static_cast<LANGUAGE>(i), ParseTable(*text));
    }
}

void LocalizationManager::LoadLocalizedText(LANGUAGE lang, bool) {
    if (lang == curLang) return;
    curLang = lang;
    if (auto it = dicAllData.find(lang); it != dicAllData.end()) texts = it->second;
    else dg::Debug::LogError("Resources string not found, use last lang.");
    if (auto en = dicAllData.find(LANGUAGE::EN); en != dicAllData.end()) localizedTextEN = en->second;
    LoadTextDone = true;
    // A forced load also refreshes every label that shows a text; the labels come with the menus.
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key, bool forceEnglish) const {
    if (key.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        dg::Debug::LogWarning("Key invalid");
        return "";
    }
    const Table& table = forceEnglish ? localizedTextEN : texts;
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    dg::Debug::LogWarning(" +++ Key not found: " + std::string(key));
    return "Localized text not found " + std::string(key);
}

} // namespace KelProject
