// Gift and reward tables: weighted draws against the truncated sum, the route chance, the lucky-gift picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lookup6Support.h"
#include "foundation/config/ConfigDailyBonus.h"
#include "foundation/config/ConfigGiftReward.h"
#include "foundation/config/ConfigGiftRoute.h"
#include "foundation/config/ConfigLuckyMissionGift.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// The percent column holds the weights of the draw. They need not add up to 100, since the table
// draws against their own sum.
const char* kGiftHeader = "ID\tType\tvalue\tpercent\n";

// Weights 50, 30 and 20 give the bands [0, 50), [50, 80) and [80, 100), with the upper bound left
// out: draw 49 is row 1 and draw 50 is row 2. Draws of -1 and 100 lie outside the bands and give
// null. Both table classes must agree on this.
TEST(GiftLookup, DrawsMapToTheRunningSumBands) {
    auto gifts = Load<ConfigGiftReward>(std::string(kGiftHeader) + "1\t0\t100\t50\n2\t1\t5\t30\n3\t2\t1\t20\n");
    auto routes = Load<ConfigGiftRouteReward>("ID\tType\tvalue\tpercent\n1\t0\t100\t50\n2\t1\t5\t30\n3\t2\t1\t20\n");
    struct Case {
        int draw;
        int id; // 0: nothing
    } cases[] = {{0, 1}, {49, 1}, {50, 2}, {79, 2}, {80, 3}, {99, 3}, {100, 0}, {-1, 0}};
    for (const Case& c : cases) {
        auto gift = gifts->GetRewardByDraw(c.draw);
        auto route = routes->GetRewardByDraw(c.draw);
        EXPECT_EQ(gift ? gift->ID : 0, c.id) << "gift draw " << c.draw;
        EXPECT_EQ(route ? route->ID : 0, c.id) << "route draw " << c.draw;
    }
    EXPECT_FLOAT_EQ(gifts->sumPercent, 100);
    EXPECT_EQ(gifts->records()[2]->typeGiftReward, eTypeGiftReward::Grenades);
}

// How often each row comes out of the table's own draw.
template <class Table>
std::vector<int> Draws(const Table& table, int times) {
    // Slot 0 counts draws without a row, and slots 1 to 3 count rows by ID. A table passed in must
    // not hold an ID above 3.
    std::vector<int> counts(4, 0);
    for (int i = 0; i < times; ++i) {
        auto row = table.GetRadomReward();
        counts[row ? row->ID : 0]++;
    }
    return counts;
}

TEST(GiftLookup, TheDrawRangeDropsTheFractionOfTheSum) {
    lookup6::GameState state;
    // 99.5 draws in [0, 99): the band [99, 99.5) of the second row is never reached.
    auto fractional = Load<ConfigGiftReward>(std::string(kGiftHeader) + "1\t0\t1\t99\n2\t0\t1\t0.5\n");
    // Here the sum is 100, so a draw can be 99 and land in the second row's band [99, 100). About
    // 50 of the 5000 draws should do so.
    auto whole = Load<ConfigGiftReward>(std::string(kGiftHeader) + "1\t0\t1\t99\n2\t0\t1\t1\n");
    auto f = Draws(*fractional, 5000);
    auto w = Draws(*whole, 5000);
    EXPECT_EQ(f[0], 0) << "every draw of a non-empty table finds a row";
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(w[0], 0);
    EXPECT_GT(w[2], 0) << "with a whole sum the last unit is drawn";
    // A table without rows has nothing to draw from and answers null, so callers must check the
    // result.
    EXPECT_EQ(ConfigGiftReward().GetRadomReward(), nullptr);
    EXPECT_EQ(ConfigGiftRouteReward().GetRadomReward(), nullptr);
}

TEST(GiftLookup, RouteGiftChance) {
    // The twin generator below gets the same seed, 77. The two stay in step only while the twin
    // copies each draw that the table makes.
    lookup6::GameState state(77);
    auto routes = Load<ConfigGiftRouteReward>("ID\tType\tvalue\tpercent\n1\t0\t100\t60\n2\t1\t5\t40\n");
    for (int i = 0; i < 200; ++i) EXPECT_NE(routes->GetRadomZombieGiftReward(100), nullptr) << "call " << i;
    // With chance 0 a reward follows only a chance draw of 0: replay the same generator to know the draws.
    // Each of those 200 calls drew twice: the chance, then the weighted draw.
    dg::SystemRandom twin(77);
    for (int i = 0; i < 400; ++i) (void)twin.Next(0, 100);
    int rewards = 0;
    for (int i = 0; i < 2000; ++i) {
        const int chance = twin.Next(0, 100);
        auto reward = routes->GetRadomZombieGiftReward(0);
        EXPECT_EQ(reward != nullptr, chance == 0) << "call " << i;
        // A failed chance uses up one number and a successful one uses two. Without the extra draw
        // here, the twin would be one number behind from the first reward on.
        if (chance == 0) {
            (void)twin.Next(0, 100); // the weighted draw that followed
            ++rewards;
        }
    }
    // If no chance draw were 0, the loop would pass without having seen a reward. About 20 are
    // expected in 2000 calls.
    EXPECT_GT(rewards, 0);
}

// ConfigGiftReward gives an empty result even at chance 100, whereas the route table of the same
// call name gives a row.
TEST(GiftLookup, FixedAnswers) {
    auto gifts = Load<ConfigGiftReward>(std::string(kGiftHeader) + "1\t0\t100\t50\n");
    EXPECT_TRUE(gifts->GetRadomZombieGiftReward(100).empty());

    // The event reward is built without a table, which is why its ID and percent are 0.
    auto event = ConfigGiftReward::GetEventReward();
    EXPECT_EQ(event->typeGiftReward, eTypeGiftReward::Event);
    EXPECT_EQ(event->value, 1);
    EXPECT_EQ(event->ID, 0);
    EXPECT_EQ(event->percent, 0);
    EXPECT_NE(ConfigGiftReward::GetEventReward(), event) << "a new reward each time";

    auto route = Load<ConfigGiftRoute>("index\tspeed\talphaSpeed\ttimeSpawn\talphaTimeSpawn\n"
                                       "1\t1\t0\t5\t0\n2\t2\t0\t5\t0\n1\t3\t0\t5\t0\n");
    // Three rows make two entries, since index 1 occurs twice. The result is an optional, and a
    // table without rows gives no map at all, not an empty one.
    auto map = route->GetDicRecord();
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 2u);
    EXPECT_EQ(map->at(1), route->records()[2]) << "a repeated index keeps the later row";
    EXPECT_FALSE(ConfigGiftRoute().GetDicRecord().has_value());

    auto bonus = Load<ConfigDailyBonus>("day\ttype\ticon\tnum\n1\t0\tcash\t5\n2\t1\tgold\t1\n");
    ASSERT_NE(bonus->GetConfigByDay(2), nullptr);
    EXPECT_EQ(bonus->GetConfigByDay(2)->icon, "gold");
    EXPECT_EQ(bonus->GetConfigByDay(3), nullptr);
    // 258 - 256 = 2, so a lookup that cut the day to a byte before comparing would wrongly return
    // day 2.
    EXPECT_EQ(bonus->GetConfigByDay(258), nullptr) << "a day past the byte key is not day 2";
}

// Rows are tried in table order. One is skipped if its type is already taken or its chance fails,
// and the list ends at four entries, so the fifth type in the third case is left out.
TEST(GiftLookup, LuckyGiftsOnePerTypeUpToFour) {
    lookup6::GameState state;
    const std::string header = "ID\tType\tvalue\tnumber\tpercent\n";
    struct Case {
        const char* name;
        std::string rows;
        std::vector<int> ids;
    } cases[] = {
        {"two types, certain", "1\t0\t0\t100\t100\n2\t1\t0\t5\t100\n", {1, 2}},
        {"a second row of a taken type is skipped", "1\t0\t0\t100\t100\n2\t0\t0\t200\t100\n3\t1\t0\t5\t100\n",
         {1, 3}},
        {"at most four", "1\t0\t0\t1\t100\n2\t1\t0\t1\t100\n3\t2\t0\t1\t100\n4\t3\t0\t1\t100\n5\t4\t0\t1\t100\n",
         {1, 2, 3, 4}},
        {"a chance of 0 is never taken", "1\t0\t0\t1\t0\n2\t1\t0\t1\t100\n", {2}},
    };
    for (const Case& c : cases) {
        auto table = Load<ConfigLuckyMissionGift>(header + c.rows);
        // The chances in these cases are 0 or 100, so the outcome is certain and all 20 rounds
        // must give the same ids.
        for (int round = 0; round < 20; ++round) {
            std::vector<int> ids;
            for (const auto& row : table->GetRandomListLuckyMissionGift()) ids.push_back(row->ID);
            EXPECT_EQ(ids, c.ids) << c.name << ", round " << round;
        }
    }
    // An uncertain row comes with about its chance.
    auto half = Load<ConfigLuckyMissionGift>(header + "1\t0\t0\t1\t50\n");
    int taken = 0;
    // A one-row table gives a list of size 0 or 1, so the sum of the sizes is the number of times
    // the row was taken. The standard deviation of the share is about 0.008, well inside the
    // tolerance of 0.03.
    for (int i = 0; i < 4000; ++i) taken += static_cast<int>(half->GetRandomListLuckyMissionGift().size());
    EXPECT_NEAR(taken / 4000.0, 0.5, 0.03);
}

} // namespace
