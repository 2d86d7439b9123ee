// Level rewards past the table, rank pictures with their last-rank fallback, and skull milestones.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Lookup6Support.h"
#include "foundation/config/ConfigLevelUp.h"
#include "foundation/config/ConfigRankIcon.h"
#include "foundation/config/ConfigSkullReward.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// Levels 1 to 20 paying 100 x level, and the loop row (level 0) paying loopMoney per level beyond.
std::string Levels(int loopMoney, int lastMoney = 2000, bool withLoop = true) {
    std::string text = "level\tidNameRank\tgameMoney\tpayMoney\tboostID\ticonName\tboostNum\n";
    // The loop row is recognised by its level of 0, and can be left out to test a table without
    // one.
    if (withLoop) text += "0\t10\t" + std::to_string(loopMoney) + "\t0\t0\trank_loop\t0\n";
    for (int level = 1; level <= 20; ++level) {
        // Only the last level's pay can be varied, because the pay for levels past the table is
        // built on it. Its default of 2000 keeps to the 100 x level pattern.
        const int money = level == 20 ? lastMoney : level * 100;
        text += std::to_string(level) + "\t" + std::to_string(level / 5) + "\t" + std::to_string(money) +
                "\t0\t0\trank_" + std::to_string(level) + "\t0\n";
    }
    return text;
}

// Past level 20 the cash is the last level's pay plus loopMoney for each further level: level 23
// gives 2000 + 3 x 500 = 3500. A total that is too large or negative becomes INT_MAX, as with 2000
// - 3 x 1000 = -1000. The level field is one byte, so 300 is stored as 44, yet the cash still
// counts 280 levels: 2000 + 280 = 2280.
TEST(LevelUpLookup, LevelsPastTheTable) {
    struct Case {
        const char* name;
        int loopMoney, lastMoney, level;
        int money, levelField;
    } cases[] = {
        {"three levels past the table", 500, 2000, 23, 3500, 23},
        {"a table level is the row itself", 500, 2000, 7, 700, 7},
        {"the cash saturates", 1000000000, 2000, 25, INT_MAX, 25},
        {"a negative sum gives the maximum", -1000, 2000, 23, INT_MAX, 23},
        {"a level past 255 keeps its cash, and the byte field wraps", 1, 2000, 300, 2280, 44},
        {"a level past 255 is not the table level it wraps to", 1, 2000, 257, 2237, 1},
    };
    for (const Case& c : cases) {
        // Each case needs its own table, since the loop row and the last level are part of the
        // loaded text.
        auto table = Load<ConfigLevelUp>(Levels(c.loopMoney, c.lastMoney));
        EXPECT_EQ(table->maxLevelConfig, 20) << c.name;
        ASSERT_NE(table->configLoop, nullptr) << c.name;
        auto row = table->GetConfigByLevel(c.level);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->gameMoney, c.money) << c.name;
        EXPECT_EQ(row->level, c.levelField) << c.name;
        // The row made for a level past the table is kept and handed out again, so a change to it
        // would show in later lookups.
        EXPECT_EQ(table->GetConfigByLevel(c.level), row) << c.name << ": the same object again";
    }
    auto table = Load<ConfigLevelUp>(Levels(500));
    // The made row must be a separate object. If the extra cash were added to the level 20 row
    // itself, each further lookup would start from a wrong sum.
    auto made = table->GetConfigByLevel(23);
    EXPECT_EQ(made->iconName, "rank_20") << "a copy of the last level";
    EXPECT_NE(made, table->GetConfigByLevel(20));
    EXPECT_EQ(table->GetConfigByLevel(20)->gameMoney, 2000) << "the last level itself is not changed";
}

// The fixture supplies log, which the test needs for the message about the missing last level.
class LevelUpLog : public testing_support::EngineTest {};

TEST_F(LevelUpLog, WithoutALoopRowOrALastLevel) {
    // Without a loop row there is nothing to add per level, so level 22 pays the same 2000 as
    // level 20.
    auto plain = Load<ConfigLevelUp>(Levels(0, 2000, false));
    ASSERT_NE(plain->GetConfigByLevel(22), nullptr);
    EXPECT_EQ(plain->GetConfigByLevel(22)->gameMoney, 2000) << "a plain copy of the last level";

    // The last level follows from the number of rows, not from the highest level listed. Two rows
    // make it 2, which is not there to copy, so the lookup for level 5 logs this and gives null.
    auto gap = Load<ConfigLevelUp>("level\tidNameRank\tgameMoney\tpayMoney\tboostID\ticonName\tboostNum\n"
                                   "1\t0\t100\t0\t0\ta\t0\n3\t0\t300\t0\t0\tc\t0\n");
    EXPECT_EQ(gap->GetConfigByLevel(5), nullptr) << "rows 1 and 3 lack their last level 2";
    EXPECT_TRUE(log.Contains("does not hold its last level 2"));
}

// Ten columns. The rows below leave several picture cells empty, and row 4 also leaves its last
// two numbers empty.
const char* kRankHeader = "ID\tback1\tback2\ticon1\ticon2\ticon3\ticon4\ticon5\tobIndexNeo\tadjustY\n";

// The fallback is the rank whose ID equals the number of rows, here 4. It is not the last line of
// the text, which is rank 3. ID 258 must also fall back to 4: cut to a byte it would be 2, a rank
// that exists.
TEST(RankIconLookup, MissingRanksFallBackToTheLastRank) {
    auto ranks = Load<ConfigRankIcon>(std::string(kRankHeader) + "1\tb1\t\ti1\t\t\t\t\t1\t0.5\n"
                                                                 "2\tb2\t\ti2\t\t\t\t\t2\t0\n"
                                                                 "4\tb4\t\ti4\t\t\t\t\t\t\n"
                                                                 "3\tb3\t\ti3\t\t\t\t\t3\t0\n");
    struct Case {
        const char* name;
        int id;
        int expected;
    } cases[] = {
        {"a listed rank", 2, 2},
        {"a rank above the table", 9, 4},
        {"a rank far above the byte key", 258, 4},
        {"a missing rank inside the table", 0, 4},
    };
    // The cases compare IDs, so they tell a row that was really found from one that came by the
    // fallback.
    for (const Case& c : cases) {
        auto row = ranks->GetConfigByLevel(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->ID, c.expected) << c.name;
    }
    // An empty text cell is stored as "E", so code that looks for a missing picture must compare
    // with that and not with an empty string. An empty number cell reads as 0.
    EXPECT_EQ(ranks->GetConfigByLevel(4)->back2, "E") << "an empty picture cell";
    EXPECT_EQ(ranks->GetConfigByLevel(4)->obIndexNeo, 0);

    // With two rows the fallback is rank 2. Rank 5 is not used in its place, although it is the
    // highest one listed.
    auto gap = Load<ConfigRankIcon>(std::string(kRankHeader) + "1\tb1\t\ti1\t\t\t\t\t1\t0\n"
                                                               "5\tb5\t\ti5\t\t\t\t\t1\t0\n");
    EXPECT_EQ(gap->GetConfigByLevel(3), nullptr) << "no rank 2 for the fallback of a two-row table";
    EXPECT_EQ(ConfigRankIcon().GetConfigByLevel(1), nullptr);
}

TEST(SkullRewardLookup, Milestones) {
    // Index 4 is left out, so the count is 5 while the highest index is 6. A loop from 1 to the
    // count would meet a null at 4 and never reach 6.
    auto skulls = Load<ConfigSkullReward>("index\treachedSkull\trewardGold\n"
                                          "1\t5\t5\n2\t15\t10\n3\t30\t15\n5\t60\t25\n6\t90\t30\n");
    EXPECT_EQ(skulls->GetRecordCount(), 5);
    ASSERT_NE(skulls->GetRecordByIndex(5), nullptr);
    EXPECT_EQ(skulls->GetRecordByIndex(5)->reachedSkull, 60);
    EXPECT_EQ(skulls->GetRecordByIndex(4), nullptr);
    // A table that was never loaded answers with 0 and null, so both calls can be made before
    // loading.
    EXPECT_EQ(ConfigSkullReward().GetRecordCount(), 0);
    EXPECT_EQ(ConfigSkullReward().GetRecordByIndex(1), nullptr);
    // The text is compared in full: 44 plus signs, a space, the title, and one line per field with
    // a line break after the last. The index is printed under the label idReward.
    EXPECT_EQ(skulls->GetRecordByIndex(2)->DebugText(), std::string(44, '+') +
                                                            " ConfigSkullRecord:\n--- idReward:2\n"
                                                            "--- reachedSkull:15\n--- rewardGold:10\n");
}

} // namespace
