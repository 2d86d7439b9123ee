// The skill, effect, zombie, combo, head-shot gold and fence tables.
#include <gtest/gtest.h>

#include <string>

#include "LookupTestSupport.h"
#include "foundation/config/ConfigFence.h"

namespace lookup_test {
namespace {

using namespace KelProject;

// Builds small tab-separated tables as text in memory and checks what each config table's lookup
// gives for hits, edge values and misses. Each test loads its own table through Table, so no test
// depends on rows or changes made by another. Where a lookup has several edge cases, they stand in
// a local array of named cases, and the name is printed when one fails. A miss looks different
// from table to table: a null row, an empty text, a missing value with a logged error, or a
// default amount of gold. The tests fix these differences as much as the found values.
TEST(SkillEffects, FolderAndStepNameOfEachSkillStep) {
    // The second line has words even in the number column Type, so it can only load because this
    // table skips it. The empty cells of the ice row are kept as places: its TABs still count up
    // to step 6.
    auto table = Table<ConfigSkillSpAbEff>("Type\tFolder\tStep1\tStep2\tStep3\tStep4\tStep5\tStep6\n"
                                           "type\tfolder\tstep 1\tstep 2\tstep 3\tstep 4\tstep 5\tstep 6\n"
                                           "3\tEffects/Lightning/\tcharge\t\t\t\tbolt\tfade\n"
                                           "2\tEffects/Ice/\tcharge\t\t\t\t\t\n");
    struct Case {
        const char* name;
        int type, step;
        const char* path;
    };
    // Steps count from 1 to 6, and both neighbours, 0 and 7, give the empty text. 256 + 3 would
    // become 3 if cut to 8 bits and would then find the lightning row's "bolt", so the empty
    // result shows that the type is compared before any narrowing.
    const Case cases[] = {
        {"folder and cell joined without a separator", 3, 5, "Effects/Lightning/bolt"},
        {"the first step", 3, 1, "Effects/Lightning/charge"},
        {"the last step", 3, 6, "Effects/Lightning/fade"},
        {"an empty cell has no effect", 2, 5, ""},
        {"step 7 is no step", 3, 7, ""},
        {"step 0 is no step", 3, 0, ""},
        {"a skill type without a row", 1, 1, ""},
        {"a type past the 8-bit types", 256 + 3, 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(table->GetSkillSpAbEff(c.type, c.step), c.path) << c.name;
    // The overload for an 8-bit type hands out the whole row instead of a joined path. The
    // assertion stops the test here on a null row, before the next line reads through it.
    ASSERT_NE(table->GetSkillSpAbEff(std::uint8_t{2}), nullptr);
    EXPECT_EQ(table->GetSkillSpAbEff(std::uint8_t{2})->Folder, "Effects/Ice/");
    EXPECT_EQ(table->GetAllConfig().size(), 2u) << "the second header line is not a row";
}

TEST(Effects, PathById) {
    // Unlike the skill effects above, this table has one header line, and its first row follows
    // directly.
    auto table = Table<ConfigEff>("id\ttype\tpath\tdes\tnum\n"
                                  "5\teff\tEffects/BeShoot\tblood\t4\n"
                                  "87\tsound\tSounds/MultiKill\tvoice\t1\n");
    // Ties the enum to the table: BeShoot must have the number 5, the id of the row with this
    // path.
    EXPECT_EQ(table->GetPathByName(static_cast<int>(EffectID::BeShoot)), "Effects/BeShoot");
    EXPECT_EQ(table->GetPathByName(87), "Sounds/MultiKill");
    EXPECT_EQ(table->GetPathByName(6), "") << "an id without a row is the empty text, not an error";
    // 65536 + 5 keeps only its low 16 bits, which are 5, so it finds the same row as id 5.
    EXPECT_EQ(table->GetPathByName(65536 + 5), "Effects/BeShoot") << "the id is taken as 16 bits";
    EXPECT_EQ(table->GetAllConfig().size(), 2u);
}

TEST(SkillTree, NodesByTreeBranchLeafAndLevel) {
    const char* header = "skillId\ttree\tbranch\tleaf\tlevel\ttotalDam\tareaOfEffect\tnumChain\ttimeAlive\t"
                         "damPerSecond\tspecialEff\tHP\tisDefault\tdes\n";
    // Skills 2 and 4 share node 1_1_1 and level 2 on purpose, to show which one a lookup returns.
    // Skill 5 has the only two-digit branch, needed for the key checks below.
    auto table = Table<ConfigSkillSpAb>(std::string(header) +
                                        "1\t1\t1\t1\t1\t40\t4\t0\t0\t5\t0\t0\t1\tfire\n"
                                        "2\t1\t1\t1\t2\t80\t4\t0\t0\t5\t0\t0\t\tfire 2\n"
                                        "3\t1\t2\t1\t1\t20\t5\t0\t0\t0\t2\t0\t1\tice\n"
                                        "4\t1\t1\t1\t2\t90\t4\t0\t0\t5\t0\t0\t0\tfire 2 again\n"
                                        "5\t1\t12\t3\t1\t10\t0\t3\t2\t0\t0\t0\t0\tlightning\n");
    struct Case {
        const char* name;
        int tree, branch, leaf, level;
        int skillId; // 0: nothing
    };
    // Without separators, tree 1, branch 12, leaf 3 and tree 1, branch 1, leaf 23 would both
    // become 1123. The last case would then find skill 5 instead of nothing.
    const Case cases[] = {
        {"a node at level 1", 1, 1, 1, 1, 1},
        {"a later row of the same node and level wins", 1, 1, 1, 2, 4},
        {"a two-digit branch", 1, 12, 3, 1, 5},
        {"a level the node lacks", 1, 2, 1, 2, 0},
        {"a node no row has", 2, 1, 1, 1, 0},
        {"the digits of 1_12_3 do not run together", 1, 1, 23, 1, 0},
    };
    for (const Case& c : cases) {
        auto row = table->GetFireSpAb(c.tree, c.branch, c.leaf, c.level);
        if (c.skillId == 0) {
            EXPECT_EQ(row, nullptr) << c.name;
        } else {
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_EQ(row->skillId, c.skillId) << c.name;
        }
    }
    // The text overload takes the node already joined as tree_branch_leaf, with the level apart.
    EXPECT_EQ(table->GetFireSpAb("1_2_1", 1)->skillId, 3);

    // The graph has one row for each of the three nodes, here the level 1 row, in table order.
    // Skill 5 is in it although its isDefault is 0.
    auto graph = table->GetSpAbDefaultGraph();
    ASSERT_EQ(graph.size(), 3u);
    EXPECT_EQ(graph[0]->skillId, 1);
    EXPECT_EQ(graph[1]->skillId, 3);
    EXPECT_EQ(graph[2]->skillId, 5);
    // The text form is narrower than the graph: node 1_12_3 is left out, because only skills 1 and
    // 3 have isDefault set to 1.
    EXPECT_EQ(table->GetSpAbDefaultData(), "1_1_1:1;1_2_1:1;");
}

const char* kZombieHeader = "zombieId\tzombieType\tname\ttotalHP\theadHP\tbodyHP\tlArmHP\trArmHP\tlLegHP\trLegHP\t"
                            "damage\tattackSpeed\thatId\tshieldId\tstrLocalScale\tgiftPercent\tendurance\tarmor\t"
                            "speedRegenArmor\trightAimBoss\n";

// Makes one row for kZombieHeader in which only the id and the strLocalScale cell vary. The cells
// must stay in the header's order, with the scale as the 15th of 20, or the values land in other
// fields.
std::string Zombie(int id, const std::string& scale) {
    return std::to_string(id) + "\t1\twalker\t100\t30\t40\t10\t10\t5\t5\t10\t1\t0\t0\t" + scale + "\t0\t1\t0\t0\t0\n";
}

TEST(Zombies, LocalScaleFromItsThreeNumbers) {
    auto table = Table<ConfigZombie>(std::string(kZombieHeader) + Zombie(1, "1;1.2;1") + Zombie(2, "1;1.2") +
                                     Zombie(3, "2;3;4;5") + Zombie(4, ""));
    struct Case {
        const char* name;
        int zombieId;
        float x, y, z;
    };
    // A scale is taken whole or not at all: with "1;1.2" even x stays 0, not 1. Numbers after the
    // third are ignored.
    const Case cases[] = {
        {"three numbers", 1, 1.0f, 1.2f, 1.0f},
        {"two numbers keep the default", 2, 0, 0, 0},
        {"the first three of four", 3, 2.0f, 3.0f, 4.0f},
        {"an empty cell keeps the default", 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto zombie = table->GetZombieRecord(c.zombieId);
        ASSERT_NE(zombie, nullptr) << c.name;
        // The comparison is exact, so the cell "1.2" must be read as the very float that the
        // literal 1.2f gives.
        EXPECT_EQ(zombie->localScale.x, c.x) << c.name;
        EXPECT_EQ(zombie->localScale.y, c.y) << c.name;
        EXPECT_EQ(zombie->localScale.z, c.z) << c.name;
    }
    EXPECT_EQ(table->GetZombieRecord(5), nullptr);
    // Too few numbers are tolerated, but a part that is not a number throws while the table is
    // being built, before any lookup.
    EXPECT_THROW(Table<ConfigZombie>(std::string(kZombieHeader) + Zombie(1, "1;tall;1")),
                 VorFramework::ConfigFormatException);
}

TEST(Zombies, StepLengthsByTypeWalkAndSpeed) {
    // Each id is made of its type digits: 100 * zombieType + 10 * animType + speedType, so 3, 2, 1
    // gives 321. Rows 321 and 312 differ only in the order of the last two, which catches swapped
    // arguments.
    auto table = Table<ConfigStepDistance>("id\tzombieType\tanimType\tspeedType\tdistance\ttime\n"
                                           "second header line\t\t\t\t\t\n"
                                           "321\t3\t2\t1\t1.5\t0.5\n"
                                           "312\t3\t1\t2\t9\t3\n"
                                           "100\t1\t0\t0\t2\t0\n");
    auto row = table->GetStepDistancebyTypes(3, 2, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 321);
    EXPECT_EQ(table->GetStepDistancebyTypes(3, 1, 2)->id, 312);
    EXPECT_EQ(table->GetStepDistancebyTypes(2147483647, 0, 0), nullptr) << "an id past the int range has no row";
    // Speed is distance over time: 1.5 / 0.5 = 3.
    EXPECT_FLOAT_EQ(table->GetSpeed(3, 2, 1).value(), 3.0f);
    EXPECT_EQ(table->GetSpeed(1, 0, 0).value(), 0.0f) << "a step of no time has no speed";
    Logs logs;
    // A combination without a row gives no value and logs one error. That differs from the step of
    // no time above, which has a value, 0.
    EXPECT_FALSE(table->GetSpeed(4, 0, 0).has_value());
    EXPECT_EQ(logs.errors.size(), 1u);
}

TEST(Zombies, LookTextsByTypeHatAndShieldDigits) {
    // The key is the three cells written one after another: 1, 11, 0 and 11, 1, 0 both give
    // "1110". Here the first row wins, while in the skill tree the later one does. Empty cells
    // count as 0, so the last row's key is "1200" and not "12".
    auto table = Table<ConfigInfoZB>("TypeZombie\tHaveHat\tHaveShield\tIdString\tdes\n"
                                     "1\t11\t0\t500\tfirst\n"
                                     "11\t1\t0\t501\tsecond\n"
                                     "12\t\t\t502\tbare\n");
    EXPECT_EQ(table->GetConfigByKeyFind("1110")->IdString, 500) << "colliding digits: the first row";
    EXPECT_EQ(table->GetConfigByKeyFind("1200")->IdString, 502);
    EXPECT_EQ(table->GetConfigByKeyFind("120"), nullptr);
}

TEST(ZombieTables, IndexLookupsFindTheirRows) {
    // The line starting with "//" has no number for zombieType, yet the table loads and type 7 is
    // found after it.
    auto types = Table<ConfigZombieType>("zombieType\tname\ttotalHP\theadHP\tbodyHP\tlArmHP\trArmHP\tlLegHP\trLegHP\t"
                                         "damage\tattackSpeed\n"
                                         "// the troll\n"
                                         "7\ttroll\t900\t300\t300\t75\t75\t75\t75\t40\t2\n");
    EXPECT_EQ(types->GetZombieType(7)->name, "troll");
    EXPECT_EQ(types->GetZombieType(8), nullptr);
    auto equipment = Table<ConfigEquipment>("EquipmentId\tEquipmentType\tSourceName\tHp\tDamage\n"
                                            "11\t1\thelmet\t50\t0\n");
    EXPECT_EQ(equipment->GetEquipmentItem(11)->SourceName, "helmet");
    EXPECT_EQ(equipment->GetEquipmentItem(12), nullptr);
    auto fences = Table<ConfigFence>("idFence\tHP\n3\t250\n");
    EXPECT_EQ(fences->GetFenceBygId(3)->HP, 250);
    EXPECT_EQ(fences->GetFenceBygId(4), nullptr);
}

TEST(Combos, TheLastThresholdReachedAsAFreshCopy) {
    auto table = Table<ConfigCombo>("ID\tfrom\tDescription\tgold\tsound\n"
                                    "1\t1\tdouble\t10\t87\n"
                                    "2\t5\tspree\t20\t89\n"
                                    "3\t10\tmassacre\t30\t93\n");
    struct Case {
        const char* name;
        int combo;
        int id; // 0: nothing
    };
    // The row returned is the last whose "from" is not above the combo: 7 has passed 5 but not 10,
    // so it gets row 2. 255 is the largest combo the 8-bit parameter can hold.
    const Case cases[] = {
        {"below the first threshold", 0, 0},
        {"at the first", 1, 1},
        {"between two", 7, 2},
        {"at the last", 10, 3},
        {"far past the last", 255, 3},
    };
    for (const Case& c : cases) {
        auto row = table->GetGoldAtCombo(static_cast<std::uint8_t>(c.combo));
        if (c.id == 0) {
            EXPECT_EQ(row, nullptr) << c.name;
        } else {
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_EQ(row->ID, c.id) << c.name;
        }
    }
    auto copy = table->GetGoldAtCombo(7);
    // The sound cell's number, 89, is read straight into the enum as KillingSpree.
    EXPECT_EQ(copy->eSound, EffectID::KillingSpree);
    EXPECT_EQ(copy->Description, "spree");
    // This compares addresses, not contents. The first copy is still held, so a second object
    // cannot reuse its address.
    EXPECT_NE(copy, table->GetGoldAtCombo(7));
    copy->gold = 999;
    EXPECT_EQ(table->GetGoldAtCombo(7)->gold, 20) << "changing the copy leaves the table alone";
    EXPECT_EQ(table->GetAll().size(), 3u);
}

TEST(HeadShotGold, TheLastRankReachedOrOne) {
    auto table = Table<ConfigMoneyHeadShot>("ID\tfromRank\tgold\n1\t1\t1\n2\t10\t2\n3\t20\t3\n");
    const ConfigMoneyHeadShot empty;
    struct Case {
        const char* name;
        const ConfigMoneyHeadShot* rows;
        int level, gold;
    };
    // Level 15 has reached rank 10 but not 20, so it gives 2. The table that was never loaded
    // shows that the 1 is a fallback of the lookup itself and needs no row to come from.
    const Case cases[] = {
        {"between two ranks", table.get(), 15, 2},
        {"at a rank", table.get(), 20, 3},
        {"past the last", table.get(), 300, 3},
        {"below every rank", table.get(), 0, 1},
        {"an empty table", &empty, 15, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rows->GetGoldAtCombo(c.level), c.gold) << c.name;
}

} // namespace
} // namespace lookup_test
