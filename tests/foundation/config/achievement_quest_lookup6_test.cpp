// Achievements and quests: looping targets, the next goal, endless quest levels, and daily running sums.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Lookup6Support.h"
#include "foundation/config/ConfigAchievement.h"
#include "foundation/config/ConfigDailyQuest.h"
#include "foundation/config/ConfigEventQuest.h"
#include "foundation/config/ConfigQuest.h"
#include "foundation/config/ConfigQuestMission.h"
#include "foundation/config/ConfigQuestType.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// The loader's column names, in the order in which Achievement writes its cells. Change the two
// together, or values land under the wrong heading.
const char* kAchievementHeader = "achievementId\tnameId\tdescId\tobjectiveType\t_counter\t_counterIOS\tIdObject\t"
                                 "IdObjectName\tIdGoogleAchi\trewardGold\ticonName\tskull\tisFeedFB\t"
                                 "feedFBPayMoney\tloop\n";

// Writes the same target to _counter and _counterIOS, so a test can expect one value from both.
// The reward is 5 and the skull count 1; the cells left blank rely on the record's null values.
std::string Achievement(int id, int type, int counter, int loop) {
    return std::to_string(id) + "\t1\t2\t" + std::to_string(type) + "\t" + std::to_string(counter) + "\t" +
           std::to_string(counter) + "\t\t\t\t5\t\t1\t\t\t" + std::to_string(loop) + "\n";
}

// The target is worked out when it is read: the stored counter plus loop times the loops counted
// in the profile, so 10 + 5 * 3 = 25. For a looping row the result is held between 1 and INT_MAX:
// -20 + 5 * 2 = -10 becomes 1, and 2000000000 + 5 * 1000000000 becomes INT_MAX. A row with loop 0
// returns its counter untouched, even when that is 0.
TEST(AchievementLookup, LoopTargets) {
    lookup6::GameState state;
    struct Case {
        const char* name;
        int counter, loop;
        int loopsDone; // -1: no entry in the profile
        bool profile;
        int expected;
    } cases[] = {
        {"three loops of 5 over 10", 10, 5, 3, true, 25},
        {"a row that does not loop ignores the count", 10, 0, 3, true, 10},
        {"zero target without a loop stays 0", 0, 0, -1, true, 0},
        {"a looping target is never below 1", 0, 1, -1, true, 1},
        {"a negative sum is raised to 1", -20, 5, 2, true, 1},
        {"no profile counts no loops", 10, 5, 3, false, 10},
        {"the sum saturates instead of wrapping", 2000000000, 1000000000, 5, true, INT_MAX},
    };
    for (const Case& c : cases) {
        auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(7, 1, c.counter, c.loop));
        // The cases share one profile and the id 7, so a count left by an earlier case would
        // change the next target.
        state.profile.achievementLoopCount.clear();
        if (c.loopsDone >= 0) state.profile.achievementLoopCount[7] = c.loopsDone;
        // The count stays in the profile object even when the game state is taken away, so the "no
        // profile" case shows that the lookup goes through the game's instance.
        state.SetPresent(c.profile);
        auto row = table->GetAchievement(7);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->counter(), c.expected) << c.name;
        EXPECT_EQ(row->counterIOS(), c.expected) << c.name << " (other platform)";
    }
    state.SetPresent(true);
    auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(7, 1, 10, 5));
    // The setter replaces the stored base value, which is why the field is checked and not
    // counter(), where the loops are added on top.
    table->records()[0]->set_counter(12);
    EXPECT_EQ(table->records()[0]->_counter, 12);
}

TEST(AchievementLookup, QuestLoopTargetsReadTheQuestCounts) {
    lookup6::GameState state;
    auto quests = Load<ConfigQuest>("questId\tdescId\tquestType\t_counter\tidObject\tidObjectName\tskull\tloop\t"
                                    "battleSkip\tcostSkip\tidBoost\ticonBoost\tnumBoost\n"
                                    "3\t\t1\t10\t\t\t\t5\t0\t10\t\t\t\n"
                                    "4\t\t1\t10\t\t\t\t\t0\t10\t\t\t\n");
    // Quest 3 and achievement 3 share an id but not a count. The right map gives 10 + 5 * 2 = 20;
    // the achievement map would give 10 + 5 * 9 = 55.
    state.profile.questLoopCount[3] = 2;
    state.profile.achievementLoopCount[3] = 9; // another goal's count
    EXPECT_EQ(quests->GetQuest(3)->counter(), 20);
    // The loop cell of quest 4 is blank, which reads as a quest that does not loop.
    EXPECT_EQ(quests->GetQuest(4)->counter(), 10);
    EXPECT_EQ(quests->GetQuest(3)->skull, 1) << "an empty skull cell pays 1";
    // A blank object cell reads as -1, which keeps it apart from an object with id 0.
    EXPECT_EQ(quests->GetQuest(3)->idObject, -1);
    EXPECT_EQ(quests->GetQuest(5), nullptr);
}

// The game state is a member, so it is in place before SetUp runs and is removed after TearDown.
class AchievementNext : public testing_support::EngineTest {
protected:
    lookup6::GameState state;
};

// The search runs in file order and stops at the first row of the same type with a greater id. The
// rows are 30, 15, 10, 20, so after 10 comes 30 and not the nearer 20. Row 15 is alone in its type
// and row 30 has the highest id of its own, so neither has a successor.
TEST_F(AchievementNext, TheFirstGreaterIdOfTheTypeInTableOrder) {
    auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(30, 1, 10, 0) +
                                         Achievement(15, 2, 10, 0) + Achievement(10, 1, 10, 0) +
                                         Achievement(20, 1, 10, 0));
    struct Case {
        int id;
        int next; // 0: nothing
    } cases[] = {{10, 30}, {20, 30}, {30, 0}, {15, 0}};
    for (const Case& c : cases) {
        auto next = table->GetNextAchievementById(c.id);
        EXPECT_EQ(next ? next->achievementId : 0, c.next) << "after " << c.id;
    }
    // Reaching the end of a type adds to the loop count just for a looping row, and these have
    // loop 0.
    EXPECT_TRUE(state.profile.achievementLoopCount.empty()) << "no loop was counted";
}

// The call on the last looping row changes the profile: it adds one to the row's loop count, takes
// its id off the achieved list and returns the same row with a higher target. Calling it twice
// therefore counts two loops, so it can't be used as a plain query.
TEST_F(AchievementNext, TheLastOfALoopingTypeStartsOver) {
    auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(10, 1, 10, 5) +
                                         Achievement(30, 1, 10, 5));
    // Id 40 has no row in the table. It is there to show that nothing but the finished id 30 is
    // taken off the list.
    state.profile.listAchievedId = std::vector<std::int32_t>{10, 30, 40};
    auto again = table->GetNextAchievementById(30);
    ASSERT_EQ(again, table->GetAchievement(30)) << "the row itself";
    EXPECT_EQ(state.profile.achievementLoopCount.at(30), 1);
    EXPECT_EQ(*state.profile.listAchievedId, (std::vector<std::int32_t>{10, 40}));
    EXPECT_EQ(again->counter(), 15) << "the target grew by one step";
    // By now 30 is gone from the achieved list, and the loop is counted all the same.
    table->GetNextAchievementById(30);
    EXPECT_EQ(state.profile.achievementLoopCount.at(30), 2);
    EXPECT_EQ(table->GetNextAchievementById(10), table->GetAchievement(30)) << "an earlier one still moves on";

    state.SetPresent(false);
    EXPECT_EQ(table->GetNextAchievementById(30), table->GetAchievement(30)) << "without a profile nothing counts";
}

TEST_F(AchievementNext, AnUnknownIdHasNoNextGoal) {
    auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(10, 1, 10, 5));
    EXPECT_EQ(table->GetNextAchievementById(99), nullptr);
    EXPECT_TRUE(log.Contains("no achievement 99"));
    // A table without any rows has to answer with null too, so callers need no check that it was
    // loaded.
    EXPECT_EQ(ConfigAchievement().GetNextAchievementById(10), nullptr) << "a table that never loaded";
}

// The types appear in the file as 4, 2, 4, 9. The list of types keeps the order of first
// appearance, without sorting and without the second 4. A type that has no row gives null or a
// count of 0.
TEST(AchievementLookup, ByType) {
    auto table = Load<ConfigAchievement>(std::string(kAchievementHeader) + Achievement(1, 4, 1, 0) +
                                         Achievement(2, 2, 1, 0) + Achievement(3, 4, 1, 0) +
                                         Achievement(4, 9, 1, 0));
    EXPECT_EQ(table->GetFirsttAchievementByType(static_cast<AchievementType>(4))->achievementId, 1);
    EXPECT_EQ(table->GetFirsttAchievementByType(static_cast<AchievementType>(2))->achievementId, 2);
    EXPECT_EQ(table->GetFirsttAchievementByType(static_cast<AchievementType>(5)), nullptr);
    EXPECT_EQ(table->CountAchievementByType(static_cast<AchievementType>(4)), 2);
    EXPECT_EQ(table->CountAchievementByType(static_cast<AchievementType>(5)), 0);
    EXPECT_EQ(table->ListOfAchievementType(),
              (std::vector<AchievementType>{static_cast<AchievementType>(4), static_cast<AchievementType>(2),
                                            static_cast<AchievementType>(9)}));
}

// Quest levels 1 to 10 with the loop row (3 skulls, 1000 reward) in the middle of the file.
std::string QuestLevels(int lastSkulls = 10, int lastReward = 10000) {
    std::string text = "missionId\tnumberOfSkull\ttotalReward\n";
    for (int level = 1; level <= 10; ++level) {
        if (level == 4) text += "0\t3\t1000\n";
        // The last level alone can be changed, because levels past the table are built from it.
        // The others keep skulls equal to the level and 1000 reward per level.
        const int skulls = level == 10 ? lastSkulls : level;
        const int reward = level == 10 ? lastReward : level * 1000;
        text += std::to_string(level) + "\t" + std::to_string(skulls) + "\t" + std::to_string(reward) + "\n";
    }
    return text;
}

// A missing level is the last one plus the loop row times the distance. Level 12 is two past 10,
// so it has 10 + 3 * 2 = 16 skulls and 10000 + 1000 * 2 = 12000 reward. Skulls are kept in 8 bits:
// 250 + 3 * 3 = 259 becomes 3. Level -5 is 15 below, so 10 - 45 = -35 wraps to 221, and the reward
// of 1000 - 15000 is negative and turns into INT_MAX.
TEST(QuestMissionLookup, LevelsPastTheTableComeFromTheLoopRow) {
    struct Case {
        const char* name;
        int lastSkulls, lastReward, level;
        int skulls, reward;
    } cases[] = {
        {"two levels past the table", 10, 10000, 12, 16, 12000},
        {"a table level is the row itself", 10, 10000, 5, 5, 5000},
        {"the last table level", 10, 10000, 10, 10, 10000},
        {"skulls wrap at 8 bits", 250, 10000, 13, 3, 13000},
        {"the reward saturates", 10, 2147483000, 12, 16, INT_MAX},
        {"a level below the table counts back, and a negative reward saturates", 10, 1000, -5, 221, INT_MAX},
    };
    for (const Case& c : cases) {
        auto table = Load<ConfigQuestMission>(QuestLevels(c.lastSkulls, c.lastReward));
        // The row with missionId 0 is moved out of the records into configLoop while loading. If
        // it stayed, the row count would be 11 and no longer name the last level.
        ASSERT_NE(table->configLoop, nullptr) << c.name;
        EXPECT_EQ(table->count(), 10u) << c.name << ": the loop row is not a level";
        auto row = table->GetMissionRecord(c.level);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->missionId, c.level) << c.name;
        EXPECT_EQ(row->numberOfSkull, c.skulls) << c.name;
        EXPECT_EQ(row->totalReward, c.reward) << c.name;
        // A derived level has to be kept after the first request, since callers may compare or
        // hold the pointer.
        EXPECT_EQ(table->GetMissionRecord(c.level), row) << c.name << ": the same object again";
    }
    auto table = Load<ConfigQuestMission>(QuestLevels());
    // Deriving a level must work on a copy. If it wrote to the last row, level 10 would show 13
    // skulls from then on, and later levels would start from the wrong base.
    EXPECT_EQ(table->GetMissionRecord(11)->numberOfSkull, 13);
    EXPECT_EQ(table->records().back()->numberOfSkull, 10) << "the last level itself is not changed";
}

class QuestMissionLog : public testing_support::EngineTest {};

TEST_F(QuestMissionLog, WithoutALoopRowOrALastLevel) {
    // With no loop row there is nothing to add, so level 7 takes the skulls and reward of level 2
    // and differs in its missionId alone.
    auto plain = Load<ConfigQuestMission>("missionId\tnumberOfSkull\ttotalReward\n1\t1\t100\n2\t2\t200\n");
    auto copy = plain->GetMissionRecord(7);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->missionId, 7);
    EXPECT_EQ(copy->numberOfSkull, 2) << "a plain copy of the last level";
    EXPECT_EQ(copy->totalReward, 200);

    // The last level is found by using the row count as a missionId. Three rows mean level 3, and
    // the gap leaves it without a row, although level 4 exists.
    auto gap = Load<ConfigQuestMission>("missionId\tnumberOfSkull\ttotalReward\n1\t1\t100\n2\t2\t200\n4\t4\t400\n");
    EXPECT_EQ(gap->GetMissionRecord(9), nullptr) << "rows 1, 2, 4 lack their last level 3";
    EXPECT_TRUE(log.Contains("does not hold its last level 3"));
    EXPECT_EQ(gap->GetMissionRecord(4)->totalReward, 400) << "table rows still answer";
}

const char* kDailyHeader = "index\tquestType\tdescId\tobjId\tcounter\trate\tuseRank\tmoney\tgold\tmoneyBonus\t"
                           "goldBonus\n";

// The index column starts at 100, so a test can tell a row's list position from its index. The
// rate is the one cell that the caller chooses; the fixed values of the others reappear in the
// debug text test.
std::string DailyRows(const std::vector<int>& rates) {
    std::string text = kDailyHeader;
    int index = 100;
    for (int rate : rates)
        text += std::to_string(index++) + "\t1\t5\t0\t3\t" + std::to_string(rate) + "\t0\t100\t1\t50\t1\n";
    return text;
}

// Loading replaces the weight in rate with the running sum, so weights 20, 0, 30 are held as 20,
// 20, 50. The available count matches the rows whose sum is above the one before, starting from 0:
// for 50, 40, 60 that is the first and the third. Both quest tables must agree, so the same text
// goes through each.
TEST(DailyQuestLookup, RunningSumsAndAvailableRows) {
    struct Case {
        const char* name;
        std::vector<int> rates, sums;
        int available;
    } cases[] = {
        {"a zero weight repeats the sum", {20, 0, 30}, {20, 20, 50}, 2},
        {"a first zero weight is not available", {0, 40, 60}, {0, 40, 100}, 2},
        {"every row weighted", {25, 25, 25, 25}, {25, 50, 75, 100}, 4},
        {"a negative weight lowers the sum", {50, -10, 20}, {50, 40, 60}, 2},
    };
    for (const Case& c : cases) {
        auto daily = Load<ConfigDailyQuest>(DailyRows(c.rates));
        auto event = Load<ConfigEventQuest>(DailyRows(c.rates));
        std::vector<int> sums, eventSums;
        for (const auto& row : daily->records()) sums.push_back(row->rate);
        for (const auto& row : event->records()) eventSums.push_back(row->rate);
        EXPECT_EQ(sums, c.sums) << c.name;
        EXPECT_EQ(eventSums, c.sums) << c.name << " (event quests)";
        EXPECT_EQ(daily->CountAvailableQuest(), c.available) << c.name;
        EXPECT_EQ(event->CountAvailableQuest(), c.available) << c.name << " (event quests)";
    }
}

class DailyQuestLog : public testing_support::EngineTest {};

TEST_F(DailyQuestLog, QuestsByListPosition) {
    auto daily = Load<ConfigDailyQuest>(DailyRows({20, 0, 30}));
    // Position 2 of three rows is valid and position 3 is not, so the two calls mark the upper
    // bound. The -1 below covers the other end.
    ASSERT_NE(daily->GetQuest(2), nullptr);
    EXPECT_EQ(daily->GetQuest(2)->index, 102) << "the third row, whatever its index column says";
    EXPECT_EQ(daily->GetQuest(3), nullptr);
    EXPECT_TRUE(log.Contains("no quest at position 3 of 3"));
    EXPECT_EQ(daily->GetQuest(-1), nullptr);
    auto event = Load<ConfigEventQuest>(DailyRows({20, 0, 30}));
    EXPECT_EQ(event->GetQuest(0)->index, 100);
    EXPECT_EQ(event->GetQuest(5), nullptr);
}

TEST(DailyQuestLookup, DebugText) {
    auto daily = Load<ConfigDailyQuest>(DailyRows({20}));
    // The rate printed is the running sum, which for a single row equals its weight of 20.
    EXPECT_EQ(daily->records()[0]->DebugText(),
              "DailyQuestRecord:\n--- index:100\n--- questType:1\n--- descId:5\n--- objId:0\n--- counter:3\n"
              "--- rate:20\n--- useRank:0\n--- money:100\n--- gold:1\n--- moneyBonus:50\n--- goldBonus:1\n");
    auto event = Load<ConfigEventQuest>(DailyRows({20}));
    // A reverse search from position 0 can match at the very start or not at all, so this is a
    // prefix check.
    EXPECT_EQ(event->records()[0]->DebugText().rfind("EventQuestRecord:\n--- index:100\n", 0), 0u);
}

TEST(QuestTypeLookup, ByType) {
    auto types = Load<ConfigQuestType>("questType\ttypeName\tdesc\tquestHintIDString\n1\tKill\tkill them\t4\n");
    ASSERT_NE(types->GetQuest(1), nullptr);
    EXPECT_EQ(types->GetQuest(1)->typeName, "Kill");
    // 257 cut to 8 bits would be 1 and find the Kill row, so null shows that the key is compared
    // at full width.
    EXPECT_EQ(types->GetQuest(257), nullptr);
}

} // namespace
