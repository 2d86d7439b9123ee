// The battle record's gift map and environment cap, and the battle lookups that the battle table and the
// gun-trial battle table share: made-up battles past the table, difficulty lists and battle draws.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "LookupTestSupport.h"
#include "engine/platform/Build.h"
#include "engine/util/Random.h"

namespace lookup_test {
namespace {

using namespace KelProject;

// Writes small battle and gun-trial tables as tab-separated text, loads them and checks what the
// lookups return. BattleRow values pass through Line and Battles into one text under this header,
// which Table<T> turns into a loaded table. The typed tests run the same cases on ConfigBattle and
// ConfigGunTrainBattle. Draws use generators with fixed seeds, so a run can be repeated. A Logs
// object collects messages and is declared just ahead of the calls whose messages are counted.
const char* kBattleHeader = "battleInfoID\tdifficultInfo\tdifficultByLevel\tsuggestGun\tsuggestGunLevel\tidPosition\t"
                            "gamemoney\tpaymoney\ttype\tdesID\tid_NameIconMap\tbossID\tstrSetZombie\tmissionID\t"
                            "timeRelaxPerWave\tgiftInWave\tnumberGiftInWave\tpowDamageReceived\tnumberEnvironment\t"
                            "biasReward\tbiasHealthZombie\tlightmap\tminbattleonmap\tHealthStone\tFuelDamage\t"
                            "IDZombiePreview\tPlayerPos\n";

// Holds only the cells the tests vary; Line fills in the rest with constants. The string members
// go into the text as they stand, so a test can give an empty cell or a fraction.
struct BattleRow {
    int id = 1;
    int difficultInfo = 1;
    int difficultByLevel = 1;
    // Rows made by Battles keep this position, which is why one used position, 3, blocks all of
    // tier 1 in DifficultyListsAndDraws.
    int idPosition = 3;
    int gamemoney = 100;
    std::string giftInWave = "1";
    std::string numberGiftInWave = "1";
    int numberEnvironment = 0;
    int biasReward = 1;
    std::string biasHealthZombie = "1";
};

// The cells must stand in the order of kBattleHeader, 27 in all. The two empty ones are
// suggestGunLevel and strSetZombie. A column added to the header needs a cell at the same place
// here.
std::string Line(const BattleRow& b) {
    return std::to_string(b.id) + "\t" + std::to_string(b.difficultInfo) + "\t" + std::to_string(b.difficultByLevel) +
           "\t2\t\t" + std::to_string(b.idPosition) + "\t" + std::to_string(b.gamemoney) + "\t0\tA\t0\t0\t0\t\t1\t0\t" +
           b.giftInWave + "\t" + b.numberGiftInWave + "\t40\t" + std::to_string(b.numberEnvironment) + "\t" +
           std::to_string(b.biasReward) + "\t" + b.biasHealthZombie + "\t0\t1\t1\t100\t0\t1\n";
}

// Battles 1 to `rows` (tier 1, difficulty 1) followed by the given extra rows.
std::string Battles(int rows, const std::vector<BattleRow>& extra) {
    // With rows = 0 the text holds the header and the extra rows only, which the environment test
    // uses to control every record.
    std::string text = kBattleHeader;
    for (int id = 1; id <= rows; ++id) {
        BattleRow row;
        row.id = id;
        text += Line(row);
    }
    for (const BattleRow& row : extra) text += Line(row);
    return text;
}

// Builds the pattern row from which battles past the table are made. Callers give it a negative
// id, so it never meets the ordinary ids that count up from 1.
BattleRow Infinity(int id, int gamemoney, const std::string& biasHealth = "1") {
    BattleRow row;
    row.id = id;
    row.gamemoney = gamemoney;
    row.biasHealthZombie = biasHealth;
    return row;
}

TEST(BattleRecord, GiftCellsGiveTheGiftsOfEachWave) {
    struct Case {
        const char* name;
        const char* waves;
        const char* counts;
        std::map<int, int> gifts;
    };
    // The n-th wave takes the n-th count, both cells being split at semicolons. With waves 3;5;7
    // and counts 1;2, wave 3 gets 1, wave 5 gets 2 and wave 7, having no partner, gets 0.
    const Case cases[] = {
        {"a count missing from the second cell is 0", "3;5;7", "1;2", {{3, 1}, {5, 2}, {7, 0}}},
        {"a repeated wave keeps its last count", "4;4", "1;9", {{4, 9}}},
        {"counts past the waves are not used", "2", "5;6", {{2, 5}}},
        {"no waves, no gifts", "", "3", {}},
        {"waves without counts", "8", "", {{8, 0}}},
    };
    for (const Case& c : cases) {
        BattleConfig battle;
        battle.giftInWave = c.waves;
        battle.numberGiftInWave = c.counts;
        battle.dicNumberGiftInWave[99] = 1; // a stale entry: ParseData starts from an empty map
        battle.ParseData();
        EXPECT_EQ(battle.dicNumberGiftInWave, c.gifts) << c.name;
    }
    // An empty part between two semicolons is an error, although a wholly empty cell simply means
    // no waves or no counts.
    const Case broken[] = {
        {"a wave that is not a number", "3;x", "1;1", {}},
        {"an empty wave between two", "3;;5", "1;1;1", {}},
        {"a count that is not a number", "3", "many", {}},
    };
    for (const Case& c : broken) {
        BattleConfig battle;
        battle.giftInWave = c.waves;
        battle.numberGiftInWave = c.counts;
        EXPECT_THROW(battle.ParseData(), VorFramework::ConfigFormatException) << c.name;
    }
}

class BattleEnvironment : public CatalogueFields {};

TEST_F(BattleEnvironment, EnvironmentObjectsAreCappedAtTheScenesPositions) {
    std::string positions = "ID\tIDScene\tpX\tpY\tpZ\tiTypeEnviroment\n";
    // Scene 4 gets three positions here and scene 5 gets six from the next loop (ids 4 to 9).
    // Scene 9 gets none.
    for (int i = 1; i <= 3; ++i) positions += std::to_string(i) + "\t4\t0\t0\t0\t0\n";
    for (int i = 4; i <= 9; ++i) positions += std::to_string(i) + "\t5\t0\t0\t0\t1\n";
    // This table has to be in the catalogue before the battle table loads, because the cap is
    // applied during loading and reads it from there.
    config().configEnvironmentPosition = Table<ConfigEnvironmentPosition>(positions);

    struct Case {
        const char* name;
        // The number kept is the smaller of the number wanted and the scene's positions: scene 4
        // wants 5 and has 3, so 3 remain, while scene 5 wants 5 and has 6, so 5 remain.
        int scene, wanted, kept;
    };
    const Case cases[] = {
        {"more than the scene has", 4, 5, 3},
        {"fewer than the scene has", 5, 5, 5},
        {"exactly as many", 4, 3, 3},
        {"a scene without positions", 9, 2, 0},
    };
    std::vector<BattleRow> rows;
    for (const Case& c : cases) {
        BattleRow row;
        row.id = static_cast<int>(rows.size()) + 1;
        row.idPosition = c.scene;
        row.numberEnvironment = c.wanted;
        rows.push_back(row);
    }
    auto table = Table<ConfigBattle>(Battles(0, rows)); // capped while it loads
    // Rows were added in case order and the table keeps text order, so record i answers case i.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(table->records()[i]->numberEnvironment, cases[i].kept) << cases[i].name;

    // The same rows are loaded again with only the position table gone. The first row then keeps
    // its 5 instead of falling to 3, and loading has to cope with the null pointer.
    config().configEnvironmentPosition = nullptr;
    auto uncapped = Table<ConfigBattle>(Battles(0, rows));
    EXPECT_EQ(uncapped->records().front()->numberEnvironment, 5) << "no position table, no cap";
}

// The same lookups on both battle tables; only their log texts differ.
template <class T>
class BattleTables : public ::testing::Test {
protected:
    // Gives the start of the error line for the table type under test; the tests append the tier
    // and the difficulty, as in "2 difficult 3".
    static const char* MissingText() {
        return std::is_same_v<T, ConfigBattle> ? "Thieu config : level " : "Missing config : level ";
    }
    // GoogleTest builds a new fixture for each test, so each one starts from the same sequence
    // whatever ran before it.
    dg::SystemRandom random{7};
};
using TableTypes = ::testing::Types<ConfigBattle, ConfigGunTrainBattle>;
// Each TYPED_TEST runs once per listed type. Fixture members need this-> inside the tests because
// the base class depends on the type parameter.
TYPED_TEST_SUITE(BattleTables, TableTypes);

TYPED_TEST(BattleTables, BattlesPastTheTableAreMadeOnceFromAnInfinityRow) {
    auto table = Table<TypeParam>(Battles(10, {Infinity(-1, 2000, "1.5")}));
    int limit = 0;
    // Battle 13 is 3 past the 10 ordinary rows. The reward is therefore 2000 + 3 * 1000 = 5000 and
    // the health bias 1.5 + 3 = 4.5. The limit goes in by reference and comes back changed.
    auto made = table->GetConfigByID(13, limit, this->random);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->battleInfoID, 13);
    EXPECT_EQ(made->gamemoney, 2000 + 3 * 1000);
    EXPECT_FLOAT_EQ(made->biasHealthZombie, 1.5f + 3);
    EXPECT_EQ(limit, 300000) << "a reward limit of 0 is first set, then raised to the least limit";
    // Pointers are compared, so the table has to keep the battle it made and hand it out again
    // rather than draw and build a second one.
    EXPECT_EQ(table->GetConfigByID(13, limit, this->random), made) << "the same object on the next call";
    // The count stays at 10: neither the infinity row nor the battle just made is added to it. The
    // distance past the table is measured from this number.
    EXPECT_EQ(table->tempCountMap, 10);
    auto own = table->GetConfigByID(5, limit, this->random);
    EXPECT_EQ(own, table->template FindRecordByIndex<std::int32_t>("battleInfoID", 5)) << "a row of the table is its own";
    auto pattern = table->template FindRecordByIndex<std::int32_t>("battleInfoID", -1);
    // The made battle has to be a copy. If the increase were written into the pattern row, each
    // further battle would start from an already raised reward.
    EXPECT_EQ(pattern->gamemoney, 2000) << "the infinity row keeps its numbers";
    EXPECT_EQ(table->GetConfigByID(-1, limit, this->random), pattern);
}

TYPED_TEST(BattleTables, MadeUpRewardsSaturateAndStayUnderTheRewardLimit) {
    struct Case {
        const char* name;
        int limitBefore, id;
        std::string biasHealth;
        int gamemoney, limitAfter;
        float biasHealthZombie;
    };
    // Id 408 is 398 past the table, so its reward is 2000 + 398000 = 400000 and its bias 1 + 398 =
    // 399. A starting limit of 0 takes over that reward, while a limit of 350000 cuts it. In the
    // last case the bias is -10 + 3 = -7, which is replaced by 2147483648.
    const Case cases[] = {
        {"a limit above the reward", 400000, 13, "1", 5000, 400000, 4.0f},
        {"a limit below the least limit is raised", 1000, 13, "1", 5000, 300000, 4.0f},
        {"a first reward above the least limit sets the limit", 0, 10 + 398, "1", 400000, 400000, 399.0f},
        {"the reward is cut to the limit", 350000, 10 + 398, "1", 350000, 350000, 399.0f},
        {"a reward past the int range saturates, then the limit cuts it", 0, 2147483647, "1", 2147483647,
         2147483647, 2147483647.0f - 10 + 1},
        {"hit points that end at 0 or below", 0, 13, "-10", 5000, 300000, 2147483648.0f},
    };
    for (const Case& c : cases) {
        // The table is new for each case because made battles are kept: a second request for id 13
        // or 408 would return the earlier case's object.
        auto table = Table<TypeParam>(Battles(10, {Infinity(-1, 2000, c.biasHealth)}));
        int limit = c.limitBefore;
        auto made = table->GetConfigByID(c.id, limit, this->random);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->gamemoney, c.gamemoney) << c.name;
        EXPECT_EQ(limit, c.limitAfter) << c.name;
        // Near 2147483648 neighbouring floats are at least 128 apart, so the -10 + 1 in the
        // expected value is lost to rounding.
        EXPECT_FLOAT_EQ(made->biasHealthZombie, c.biasHealthZombie) << c.name;
    }
}

TYPED_TEST(BattleTables, TheInfinityRowIsDrawnAndItsAbsenceIsNothing) {
    auto table = Table<TypeParam>(Battles(10, {Infinity(-1, 2000), Infinity(-2, 7000)}));
    std::set<int> bases;
    int limit = 0;
    // Every id is asked for once, since a repeated id would return the kept battle without a new
    // draw.
    for (int id = 15; id < 45; ++id) {
        auto made = table->GetConfigByID(id, limit, this->random);
        ASSERT_NE(made, nullptr);
        // Taking off the increase leaves the pattern's own reward: id 15 made from the second row
        // has 7000 + 5000 = 12000, which gives 7000 again. The largest reward here is 41000, far
        // below the least limit of 300000, so no cut disturbs the sum.
        bases.insert(made->gamemoney - (id - 10) * 1000);
    }
    EXPECT_EQ(bases, (std::set<int>{2000, 7000})) << "both infinity rows are drawn, nothing else";
    EXPECT_EQ(table->listRanBattleInfinity.size(), 2u);

    auto plain = Table<TypeParam>(Battles(10, {}));
    Logs logs;
    // Without an infinity row both calls give null, and together they log exactly one error.
    EXPECT_EQ(plain->GetConfigByID(15, limit, this->random), nullptr);
    EXPECT_EQ(plain->GetAutoInitBattle(this->random), nullptr);
    EXPECT_EQ(logs.errors.size(), 1u);
    EXPECT_EQ(TypeParam().GetConfigByID(3, limit, this->random), nullptr) << "a table that never loaded";
}

TYPED_TEST(BattleTables, DifficultyListsAndDraws) {
    auto row = [](int id, int difficultInfo, int tier, int position, int biasReward) {
        BattleRow r;
        r.id = id;
        r.difficultInfo = difficultInfo;
        r.difficultByLevel = tier;
        r.idPosition = position;
        r.biasReward = biasReward;
        return r;
    };
    // Tier 1 is covered by battles 1 and 2 (difficulty 1, positions 3); the rest are at tiers 2 and 3.
    auto table = Table<TypeParam>(Battles(2, {row(20, 2, 2, 4, 1), row(21, 2, 3, 5, 1), row(22, 2, 3, 6, 1),
                                              row(23, 2, 3, 7, 2), row(24, 3, 3, 8, 5), row(25, 2, 2, 9, 3)}));
    EXPECT_EQ(table->maxDifficuleByLevel, 3);
    // Collects the ids in list order, so the expectations below fix the order of the lists as well
    // as their content.
    auto ids = [](const auto& list) {
        std::vector<int> out;
        for (const auto& r : list) out.push_back(r->battleInfoID);
        return out;
    };
    struct Case {
        const char* name;
        int tier, difficult;
        std::vector<int> used;
        std::vector<int> ordinary, bonus;
    };
    // Ordinary battles have biasReward 1 and must match both tier and difficulty. Bonus battles
    // have a higher biasReward and match on tier alone, so battle 24 of difficulty 3 appears in a
    // request for difficulty 2. With positions 5 and 8 in use, battles 21 and 24 drop out.
    const Case cases[] = {
        {"the ordinary and the bonus battles of a tier", 3, 2, {}, {21, 22}, {23, 24}},
        {"a tier above every row's is the highest", 9, 2, {}, {21, 22}, {23, 24}},
        {"positions in use are left out", 3, 2, {5, 8}, {22}, {23}},
        {"the difficulty picks the ordinary battles only", 2, 3, {}, {}, {25}},
        {"tier 1", 1, 1, {}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(table->GetListDifficultByLevel(c.tier, c.difficult, c.used)), c.ordinary) << c.name;
        EXPECT_EQ(ids(table->GetListDifficultByLevelBonus(c.tier, c.difficult, c.used)), c.bonus) << c.name;
    }

    std::set<std::pair<int, int>> drawn; // (battle, position)
    // Forty draws from two candidates are enough to meet both, and the fixed seed keeps the
    // outcome the same on each run. The pair shows that the position written to idPos belongs to
    // the battle returned.
    for (int i = 0; i < 40; ++i) {
        int idPos = -1;
        int id = table->GetRandomIDMedium(3, idPos, {}, this->random);
        drawn.insert({id, idPos});
    }
    EXPECT_EQ(drawn, (std::set<std::pair<int, int>>{{21, 5}, {22, 6}}));
    int idPos = -1;
    EXPECT_EQ(table->GetRandomIDBonus(2, idPos, {}, this->random), 25);
    EXPECT_EQ(idPos, 9);
    // This call comes before the Logs object below, so whatever it logs stays out of the count of
    // two.
    EXPECT_EQ(table->GetRandomIDEasy(1, idPos, {3}, this->random), 0) << "every tier-1 position is in use";

    Logs logs;
    // Starting from -1 shows that a failed draw also writes the position, setting it to 0 along
    // with the returned id.
    idPos = -1;
    EXPECT_EQ(table->GetRandomIDHard(2, idPos, {}, this->random), 0);
    EXPECT_EQ(idPos, 0);
    EXPECT_EQ(table->GetRandomIDBonus(1, 4, idPos, {}, this->random), 0);
    ASSERT_EQ(logs.errors.size(), 2u);
    EXPECT_EQ(logs.errors[0], std::string(this->MissingText()) + "2 difficult 3");
    EXPECT_EQ(logs.errors[1], std::string(this->MissingText()) + "1 difficult 4");
}

TEST(BattleRecord, DefaultsCopiesAndTheDebugBlock) {
    BattleConfig battle;
    battle.setDefault();
    EXPECT_EQ(battle.type, "A");
    EXPECT_EQ(battle.powDamageReceived, 40);
    EXPECT_EQ(battle.FuelDamage, 100);
    EXPECT_EQ(battle.biasReward, 1);
    EXPECT_EQ(battle.suggestGunLevel, 0);
    battle.battleInfoID = 12;
    battle.dicNumberGiftInWave[2] = 3;
    auto copy = battle.Clone();
    EXPECT_EQ(copy->battleInfoID, 12);
    // Reading with at() throws if the clone lacks the entry, where operator[] would quietly add
    // one.
    EXPECT_EQ(copy->dicNumberGiftInWave.at(2), 3);

    // The development setting is global, so it is forced on only around the print and given back
    // with nullopt before the checks.
    dg::Build::SetDevelopmentForTests(true);
    Logs logs;
    battle.PrintDebug();
    dg::Build::SetDevelopmentForTests(std::nullopt);
    ASSERT_EQ(logs.lines.size(), 1u);
    // The whole block arrives as one log entry with line breaks inside it. Apart from the id set
    // above, the values are those setDefault gives.
    EXPECT_EQ(logs.lines[0], "BattleConfigRecord:\n--- battleInfoID:12\n--- difficultInfo:1\n--- difficultByLevel:1\n"
                             "--- suggestGun:2\n--- suggestGunLevel:0\n--- idPosition:2\n--- gamemoney:0\n"
                             "--- paymoney:0\n--- FuelDamage:100\n--- IDZombiePreview:0\n");
}

TEST(GunTrialMissions, ABattleInTheGunsRange) {
    auto table = Table<ConfigGunTrainMissionDetail>("gunId\tgunName\tbattleMin\tbattleMax\n"
                                                    "4\tMP5\t2\t4\n"
                                                    "4\tMP5 again\t9\t9\n"
                                                    "5\tAK47\t7\t7\n"
                                                    "6\tM4\t8\t3\n");
    // GetTrainMissionByGun takes no generator, so the shared one is seeded to make the draws
    // repeatable.
    dg::Random::InitState(11);
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(table->GetTrainMissionByGun(4));
    // The second row for gun 4 holds only battle 9, whose absence from the set shows that later
    // rows of the same gun are ignored.
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4})) << "both ends included, the first row of the gun";
    EXPECT_EQ(table->GetTrainMissionByGun(5), 7);
    EXPECT_EQ(table->GetTrainMissionByGun(6), 8) << "a reversed range gives its lower end";
    // A gun without a row gives 0 instead of an error.
    EXPECT_EQ(table->GetTrainMissionByGun(7), 0);

    dg::Build::SetDevelopmentForTests(true);
    Logs logs;
    table->records().front()->PrintDebug();
    dg::Build::SetDevelopmentForTests(std::nullopt);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0], "GunTrainMissionDetailRecord:\n--- gunId:4\n--- gunName:MP5\n--- battleMin:2\n"
                             "--- battleMax:4\n");
}

} // namespace
} // namespace lookup_test
