#pragma once
// Texts by key in the current language, kept across loads from the start-up scene. One key-to-text table per
// language is read at creation from the text resources of `ArrTextAsset` (element i is the language of value i);
// the game state makes a language current at start-up and when the player picks one, and a forced load refills
// every label that shows a text (`LocalizedText`).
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

    // The first manager becomes the instance and stays across loads; a later copy destroys its object.
    void Awake() override;
    void OnDestroy() override;

    static inline dg::Ref<LocalizationManager> instance;

    // Parses every table of ArrTextAsset into dicAllData (missing or unreadable elements are skipped).
    void GetAllData();
    // Parses one table: rows split at `separator` alone (a carriage return stays in the row's last field), the
    // first two rows skipped, then key TAB text (further fields ignored; a row without a TAB is no text);
    // "\n" written out in a text is a line break and a later row of a key wins.
    static Table ParseTable(std::string_view text, char separator = '\n');
    // Makes a language current; nothing when it already is, even with forceLoad. A language without a table
    // keeps the last one with an error line; the English table is refreshed either way. forceLoad refills
    // every active label.
    void LoadLocalizedText(LANGUAGE lang, bool forceLoad);
    // Every active label in the loaded scenes shows its text again, with empty values.
    void ForceLoadText();
    // The text of a key in the current language (the English table with forceEN); a blank key gives "" and a
    // missing one missingTextString + " " + the key. In the test mode, the longest text of the key in any
    // language, so that a layout can be checked against the worst case.
    std::string GetLocalizedValue(std::string_view key, bool forceEN = false) const;
    // Every distinct character of every text of every table, in order of first appearance (languages by
    // number, keys in table order): what a font must hold.
    std::string GetAllCharacter() const;

    bool TestGetTextLongest = false;              // scene setting: the layout test mode
    bool LoadTextDone = false;                    // a language has been made current
    std::vector<std::string> ArrTextAsset;        // scene setting: the text resource of each language, by number
    bool IsTestSetup = false;                     // scene setting: make LangTestSetup current at creation
    LANGUAGE LangTestSetup = LANGUAGE::EN;        // scene setting
    Table localizedText;                          // the current language's table
    Table localizedTextEN;                        // the English table
    std::string missingTextString = "Localized text not found";
    char enterRow = '\n';                         // the row separator of the text resources
    std::map<LANGUAGE, Table> dicAllData;         // every parsed table
    mutable Table dicLongestString;               // the test mode's longest text per key, built on first use
    LANGUAGE curLang = LANGUAGE::ACCEPT;          // no language made current yet
};

} // namespace KelProject
