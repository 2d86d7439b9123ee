// The lookups over the shipped tables, reached through the catalogue the way the game reaches them.
#include <gtest/gtest.h>

#include <string>

#include "LookupTestSupport.h"
#include "engine/resources/Resources.h"
#include "engine/util/Random.h"

namespace lookup_test {
namespace {

using KelProject::ConfigManager;

// Loads the tables in the source tree's assets folder and checks that lookups which cross from one
// table to another give usable results. SetUp fills shipped and then shares four of its tables
// with config(), because some record lookups read there instead of in shipped. Most checks state
// relations between values instead of fixed numbers, so ordinary changes to the data do not break
// them.
class ShippedTables : public CatalogueFields {
protected:
    void SetUp() override {
        CatalogueFields::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        // Has to exist before Init so that it catches the errors logged while loading. A failed
        // assertion in SetUp keeps the test body from running on half-loaded tables.
        Logs quiet;
        shipped.Init();
        ASSERT_TRUE(quiet.errors.empty()) << quiet.errors.front();
        // The record lookups that read other tables ask the catalogue's instance.
        config().configItem = shipped.configItem;
        config().configItemSkin = shipped.configItemSkin;
        config().configUpgradeArmor = shipped.configUpgradeArmor;
        config().configEnvironmentPosition = shipped.configEnvironmentPosition;
    }
    ConfigManager shipped;
};

TEST_F(ShippedTables, EveryGunCanBeBoughtUpgradedAndReskinned) {
    for (const auto& gun : shipped.configItem->GetAllConfig()) {
        const std::string name = gun->picName;
        auto bought = shipped.configUpgradeItem->GetConfigByIdLevel(gun->idItem, 0);
        ASSERT_NE(bought, nullptr) << name;
        EXPECT_GT(bought->fireRate(), 0) << name;
        EXPECT_GE(shipped.configUpgradeItem->GetMaxLevelByIdConfig(gun->idItem), 1) << name;
        auto skins = shipped.configItemSkin->GetSkinRecords(name);
        if (!skins) continue;
        // Stands in for the player's choice of skin: 1 selects the first skin of this gun, and
        // other names get 0, for no skin.
        auto wearFirst = [&](const std::string& picName) { return picName == name ? 1 : 0; };
        // The sum is worked out as an int and cut to 16 bits, so a total outside 0 to 65535 is
        // compared in its wrapped form.
        EXPECT_EQ(bought->clipSize(wearFirst), static_cast<std::uint16_t>(bought->maxClip + skins->front()->clipSizeExt))
            << name;
        EXPECT_EQ(gun->clipSize(wearFirst), static_cast<std::uint16_t>(gun->maxCLIP + skins->front()->clipSizeExt))
            << name;
    }
    EXPECT_FALSE(shipped.configItem->GetAllConfigDefault().empty());
}

TEST_F(ShippedTables, ArmourUpgradesGoOnPastTheTable) {
    auto& upgrades = *shipped.configUpgradeArmor;
    // Takes levels to run from 1 without gaps, which makes the row count the last level. Level
    // last + 5 then has no row and must be calculated.
    const auto last = static_cast<std::int32_t>(upgrades.count());
    auto beyond = upgrades.GetConfig(last + 5);
    ASSERT_NE(beyond, nullptr);
    EXPECT_GT(beyond->valueArmor, upgrades.GetConfig(last)->valueArmor);
    EXPECT_GT(beyond->price, upgrades.GetConfig(last)->price);
    for (const auto& armour : shipped.configPlayerArmor->GetAllConfigRecord())
        EXPECT_GT(armour->GetTotalArmor(last + 5), armour->GetTotalArmor(1)) << armour->name;
}

TEST_F(ShippedTables, BattlesFindTheirWavesPositionsAndEffects) {
    Logs logs;
    EXPECT_GT(shipped.configMission->GetNumberWaveByMission(1), 0);
    dg::Random::InitState(2);
    for (int i = 0; i < 10; ++i) {
        // The call writes the mission it drew here, and the next checks use that number to fetch
        // the same rows directly.
        int mission = 0;
        auto rows = shipped.configEndlessMission->GetConfigEndlessMission(1, 5, mission);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows, shipped.configEndlessMission->GetConfigByMission(mission));
        EXPECT_GT(shipped.configEndlessMissionBiasHealth->GetBiasHealhByMissionId(mission), 0.0f);
    }
    dg::SystemRandom random(1);
    for (const auto& position : shipped.configEnvironmentPosition->records())
        EXPECT_NE(shipped.configEnvironmentPosition->GetRadomPosition(position->IDScene, random), nullptr);
    EXPECT_EQ(shipped.configSkillSpAbEff->GetSkillSpAbEff(3, 5), "Effects/Skill/Lightning/Light_Link");
    EXPECT_FALSE(shipped.configEff->GetPathByName(static_cast<int>(KelProject::EffectID::Headshot)).empty());
    EXPECT_NE(shipped.configZombie->GetZombieRecord(shipped.configZombie->records().front()->zombieId), nullptr);
    EXPECT_TRUE(logs.errors.empty()) << logs.errors.front();
}

} // namespace
} // namespace lookup_test
