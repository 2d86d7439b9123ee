#pragma once
// A fresh profile with a small shop: guns with upgrade rows, two armours with three upgrade levels and a loop
// row, and a map whose locations 4 (base), 12 (normal) and 35 (endless) are registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "battle/timetable/TimetableFixture.h"
#include "game/ProfileFixture.h"

namespace economy_test {

// Guns 1 and 2 are the starting guns; 5 unlocks at level 3 and 9 at level 6. Gun 5 has no skin rows; gun 1 has
// two skins (2 and 4 extra bullets) from the base fixture.
inline constexpr const char* kWeapons =
    "idItem\tidName\tlevelUnlock\tpicName\tmaxDMG\tmaxACC\tmaxCLIP\tprice\tpriceType\tpriceSale\tisDefault\tidDes\t"
    "priceUnlock\tpriceTypeUnlock\ttimeReload\tpowerRate\tgoldSkinTotalPieces\n"
    "1\t601\t1\tM1911\t120\t100\t8\t0\t0\t0\t2\t621\t0\t0\t1200\t1040\t45\n"
    "2\t602\t1\tMP5\t66\t100\t30\t0\t0\t0\t3\t622\t0\t0\t1800\t1080\t50\n"
    "5\t605\t3\tAK47\t90\t100\t30\t0\t0\t0\t0\t625\t0\t0\t2000\t1100\t40\n"
    "9\t609\t6\tAWP\t300\t100\t5\t0\t0\t0\t0\t629\t0\t0\t3000\t1200\t60";
// Gun 1 has levels 0 to 2 (upgrades cost 100 and 250), gun 2 levels 0 and 1, gun 5 only level 0 (cash 1000 or
// gold 30), gun 9 level 0 (cash 5000, gold 80) and level 1.
inline constexpr const char* kUpgrades =
    "idItem\tidName\tname\tindex\tlevel\t_price\tdamage\tmaxClip\tbps\tragdollForcePower\tbulletCount\tradiusCast\t"
    "gunType\tpenetrateLimit\tarmorPiercing\ttrailSize\tangle\tskulls\tcoins\n"
    "1\t601\tGUN_M1911\t0\t0\t0\t40\t8\t30\t1\t1\t0.1\t1\t1\tFalse\t1\t1\t0\t0\n"
    "1\t601\tGUN_M1911\t1\t1\t100\t45\t8\t30\t1\t1\t0.1\t1\t1\tFalse\t1\t1\t0\t0\n"
    "1\t601\tGUN_M1911\t2\t2\t250\t50\t10\t30\t1\t1\t0.1\t1\t1\tFalse\t1\t1\t0\t0\n"
    "2\t602\tGUN_MP5\t0\t0\t0\t20\t30\t90\t1\t1\t0.1\t1\t1\tFalse\t1\t1\t0\t0\n"
    "2\t602\tGUN_MP5\t1\t1\t300\t22\t30\t90\t1\t1\t0.1\t1\t1\tFalse\t1\t1\t0\t0\n"
    "5\t605\tGUN_AK47\t0\t0\t1000\t35\t30\t80\t1\t1\t0.1\t1\t2\tFalse\t1\t1\t0\t30\n"
    "9\t609\tGUN_AWP\t0\t0\t5000\t200\t5\t10\t1\t1\t0.1\t1\t3\tFalse\t1\t1\t0\t80\n"
    "9\t609\tGUN_AWP\t1\t1\t800\t220\t5\t10\t1\t1\t0.1\t1\t3\tFalse\t1\t1\t0\t0";
inline constexpr const char* kArmors =
    "ID\tname\tprice\tiTypePrice\tarmor\timage\ttreeUpgrade\n"
    "3\tVest\t0\t0\t100\tvest\t0\n"
    "8\tPlate\t0\t0\t200\tplate\t0";
// Level 1 upgrades for 500 cash, level 2 for 40 coins; level 3 is the last listed level, the loop row adds 10
// points and 100 cash per level beyond it.
inline constexpr const char* kArmorLevels =
    "level\ttreeUpgrade\tvalueArmor\tpercentReduce\tpriceType\tprice\n"
    "1\t0\t20\t0\t0\t500\n"
    "2\t0\t40\t0\t1\t40\n"
    "3\t0\t60\t0\t0\t900\n"
    "0\t0\t10\t0\t0\t100";

class EconomyTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto& config = KelProject::ConfigManager::instance();
        config.configItem = std::make_shared<KelProject::ConfigWeapon>();
        config.configItem->LoadFromString(kWeapons);
        config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
        config.configUpgradeItem->LoadFromString(kUpgrades);
        config.configPlayerArmor = std::make_shared<KelProject::ConfigPlayerArmor>();
        config.configPlayerArmor->LoadFromString(kArmors);
        config.configUpgradeArmor = std::make_shared<KelProject::ConfigUpgradeArmor>();
        config.configUpgradeArmor->LoadFromString(kArmorLevels);
        // The new profile of this shop: guns 1 and 2 owned and equipped.
        system->InitDataPlayerDefault();
        // The map's locations the skull count looks up: the base 4, the ordinary 12 and 20, the endless 35.
        generator = dg::GameObject::Create("Generator")->AddComponent<KelProject::MapZombieGenerator>();
        using KelProject::SceneID;
        timetable_test::AddLocation(*generator, "Base", 4, 1, dg::Vector3{}, SceneID::Hospital);
        timetable_test::AddLocation(*generator, "Hospital_1", 12, 1, dg::Vector3{}, SceneID::Hospital);
        timetable_test::AddLocation(*generator, "Hospital_2", 20, 1, dg::Vector3{}, SceneID::Hospital);
        timetable_test::AddLocation(*generator, "Harbor_1", 35, 3, dg::Vector3{}, SceneID::RailRoad);
        generator->RegisterLevels();
        // Only the registry is wanted here, not the battle records the locations filed as they were made.
        KelProject::KelSystem::dicBattleConfig.clear();
    }

    void TearDown() override {
        timetable_test::ForgetSchedulers();
        auto& config = KelProject::ConfigManager::instance();
        config.configUpgradeItem.reset();
        config.configPlayerArmor.reset();
        config.configUpgradeArmor.reset();
        ProfileTest::TearDown();
    }

    void SetGold(std::int32_t freeGold, std::int32_t boughtGold) {
        profile().lives = freeGold;
        profile().livesPlus = boughtGold;
    }
    void SetCash(std::int64_t cash) { profile().gameMoneyLong = cash; }
    // Wears armour `id` at a level with some durability.
    void Wear(std::int32_t id, std::int32_t level, std::int32_t durability) {
        profile().armor.insert_or_assign(id, KelProject::InfoArmor{level, durability});
        profile().curArmor = id;
    }
    std::int64_t NowTicks() const { return clock->NowLocal().Ticks(); }

    KelProject::MapZombieGenerator* generator = nullptr;
};

} // namespace economy_test
