// The endless-mode wave rewards: the capped wave lookup, the per-gun option lists and the shrinking-pool roll.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Lookup6Support.h"
#include "foundation/config/ConfigEndlessReward.h"
#include "foundation/config/ConfigEndlessRewardRandom.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::ConfigEndlessReward;
using KelProject::ConfigEndlessRewardRandom;
using lookup6::Load;

// Tab-separated text for Load: the first line names the columns and each further line is one row.
// Wave 45 is the highest one listed, and 7 is left out to give the tests a miss.
const char* kWaves = "Wave\tFirstRewardGold\tRewardCash\n"
                     "5\t10\t2000\n"
                     "10\t20\t4000\n"
                     "45\t90\t18000\n"
                     "10\t99\t9999\n"; // a repeated wave: the earlier row pays

// A wave above 45 is looked up as 45, so 50 and 2147483647 both pay 90 gold and 18000 cash. The
// cap works only from above: 7 and -5 are looked up as they are and find nothing.
TEST(EndlessRewardLookup, RewardByWave) {
    auto table = Load<ConfigEndlessReward>(kWaves);
    struct Case {
        const char* name;
        int wave;
        bool found;
        int gold, cash; // expected; -1/-1 are the untouched values for a miss
    } cases[] = {
        {"a listed wave", 5, true, 10, 2000},
        {"the earlier of a repeated wave", 10, true, 20, 4000},
        {"the last bonus wave", 45, true, 90, 18000},
        {"past wave 45 pays as 45", 50, true, 90, 18000},
        {"far past wave 45", 2147483647, true, 90, 18000},
        {"a wave without a bonus", 7, false, -1, -1},
        {"a negative wave", -5, false, -1, -1},
    };
    for (const Case& c : cases) {
        // Both outputs start at -1 for each case, so a miss that wrote zeros to them would fail
        // the checks below.
        int gold = -1, cash = -1;
        EXPECT_EQ(table->GetRewardByWave(c.wave, gold, cash), c.found) << c.name;
        EXPECT_EQ(gold, c.gold) << c.name;
        EXPECT_EQ(cash, c.cash) << c.name;
    }
    // The plain index lookup does not cap the wave.
    EXPECT_EQ(table->GetConfigByWave(50), nullptr);
    // An ASSERT, because the next line dereferences the row. Its 20, not 99, shows that the index
    // also keeps the earlier row of wave 10.
    ASSERT_NE(table->GetConfigByWave(10), nullptr);
    EXPECT_EQ(table->GetConfigByWave(10)->FirstRewardGold, 20);
}

// The rows in the tests fill these seven cells by position. A GunId of 0 marks a row shared by the
// guns.
const char* kHeader = "Id\tOption\tRate\tIdItem\tItemName\tGunId\tNumber\n";

// The expected lists follow from one pass in table order: a row is taken if it is shared or
// belongs to the gun, and if its Option is the next one awaited. For gun 3, row 1 gives option 1,
// row 2 repeats it and is skipped, row 3 gives option 2, row 4 belongs to gun 4, and row 5 brings
// option 1 too late. That leaves {1, 3}.
TEST(EndlessRewardLookup, OptionListsPerGun) {
    auto table = Load<ConfigEndlessRewardRandom>(std::string(kHeader) +
                                                 "1\t1\t50\t0\tcash\t3\t100\n"   // gun 3 only
                                                 "2\t1\t50\t0\tcash\t0\t200\n"   // any gun
                                                 "3\t2\t50\t0\tgold\t0\t5\n"     // any gun
                                                 "4\t3\t50\t5\tboost\t4\t1\n"    // gun 4 only
                                                 "5\t1\t50\t0\tlate\t0\t1\n");   // option 1 after option 3
    struct Case {
        const char* name;
        int gun;
        std::vector<int> ids;
    } cases[] = {
        {"a gun with no rows of its own takes the shared ones", 5, {2, 3}},
        {"the gun's own row comes first in table order", 3, {1, 3}},
        {"gun 4 has a third option", 4, {2, 3, 4}},
        {"gun 9 is treated as gun 4", 9, {2, 3, 4}},
        {"gun 1 is treated as gun 4", 1, {2, 3, 4}},
        {"gun 2 is treated as gun 4", 2, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto list = table->GetRewardRandomByGunId(c.gun);
        std::vector<int> ids;
        // Ids are collected in list order, so the comparison checks the order of the options as
        // well as which rows were taken.
        for (const auto& row : list) ids.push_back(row->Id);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // The lists hold the table's own rows.
    EXPECT_EQ(table->GetRewardRandomByGunId(5).front(), table->records()[1]);
}

// Row 1 offers option 2 while option 1 is still awaited, so it is passed over and not returned to.
// Row 2 then gives option 1 and row 3 gives option 2.
TEST(EndlessRewardLookup, AnOptionBeforeItsPredecessorIsNeverTaken) {
    auto table = Load<ConfigEndlessRewardRandom>(std::string(kHeader) + "1\t2\t50\t0\ta\t0\t1\n"
                                                                        "2\t1\t50\t0\tb\t0\t1\n"
                                                                        "3\t2\t50\t0\tc\t0\t1\n");
    auto list = table->GetRewardRandomByGunId(7);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Id, 2);
    EXPECT_EQ(list[1]->Id, 3);
}

// How often each row of a list comes out of many rolls.
std::map<int, int> Roll(const ConfigEndlessRewardRandom::RecordList& list, int times) {
    std::map<int, int> counts;
    for (int i = 0; i < times; ++i) {
        auto row = ConfigEndlessRewardRandom::GetRandomRewardInList(list);
        // A roll without a row is counted under -1, an id that no test row uses, so it can't be
        // mistaken for a result.
        counts[row ? row->Id : -1]++;
    }
    return counts;
}

// The expected shares come from a pool of 100 that shrinks by each row's rate. With rates 70, 40
// and 20, row 1 takes 70 and leaves 30; row 2 asks for more than that and gets the 30, so row 3
// has no share. With 10 and 10, row 2 keeps its 10 and row 1 gets the other 90.
TEST(EndlessRewardLookup, RollShares) {
    // A fixed seed makes the rolls repeat from run to run. It is set once, so the later cases
    // depend on how many numbers the earlier ones used.
    dg::Random::InitState(2024);
    struct Case {
        const char* name;
        std::string rows;
        std::map<int, double> share; // expected share per id
    } cases[] = {
        {"rates summing to 100", "1\t1\t30\t0\ta\t0\t1\n2\t2\t30\t0\tb\t0\t1\n3\t3\t40\t0\tc\t0\t1\n",
         {{1, 0.3}, {2, 0.3}, {3, 0.4}}},
        {"a smaller sum leaves the rest to the first row", "1\t1\t10\t0\ta\t0\t1\n2\t2\t10\t0\tb\t0\t1\n",
         {{1, 0.9}, {2, 0.1}}},
        {"a row covering the rest of the pool cuts the list short",
         "1\t1\t70\t0\ta\t0\t1\n2\t2\t40\t0\tb\t0\t1\n3\t3\t20\t0\tc\t0\t1\n", {{1, 0.7}, {2, 0.3}}},
    };
    // With 20000 rolls the standard deviation of a share is at most about 0.0035, so the tolerance
    // of 0.015 leaves room for more than four of them.
    constexpr int kRolls = 20000;
    for (const Case& c : cases) {
        auto table = Load<ConfigEndlessRewardRandom>(kHeader + c.rows);
        auto counts = Roll(table->records(), kRolls);
        EXPECT_EQ(counts.count(-1), 0u) << c.name << ": every roll yields a row";
        int total = 0;
        for (const auto& [id, n] : counts) {
            // Catches a row that has no expected share, such as row 3 of the last case. The loop
            // over c.share below would not visit it.
            ASSERT_TRUE(c.share.count(id)) << c.name << ": row " << id << " came out";
            total += n;
        }
        EXPECT_EQ(total, kRolls) << c.name;
        // Walks the expected ids, not the rolled ones: counts[id] yields 0 for a row that never
        // came out, and the comparison then fails as it should.
        for (const auto& [id, share] : c.share)
            EXPECT_NEAR(counts[id] / double(kRolls), share, 0.015) << c.name << ", row " << id;
    }
}

// The fixture supplies log, through which the test reads the message left by an empty list.
class EndlessRewardLog : public testing_support::EngineTest {};

TEST_F(EndlessRewardLog, AnEmptyListRollsNothing) {
    EXPECT_EQ(ConfigEndlessRewardRandom::GetRandomRewardInList({}), nullptr);
    EXPECT_TRUE(log.Contains("empty option list"));
}

// The cheat takes 25 from options 1 and 2, adds 25 to options 8 and 9, and leaves option 3 alone.
// In 8 bits, 10 - 25 = -15 becomes 241, and 240 + 25 = 265 becomes 9.
TEST(EndlessRewardLookup, CheatShiftsTheBoostOptions) {
    auto table = Load<ConfigEndlessRewardRandom>(std::string(kHeader) + "1\t1\t30\t0\ta\t0\t1\n"
                                                                        "2\t2\t10\t0\tb\t0\t1\n"
                                                                        "3\t8\t10\t0\tc\t0\t1\n"
                                                                        "4\t9\t240\t0\td\t0\t1\n"
                                                                        "5\t3\t20\t0\te\t0\t1\n");
    // Reads the table anew on each call, so the same lambda serves after the cheat and after its
    // reversal.
    auto rates = [&] {
        std::vector<int> r;
        for (const auto& row : table->records()) r.push_back(row->Rate);
        return r;
    };
    table->CheatBoostReward();
    // Option 2 drops below 0 and option 9 passes 255: both wrap at 8 bits.
    EXPECT_EQ(rates(), (std::vector<int>{5, 241, 35, 9, 20}));
    // The reversal wraps the other way, so nothing is lost: 241 + 25 = 266 becomes 10, and 9 - 25
    // = -16 becomes 240.
    table->UnCheatBoostReward();
    EXPECT_EQ(rates(), (std::vector<int>{30, 10, 10, 240, 20}));
}

} // namespace
