// The language tables of the localisation manager: how a table reads and how a language is made current.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "front_end/LocalizationManager.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::LANGUAGE;
using KelProject::LocalizationManager;

class LocalizationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        texts = dg::GameObject::Create("Texts")->AddComponent<LocalizationManager>();
        texts->dicAllData[LANGUAGE::EN] = LocalizationManager::ParseTable("h\nh\nPLAY\tPlay\n");
        texts->dicAllData[LANGUAGE::DE] = LocalizationManager::ParseTable("h\nh\nPLAY\tSpielen\n");
    }
    LocalizationManager* texts = nullptr;
};

TEST(LocalizationTable, SkipsTwoHeaderRowsAndKeepsTheLastRowOfAKey) {
    auto table = LocalizationManager::ParseTable("key\tEnglish\nanything\tat all\nA\tfirst\tignored\nB\tline\\ntwo\n"
                                                 "A\tsecond\nno tab here\n");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table["A"], "second");
    EXPECT_EQ(table["B"], "line\ntwo");
    EXPECT_FALSE(table.contains("key")) << "the header rows are not texts";
}

TEST_F(LocalizationTest, ALanguageIsMadeCurrentAndOneWithoutATableKeepsTheLast) {
    EXPECT_EQ(texts->curLang, LANGUAGE::ACCEPT);
    EXPECT_FALSE(texts->LoadTextDone);
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    EXPECT_TRUE(texts->LoadTextDone);
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Spielen");
    EXPECT_EQ(texts->GetLocalizedValue("PLAY", true), "Play") << "the English table is refreshed too";
    texts->LoadLocalizedText(LANGUAGE::JP, true);
    EXPECT_TRUE(log.Contains("Resources string not found, use last lang."));
    EXPECT_EQ(texts->curLang, LANGUAGE::JP);
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Spielen") << "the last table stays";
    EXPECT_EQ(texts->GetLocalizedValue("QUIT"), "Localized text not found QUIT");
}

TEST_F(LocalizationTest, TablesAreReadFromTheirTextResources) {
    texts->ArrTextAsset = {"", "Config/Localization/English", "Config/Localization/English"};
    texts->GetAllData();
    EXPECT_EQ(texts->dicAllData.size(), 2u);
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    EXPECT_EQ(texts->GetLocalizedValue("NAME_SCENE_HOSPITAL"), "Hospital");
}

} // namespace
