// Buying, upgrading and equipping guns, their reserve bullets, and the sale.
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "front_end/LocalizationManager.h"

namespace economy_test {
namespace {

using KelProject::OrderedMap;

// In these rows gun 5 costs 30 gold or 1000 cash. Free gold is spent down first and bought gold
// covers only the shortfall: 20 free and 15 bought pay as 20 + 10, leaving 0 and 5. A refused
// purchase must leave both gold balances, the cash, the gun and its bullets as they were.
TEST_F(EconomyTest, BuyingAGunSpendsFreeGoldFirstOrCashAndGivesTenClips) {
    struct Case {
        const char* name;
        bool byGold;
        std::int32_t freeGold, boughtGold;
        std::int64_t cash;
        bool bought;
        std::int32_t freeAfter, boughtAfter;
        std::int64_t cashAfter;
    };
    const Case cases[] = {
        {"free gold first, bought gold for the rest", true, 20, 15, 0, true, 0, 5, 0},
        {"no free gold: all from bought gold", true, 0, 30, 0, true, 0, 0, 0},
        {"free gold covers it all", true, 50, 7, 0, true, 20, 7, 0},
        {"not enough gold together", true, 0, 25, 0, false, 0, 25, 0},
        {"cash", false, 10, 10, 1500, true, 10, 10, 500},
        {"not enough cash", false, 100, 100, 999, false, 100, 100, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile carries over from row to row, and an owned gun cannot be bought, so the gun
        // and its bullets have to go before each purchase.
        profile().inventory.erase(5);
        profile().ammoInventory.erase(5);
        SetGold(c.freeGold, c.boughtGold);
        SetCash(c.cash);
        profile_test::RaiseCounter inventory, ammo;
        auto t1 = inventory.Watch(system->InventoryChange);
        auto t2 = ammo.Watch(system->AmmoChange);

        EXPECT_EQ(system->BuyGun(5, c.byGold), c.bought);
        EXPECT_EQ(profile().lives, c.freeAfter);
        EXPECT_EQ(profile().livesPlus, c.boughtAfter);
        EXPECT_EQ(system->gameMoney(), c.cashAfter);
        // A level of -1 stands for a gun that is not owned, since 0 is already the level of a gun
        // just bought.
        EXPECT_EQ(system->get_gun_level(5), c.bought ? 0 : -1);
        // Ten clips of 30 make the 300 bullets.
        EXPECT_EQ(system->GetCurBulletGun(5), c.bought ? 300 : 0);
        EXPECT_EQ(inventory.count, c.bought ? 1 : 0);
        EXPECT_EQ(ammo.count, c.bought ? 1 : 0);
        // The balances that moved are in the store at once.
        if (c.freeAfter != c.freeGold) {
            EXPECT_EQ(dg::PlayerPrefs::GetInt("lives"), c.freeAfter);
        }
        if (c.boughtAfter != c.boughtGold) {
            EXPECT_EQ(dg::PlayerPrefs::GetInt("livesPlus"), c.boughtAfter);
        }
        // The counters end with each pass while the system and its lists live on, so the tokens
        // are kept to take both handlers off before the next row.
        system->InventoryChange.Remove(t1);
        system->AmmoChange.Remove(t2);
    }
}

// Both balances are far above the price, so a refusal here can come only from ownership or the
// missing row. Unchanged balances show that nothing is taken before those checks.
TEST_F(EconomyTest, AGunThatIsOwnedOrHasNoBuyRowCannotBeBought) {
    SetGold(1000, 1000);
    SetCash(100000);
    EXPECT_FALSE(system->BuyGun(1, true)) << "owned";
    EXPECT_FALSE(system->BuyGun(77, false)) << "no row";
    EXPECT_EQ(profile().lives, 1000);
    EXPECT_EQ(system->gameMoney(), 100000);
}

// Gun 1 costs 100 to reach level 1 and 250 to reach level 2, so the cash goes 300 to 200, is
// refilled to 1000, and ends at 750.
TEST_F(EconomyTest, UpgradesPayTheNextLevelAndDowngradesRefundNothing) {
    SetCash(300);
    EXPECT_EQ(system->getUpgradeCost(1), 100);
    EXPECT_TRUE(system->UpgradeGun(1));
    EXPECT_EQ(system->get_gun_level(1), 1);
    EXPECT_EQ(system->gameMoney(), 200);
    // This is the price of the level already held, whereas getUpgradeCost looks one level ahead;
    // both give 100 here because the gun has just moved from level 0 to level 1.
    EXPECT_EQ(system->getCurrentCost(1), 100);
    EXPECT_FALSE(system->UpgradeGun(1)) << "250 is more than the 200 left";
    // With true passed, the answer does not depend on cash: it is yes at 200 although the 250
    // upgrade was just refused, and turns to no only once the last level is reached.
    EXPECT_TRUE(system->canUpgradeGun(1, true));
    SetCash(1000);
    EXPECT_TRUE(system->UpgradeGun(1));
    EXPECT_FALSE(system->UpgradeGun(1)) << "level 2 is the last listed level";
    EXPECT_FALSE(system->canUpgradeGun(1, true));
    EXPECT_EQ(system->gameMoney(), 750);

    // Each downgrade takes one level, 2 to 1 to 0, and the cash stays at 750 throughout.
    EXPECT_TRUE(system->DowngradeGun(1));
    EXPECT_EQ(system->get_gun_level(1), 1);
    EXPECT_EQ(system->gameMoney(), 750);
    EXPECT_TRUE(system->DowngradeGun(1));
    EXPECT_FALSE(system->DowngradeGun(1)) << "level 0";
    EXPECT_FALSE(system->DowngradeGun(5)) << "not owned";
    EXPECT_TRUE(system->isGameResourceChanged);
}

// The full price of 1000 is halved to 500. With 600 in cash the purchase works only if BuyGun
// charges the scaled price too, and the 100 left over proves the amount.
TEST_F(EconomyTest, TheMoneyScaleAppliesToEveryCashPrice) {
    system->lowResScaleMoney = 0.5f;
    SetCash(600);
    EXPECT_EQ(system->getBuyCost(5), 500);
    EXPECT_TRUE(system->BuyGun(5, false));
    EXPECT_EQ(system->gameMoney(), 100);
}

// An unowned gun is replaced according to where its entry stands in the map: the first entry gets
// gun 2, the second gets gun 1. That is why {1, 9}, {0, 9} turns into gun 2 in slot 1 and gun 1 in
// slot 0. The replacement does not look at the other slot, so gun 1 may end up in both.
TEST_F(EconomyTest, FixedWrongEquipWeaponRepairsSlotsOfGunsNotOwned) {
    struct Case {
        const char* name;
        OrderedMap<std::int32_t, std::int32_t> slots;
        OrderedMap<std::int32_t, std::int32_t> repaired;
    };
    const std::vector<Case> cases = {
        {"first slot not owned", {{0, 9}, {1, 4}}, {{0, 2}, {1, 4}}},
        {"both not owned", {{0, 9}, {1, 5}}, {{0, 2}, {1, 1}}},
        {"second slot not owned", {{0, 1}, {1, 9}}, {{0, 1}, {1, 1}}},
        {"map order, not slot order", {{1, 9}, {0, 9}}, {{1, 2}, {0, 1}}},
        {"no slots at all", {}, {{0, 2}, {1, 1}}},
        {"all owned", {{0, 2}, {1, 1}}, {{0, 2}, {1, 1}}},
    };
    // Gun 4 has to be owned for the first row, where slot 1 must survive the repair of slot 0.
    profile().inventory.insert_or_assign(4, 0);
    for (const Case& c : cases) {
        profile().equipedItems = c.slots;
        system->FixedWrongEquipWeapon();
        EXPECT_EQ(profile().equipedItems, c.repaired) << c.name;
    }
}

// Armour 8 was added before armour 3, so "first" means the order of insertion and not the lowest
// id. The choice is made anew even though the armour worn, 3, is owned.
TEST_F(EconomyTest, FixedWrongEquipWeaponWearsTheFirstArmourOwned) {
    profile().armor.insert_or_assign(8, KelProject::InfoArmor{1, 10});
    profile().armor.insert_or_assign(3, KelProject::InfoArmor{1, 10});
    profile().curArmor = 3;
    system->FixedWrongEquipWeapon();
    EXPECT_EQ(profile().curArmor, 8);
}

// The row is found by gun id and owned level together, so gun 1 held at level 2 gives its level 2
// row. A slot that cannot be resolved gives null, whichever step fails, and callers have to check
// for it.
TEST_F(EconomyTest, TheEquippedGunIsItsRowAtTheOwnedLevel) {
    profile().inventory.insert_or_assign(1, 2);
    profile().equipedItems = {{0, 1}, {1, 9}, {2, 42}};
    auto row = system->GetCurEquipedGun(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->idItem, 1);
    EXPECT_EQ(row->level, 2);
    EXPECT_EQ(system->GetCurEquipedGun(1), nullptr) << "gun 9 is not owned";
    EXPECT_EQ(system->GetCurEquipedGun(2), nullptr) << "gun 42 is not in the gun list";
    EXPECT_EQ(system->GetCurEquipedGun(3), nullptr) << "empty slot";
    ASSERT_NE(system->GetDefaultGun(), nullptr);
    EXPECT_EQ(system->GetDefaultGun()->level, 1);
}

// EquipGun writes slot 0 without raising EquipedItemsChange, so code that relies on that list does
// not hear of it. The two raises counted at the end come from the calls after it.
TEST_F(EconomyTest, EquippingAndSwappingSlots) {
    profile_test::RaiseCounter equipped;
    equipped.Watch(system->EquipedItemsChange);
    system->EquipGun(9);
    EXPECT_EQ(profile().equipedItems.at(0), 1) << "an unowned gun is not equipped";
    system->EquipGun(2);
    EXPECT_EQ(profile().equipedItems.at(0), 2);
    EXPECT_EQ(equipped.count, 0);
    // Slot 1 now holds gun 1 and slot 0 holds gun 2, so the swap has two different guns to
    // exchange.
    system->EquipedItems(1, 1);
    system->SwitchItemsEquiped();
    EXPECT_EQ(profile().equipedItems.at(0), 1);
    EXPECT_EQ(profile().equipedItems.at(1), 2);
    EXPECT_EQ(equipped.count, 2);
}

// The clip size comes from the skin selected by CurrentIndex: 12 for skin 2 of this gun. An index
// beyond its skins falls back to 8 instead of failing.
TEST_F(EconomyTest, ClipsFollowTheSkinTheGunWears) {
    profile().gunSkinData.at("M1911").CurrentIndex = 2;
    auto row = KelProject::EconomyTables::UpgradeRow(1, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(system->ClipSizeOf(*row), 12);
    profile().gunSkinData.at("M1911").CurrentIndex = 7; // past the gun's skins
    EXPECT_EQ(system->ClipSizeOf(*row), 8);
    std::int32_t before = system->GetCurBulletGun(1);
    // One purchase adds one clip at the size worked out for the current skin, here the fallback of
    // 8.
    system->BuySomeBullet(1);
    EXPECT_EQ(system->GetCurBulletGun(1), before + 8);
    EXPECT_FALSE(system->CheckCanBuySomeBullet(5)) << "not owned, and gun 5 has no level-1 row";
    EXPECT_EQ(KelProject::KelSystem::ReloadAmmo(3, 30, 2), 30);
}

TEST_F(EconomyTest, AnEventGunArrivesWithTenClipsAndItsFirstSkin) {
    // The gun starts at level 0 with ten clips of 5, and its unlock is recorded at the player's
    // present level. Its skin data is filed under the gun's name, not its id.
    system->UnlockGunByEvent(9, true);
    EXPECT_EQ(system->get_gun_level(9), 0);
    EXPECT_EQ(system->GetCurBulletGun(9), 50);
    EXPECT_EQ(profile().unlockinventory.at(9), profile().level);
    const KelProject::SkinData& skin = profile().gunSkinData.at("AWP");
    EXPECT_EQ(skin.CurrentIndex, 1);
    EXPECT_EQ(skin.PartInfo.at(1), 1);
    system->UnlockGunByEvent(99, true); // not in the gun list: nothing
    EXPECT_FALSE(system->HasGun(99));
}

TEST_F(EconomyTest, ARunOutSaleClearsItselfOnce) {
    profile_test::RaiseCounter sale;
    sale.Watch(system->idGunSaleChange);
    system->set_idGunSale(5);
    // The end of a sale is kept in whole seconds since the start of 2011 on the local clock. The
    // test has to count from the same base for now + 60 to mean one minute ahead.
    std::int64_t now = (clock->NowLocal().Ticks() - dg::DateTime::FromParts(2011, 1, 1)->Ticks()) /
                       dg::TimeSpan::TicksPerSecond;
    profile().timeSaleEnd = now + 60;
    EXPECT_TRUE(system->IsGunSale(5));
    EXPECT_FALSE(system->IsGunSale(9)) << "not the gun on sale";
    clock->AdvanceSeconds(61);
    // Asking is what ends the sale: one second past the end, this query sets the sale id to 0 and
    // raises the change. The repeat below finds no sale left, so it raises nothing.
    EXPECT_FALSE(system->IsGunSale(5));
    EXPECT_EQ(system->idGunSale(), 0);
    EXPECT_FALSE(system->IsGunSale(5));
    EXPECT_EQ(sale.count, 2) << "the set, then one clear";
}

TEST_F(EconomyTest, GunNamesAndPictures) {
    // This check has to come before the manager is created, because GetGunNameById picks the
    // manager up without being handed it.
    EXPECT_EQ(system->GetGunNameById(5), "GUN_AK47") << "no localisation manager: the name untranslated";
    auto* texts = dg::GameObject::Create("Texts")->AddComponent<KelProject::LocalizationManager>();
    // The German table is put in place before the load, which makes it the current text. The
    // sample also has a header row and a blank line, and neither gets in the way of the lookup.
    texts->dicAllData[KelProject::LANGUAGE::DE] =
        KelProject::LocalizationManager::ParseTable("key\ttext\n\nGUN_AK47\tKalaschnikow\n");
    texts->LoadLocalizedText(KelProject::LANGUAGE::DE, true);
    EXPECT_EQ(system->GetGunNameById(5), "Kalaschnikow");
    // An unknown id gives an empty name, while an unknown name gives the id -1.
    EXPECT_EQ(system->GetGunNameById(77), "");
    EXPECT_EQ(KelProject::KelSystem::GetGunPicName(9), "AWP");
    EXPECT_EQ(KelProject::KelSystem::GetGunID("AWP"), 9);
    EXPECT_EQ(KelProject::KelSystem::GetGunID("Nope"), -1);
}

} // namespace
} // namespace economy_test
