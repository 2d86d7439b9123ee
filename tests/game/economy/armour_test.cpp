// The first armour, its upgrades and repairs, and the colour of its state.
#include <string>

#include "EconomyFixture.h"

namespace economy_test {
namespace {

using KelProject::InfoArmor;
using KelProject::PriceType;

// Follows the worn armour from its grant through upgrades and repairs to the colour that shows its
// state. Full durability is the armour's own points plus those of its level row, so armour 3 at
// level 2 holds 100 + 40 = 140, and the expected values build on that sum. Most tests put an
// armour on with Wear, set a balance, call the system and read the level and durability back from
// the profile.
TEST_F(EconomyTest, TheFirstArmourComesAtLevelFiveAndOnlyOnce) {
    profile_test::RaiseCounter armour;
    armour.Watch(system->ArmorItemChange);
    system->set_level(4);
    EXPECT_TRUE(profile().armor.empty());
    system->set_level(5);
    ASSERT_EQ(profile().armor.size(), 1u);
    EXPECT_EQ(profile().curArmor, 3);
    EXPECT_EQ(profile().armor.at(3), (InfoArmor{1, 120})) << "level 1 and full: 100 + 20";
    system->set_level(6);
    EXPECT_EQ(profile().armor.size(), 1u);
    EXPECT_EQ(armour.count, 1);
}

TEST_F(EconomyTest, UpgradePricesAndTheirCurrencyFollowTheLevelRow) {
    struct Case {
        const char* name;
        std::int32_t level;
        PriceType type;
        std::int32_t price;
    };
    // The price is taken from the row of the level being left, not the one being reached. Level 5
    // lies two past the last listed row, so it costs 900 + 2 * 100 = 1100.
    const Case cases[] = {
        {"cash level", 1, PriceType::PriceTypeGame, 500},
        {"coin level", 2, PriceType::PriceTypePay, 40},
        {"last listed level", 3, PriceType::PriceTypeGame, 900},
        {"past the table, from the loop row", 5, PriceType::PriceTypeGame, 1100},
    };
    for (const Case& c : cases) {
        Wear(3, c.level, 0);
        // Starts as a value no case expects, so a match proves that the call filled in the out
        // parameter.
        PriceType type = PriceType::PriceCanNotBuy;
        EXPECT_EQ(system->GetCurArmorPriceUpgrade(type), c.price) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    profile().curArmor = 99; // not owned
    PriceType type = PriceType::PriceTypeGame;
    EXPECT_EQ(system->GetCurArmorPriceUpgrade(type), 0);
    EXPECT_EQ(type, PriceType::Unknown);
}

TEST_F(EconomyTest, ArmourUpgradesArePaidInTheirOwnCurrency) {
    profile_test::RaiseCounter armour;
    armour.Watch(system->ArmorItemChange);
    Wear(3, 1, 50);
    // One short of the 500 that level 1 asks for, which pins the comparison at its edge. The 39
    // coins further down do the same for the price of 40.
    SetCash(499);
    system->UpgradeCurrentArmorOK();
    EXPECT_EQ(profile().armor.at(3).level, 1) << "short of cash";

    SetCash(600);
    system->UpgradeCurrentArmorOK();
    // The upgrade also refills the armour: durability goes from 50 to the new full 140, not up by
    // the 20 points the level adds.
    EXPECT_EQ(profile().armor.at(3), (InfoArmor{2, 140}));
    EXPECT_EQ(system->gameMoney(), 100);

    // Level 2 is priced in coins: they are charged, never skipped.
    system->set_payMoney(39);
    system->UpgradeCurrentArmorOK();
    EXPECT_EQ(profile().armor.at(3).level, 2) << "short of coins";
    system->set_payMoney(45);
    system->UpgradeCurrentArmorOK();
    EXPECT_EQ(profile().armor.at(3), (InfoArmor{3, 160}));
    EXPECT_EQ(system->payMoney(), 5);
    // Cash is still 100 after the coin upgrade, so the two currencies are not mixed. The count of
    // 2 below shows that refused upgrades raise nothing.
    EXPECT_EQ(system->gameMoney(), 100);
    EXPECT_EQ(armour.count, 2);
}

TEST_F(EconomyTest, RepairsRestoreFullDurabilityForCashPerMissingPoint) {
    auto* quests = dg::GameObject::Create("Quests")->AddComponent<profile_test::CountingQuests>();
    auto* daily = dg::GameObject::Create("DailyQuests")->AddComponent<profile_test::CountingDailyQuests>();
    Wear(8, 2, 200); // full: 200 + 40
    // 240 - 200 leaves 40 points missing, and 2000 for them comes to 50 cash per point.
    EXPECT_EQ(system->GetCurArmorPriceRepair(), 2000);
    // One cash short refuses the repair entirely; no points are bought with what is there.
    SetCash(1999);
    system->RepairCurrentArmorOK();
    EXPECT_EQ(profile().armor.at(8).durability, 200);
    SetCash(2500);
    system->RepairCurrentArmorOK();
    EXPECT_EQ(profile().armor.at(8).durability, 240);
    EXPECT_EQ(system->gameMoney(), 500);
    system->RepairCurrentArmorOK(); // already full
    EXPECT_EQ(system->gameMoney(), 500);
    using Quest = std::tuple<KelProject::QuestType, std::int32_t, std::int32_t>;
    // Checked after all three repair calls, so the single entry also shows that neither the
    // unaffordable repair nor the one on full armour counts for quests.
    EXPECT_EQ(quests->told, (std::vector<Quest>{{KelProject::QuestType::RepairArmor, -1, 1}})) << "one repair, no upgrade";
    EXPECT_EQ(daily->told, (std::vector<std::pair<KelProject::DailyQuestType, std::int32_t>>{
                               {KelProject::DailyQuestType::RepairArmor, 1}}));
}

TEST_F(EconomyTest, TheArmourColourShadesFromRedToWhite) {
    struct Case {
        const char* name;
        std::int32_t durability;
        std::string text;
        dg::Color32 colour;
    };
    // Green and blue rise with the share of durability left while red stays at 255. Half gives 255
    // * 60 / 120 = 127.5, cut down to 127, and a share above full is held at 255.
    const Case cases[] = {
        {"empty", 0, "0/120", {255, 0, 0, 255}},
        {"half", 60, "60/120", {255, 127, 127, 255}},
        {"full", 120, "120/120", {255, 255, 255, 255}},
        {"above full stays white", 200, "200/120", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        Wear(3, 1, c.durability);
        std::string text;
        EXPECT_EQ(system->GetColorArmor(text), c.colour) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    // The current armour id still says 3 but has no entry any more. That case gives white and must
    // empty the text the caller passed in.
    profile().armor.clear();
    std::string text = "stale";
    EXPECT_EQ(system->GetColorArmor(text), (dg::Color32{255, 255, 255, 255}));
    EXPECT_EQ(text, "");
}

TEST_F(EconomyTest, AnArmourOfNoPointsShowsEmptyInsteadOfDividingByZero) {
    auto& config = KelProject::ConfigManager::instance();
    config.configPlayerArmor = std::make_shared<KelProject::ConfigPlayerArmor>();
    config.configPlayerArmor->LoadFromString("ID\tname\tprice\tiTypePrice\tarmor\timage\ttreeUpgrade\n"
                                             "3\tRag\t0\t0\t-20\trag\t0");
    // The armour's -20 points and the 20 of level 1 add up to a full durability of 0, the divisor
    // of the colour's share.
    Wear(3, 1, 0);
    std::string text;
    EXPECT_EQ(system->GetColorArmor(text), (dg::Color32{255, 0, 0, 255}));
    EXPECT_EQ(text, "0/0");
}

} // namespace
} // namespace economy_test
