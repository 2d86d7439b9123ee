// The shipped menu texts: the start-up scene lists one table per language in language order, every table reads
// and carries every English key (a key missing in the player's language shows the not-found text on a label),
// the keys the game asks for are there, and the system fonts can draw every character of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/resources/Resources.h"
#include "engine/util/Text.h"
#include "foundation/config/ConfigHints.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "front_end/LocalizationManager.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::LANGUAGE;
using KelProject::LocalizationManager;

// Checks the shipped language tables against one another, the configuration tables and the system
// fonts. SetUp takes the list of table paths from the start-up scene's JSON, gives it to a manager
// and has it read the tables into dicAllData, which the tests then look at. English is the
// reference: the first test holds the other languages to its key set, so the second looks for the
// game's keys in English alone. The third gathers the characters of the tables and asks the
// default font for them.
class ShippedTextsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        texts = dg::GameObject::Create("Texts")->AddComponent<LocalizationManager>();
        texts->ArrTextAsset = SplashTextAssets();
        // The manager woke when it was added, with ArrTextAsset still empty, so the tables have to
        // be read by an explicit call once the list is set.
        texts->GetAllData();
    }

    // ArrTextAsset as the start-up scene sets it.
    static std::vector<std::string> SplashTextAssets() {
        auto scene = nlohmann::json::parse(*dg::Resources::LoadText("Scenes/Splash.json"));
        for (const auto& object : scene["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "LocalizationManager")
                    return component["ArrTextAsset"].get<std::vector<std::string>>();
        ADD_FAILURE() << "no LocalizationManager in the start-up scene";
        return {};
    }

    // at() throws when English did not read; operator[] would add an empty table, and the loop
    // over its keys would pass with nothing compared.
    const LocalizationManager::Table& English() const { return texts->dicAllData.at(LANGUAGE::EN); }

    LocalizationManager* texts = nullptr;
};

TEST_F(ShippedTextsTest, EveryLanguageHasItsOwnTableWithEveryEnglishKey) {
    // The position is the LANGUAGE value, so the order matters: "German" at 2 is DE, "French" at 4
    // is FR. Element 0 belongs to NONE, which is why the loop starts at 1.
    const char* files[] = {"",        "English",  "German",   "Russian", "French",     "Italian",
                           "Japanese", "TChinese", "SChinese", "Spanish", "Thai",       "Korean",
                           "Vietnamese", "Portuguese", "Turkish", "Indonesian"};
    // Fatal, because the loop indexes ArrTextAsset by the positions of files and would read past
    // the end of a shorter list.
    ASSERT_EQ(texts->ArrTextAsset.size(), std::size(files)) << "one element per language, NONE included";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (std::size_t i = 1; i < std::size(files); ++i) {
        const auto lang = static_cast<LANGUAGE>(i);
        EXPECT_EQ(texts->ArrTextAsset[i], std::string("Config/Localization/") + files[i]) << "element " << i;
        ASSERT_TRUE(texts->dicAllData.contains(lang)) << files[i] << " does not read";
        const auto& table = texts->dicAllData.at(lang);
        for (const auto& [key, english] : English()) {
            // The parser leaves a carriage return in the last field of a row, so a table with
            // Windows line ends would carry it into the labels.
            auto it = table.find(key);
            if (it == table.end()) ADD_FAILURE() << files[i] << " lacks \"" << key << "\"";
            else if (it->second.empty() || it->second.find('\r') != std::string::npos)
                ADD_FAILURE() << files[i] << ": the text of \"" << key << "\" is empty or holds a carriage return";
        }
        for (const auto& [key, text] : table)
            EXPECT_TRUE(English().contains(key)) << files[i] << " has \"" << key << "\", which English lacks";
    }
    // A table copied from English would pass the key checks above; one differing text is enough to
    // pass here.
    EXPECT_NE(texts->dicAllData.at(LANGUAGE::DE), English()) << "German is translated";
    EXPECT_NE(texts->dicAllData.at(LANGUAGE::FR), English()) << "French is translated";
    EXPECT_NE(texts->dicAllData.at(LANGUAGE::ES), English()) << "Spanish is translated";
}

TEST_F(ShippedTextsTest, TheKeysTheGameAsksForAreThere) {
    std::set<std::string> wanted = {
        // the scene words of location names
        "NAME_SCENE_HOSPITAL", "NAME_SCENE_PRISON", "NAME_SCENE_SUBWAY", "NAME_SCENE_ALLEY", "NAME_SCENE_SLUM",
        "NAME_SCENE_BRIDGE", "NAME_SCENE_LAB", "NAME_SCENE_HARBOR",
        // the map menu and the loading view
        "UI_BUTTON_PLAY", "UI_BUTTON_RETRY", "UI_LABEL_OUT_OF_REACH", "UI_LABEL_COOLING_DOWN", "UI_BUTTON_CASH_RECORD",
        "UI_BUTTON_CITY", "UI_LABEL_CLEAR_CITY_FIRST", "UI_BUTTON_RESET_GAME", "UI_LABEL_CONFIRM",
        "UI_LABEL_LOADING_HINT_GUN", "UI_LABEL_LOADING_HINT_ROTATE", "UI_LABEL_LOADING_HINT_RECENTER"};
    // Gun names are looked up by the name of the gun as bought; the narrator by the hint table's key column.
    KelProject::ConfigUpgradeWeapon guns;
    guns.LoadFromString(*dg::Resources::LoadText("Config/AllItem/ConfigUpgradeWeaponVR"));
    for (const auto& row : guns)
        if (row->level == 0) wanted.insert(row->name);
    KelProject::ConfigHints hints;
    hints.LoadFromString(*dg::Resources::LoadText("Config/ConfigHints"));
    for (const auto& row : hints) wanted.insert(row->strHintLoc);
    // The list above has 20 keys, so more than 40 others must come from the guns and hints.
    // Without this bound, configurations that read as empty would let the loop pass.
    ASSERT_GT(wanted.size(), 60u);
    for (const std::string& key : wanted) EXPECT_TRUE(English().contains(key)) << key;
    EXPECT_EQ(English().at("UI_LABEL_LOADING_HINT_GUN"), "Hold the remote like a gun\nand click to shoot/select.");
}

TEST_F(ShippedTextsTest, TheSystemFontsDrawEveryCharacter) {
    ASSERT_FALSE(dg::Font::FallbackFiles().empty()) << "the fonts of deps/packages.txt are not installed";
    for (const auto& [lang, table] : texts->dicAllData)
        for (const auto& [key, text] : table)
            EXPECT_EQ(dg::Font::DecodeUtf8(text).find(U'\uFFFD'), std::u32string::npos)
                << "\"" << key << "\" of language " << static_cast<int>(lang) << " is not UTF-8";
    // Each character of the tables comes once, so the font is asked once for each; the lower bound
    // keeps an empty result from passing.
    const std::u32string all = dg::Font::DecodeUtf8(texts->GetAllCharacter());
    EXPECT_GT(all.size(), 80u);
    const auto& font = dg::Font::Default();
    for (char32_t c : all) {
        if (c == U'\n') continue;
        std::string utf8;
        dg::AppendUtf8(utf8, c);
        EXPECT_TRUE(font->HasCharacter(c)) << "no face draws \"" << utf8 << "\"";
    }
}

} // namespace
