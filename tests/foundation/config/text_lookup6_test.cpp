// Text tables: English-text lookups, the static localisation, notifications by hour, tips and tutorial steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Lookup6Support.h"
#include "foundation/config/ConfigBattle.h"
#include "foundation/config/ConfigGunTrain.h"
#include "foundation/config/ConfigHints.h"
#include "foundation/config/ConfigLoadingTip.h"
#include "foundation/config/ConfigNotification.h"
#include "foundation/config/ConfigResourceString.h"
#include "foundation/config/ConfigTutorial.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// Builds small tab-separated tables as strings, turns them into config objects with Load and
// checks what each lookup returns for a hit, a miss and an empty table. Lookups that depend on the
// game read a GameState, so those tests set the language, the play flag, the mission type or the
// neighbouring tables on it before they ask. The loading tips also keep state between calls: the
// list of tips already shown, and the global random generator once that list is full. A lookup
// without a match gives null, while the localised text falls back to the text that was asked for.
const char* kStringHeader = "id\tEnglish\tGerman\tRussian\tFrench\tItalian\tJapanese\tTChinese\tSChinese\tSpanish\t"
                            "Thai\tKorean\tVietnamese\tPortuguese\tTurkish\tIndonesia\n";

// One text row whose every language column names its language.
std::string Row(int id, const std::string& english, const std::string& japanese = "ja") {
    // The sixteen cells must follow the column order of kStringHeader, since a cell out of place
    // would put one language's text under another.
    return std::to_string(id) + "\t" + english + "\tde\tru\tfr\tit\t" + japanese +
           "\tzh-t\tzh-s\tes\tth\tko\tvi\tpt\ttr\tid\n";
}

TEST(TextLookup, EnglishTextLookupsIgnoreCase) {
    // Rows 1 and 3 have the same English text once case is ignored, so they compete for one key
    // and the earlier row has to win.
    auto strings = Load<ConfigResourceString>(std::string(kStringHeader) + Row(1, "Play Now") + Row(2, "Shop") +
                                              Row(3, "play now", "second"));
    auto statics = Load<ConfigLocalizeStatic>(std::string(kStringHeader) + Row(9, "Settings"));
    struct Case {
        const char* name;
        std::string text;
        int id; // 0: nothing
    } cases[] = {
        {"written in capitals", "PLAY NOW", 1},
        {"the earlier of two rows with one key", "play now", 1},
        {"exact", "Shop", 2},
        {"an empty text", "", 0},
        {"an absent text", "Quit", 0},
    };
    for (const Case& c : cases) {
        auto row = strings->GetConfigByTextE(c.text);
        // A missing row counts as id 0, which no row here uses, so a false hit and a false miss
        // both show up as a wrong number.
        EXPECT_EQ(row ? row->id : 0, c.id) << c.name;
    }
    EXPECT_EQ(statics->GetConfigByTextE("sETTINGS")->id, 9);
    EXPECT_EQ(statics->GetConfigByTextE(""), nullptr);
    EXPECT_EQ(strings->GetConfigByID(2)->English, "Shop");
    EXPECT_EQ(strings->GetConfigByID(4), nullptr);
    // These tables are constructed without Load, so the lookups must cope with having no rows and
    // no index.
    EXPECT_EQ(ConfigResourceString().GetConfigByID(1), nullptr) << "a table that never loaded";
    EXPECT_EQ(ConfigLocalizeStatic().GetConfigByTextE("Settings"), nullptr);
}

TEST(TextLookup, CurrentLocalizedText) {
    lookup6::GameState state;
    // The static table is called directly, but it finds the resource strings through the game's
    // config, so they have to be placed there first.
    state.config().configResourceString =
        Load<ConfigResourceString>(std::string(kStringHeader) + Row(1, "Only In Strings"));
    auto statics = Load<ConfigLocalizeStatic>(std::string(kStringHeader) + Row(9, "Settings") +
                                              Row(10, "Empty Japanese", ""));
    struct Case {
        const char* name;
        bool clickPlay;
        Country_Use_Lang lang;
        std::string text, expected;
    } cases[] = {
        {"before play every text passes", false, Country_Use_Lang::JP, "Settings", "Settings"},
        {"Japanese after play", true, Country_Use_Lang::JP, "Settings", "ja"},
        {"an empty cell is returned as it is", true, Country_Use_Lang::JP, "Empty Japanese", ""},
        {"US keeps the asked wording, not the table's case", true, Country_Use_Lang::US, "SETTINGS", "SETTINGS"},
        {"no language keeps the asked wording", true, Country_Use_Lang::None, "settings", "settings"},
        {"German", true, Country_Use_Lang::DE, "Settings", "de"},
        {"Simplified Chinese", true, Country_Use_Lang::CNS, "Settings", "zh-s"},
        {"Indonesian", true, Country_Use_Lang::ID, "Settings", "id"},
        {"a value outside the list reads English", true, static_cast<Country_Use_Lang>(99), "settings",
         "Settings"},
        {"the resource strings answer what the static table lacks", true, Country_Use_Lang::FR, "only in strings",
         "fr"},
        {"a text in neither table passes", true, Country_Use_Lang::FR, "Quit", "Quit"},
    };
    for (const Case& c : cases) {
        state.clickPlay = c.clickPlay;
        state.SetLanguage(c.lang);
        EXPECT_EQ(statics->GetCurLocalizeText(c.text), c.expected) << c.name;
    }
    // With the resource strings present this text would read "de". Getting the asked text back
    // shows that a null table is skipped.
    state.clickPlay = true;
    state.SetLanguage(Country_Use_Lang::DE);
    state.config().configResourceString = nullptr;
    EXPECT_EQ(statics->GetCurLocalizeText("Only In Strings"), "Only In Strings") << "no resource strings loaded";
}

// Three rows at hours 8, 12 and 20, in rising order.
std::shared_ptr<ConfigNotification> Daily() {
    return Load<ConfigNotification>("index\ttitle\ttime\trewardGold\trewardCash\n"
                                    "1\t801\t8\t0\t500\n2\t802\t12\t0\t800\n3\t803\t20\t5\t0\n");
}

// The row chosen is the latest one whose hour has been reached: 10:30 gives the row of 8, and
// 11:59 still does because 12 has not come. Before the first hour the choice wraps to the last
// row, so 3:00 gives index 3, yesterday's 20 o'clock row.
TEST(NotificationLookup, DailyRowByHour) {
    auto daily = Daily();
    struct Case {
        int hour, minute;
        int index;
    } cases[] = {{10, 30, 1}, {20, 0, 3}, {3, 0, 3}, {8, 0, 1}, {11, 59, 1}, {12, 0, 2}, {19, 59, 2}, {23, 59, 3},
                 {0, 0, 3}};
    for (const Case& c : cases) {
        auto row = daily->GetRecordByTime(*dg::DateTime::FromParts(2024, 5, 17, c.hour, c.minute));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, c.index) << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(daily->GetRecordByIndex(2)->title, "802");
    EXPECT_EQ(daily->GetRecordByIndex(4), nullptr);
    // This lookup wants the exact hour. Hour 3 finds nothing here, although GetRecordByTime
    // answers the same hour with row 3.
    EXPECT_EQ(daily->GetRecordByOffTime(12)->index, 2);
    EXPECT_EQ(daily->GetRecordByOffTime(3), nullptr);
    // The title is printed under the label textid, and the whole text is compared, so a change of
    // label or order fails here.
    EXPECT_EQ(daily->records()[2]->DebugText(),
              "NotificationRecord:\n--- index:3\n--- textid:803\n--- time:20\n--- rewardGold:5\n--- rewardCash:0\n");
}

class NotificationLog : public testing_support::EngineTest {};

TEST_F(NotificationLog, AnEmptyTableHasNoRowForAnyHour) {
    ConfigNotification empty;
    EXPECT_EQ(empty.GetRecordByTime(*dg::DateTime::FromParts(2024, 5, 17, 9)), nullptr);
    EXPECT_TRUE(log.Contains("no notification rows"));
    // Hour 1 comes before the only row's hour 8, so the choice wraps to the last row, which is
    // that same row.
    auto one = Load<ConfigNotification>("index\ttitle\ttime\trewardGold\trewardCash\n1\t801\t8\t0\t500\n");
    EXPECT_EQ(one->GetRecordByTime(*dg::DateTime::FromParts(2024, 5, 17, 1))->index, 1) << "a single row always";
}

// The ids are deliberately not sorted, which lets the first round tell table order from id order.
// The weights add up to 100.
const char* kTips = "ID\tPercent\tGunId\n"
                    "4\t10\t1\n"
                    "2\t30\t5\n"
                    "7\t60\t3\n";

TEST(LoadingTipLookup, EachTipOnceInOrderThenByWeight) {
    lookup6::GameState state;
    auto tips = Load<ConfigLoadingTip>(kTips);
    EXPECT_EQ(tips->sumPercent, 100);
    for (int id : {4, 2, 7}) EXPECT_EQ(tips->GetRecord()->ID, id) << "first round";
    EXPECT_EQ(tips->view, (std::vector<std::uint8_t>{4, 2, 7}));
    // Then the first tip whose running sum (10, 40, 100) reaches a draw of the global generator.
    for (int call = 0; call < 200; ++call) {
        // The draw is peeked at: save the generator, draw, then put the state back so that
        // GetRecord draws the same number. This holds only while GetRecord's first draw is also
        // Range(0, 100).
        const dg::RandomState before = dg::Random::State();
        const int a = dg::Random::Range(0, 100);
        dg::Random::SetState(before);
        // The bounds are inclusive: a draw of 10 still gives tip 4, 11 to 40 give tip 2, and 41
        // gives tip 7.
        const int expected = a <= 10 ? 4 : a <= 40 ? 2 : 7;
        auto tip = tips->GetRecord();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->ID, expected) << "draw " << a;
    }
    tips->LoadFromString(kTips);
    EXPECT_TRUE(tips->view.empty()) << "a reload shows every tip again";
    EXPECT_EQ(tips->GetRecord()->ID, 4);
    EXPECT_EQ(tips->GetConfigLoadingTipByID(7)->Percent, 60);
    EXPECT_EQ(tips->GetConfigLoadingTipByID(1), nullptr);
}

TEST(LoadingTipLookup, GunTrialsShowTheTrialGunsTip) {
    lookup6::GameState state;
    state.missionType = MissionType::Trial;
    auto tips = Load<ConfigLoadingTip>(kTips);
    EXPECT_EQ(tips->GetRecord()->ID, 4) << "without trial battles, the first tip";
    EXPECT_TRUE(tips->view.empty()) << "a trial tip is not counted as shown";

    auto battles = std::make_shared<ConfigGunTrainBattle>();
    auto battle = std::make_shared<BattleConfig>();
    battle->battleInfoID = 12;
    battle->suggestGun = 3;
    // The index on battleInfoID is rebuilt after the records are set, so that the battle can be
    // found by the trial's id.
    battles->SetRecords({battle});
    battles->RebuildIndexField<std::int32_t>("battleInfoID");
    state.config().configGunTrainBattle = battles;
    state.profile.MissionTrialId = 12;
    // The chain is MissionTrialId 12, the battle with battleInfoID 12, its suggestGun 3, then the
    // tip whose GunId is 3, which is tip 7.
    EXPECT_EQ(tips->GetRecord()->ID, 7) << "the tip about the suggested gun";
    // The table shares this record, so changing it here changes what the lookup sees without
    // another SetRecords.
    battle->suggestGun = 9;
    EXPECT_EQ(tips->GetRecordForGunTrial()->ID, 4) << "no tip about that gun: the first";
    state.profile.MissionTrialId = 13;
    // Gun 3 does have a tip, so the fallback below can only come from the unknown trial id 13.
    battle->suggestGun = 3;
    EXPECT_EQ(tips->GetRecordForGunTrial()->ID, 4) << "no such trial battle: the first";
    EXPECT_EQ(ConfigLoadingTip().GetRecordForGunTrial(), nullptr);
}

TEST(TextLookup, HintsAndTutorialSteps) {
    auto hints = Load<ConfigHints>("id\tstrHint\tstrHintLoc\n3\tReload!\t12\n");
    ASSERT_NE(hints->Get(3), nullptr);
    EXPECT_EQ(hints->Get(3)->strHint, "Reload!");
    EXPECT_EQ(hints->Get(4), nullptr);

    const std::string header = "step\tidControl\tuseCount\tdelay\tisPause\tisShowNext\tsideText\tsideFinger\t"
                               "sideBtnNext\tshowNextScene\tisWaitSignalNPC\tstringTip\timage\tdes\n";
    auto tutorial = Load<ConfigTutorial>(header + "1\t10\t1\t0\t0\t1\tL\tR\tR\t0\t0\ttip1\t\tintro\n"
                                                  "2\t11\t1\t0\t0\t1\tL\tR\tR\t0\t0\ttip2\timg\tEndPhaseONE here\n"
                                                  "3\t12\t1\t0\t0\t1\tL\tR\tR\t0\t0\ttip3\t\tEndPhaseONE again\n");
    // The last step is 3 and the end is one past it.
    EXPECT_EQ(tutorial->GetEndTuto(), 4);
    // The marker is searched for inside the des text, and the first step that contains it wins:
    // steps 2 and 3 both do, so the answer is 2.
    EXPECT_EQ(tutorial->GetEndTutoPhaseONE(), 2);
    EXPECT_EQ(tutorial->stepEndPhase1, 2) << "found once and kept";
    EXPECT_EQ(tutorial->GetConfigByIdControl(12)->step, 3);
    EXPECT_EQ(tutorial->GetConfigByStep(1)->image, "");
    EXPECT_EQ(tutorial->GetConfigByStep(9), nullptr);
    EXPECT_EQ(tutorial->GetAllConfig().size(), 3u);

    auto noPhase = Load<ConfigTutorial>(header + "1\t10\t1\t0\t0\t1\tL\tR\tR\t0\t0\ttip1\t\tintro\n");
    // The 2 here is the only step, 1, plus one. It is not a marked step as in the table above.
    EXPECT_EQ(noPhase->GetEndTutoPhaseONE(), 2) << "no marked step: one past the last";
    EXPECT_EQ(noPhase->stepEndPhase1, 0) << "not kept";
}

} // namespace
