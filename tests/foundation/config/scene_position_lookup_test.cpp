// Environment and gift positions drawn without repetition per scene, and the look-limit, player-position and
// turn-angle lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LookupTestSupport.h"

namespace lookup_test {
namespace {

using namespace KelProject;

// Writes one row in the environment table's column order. The id doubles as the x position, which
// makes rows easy to tell apart: id 2 in scene 4 gives x 2.5, y 0 and z -1. The kind is written as
// a number, so a test can also pass one that the enum lacks.
std::string Position(int id, int scene, int kind = 0) {
    return std::to_string(id) + "\t" + std::to_string(scene) + "\t" + std::to_string(id) + ".5\t0\t-1\t" +
           std::to_string(kind) + "\n";
}

// Scene 4 holds A, B, C (ids 1, 2, 3, in that order, with scene 5's row R, id 10, between them).
std::shared_ptr<ConfigEnvironmentPosition> Environment() {
    return Table<ConfigEnvironmentPosition>(std::string("ID\tIDScene\tpX\tpY\tpZ\tiTypeEnviroment\n") +
                                            Position(1, 4, 0) + Position(10, 5, 1) + Position(2, 4, 5) +
                                            Position(3, 4, 1));
}

// The ids of n draws; 0 for a draw that gives nothing.
template <class Table>
std::vector<int> Draw(Table& table, int scene, int n, dg::SystemRandom& random) {
    // Works for both position tables, as it needs only GetRadomPosition and a row with an ID. The
    // generator comes in by reference, so a second call carries on its sequence.
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        auto row = table.GetRadomPosition(scene, random);
        // 0 can stand for "no row" because the ids in these tests start at 1.
        ids.push_back(row ? static_cast<int>(row->ID) : 0);
    }
    return ids;
}

TEST(EnvironmentPositions, RowsOfASceneWithTheirPositionAndKind) {
    auto table = Environment();
    auto rows = table->GetConfigByIDScene(4);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->ID, 2);
    EXPECT_EQ(table->GetMaxNumberEnvironmentInScence(4), 3);
    EXPECT_EQ(table->GetMaxNumberEnvironmentInScence(6), 0);
    EXPECT_TRUE(table->GetConfigByIDScene(6).empty());
    EXPECT_EQ(rows[0]->position.x, 1.5f);
    EXPECT_EQ(rows[0]->position.z, -1.0f);
    EXPECT_EQ(rows[0]->typeEnviroment, eEnvironment::FuelTank);
    EXPECT_EQ(rows[1]->typeEnviroment, eEnvironment::FuelTank) << "kind 5 is no kind: a fuel tank";
    EXPECT_EQ(rows[2]->typeEnviroment, eEnvironment::LiquidNitrogen);
}

// Nine draws from a scene of three rows make three full cycles, and twenty seeds vary the order.
// Id 3, the last row of the scene, must close every cycle, so the working list has to return to
// table order each time it is refilled.
TEST(EnvironmentPositions, ACycleDrawsEveryRowOnceAndAlwaysEndsWithTheLast) {
    std::set<std::vector<int>> firstTwo;
    for (int seed = 1; seed <= 20; ++seed) {
        auto table = Environment();
        dg::SystemRandom random(seed);
        auto ids = Draw(*table, 4, 9, random);
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Cuts out one cycle: for cycle 1 these are draws 3 to 5, counted from 0.
            std::vector<int> part(ids.begin() + 3 * cycle, ids.begin() + 3 * cycle + 3);
            EXPECT_EQ(part[2], 3) << "seed " << seed << " cycle " << cycle;
            // Three draws that form a set of three ids cannot hold a repeat.
            EXPECT_EQ(std::set<int>(part.begin(), part.end()), (std::set<int>{1, 2, 3})) << "seed " << seed;
            firstTwo.insert({part[0], part[1]});
        }
    }
    EXPECT_EQ(firstTwo, (std::set<std::vector<int>>{{1, 2}, {2, 1}})) << "A and B come in either order";
}

TEST(EnvironmentPositions, OneRowSceneAndSceneWithoutRows) {
    auto table = Environment();
    dg::SystemRandom random(3);
    // The first draw takes the only row, the second gives nothing, and from the third on the row
    // comes every time. Callers must therefore expect an empty answer even from a scene that has
    // rows.
    EXPECT_EQ(Draw(*table, 5, 5, random), (std::vector<int>{10, 0, 10, 10, 10}))
        << "the first list is not refilled when its only row is taken";
    EXPECT_EQ(Draw(*table, 6, 3, random), (std::vector<int>{0, 0, 0}));
    // Asking must not insert an empty entry for an unknown scene, as operator[] on a standard map
    // would.
    EXPECT_EQ(table->temp.count(6), 0u) << "a scene without rows never gets a working list";
    EXPECT_EQ(table->temp.count(5), 1u);
}

TEST(EnvironmentPositions, AReloadStartsEveryCycleAgain) {
    auto table = Environment();
    dg::SystemRandom random(9);
    // The ids do not matter here; two draws out of three leave the cycle part-way, so an old row
    // is still waiting when the table is reloaded.
    Draw(*table, 4, 2, random);
    table->LoadFromString(std::string("ID\tIDScene\tpX\tpY\tpZ\tiTypeEnviroment\n") + Position(7, 4));
    // Id 7 followed by nothing is the pattern of a fresh one-row scene. A working list kept from
    // before the reload would have given id 3 first.
    EXPECT_EQ(Draw(*table, 4, 2, random), (std::vector<int>{7, 0})) << "no row of the old load is drawn";
}

TEST(GiftPositions, DrawnLikeEnvironmentPositions) {
    auto table = Table<ConfigGiftPosition>("ID\tIDScene\tpX\tpY\tpZ\n"
                                           "1\t4\t0\t1\t0\n"
                                           "2\t4\t0\t2\t0\n"
                                           "3\t4\t0\t3\t0\n");
    dg::SystemRandom random(4);
    // Six draws are two cycles of three, so the last row, id 3, is expected at positions 2 and 5.
    auto ids = Draw(*table, 4, 6, random);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(ids[5], 3);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.begin() + 3), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(table->GetConfigByIDScene(4)[1]->position.y, 2.0f);
    EXPECT_EQ(Draw(*table, 8, 1, random), (std::vector<int>{0}));
}

// Each of the three tables answers a key without a row with null. The player table is also
// searched by scene and position index together, and there both have to match.
TEST(SceneLookups, LookLimitsPlayerPositionsAndTurnAngles) {
    auto rotate = Table<ConfigSceneRotate>("IDScene\tminX\tmaxX\tminY\tmaxY\tPlayerY\n4\t-20\t30\t-60\t60\t1.6\n");
    EXPECT_EQ(rotate->GetConfigSceneRotateRecordByIDScene(4)->maxY, 60.0f);
    EXPECT_EQ(rotate->GetConfigSceneRotateRecordByIDScene(5), nullptr);

    const char* header = "PlayerPosId\tSceneId\tPosIndex\tPosX\tPosY\tPosZ\tRotateMinX\tRotateMaxX\tRotateMinY\t"
                         "RotateMaxY\tPlayerY\tSwitchL\tSwitchM\tSwitchR\n";
    // Rows 2 and 3 share scene 4 and index 2, so the pair lookup can reach only the first of them;
    // row 3 is still found by its own id.
    auto players = Table<ConfigPlayerPosition>(std::string(header) + "1\t4\t1\t0\t0\t0\t0\t0\t0\t0\t0\t-90\t0\t90\n" +
                                               "2\t4\t2\t5\t0\t0\t0\t0\t0\t0\t0\t-45\t0\t45\n" +
                                               "3\t4\t2\t9\t0\t0\t0\t0\t0\t0\t0\t-30\t0\t30\n");
    EXPECT_EQ(players->GetConfigBySceneId(4, 2)->PlayerPosId, 2) << "the earliest of two matches";
    EXPECT_EQ(players->GetConfigBySceneId(4, 3), nullptr);
    EXPECT_EQ(players->GetConfigBySceneId(5, 1), nullptr);
    EXPECT_EQ(players->GetConfigPlayerPosRecordById(3)->SwitchR, 30.0f);

    auto turns = Table<ConfigSwitchDirection>("IDMap\tL\tM\tR\n12\t-80\t0\t80\n");
    EXPECT_EQ(turns->GetConfigByMapID(12)->L, -80.0f);
    EXPECT_EQ(turns->GetConfigByMapID(13), nullptr);
}

} // namespace
} // namespace lookup_test
