// The parameter, key, wave-battle, random-scene and rate tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LookupTestSupport.h"

namespace lookup_test {
namespace {

using namespace KelProject;

// Both tables skip comment lines, indented or not, and look rows up by id and not by position:
// parameter 3 is the second row, and the absent 2 gives an empty optional. That keeps a missing
// parameter apart from one whose value is 0.
TEST(Params, ValuesByIdAndNothingForAMissingId) {
    auto params = Table<ConfigParam>("paramId\tname\tvalue\n"
                                     "// the zombie buff\n"
                                     "1\tCooldown\t12.5\n"
                                     "  // indented comments too\n"
                                     "3\tSpeedUp\t1.25\n");
    auto keys = Table<ConfigKey>("paramId\tname\tkey\n"
                                 "// the advert network\n"
                                 "1\tAPP_ID_ANDROID\tapp-android\n"
                                 "2\tSECRET_ID_ANDROID\tsecret-android\n");
    // Created after both loads, so only the two missed lookups are counted.
    Logs logs;
    EXPECT_EQ(params->GetValue(1), 12.5f);
    EXPECT_EQ(params->GetValue(3), 1.25f);
    EXPECT_EQ(params->GetValue(2), std::nullopt);
    EXPECT_EQ(keys->GetValue(2), "secret-android");
    EXPECT_EQ(keys->GetValue(4), std::nullopt);
    EXPECT_EQ(logs.errors.size(), 2u) << "every missing id says so";
    EXPECT_EQ(keys->count(), 2u);
}

TEST(WaveBattles, EveryRowOfALevelInFileOrder) {
    // The row of level 4 splits the two of level 3, so grouping has to gather rows that are not
    // neighbours.
    auto table = Table<ConfigWaveBattle>("level\twave\tcompetency\n3\t1\t0.5\n4\t1\t0.7\n3\t2\t0.9\n");
    auto rows = table->GetWaveBattle(3);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->wave, 1);
    EXPECT_EQ((*rows)[1]->wave, 2);
    // The same address on a second call shows that the list is not rebuilt for each lookup.
    EXPECT_EQ(table->GetWaveBattle(3), rows) << "the index's own list";
    EXPECT_EQ(table->GetWaveBattle(4)->size(), 1u);
    EXPECT_EQ(table->GetWaveBattle(5), nullptr);
}

TEST(RandomScenes, ANameOfAnyRowFromTheTablesOwnGenerator) {
    auto table = Table<ConfigOBRandomScene>("tt\tname\n1\tstreet\n// not a scene\n2\tyard\n3\troof\n");
    // Replaces the table's own generator with a seeded one, so the forty draws below give the same
    // names on every run.
    table->ran = dg::SystemRandom(21);
    std::set<std::string> names;
    // The set drops repeats, so it must end up with exactly the three names; text from the comment
    // line would show up as a fourth.
    for (int i = 0; i < 40; ++i) names.insert(table->GetRandomName());
    EXPECT_EQ(names, (std::set<std::string>{"street", "yard", "roof"}));

    ConfigOBRandomScene empty;
    Logs logs;
    EXPECT_EQ(empty.GetRandomName(), "");
    EXPECT_EQ(logs.errors.size(), 1u);
}

TEST(Rates, ModesById) {
    // The only row has mode id 2, so asking for 1 must fail even though it is the first row.
    auto competency = Table<ConfigRateCompetency>("modeId\tmodeName\tX\tY\tZ\tT\n2\thard\t1\t2\t3\t4\n");
    EXPECT_EQ(competency->GetRateCompetency(2)->T, 4.0f);
    EXPECT_EQ(competency->GetRateCompetency(1), nullptr);
    auto groups = Table<ConfigRateGroupZombie>("modeId\tmodeName\tweakZombie\tnormalZombie\tstrongZombie\n"
                                               "1\teasy\t60\t30\t10\n");
    EXPECT_EQ(groups->GetRateGroupZombie(1)->strongZombie, 10);
    EXPECT_EQ(groups->GetRateGroupZombie(2), nullptr);
}

} // namespace
} // namespace lookup_test
