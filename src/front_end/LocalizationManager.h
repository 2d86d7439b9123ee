#pragma once
// Texts by key in the current language, kept across loads from the start-up scene. One key-to-text table per
// language is read at creation from the text resources of `ArrTextAsset` (element i is the language of value i);
// the game state makes a language current at start-up and when the player picks one. The labels that fill
// themselves from it come with the front end's menus.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/Language.h"

namespace KelProject {

class LocalizationManager : public dg::Component {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    static inline dg::Ref<LocalizationManager> instance;

    // Parses every table of ArrTextAsset into dicAllData (missing or unreadable elements are skipped).
    void GetAllData();
    // Parses one table: rows split at line feeds, the first two skipped, then key TAB text; "\n" in a text is a
    // line break and a later row of a key wins.
    static Table ParseTable(std::string_view text);
    // Makes a language current (nothing when it already is); a language without a table keeps the last one with
    // an error line. The English table is refreshed either way.
    void LoadLocalizedText(LANGUAGE lang, bool forceLoad);
    // The text of a key in the current language (or English); a blank key gives "" and a missing one
    // "Localized text not found " + the key.
    std::string GetLocalizedValue(std::string_view key, bool forceEnglish = false) const;

    std::vector<std::string> ArrTextAsset;     // scene setting: the text resource of each language, by number
    std::map<LANGUAGE, Table> dicAllData;      // every parsed table
    Table texts;                               // the current language's table
    Table localizedTextEN;                     // the English table
    LANGUAGE curLang = LANGUAGE::ACCEPT;       // no language made current yet
    bool LoadTextDone = false;                 // a language has been made current
};

} // namespace KelProject
