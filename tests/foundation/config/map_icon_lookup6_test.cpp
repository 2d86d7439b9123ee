// The four map icon tables: their lookups and the icon "random" pick, which always takes the first match.
#include <gtest/gtest.h>

#include "Lookup6Support.h"
#include "foundation/config/ConfigBossOnMapByLevel.h"
#include "foundation/config/ConfigDefaultIcon.h"
#include "foundation/config/ConfigIconOnMapUI.h"
#include "foundation/config/ConfigPosition.h"

namespace {

using namespace KelProject;
using lookup6::Load;

// Four icon rows share one table: ids 5, 7 and 3 for battles and 9 for a lower-case letter. The
// pick goes by file order and not by id, so "M" gives 7 although 3 is the smaller id, and a letter
// without a row gives 0.
TEST(MapIconLookup, IconByDifficultyLetter) {
    auto icons = Load<ConfigIconOnMapUI>("iconID\tfuncAction\ttype\ticonName\n"
                                         "5\tOpenBattle\tE\teasy\n"
                                         "7\tOpenBattle\tM\tmedium\n"
                                         "3\tOpenBattle\tM\tmedium2\n"
                                         "9\tOpenShop\tm\tlower\n");
    struct Case {
        const char* name;
        std::string type;
        // The expected id; 0 stands for no matching row.
        int icon;
    } cases[] = {
        {"the first of two medium rows", "M", 7},
        {"easy", "E", 5},
        {"no hard row", "H", 0},
        {"letters are matched exactly", "e", 0},
        {"an empty type", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(icons->GetRandomID(c.type), c.icon) << c.name;
    // Repeated because one call could agree by luck: an even pick between 7 and 3 would give 7
    // five times running only once in 32 tries.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(icons->GetRandomIDMedium(), 7) << "call " << i;
    EXPECT_EQ(icons->GetRandomIDEasy(), 5);
    EXPECT_EQ(icons->GetRandomIDHard(), 0);
    // Row 3 is never picked by letter, yet it must stay reachable by its id.
    ASSERT_NE(icons->GetConfigByID(3), nullptr);
    EXPECT_EQ(icons->GetConfigByID(3)->iconName, "medium2");
    EXPECT_EQ(icons->GetConfigByID(4), nullptr);
    EXPECT_EQ(ConfigIconOnMapUI().GetRandomIDMedium(), 0);
}

TEST(MapIconLookup, IndexLookups) {
    auto bosses = Load<ConfigBossOnMapByLevel>("level\tlevelPlayer\tbattleInfoID\n1\t3\t5\n2\t6\t23\n");
    // Row 1 leaves its three highlight cells empty and row 2 fills them, with a negative y.
    auto positions = Load<ConfigPosition>("idPosition\tPos\ttype\tidScene\tnameIDAtPos\tpicAtPos\thighlight\t"
                                          "highlightPosX\thighlightPosY\n"
                                          "1\t1\tE\t3\t903\tmap_hospital\t\t\t\n"
                                          "2\t2\tE\t4\t904\tmap_bridge\tmap_glow\t12.5\t-4\n");
    auto defaults = Load<ConfigDefaultIcon>("id\ticonID\tnameMapID\tidPosition\n1\t1\t903\t1\n2\t2\t-5\t3\n");

    ASSERT_NE(bosses->GetConfigByLevel(2), nullptr);
    EXPECT_EQ(bosses->GetConfigByLevel(2)->battleInfoID, 23);
    EXPECT_EQ(bosses->GetConfigByLevel(3), nullptr);
    // 258 is 256 + 2, so a key cut down to 8 bits would wrongly find the row of level 2.
    EXPECT_EQ(bosses->GetConfigByLevel(258), nullptr);

    ASSERT_NE(positions->GetConfigByID(2), nullptr);
    EXPECT_FLOAT_EQ(positions->GetConfigByID(2)->highlightPosY, -4);
    EXPECT_EQ(positions->GetConfigByID(1)->highlight, "");
    // An empty number cell reads as 0, so it can't be told from a written 0.
    EXPECT_FLOAT_EQ(positions->GetConfigByID(1)->highlightPosX, 0);
    EXPECT_EQ(positions->GetConfigByID(0), nullptr);

    ASSERT_NE(defaults->GetConfigByID(2), nullptr);
    EXPECT_EQ(defaults->GetConfigByID(2)->nameMapID, -5);
    // Compares addresses, which proves that the list is handed out by reference and not copied.
    EXPECT_EQ(&defaults->GetAllConfig(), &defaults->records()) << "the table's own list";
    EXPECT_EQ(ConfigDefaultIcon().GetConfigByID(1), nullptr);
}

} // namespace
