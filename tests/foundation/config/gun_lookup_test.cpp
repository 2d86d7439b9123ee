// The gun list, the upgrade rows and their derived figures, and the skins that lengthen a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "LookupTestSupport.h"

namespace lookup_test {
namespace {

using KelProject::ConfigUpgradeWeapon;
using KelProject::ConfigWeapon;
using KelProject::ConfigWeaponSkin;
using KelProject::EquippedSkinOf;
using KelProject::UpgradeWeaponRecord;

// Gun() fills these 17 columns by position, so a column added or moved here needs the same change
// there.
const char* kGunHeader = "idItem\tidName\tlevelUnlock\tpicName\tmaxDMG\tmaxACC\tmaxCLIP\tprice\tpriceType\tpriceSale\t"
                         "isDefault\tidDes\tpriceUnlock\tpriceTypeUnlock\ttimeReload\tpowerRate\tgoldSkinTotalPieces\n";

// One gun line: the columns the lookups read, the others filled with 0.
std::string Gun(int id, int levelUnlock, const std::string& picName, int maxClip, int isDefault = 0,
                int timeReload = 1000, int powerRate = 1000) {
    // timeReload and powerRate are stored in thousandths: the default of 1000 means a reload of
    // one second and a power factor of 1.
    return std::to_string(id) + "\t0\t" + std::to_string(levelUnlock) + "\t" + picName + "\t0\t0\t" +
           std::to_string(maxClip) + "\t0\t0\t0\t" + std::to_string(isDefault) + "\t0\t0\t0\t" +
           std::to_string(timeReload) + "\t" + std::to_string(powerRate) + "\t0\n";
}

// Fifteen columns, filled by position in Skin(). Only picName and clipSizeExt matter to the clip
// tests.
const char* kSkinHeader = "picName\tnameID\thintID\tdetailID\tnumOfPart\tinChallengeMode\tclipSizeExt\t"
                          "criticalRateBonus\theadShotRate\tflashEffectColor\tbulletTrailColor\tfireRateBonus\t"
                          "accuracyRateBonus\ticeBulletRate\theadshotCashBonus\n";

// A row carries no skin number. Its place among the rows with the same picName, counted from 1, is
// the number by which a profile refers to it.
std::string Skin(const std::string& picName, int clipSizeExt) {
    return picName + "\t0\t0\tskin\t10\t0\t" + std::to_string(clipSizeExt) + "\t0\t0\tFFFFFF\tFFFFFF\t0\t0\t0\t0\n";
}

// Nineteen columns, filled by position in Upgrade().
const char* kUpgradeHeader = "idItem\tidName\tname\tindex\tlevel\t_price\tdamage\tmaxClip\tbps\tragdollForcePower\t"
                             "bulletCount\tradiusCast\tgunType\tpenetrateLimit\tarmorPiercing\ttrailSize\tangle\t"
                             "skulls\tcoins\n";

// Only the gun, level and damage vary. The tests give each row a different damage, so that value
// tells which row a lookup returned.
std::string Upgrade(int id, int level, int damage) {
    return std::to_string(id) + "\t0\tgun\t0\t" + std::to_string(level) + "\t100\t" + std::to_string(damage) +
           "\t8\t30\t1\t1\t0.05\t1\t1\tFalse\t1\t1\t0\t0\n";
}

// The skin each picName wears, as the profile would answer.
EquippedSkinOf Wearing(std::map<std::string, int> skins) {
    // The map is captured by copy, because the returned function outlives the parameter. A picName
    // that is not in the map answers 0, the same as a gun with its own look.
    return [skins](const std::string& picName) {
        auto it = skins.find(picName);
        return it == skins.end() ? 0 : it->second;
    };
}

// bps counts shots in ten seconds, so the time between shots is 10000 / bps in whole milliseconds:
// 30 gives 333, 65535 gives 0, and 0 is answered with 0 instead of a division. The force is
// multiplied by 100 and cut to a whole number, so 0.015 gives 1; 700 gives 70000, which wraps at
// 16 bits to 4464. The price behaves differently and stops at 2147483647.
TEST(GunFigures, PriceFireRateAndHitForceFromTheStoredCells) {
    struct Case {
        const char* name;
        int storedPrice;
        float moneyScale;
        int bps;
        float ragdollForcePower;
        int price, fireRate, ragdollForce;
    };
    const Case cases[] = {
        {"no shots, half price", 1000, 0.5f, 0, 1.5f, 500, 0, 150},
        {"30 shots in ten seconds, a third of the price", 1000, 0.333f, 30, 0.0f, 333, 333, 0},
        {"as fast as it gets, full price", 1000, 1.0f, 10000, 0.015f, 1000, 1, 1},
        {"100 shots are 100 ms apart", 7, 1.0f, 100, 2.0f, 7, 100, 200},
        {"a force past 16 bits wraps", 0, 1.0f, 65535, 700.0f, 0, 0, 70000 - 65536},
        {"a price scale past the int range saturates", 2000000000, 2.0f, 1, 0.0f, 2147483647, 10000, 0},
        {"a force that is not a number is 0", 0, 1.0f, 1, std::nanf(""), 0, 10000, 0},
    };
    for (const Case& c : cases) {
        UpgradeWeaponRecord gun;
        gun._price = c.storedPrice;
        // The record keeps bps in 16 bits, so a case above 65535 would be cut here and test
        // another value than the one written.
        gun.bps = static_cast<std::uint16_t>(c.bps);
        gun.ragdollForcePower = c.ragdollForcePower;
        EXPECT_EQ(gun.price(c.moneyScale), c.price) << c.name;
        EXPECT_EQ(gun.fireRate(), c.fireRate) << c.name;
        EXPECT_EQ(gun.ragdollForce(), c.ragdollForce) << c.name;
    }
}

// Gives each test a fresh gun list and skin table in config(), which the records consult by
// themselves. A test may therefore replace either table without affecting the others.
class GunClip : public CatalogueFields {
protected:
    void SetUp() override {
        // This override hides the base version, so the base set-up has to be called explicitly
        // before config() is filled.
        CatalogueFields::SetUp();
        config().configItem = Table<ConfigWeapon>(std::string(kGunHeader) + Gun(1, 1, "M1911", 8) +
                                                  Gun(2, 1, "MP5", 30) + Gun(3, 2, "AK47", 30));
        // The two M1911 rows are kept apart by the MP5 row, so skin 2 has to be counted among rows
        // of the same name and not by position in the table. The 65535 is there to push a sum past
        // 16 bits.
        config().configItemSkin = Table<ConfigWeaponSkin>(std::string(kSkinHeader) + Skin("M1911", 2) +
                                                          Skin("MP5", 65535) + Skin("M1911", 4));
    }
};

// The lookup goes from idItem to the gun's picName, from there to the skin number that the profile
// answers, and then to that skin row's clipSizeExt. Skin 2 of the M1911 gives 10 + 4 = 14. If a
// step finds nothing, the clip stays at maxClip. For the MP5, 10 + 65535 = 65545 wraps to 9.
TEST_F(GunClip, TheEquippedSkinAddsItsBulletsWhileItExists) {
    struct Case {
        const char* name;
        int gunId;
        EquippedSkinOf skins;
        int expected; // the upgrade row's maxClip is 10
    };
    const Case cases[] = {
        {"own look", 1, Wearing({{"M1911", 0}}), 10},
        {"first skin", 1, Wearing({{"M1911", 1}}), 12},
        {"second skin is the second row with the name", 1, Wearing({{"M1911", 2}}), 14},
        {"a skin number past the skin rows keeps maxClip", 1, Wearing({{"M1911", 3}}), 10},
        {"a negative skin number", 1, Wearing({{"M1911", -1}}), 10},
        {"no skin entry for the gun", 1, Wearing({{"MP5", 1}}), 10},
        {"no profile answer at all", 1, EquippedSkinOf{}, 10},
        {"a gun without skin rows", 3, Wearing({{"AK47", 1}}), 10},
        {"a gun missing from the gun list", 9, Wearing({{"M1911", 1}}), 10},
        {"the sum is kept to 16 bits", 2, Wearing({{"MP5", 1}}), (10 + 65535) % 65536},
    };
    for (const Case& c : cases) {
        UpgradeWeaponRecord gun;
        gun.idItem = static_cast<std::uint8_t>(c.gunId);
        gun.maxClip = 10;
        EXPECT_EQ(gun.clipSize(c.skins), c.expected) << c.name;
    }
    // The gun list's own clip goes the same way from maxCLIP.
    EXPECT_EQ(config().configItem->GetConfigByID(1)->clipSize(Wearing({{"M1911", 2}})), 8 + 4);
}

TEST_F(GunClip, WithoutGunListOrSkinTableTheClipIsTheGunsOwn) {
    UpgradeWeaponRecord gun;
    gun.idItem = 1;
    gun.maxClip = 10;
    config().configItemSkin = std::make_shared<ConfigWeaponSkin>(); // never loaded: no index to ask
    EXPECT_EQ(gun.clipSize(Wearing({{"M1911", 1}})), 10);
    // Without a gun list there is no picName to ask the profile about, so the clip falls back to
    // maxClip a second way.
    config().configItem = nullptr;
    EXPECT_EQ(gun.clipSize(Wearing({{"M1911", 1}})), 10);
}

// The list pointer is not a stable identity: for a name with one row, two calls give two lists
// holding the same record. Code that wants to know whether two answers mean the same skin has to
// compare the records.
TEST_F(GunClip, OneSkinIsAFreshListEachTimeSeveralAreTheSameList) {
    auto& skins = *config().configItemSkin;
    auto one = skins.GetSkinRecords("MP5");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one, skins.GetSkinRecords("MP5"));
    EXPECT_EQ(one->front(), skins.GetSkinRecords("MP5")->front());
    auto two = skins.GetSkinRecords("M1911");
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ(two, skins.GetSkinRecords("M1911"));
    EXPECT_EQ((*two)[1]->clipSizeExt, 4);
    // A name without rows gives a null pointer, not an empty list, so callers must check before
    // they iterate.
    EXPECT_EQ(skins.GetSkinRecords("AK47"), nullptr);
}

TEST_F(GunClip, WeaponPowerIsAMinuteOfFireWithReloads) {
    // Replaces the gun list from SetUp, because the formula needs a reload of 2000 ms with a power
    // rate of 1500 for gun 1, and no reload time for gun 2.
    config().configItem = Table<ConfigWeapon>(std::string(kGunHeader) + Gun(1, 1, "M1911", 8, 0, 2000, 1500) +
                                              Gun(2, 1, "MP5", 30, 0, 0, 1000));
    ConfigUpgradeWeapon table;
    UpgradeWeaponRecord gun;
    // The empty skin function passed below answers nothing, so the clip stays at 8 although the
    // M1911 has skin rows. One clip then takes 2 + 8 = 10 seconds, a minute holds 6 of them, and
    // the result is 1.5 x 6 x 80 = 720.
    gun.idItem = 1;
    gun.maxClip = 8;
    gun.bps = 10; // a shot every second
    gun.damage = 10;
    // 1.5 x 60 / (2 s reload + 8 shots x 1 s) x (10 x 8 damage)
    EXPECT_FLOAT_EQ(table.GetWeaponPower(gun, {}), 1.5f * 6.0f * 80.0f);

    // maxClip 8 and damage 10 are still set from above, so the 0 comes from the missing time and
    // not from missing damage.
    gun.idItem = 2;
    gun.bps = 0; // no reload time and no time between shots: nothing to divide by
    EXPECT_EQ(table.GetWeaponPower(gun, {}), 0.0f);

    // Created just before the lookup of a gun that is not listed, so that the single expected
    // error belongs to this call.
    Logs logs;
    gun.idItem = 7;
    EXPECT_EQ(table.GetWeaponPower(gun, {}), 0.0f);
    ASSERT_EQ(logs.errors.size(), 1u);
    EXPECT_NE(logs.errors[0].find("gun 7"), std::string::npos);
}

TEST(GunUpgrades, LevelsByGunWithTheLaterDuplicateWinning) {
    // The rows are mixed on purpose: gun 1 has level 1 twice, with damage 20 and then 25, a row
    // for gun 0 stands between them, and gun 2 has a level below zero.
    auto table = Table<ConfigUpgradeWeapon>(std::string(kUpgradeHeader) + Upgrade(1, 0, 10) + Upgrade(1, 1, 20) +
                                            Upgrade(0, 0, 99) + Upgrade(1, 1, 25) + Upgrade(2, 0, 30) +
                                            Upgrade(2, -3, 31));
    struct Case {
        const char* name;
        int gunId, level;
        int damage; // -1: nothing
    };
    const Case cases[] = {
        {"gun 0 is never a gun, though it has a row", 0, 0, -1},
        {"a negative id", -1, 0, -1},
        {"the gun as bought", 1, 0, 10},
        {"a later row of the same level wins", 1, 1, 25},
        {"a level the gun lacks", 1, 5, -1},
        {"another gun", 2, 0, 30},
        {"a gun id past the 8-bit ids", 257, 0, -1},
        {"a gun without rows", 3, 0, -1},
    };
    // Gun 257 would turn into gun 1 if it were cut to 8 bits (257 - 256), and would then find
    // damage 10. It has to be refused before any narrowing.
    for (const Case& c : cases) {
        auto row = table->GetConfigByIdLevel(c.gunId, c.level);
        // A negative damage marks an expected miss. The continue keeps the null row away from the
        // dereferences below.
        if (c.damage < 0) {
            EXPECT_EQ(row, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->damage, c.damage) << c.name;
        bool tableOwn = false;
        // Compares pointers, not contents, so a copy with equal fields would fail.
        for (const auto& r : table->records()) tableOwn |= r == row;
        EXPECT_TRUE(tableOwn) << c.name << ": lookups hand out the table's own rows";
    }

    EXPECT_EQ(table->GetMaxLevelByIdConfig(1), 1);
    // Gun 2 has the levels 0 and -3. The search starts from 0, so a negative level can't lower the
    // result.
    EXPECT_EQ(table->GetMaxLevelByIdConfig(2), 0) << "levels are counted from 0";
    // Asked twice because the first call stores its answer in maxLevelById and the second one
    // finds it there. at(9) would throw if the 0 had not been stored for a gun without rows.
    EXPECT_EQ(table->GetMaxLevelByIdConfig(9), 0);
    EXPECT_EQ(table->GetMaxLevelByIdConfig(9), 0);
    EXPECT_EQ(table->maxLevelById.at(9), 0);
    // Gives the 32-bit maximum for gun 1, although its highest level is 1. The real highest level
    // comes from GetMaxLevelByIdConfig.
    EXPECT_EQ(table->GetConfigLevelMaxById(1), std::numeric_limits<std::int32_t>::max());

    // A new load does not answer from the old rows.
    table->LoadFromString(std::string(kUpgradeHeader) + Upgrade(1, 3, 40));
    // The lookups above have already stored a highest level of 1 for gun 1. Getting 3 below shows
    // that loading also drops what was remembered, not just the rows.
    EXPECT_EQ(table->GetConfigByIdLevel(1, 1), nullptr);
    EXPECT_EQ(table->GetMaxLevelByIdConfig(1), 3);
}

TEST(GunList, DefaultGunsAndUnlockRecommendations) {
    // The unlock levels are 1, 3, 3 and 5, so 2 and 4 are gaps and level 3 has two guns. isDefault
    // is 1 for A and 2 for C: any of these nonzero values counts as default.
    auto table = Table<ConfigWeapon>(std::string(kGunHeader) + Gun(1, 1, "A", 8, 1) + Gun(2, 3, "B", 8) +
                                     Gun(3, 3, "C", 8, 2) + Gun(4, 5, "D", 8));
    auto defaults = table->GetAllConfigDefault();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0]->picName, "A");
    EXPECT_EQ(defaults[1]->picName, "C");
    EXPECT_EQ(table->GetMaxLevelUnlock(), 5);
    EXPECT_EQ(ConfigWeapon().GetMaxLevelUnlock(), 0);
    EXPECT_EQ(table->GetConfigByName("C")->idItem, 3);
    EXPECT_EQ(table->GetConfigByID(4)->picName, "D");
    EXPECT_EQ(table->GetConfigByID(5), nullptr);

    // A list whose highest unlock level is 1, for which no gun is recommended at any level above
    // it in the cases below.
    auto single = Table<ConfigWeapon>(std::string(kGunHeader) + Gun(1, 1, "A", 8));
    struct Case {
        const char* name;
        const ConfigWeapon* guns;
        int level;
        const char* recommended;
        int id;
    };
    // The search begins at level + 1 and climbs until it meets a gun: from 3 it passes the empty
    // level 4 and finds D at 5. At 5 or above it settles on the first gun of the highest level. A
    // level of 0 or less gives an empty name.
    const Case cases[] = {
        {"no level yet", table.get(), 0, "", 0},
        {"a negative level", table.get(), -4, "", 0},
        {"the next unlock level has no gun: the first of the one after", table.get(), 1, "B", 2},
        {"the gun of the next level", table.get(), 2, "B", 2},
        {"climbs to the highest level", table.get(), 3, "D", 4},
        {"at the highest level: the first gun of that level", table.get(), 5, "D", 4},
        {"far above every level", table.get(), 100, "D", 4},
        {"the highest unlock level is 1", single.get(), 3, "", 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 to show that the id is written in every case, with 0 going along with an
        // empty name.
        int id = -1;
        EXPECT_EQ(c.guns->GetNextNameGunpicGunRecommend(c.level, id), c.recommended) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }

    // Unlike the recommendation, this lookup tries only the very next level. From 3 it finds
    // nothing at 4 and gives an empty name with id 0, where the recommendation went on to D.
    int id = -1;
    EXPECT_EQ(table->GetNextNameGunpicGunUnlock(2, id), "B");
    EXPECT_EQ(id, 2);
    EXPECT_EQ(table->GetNextNameGunpicGunUnlock(3, id), "");
    EXPECT_EQ(id, 0);
}

} // namespace
} // namespace lookup_test
