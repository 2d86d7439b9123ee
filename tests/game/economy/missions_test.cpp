// The mission list's text form and the endless reward refresh.
#include "EconomyFixture.h"

namespace economy_test {
namespace {

using KelProject::KelSystem;
using KelProject::MisssionInfo;
using KelProject::OrderedMap;

// An entry is written id:icon:position and closed by a semicolon, and the position is its key.
// "5:1:3;" therefore becomes battle 5 with icon 1, stored under 3.
TEST_F(EconomyTest, MissionTextReadsIntoEntriesByPosition) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        OrderedMap<std::int32_t, MisssionInfo> entries;
    };
    MisssionInfo five, seven, nine;
    five.battleInfoID = 5, five.iconID = 1, five.idPosition = 3;
    seven.battleInfoID = 7, seven.iconID = 2, seven.idPosition = 4;
    nine.battleInfoID = 9, nine.iconID = 0, nine.idPosition = 3;
    // Fields missing from the text keep the values of a new entry. The position is then 0, which
    // is why this entry is expected under key 0.
    MisssionInfo bare;
    bare.battleInfoID = 65535;
    const std::vector<Case> cases = {
        {"two entries", "5:1:3;7:2:4;", true, {{3, five}, {4, seven}}},
        {"a later entry replaces one at its position", "5:1:3;9:0:3;", true, {{3, nine}}},
        {"empty pieces are skipped", ";;5:1:3;;", true, {{3, five}}},
        {"the id alone, at the top of 16 bits", "65535", true, {{0, bare}}},
        {"an id above 65535 fails", "65536:1:3;", false, {}},
        {"an icon above a byte fails", "5:256:3;", false, {}},
        {"letters fail, and nothing before them stays", "5:1:3;x:1:2;", false, {}},
    };
    for (const Case& c : cases) {
        // Position 99 appears in no expected table, so every row also shows that the old content
        // is dropped, on success and on failure alike.
        OrderedMap<std::int32_t, MisssionInfo> table{{99, seven}};
        EXPECT_EQ(KelSystem::FillDataMissionToDic(c.text, &table), c.ok) << c.name;
        EXPECT_EQ(table, c.entries) << c.name;
    }
    // Empty text is the exception: it counts as a success, yet the existing entries stay.
    OrderedMap<std::int32_t, MisssionInfo> kept{{4, seven}};
    EXPECT_TRUE(KelSystem::FillDataMissionToDic("", &kept));
    EXPECT_EQ(kept.size(), 1u) << "empty text leaves the table alone";
    EXPECT_TRUE(log.Contains("65536")) << "a failed read says what it could not read";
}

// Position 5 comes before position 1 in the text, so an exact round trip needs the entries written
// in the order they were read, not sorted by key. A null table is allowed and gives empty text.
TEST_F(EconomyTest, MissionTextRoundTrips) {
    OrderedMap<std::int32_t, MisssionInfo> table;
    ASSERT_TRUE(KelSystem::FillDataMissionToDic("12:3:5;7:255:1;", &table));
    EXPECT_EQ(KelSystem::FillDataMissionToString(&table), "12:3:5;7:255:1;");
    EXPECT_EQ(KelSystem::FillDataMissionToString(nullptr), "");
}

TEST_F(EconomyTest, TheMissionListOnTheProfile) {
    profile_test::RaiseCounter changes;
    changes.Watch(system->DicMissionChange);
    EXPECT_EQ(system->GetHighestMissionID(), 1);
    system->AddMissionToData(4, 1, 2);
    system->AddMissionToData(12, 1, 6);
    system->AddMissionToData(0, 1, 7); // id 0 is no mission
    EXPECT_EQ(system->GetHighestMissionID(), 12);
    EXPECT_EQ(system->listCurPosMission, (std::vector<std::int32_t>{2, 6}));
    // Ending a mission only marks it with icon 255; its entry stays, and position 2 is still
    // listed until RemoveMission takes it out.
    system->RemoveAfterEndMission(2);
    EXPECT_EQ(profile().dicMission.at(2).iconID, 255);
    profile().dataPreviewZombieTemp = "z;";
    // The argument is a position, not a mission id: 6 is where mission 12 was placed. The removal
    // also moves the waiting preview text into its final field.
    system->RemoveMission(6);
    EXPECT_TRUE(system->isShowRate) << "mission 12 asks for a rating";
    EXPECT_EQ(profile().dataPreviewZombie, "z;");
    EXPECT_EQ(system->listCurPosMission, (std::vector<std::int32_t>{2}));
    // Two valid adds, one end mark and one removal make four raises; the refused id 0 adds none.
    EXPECT_EQ(changes.count, 4);
}

TEST_F(EconomyTest, TheEndlessRewardRefreshesAWeekOnOrAnHourWithCheats) {
    profile().CurrentBonusEndlessWave = 5;
    system->UnlockEndlessMission();
    EXPECT_EQ(profile().RemainTimeOfPlayEndless, 1);
    EXPECT_EQ(profile().CurrentBonusEndlessWave, 0);
    // Two separate fields hold refresh times. Unlocking sets the server one a week ahead, while
    // the refresh with cheats below sets the other an hour ahead.
    EXPECT_EQ(profile().TimeServerRefreshRewardEndless, NowTicks() + 7 * dg::TimeSpan::TicksPerDay);
    system->isUseCheat = true;
    system->RefreshEndlessWaveReward();
    EXPECT_EQ(profile().TimeRefreshRewardEndless, NowTicks() + dg::TimeSpan::TicksPerHour);
}

} // namespace
} // namespace economy_test
