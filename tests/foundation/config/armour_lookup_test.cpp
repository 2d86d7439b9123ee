// Armour levels from the table and past it from the loop row, and the armour total and repair price.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "LookupTestSupport.h"

namespace lookup_test {
namespace {

using KelProject::ConfigPlayerArmor;
using KelProject::ConfigUpgradeArmor;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Level fills these columns in this order. A row with level 0 is the loop row, whose armour and
// price are amounts to add per level.
const char* kUpgradeHeader = "level\ttreeUpgrade\tvalueArmor\tpercentReduce\tpriceType\tprice\n";

// The upgrade tree is 1, and the reduction and price type are 0, since the tests here look at the
// level, armour and price.
std::string Level(int level, int valueArmor, int price) {
    return std::to_string(level) + "\t1\t" + std::to_string(valueArmor) + "\t0\t0\t" + std::to_string(price) + "\n";
}

// Levels 1 to 3 and, in the middle of the file, the loop row.
std::string ThreeLevelsAndLoop() {
    return std::string(kUpgradeHeader) + Level(1, 10, 100) + Level(0, 5, 100) + Level(2, 20, 200) + Level(3, 30, 300);
}

// A missing level is the last one plus the loop row times the distance: level 5 has 30 + 5 * 2 =
// 40 armour and costs 300 + 100 * 2 = 500. The distance may be negative, so level 0 gives 30 - 15
// = 15 and 300 - 300 = 0. At level -1 the price would be -100, and a negative sum becomes kMax
// just like one that is too large.
TEST(ArmourLevels, PastTheTableTheLoopRowAddsPerLevel) {
    auto table = Table<ConfigUpgradeArmor>(ThreeLevelsAndLoop());
    ASSERT_EQ(table->count(), 3u) << "the loop row is not a level";
    struct Case {
        const char* name;
        int level;
        int valueArmor, price;
    };
    const Case cases[] = {
        {"a level of the table", 2, 20, 200},
        {"two levels past the last", 5, 40, 500},
        {"the loop row's own key is derived like any missing level", 0, 15, 0},
        {"below the table the loop row subtracts; a negative price is too much", -1, 10, kMax},
        {"a price past the int range", kMax, kMax, kMax},
        {"far below the table both sums leave the range", kMin, kMax, kMax},
        {"just where the armour still fits", 3 + (kMax - 30) / 5, 30 + (kMax - 30) / 5 * 5, kMax},
    };
    for (const Case& c : cases) {
        auto row = table->GetConfig(c.level);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->level, c.level) << c.name;
        EXPECT_EQ(row->valueArmor, c.valueArmor) << c.name;
        EXPECT_EQ(row->price, c.price) << c.name;
        EXPECT_EQ(table->GetConfig(c.level), row) << c.name << ": the same object on the next call";
    }
    // Comparing pointers shows that a level in the table is handed out as it is, not as a copy.
    EXPECT_EQ(table->GetConfig(2), table->FindRecordByIndex<std::int32_t>("level", 2)) << "the table's own row";
    EXPECT_EQ(table->count(), 3u) << "derived levels stay out of the table";
    EXPECT_EQ(table->GetConfig(3)->price, 300) << "the last level is not changed by the copies made from it";
}

// With no amounts to add, level 7 keeps the armour and price of level 3, and just its level number
// is changed.
TEST(ArmourLevels, WithoutALoopRowALevelPastTheTableCopiesTheLast) {
    auto table = Table<ConfigUpgradeArmor>(std::string(kUpgradeHeader) + Level(1, 10, 100) + Level(2, 20, 200) +
                                           Level(3, 30, 300));
    auto row = table->GetConfig(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level, 7);
    EXPECT_EQ(row->valueArmor, 30);
    EXPECT_EQ(row->price, 300);
}

// The last level is looked up by the row count. Levels 1, 2 and 4 make three rows but no level 3,
// and a file with the loop row alone counts no levels at all.
TEST(ArmourLevels, NothingToDeriveFromIsNothingWithALogLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"the last level (the row count) is missing", std::string(kUpgradeHeader) + Level(1, 10, 100) +
                                                          Level(2, 20, 200) + Level(4, 40, 400)},
        {"only the loop row", std::string(kUpgradeHeader) + Level(0, 5, 100)},
    };
    for (const Case& c : cases) {
        auto table = Table<ConfigUpgradeArmor>(c.text);
        // Created after the table is loaded, so the error count covers the lookup alone.
        Logs logs;
        EXPECT_EQ(table->GetConfig(9), nullptr) << c.name;
        EXPECT_EQ(logs.errors.size(), 1u) << c.name;
    }
}

class ArmourRecord : public CatalogueFields {
protected:
    void SetUp() override {
        // The base has to save the catalogue fields before the next line replaces one. In the
        // other order, the test table would be put back as if it were the original.
        CatalogueFields::SetUp();
        config().configUpgradeArmor = Table<ConfigUpgradeArmor>(ThreeLevelsAndLoop());
        // The plate's base armour is 7 below kMax, so adding the 30 of level 3 overflows the
        // total.
        armours = Table<ConfigPlayerArmor>("ID\tname\tprice\tiTypePrice\tarmor\timage\ttreeUpgrade\n"
                                           "1\tVest\t0\t0\t50\tvest\t1\n"
                                           "2\tPlate\t0\t0\t2147483640\tplate\t1\n");
    }
    std::shared_ptr<ConfigPlayerArmor> armours;
};

// The total is the base armour plus that of the upgrade level: 50 + 20 = 70. Repair costs 50 gold
// per missing point, so durability 40 gives 30 * 50 = 1500, and durability 80 gives -500. Both
// results stop at the int limits, even where the subtraction alone would leave the range, as with
// a durability of kMin.
TEST_F(ArmourRecord, TotalArmourAndRepairPrice) {
    struct Case {
        const char* name;
        int armourId, level, durability;
        int total, repair;
    };
    const Case cases[] = {
        {"armour 70 at durability 40", 1, 2, 40, 70, 1500},
        {"fully repaired", 1, 2, 70, 70, 0},
        {"above the total the formula pays back", 1, 2, 80, 70, -500},
        {"a level past the table", 1, 5, 0, 90, 4500},
        {"the total saturates", 2, 3, 0, kMax, kMax},
        {"the price saturates above", 2, 3, kMin, kMax, kMax},
        {"and below", 1, 2, kMax, 70, kMin},
    };
    for (const Case& c : cases) {
        auto armour = armours->GetConfigPlayerRecordByID(c.armourId);
        ASSERT_NE(armour, nullptr) << c.name;
        EXPECT_EQ(armour->GetTotalArmor(c.level), c.total) << c.name;
        EXPECT_EQ(armour->GoldRepair(c.durability, c.level), c.repair) << c.name;
    }
    auto vest = armours->GetAllConfigRecord().front();
    // The armour record takes its levels from the catalogue's table, so it returns the very object
    // that the table derived and kept.
    EXPECT_EQ(vest->GetConfig(5), config().configUpgradeArmor->GetConfig(5));
    EXPECT_EQ(vest->GetInfoUpgradeArmor(5), vest->GetConfig(5));
    EXPECT_EQ(armours->GetConfigPlayerRecordByID(3), nullptr);
}

TEST_F(ArmourRecord, WithoutAnUpgradeRowTheTotalIsTheBaseArmour) {
    auto vest = armours->GetConfigPlayerRecordByID(1);
    // One row with level 2 means a last level of 1, which is absent, so level 9 can't be derived.
    config().configUpgradeArmor = Table<ConfigUpgradeArmor>(std::string(kUpgradeHeader) + Level(2, 20, 200));
    Logs logs;
    EXPECT_EQ(vest->GetTotalArmor(9), 50);
    // Repair works from the same fallback total: (50 - 30) * 50 = 1000.
    EXPECT_EQ(vest->GoldRepair(30, 9), 1000);
    config().configUpgradeArmor = nullptr;
    EXPECT_EQ(vest->GetConfig(1), nullptr);
    EXPECT_EQ(vest->GetTotalArmor(1), 50);
    // Two lines come from the table that lacks its last level and two from the empty catalogue
    // field, one for each call.
    EXPECT_EQ(logs.errors.size(), 4u) << "every missing level says so";
}

} // namespace
} // namespace lookup_test
