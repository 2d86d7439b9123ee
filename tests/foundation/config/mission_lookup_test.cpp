// Mission wave rows, wave counts, the endless mission draw with its re-based copies, and the endless health
// multiplier.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LookupTestSupport.h"
#include "engine/util/Random.h"

namespace lookup_test {
namespace {

using KelProject::ConfigMission;
using KelProject::ConfigMissionEndlessBiasHealth;

// (mission, wave) per row, ids counted from 1.
std::shared_ptr<ConfigMission> Missions(const std::vector<std::pair<int, int>>& rows) {
    // The column order here must match the order in which the loop below writes its cells.
    std::string text = "ID\tMission\tWave\tAlert\tIDZombie\tNumber\tPosition\tSpeed\ttimeWaitingSpawn\tmaxZombies\t"
                       "timeDelay\n";
    int id = 0;
    // Only the id, mission and wave differ between rows. The eight cells after them are fixed
    // filler from Alert to timeDelay, since no test here reads them.
    for (const auto& [mission, wave] : rows)
        text += std::to_string(++id) + "\t" + std::to_string(mission) + "\t" + std::to_string(wave) +
                "\t0\t401\t5\t1\t1\t2\t9\t0\n";
    return Table<ConfigMission>(text);
}

// One mission per five-wave block b (mission 100 + b), five rows each.
std::shared_ptr<ConfigMission> Blocks(const std::vector<int>& blocks) {
    std::vector<std::pair<int, int>> rows;
    // Block b covers waves 5b - 4 to 5b: block 7 becomes mission 107 with waves 31 to 35.
    for (int b : blocks)
        for (int wave = 5 * b - 4; wave <= 5 * b; ++wave) rows.push_back({100 + b, wave});
    return Missions(rows);
}

// Reduces rows to their wave numbers as plain ints, so that a whole result can be compared with
// one list and a mismatch prints as numbers.
std::vector<int> Waves(const ConfigMission::RecordList& rows) {
    std::vector<int> waves;
    for (const auto& row : rows) waves.push_back(row->Wave);
    return waves;
}

// The rows are out of order on purpose, by mission and by wave, so a lookup that sorted them or
// relied on neighbouring rows would fail.
TEST(Missions, RowsWaveCountAndMissionsOfAWaveRange) {
    auto table = Missions({{9, 0}, {4, 2}, {7, 6}, {3, 1}, {4, 5}, {8, 5}, {2, 1}, {2, 3}, {2, 2}});
    auto rows = table->GetConfigByMission(2);
    ASSERT_EQ(rows.size(), 3u);
    // Index 6 is the seventh pair, {2, 1}, the first row of mission 2. Comparing pointers shows
    // that the row itself is returned.
    EXPECT_EQ(rows[0], table->records()[6]) << "the table's own rows, in table order";
    EXPECT_TRUE(table->GetConfigByMission(5).empty());
    EXPECT_EQ(table->GetNumberWaveByMission(2), 2) << "waves 1, 3, 2: the last row's wave";
    EXPECT_EQ(table->GetNumberWaveByMission(4), 5);
    EXPECT_EQ(table->GetNumberWaveByMission(5), 0);
    // Both ends count: mission 3 gets in through wave 1 and mission 8 through wave 5. Mission 9
    // (wave 0) and mission 7 (wave 6) fall just outside, and mission 4 matches twice but is listed
    // once.
    EXPECT_EQ(table->GetMissionId(1, 5), (std::vector<int>{4, 3, 8, 2}))
        << "only waves 1 to 5, each mission once, in order of first appearance";
    EXPECT_EQ(table->GetMissionId(6, 6), (std::vector<int>{7}));
    EXPECT_TRUE(ConfigMission().GetMissionId(1, 5).empty());
}

// Missions 1 and 2 have rows in waves 1 to 5, while mission 3 has only wave 31 and must not be
// drawn. The fixed seed makes the thirty draws repeatable, and they have to reach both candidates.
TEST(EndlessMissions, TheFirstWavesAreTheTablesOwnRows) {
    dg::Random::InitState(3);
    auto table = Missions({{1, 1}, {1, 2}, {1, 5}, {2, 1}, {2, 4}, {3, 31}});
    std::set<int> drawn;
    for (int i = 0; i < 30; ++i) {
        // No mission has the id -1, so a draw that failed to write its out parameter would show up
        // in the set.
        int mission = -1;
        auto rows = table->GetConfigEndlessMission(1, 5, mission);
        drawn.insert(mission);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows, table->GetConfigByMission(mission)) << "unchanged and not copied";
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

// A start at wave 50 draws from blocks 7 to 12, as 60 / 5 = 12; block 13 is in the table to show
// that the upper end holds. The drawn rows are shifted to begin at wave 50: block 8, waves 36 to
// 40, moves up by 14 to 50 to 54.
TEST(EndlessMissions, LaterWavesAreRebasedCopiesOfADrawnBlock) {
    dg::Random::InitState(5);
    auto table = Blocks({7, 8, 9, 10, 11, 12, 13});
    std::set<int> drawn;
    for (int i = 0; i < 80; ++i) {
        int mission = -1;
        auto rows = table->GetConfigEndlessMission(50, 60, mission);
        drawn.insert(mission);
        EXPECT_EQ(Waves(rows), (std::vector<int>{50, 51, 52, 53, 54}));
        EXPECT_NE(rows.front(), table->GetConfigByMission(mission).front()) << "copies";
        EXPECT_EQ(rows.front()->Mission, mission);
    }
    EXPECT_EQ(drawn, (std::set<int>{107, 108, 109, 110, 111, 112})) << "blocks 7 to 60 / 5, both included";
    // Checked after all eighty draws: a shift written into the table's own rows would have changed
    // these waves and spoiled later draws.
    EXPECT_EQ(Waves(table->GetConfigByMission(107)), (std::vector<int>{31, 32, 33, 34, 35}))
        << "the table keeps its own waves";
}

TEST(EndlessMissions, ARangeWithoutMissionsFallsBackToTheBlocks) {
    struct Case {
        const char* name;
        std::vector<int> blocks;
        int fromwave, towave;
        // The mission expected in the out parameter; 0 means that none was found.
        int mission;
        std::vector<int> waves;
    };
    // The last block is towave / 5. For 45 that is 9, so blocks 7 to 9 are open and only 9 has
    // rows. For 30 it is 6, below the first block 7, which leaves block 7 alone, and this table
    // has no rows there.
    const Case cases[] = {
        {"no mission in waves 1 to 5: block 7, re-based to wave 1", {7}, 1, 5, 107, {1, 2, 3, 4, 5}},
        {"the range's only block with a mission", {9}, 46, 45, 109, {46, 47, 48, 49, 50}},
        {"a reversed block range can only draw block 7", {9}, 46, 30, 0, {}},
        {"the block range reaches past the 8-bit waves", {11}, 46, 2000000000, 111, {46, 47, 48, 49, 50}},
    };
    for (const Case& c : cases) {
        // Seeding again for each case keeps its draws independent of how many the cases before it
        // made.
        dg::Random::InitState(17);
        auto table = Blocks(c.blocks);
        Logs logs;
        for (int i = 0; i < 10; ++i) {
            int mission = -1;
            auto rows = table->GetConfigEndlessMission(c.fromwave, c.towave, mission);
            EXPECT_EQ(mission, c.mission) << c.name;
            EXPECT_EQ(Waves(rows), c.waves) << c.name;
        }
        // Each of the ten draws that finds nothing logs one error, and a successful fallback logs
        // none.
        EXPECT_EQ(logs.errors.size(), c.mission == 0 ? 10u : 0u) << c.name;
    }
}

// The search must end even when no block can match, including a range of hundreds of millions of
// blocks. It then returns no rows, sets the mission to 0 and logs a single error, not one per
// block tried.
TEST(EndlessMissions, NoBlockWithAMissionEndsWithNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rows;
        int fromwave, towave;
    };
    const Case cases[] = {
        {"missions only below wave 31", {{1, 6}, {1, 7}}, 1, 5},
        {"an empty table", {}, 1, 5},
        {"a huge block range", {{1, 6}}, 50, 2147483647},
        {"a reversed wave range", {{1, 6}}, 60, 50},
    };
    for (const Case& c : cases) {
        // The empty case uses a table that was never loaded, not one loaded from a bare header.
        auto table = c.rows.empty() ? std::make_shared<ConfigMission>() : Missions(c.rows);
        Logs logs;
        int mission = -1;
        EXPECT_TRUE(table->GetConfigEndlessMission(c.fromwave, c.towave, mission).empty()) << c.name;
        EXPECT_EQ(mission, 0) << c.name;
        EXPECT_EQ(logs.errors.size(), 1u) << c.name;
    }
}

TEST(EndlessMissions, RebasedWavesWrapAt8Bits) {
    dg::Random::InitState(1);
    // Starting at 250 adds 219 to each wave: 31 becomes 250, 35 becomes 254 and 40 becomes 259,
    // which is stored as 3. The gaps between the rows are kept, as the waves are shifted and not
    // renumbered.
    auto table = Missions({{5, 31}, {5, 35}, {5, 40}});
    int mission = -1;
    EXPECT_EQ(Waves(table->GetConfigEndlessMission(250, 260, mission)), (std::vector<int>{250, 254, 259 - 256}));
    EXPECT_EQ(mission, 5);
}

// Mission 3 has two rows, and the first one's 1.5 wins over 2.5 whatever the wave range. A found
// row with an empty cell gives 0, while a mission without a row gives the neutral 1 and logs an
// error.
TEST(EndlessMissions, HealthMultiplierOfTheMissionsFirstRow) {
    auto table = Table<ConfigMissionEndlessBiasHealth>("ID\tMission\tFromWave\tToWave\tBiasHealth\n"
                                                       "1\t3\t1\t5\t1.5\n"
                                                       "2\t3\t6\t10\t2.5\n"
                                                       "3\t4\t1\t5\t\n");
    EXPECT_FLOAT_EQ(table->GetBiasHealhByMissionId(3), 1.5f);
    EXPECT_EQ(table->GetBiasHealhByMissionId(4), 0.0f) << "an empty cell is the declared 0";
    // Collecting starts only here, so the count below covers just the two misses.
    Logs logs;
    EXPECT_EQ(table->GetBiasHealhByMissionId(12), 1.0f);
    EXPECT_EQ(ConfigMissionEndlessBiasHealth().GetBiasHealhByMissionId(3), 1.0f);
    // Asserted first because the next line reads element 0.
    ASSERT_EQ(logs.errors.size(), 2u);
    EXPECT_EQ(logs.errors[0], "Error: can not find bias health for endless mission {12}");
}

} // namespace
} // namespace lookup_test
