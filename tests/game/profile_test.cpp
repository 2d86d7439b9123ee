// The new profile and the profile's own operations on map progress, skins and offers.
#include "ProfileFixture.h"

#include "engine/platform/Build.h"

#include "foundation/KelUtil.h"
#include "game/DataPlayerDefault.h"

using namespace KelProject;
using profile_test::ProfileTest;

TEST_F(ProfileTest, NewProfileHasTheDefaultGunsBattleValuesAndSettings) {
    profile().sensitivity = 2.5f; // anything a previous run left must be reset
    profile().inventory.insert_or_assign(9, 3);
    system->InitDataPlayerDefault();
    const UserData& u = profile();

    EXPECT_EQ(u.udid, KelUtil::UDID::deviceUniqueID());
    EXPECT_TRUE((u.inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}}));
    EXPECT_TRUE((u.equipedItems == UserData::IntMap<std::int32_t>{{0, 1}, {1, 2}}));
    EXPECT_TRUE((u.ammoInventory == UserData::IntMap<std::int32_t>{{1, 90}, {2, 90}}));
    // The starting guns and every gun unlocked at level 1, each recorded at level 1.
    EXPECT_TRUE((u.unlockinventory == UserData::IntMap<std::int32_t>{{1, 1}, {2, 1}, {4, 1}}));
    // Location 4 is on the map from the start with the value 0, which means open but without a
    // result; a closed location has no entry.
    EXPECT_TRUE((u.battles == UserData::IntMap<std::int32_t>{{4, 0}}));
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(u.gameMoneyLong, 0);
    EXPECT_EQ(u.payMoney, 0);
    EXPECT_EQ(u.grenadesCount, 0);
    EXPECT_EQ(u.aidKitCount, 0);
    EXPECT_EQ(u.sensitivity, 1.0f);
    EXPECT_TRUE(u.isEnableSoundBG && u.isEnableSoundEffect && u.isNotifyEvent);
    EXPECT_EQ(u.DailyRecallRewardLevel, -1);
    // Here and for the graphics quality, -1 means nothing chosen yet. Zero would not do, being the
    // first offer and a real quality level.
    EXPECT_EQ(u.curPromo_, -1);
    EXPECT_EQ(u.qualityGraphic, -1);
    EXPECT_EQ(u.LangCurrent, LANGUAGE::EN);

    // The kinds are gathered in the order the map yields them. The expected list is not sorted, so
    // the map has to keep the order of insertion, and changing the order of the defaults breaks
    // this check.
    std::vector<std::int32_t> boosts;
    for (const auto& [kind, count] : u.inventoryBoostItem) {
        boosts.push_back(kind);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(boosts, (std::vector<std::int32_t>{6, 4, 5, 2, 3, 1, 0, 7}));

    // The text form begins with the gun's id and ends with a skin:parts pair for each skin.
    // "1:0:2:0:" thus means two skins with no parts, and the knife, which has no skins, ends after
    // its first two fields.
    ASSERT_EQ(u.gunSkinData.size(), 4u);
    EXPECT_EQ(u.gunSkinData.at("M1911").ToString(), "1;0;1:0:2:0:");
    EXPECT_EQ(u.gunSkinData.at("MP5").ToString(), "2;0;1:0:");
    EXPECT_EQ(u.gunSkinData.at("Knife").ToString(), "4;0;");
}

// Each count must be exactly 1: a default written straight into its field would give 0, and one
// set twice would give 2.
TEST_F(ProfileTest, NewProfileGoesThroughTheSettersAndTheirLists) {
    profile_test::RaiseCounter level, cash, coins, xp, grenades, aid;
    level.Watch(system->LevelChange);
    cash.Watch(system->GamemoneyChange);
    coins.Watch(system->PaymoneyChange);
    xp.Watch(system->XPChange);
    grenades.Watch(system->GrenadesCountChange);
    aid.Watch(system->AidKitCountChange);
    system->InitDataPlayerDefault();
    for (int count : {level.count, cash.count, coins.count, xp.count, grenades.count, aid.count}) EXPECT_EQ(count, 1);
}

// Writing a negative value removes the location, and the change flag goes up only if there was
// something to remove. New data starts with location 4 at 0, which explains the first expected
// map.
TEST_F(ProfileTest, BattleValuesAddReplaceAndRemove) {
    struct Case {
        const char* name;
        std::int32_t location;
        std::int32_t value;
        UserData::IntMap<std::int32_t> expected;
        bool flagRaised;
    } cases[] = {
        {"a negative value for a location without one changes nothing", 7, -1, {{4, 0}}, false},
        {"a negative value removes the location", 4, -1, {}, true},
        {"a new location is added", 12, 5, {{4, 0}, {12, 5}}, true},
        {"a known location is replaced in place", 4, 7, {{4, 7}}, true},
    };
    for (const auto& c : cases) {
        // A new object per row keeps the flag of one case from showing up in the next.
        UserData u;
        u.setBattleValue(c.location, c.value);
        EXPECT_TRUE(u.battles == c.expected) << c.name;
        EXPECT_EQ(u.observable.hasChanged(), c.flagRaised) << c.name;
    }
    UserData u;
    // Reading tells the two states apart: 0 is an open location, -1 one without an entry.
    EXPECT_EQ(u.getBattleValue(4), 0);
    EXPECT_EQ(u.getBattleValue(99), -1);
}

// Location 110 ends the first city, and data that holds its result also gets 128 at 0. A value
// already present for 128 is kept, so 5 is not reset. Each call replaces the whole map, so 128 is
// gone again after the last one, and none of them raises the change flag.
TEST_F(ProfileTest, EndOfTheFirstCityOpensTheSecond) {
    UserData u;
    u.setBattleData({{110, 3}});
    EXPECT_EQ(u.getBattleValue(128), 0);
    u.setBattleData({{110, 3}, {128, 5}});
    EXPECT_EQ(u.getBattleValue(128), 5);
    u.setBattleData({{4, 1}});
    EXPECT_EQ(u.getBattleValue(128), -1);
    EXPECT_FALSE(u.observable.hasChanged());
}

TEST_F(ProfileTest, CooldownsRunDownAndExpiredOnesAreZeroedAndSaved) {
    OpenStore();
    UserData& u = profile();
    u.setBattleCoolDown(7, 30);
    u.setBattleCoolDown(9, 600);
    EXPECT_EQ(u.getBattleCoolDown(7), 30);
    EXPECT_EQ(u.getBattleCoolDown(8), 0);
    // After 45 seconds the 30 second cooldown reads 30 - 45 = -15. An expired one goes on counting
    // below zero until ResetBattleCooldown sets it to 0; the other has 600 - 45 = 555 left.
    clock->AdvanceSeconds(45);
    EXPECT_EQ(u.getBattleCoolDown(7), -15);

    u.ResetBattleCooldown();
    EXPECT_EQ(u.battlesCooldown.at(7), 0);
    EXPECT_EQ(u.getBattleCoolDown(9), 555);
    // Nothing is pending, so the reset saved by itself. Restarting the store then proves the text
    // was really written and is not just held in memory.
    EXPECT_EQ(dg::PlayerPrefs::PendingChangeCount(), 0u);
    RestartStore();
    std::string stored = dg::PlayerPrefs::GetString("BattleCooldowns");
    // The text is a flat run of location and value, each closed by a bar. The running cooldown is
    // stored as its end time, so it is compared with the map's own value.
    EXPECT_EQ(stored, "7|0|9|" + std::to_string(u.battlesCooldown.at(9)) + "|");

    // With nothing expired nothing is written.
    dg::PlayerPrefs::DeleteKey("BattleCooldowns");
    dg::PlayerPrefs::Save();
    UserData fresh;
    fresh.setBattleCoolDown(3, 100);
    fresh.ResetBattleCooldown();
    EXPECT_FALSE(dg::PlayerPrefs::HasKey("BattleCooldowns"));
}

// The list grows only when an index beyond its end is read while the map's level count is known.
// It then goes straight to the full count, filled with 0: from 3 entries to 12 on reading index 5.
TEST_F(ProfileTest, ReachCashListGrowsToTheMapLevelCount) {
    UserData& u = profile();
    u.reachCashLoc = {1, 0, 1};
    EXPECT_EQ(u.GetReachCashLoc(2), 1);
    EXPECT_EQ(u.GetReachCashLoc(5), -1); // no VR root: the list does not grow
    EXPECT_EQ(u.reachCashLoc.size(), 3u);

    SetMapLevels(12);
    EXPECT_EQ(u.GetReachCashLoc(5), 0);
    EXPECT_EQ(u.reachCashLoc.size(), 12u);
    // Index 12 is one past the last of 12 levels, so it gives -1 and must not make the list
    // longer.
    EXPECT_EQ(u.GetReachCashLoc(12), -1);
    EXPECT_EQ(u.reachCashLoc.size(), 12u);

    u.SetReachCashLoc(11, 1);
    EXPECT_EQ(u.GetReachCashLoc(11), 1);
    // Writing past the end is dropped with a log line and adds no entry.
    u.SetReachCashLoc(12, 1);
    EXPECT_EQ(u.reachCashLoc.size(), 12u);
    EXPECT_TRUE(log.Contains(" ***ZQT*** +++++++ Key 12 > this.reachCashLoc.Count 12"));
}

// Skin 0 is the gun's own look and needs no parts. Other skins open once their collected parts
// reach the needed number, so 19 is one short and 20 is enough; a skin or gun without a table
// entry stays closed however many parts it has.
TEST_F(ProfileTest, SkinsAreEnabledByTheirCollectedParts) {
    SkinData skin(1);
    EXPECT_TRUE(skin.IsEnable(0));
    EXPECT_FALSE(skin.IsEnable(1));
    skin.AddPart(1, 19);
    EXPECT_FALSE(skin.IsEnable(1));
    skin.AddPart(1, 1);
    EXPECT_TRUE(skin.IsEnable(1));  // 20 parts of the first M1911 skin's 20
    skin.AddPart(3, 100);
    EXPECT_FALSE(skin.IsEnable(3)); // the gun has two skins
    EXPECT_FALSE(SkinData(99).IsEnable(1));
    skin.AddPart(2, 2147483647);
    // The sum stops at the largest 32-bit value. Wrapping round would turn it negative and lose
    // the skin.
    skin.AddPart(2, 5);
    EXPECT_EQ(skin.PartInfo.at(2), 2147483647);
}

TEST_F(ProfileTest, StarterOfferIndexStaysInsideItsTable) {
    UserData& u = profile();
    EXPECT_EQ(u.curPromo(), -1);
    // The index is stored as given and fitted to the table when read. The same 3 therefore gives
    // -1 without offers and 1, the last index, once two records exist.
    u.set_curPromo(3);
    EXPECT_EQ(u.curPromo(), -1); // no starter offers at all
    auto& starter = ConfigManager::instance().configRecommend_Starter;
    starter = std::make_shared<ConfigRecommend>();
    starter->SetRecords({std::make_shared<ConfigRecommend::Record>(), std::make_shared<ConfigRecommend::Record>()});
    EXPECT_EQ(u.curPromo(), 1);
    u.set_curPromo(0);
    EXPECT_EQ(u.curPromo(), 0);
}

// One offer with a pause of 300 s after it.
constexpr const char* kOffer =
    "id\tcurUserType\tname\ttitle1\tposX1\tposY1\tcolor1\tsize1\ttitle2\tposX2\tposY2\tcolor2\tsize2\ttitle3\t"
    "posX3\tposY3\tcolor3\tsize3\ttitle4\tposX4\tposY4\tcolor4\tsize4\tnextPromo\tuserType1\tuserType2\tlifeTime\t"
    "alertTime\tdelayTime\n"
    "1\t0\tPack\tA\t0\t0\tFFFFFF\t30\tB\t0\t0\tFFFFFF\t24\t\t0\t0\tFFFFFF\t18\t\t0\t0\tFFFFFF\t12\t0\t0\t0\t"
    "604800\t151200\t300";

// The pause drops from 300 seconds to 1 only when cheats are on and the build is a development
// one; either condition alone leaves the table's value.
TEST_F(ProfileTest, DeveloperCheatsShortenTheOfferPausesOnlyInADevelopmentBuild) {
    struct Case {
        const char* name;
        bool cheat;
        bool development;
        std::int32_t delay;
    } cases[] = {
        {"no cheats", false, true, 300},
        {"cheats", true, true, 1},
        {"cheats in a release build", true, false, 300},
    };
    for (const Case& c : cases) {
        system->isUseCheat = c.cheat;
        dg::Build::SetDevelopmentForTests(c.development);
        ConfigRecommend offers;
        // The pause is shortened while the table is read, so both switches have to be set first
        // and each row loads a table of its own.
        offers.LoadFromString(kOffer);
        ASSERT_EQ(offers.records().size(), 1u) << c.name;
        EXPECT_EQ(offers.records()[0]->delayTime, c.delay) << c.name;
    }
    // The build setting is shared by the whole test program, so the override is taken off again.
    dg::Build::SetDevelopmentForTests(std::nullopt);
}

// A cached battle record decides the position, even over one passed in: battle 21 gets 6 although
// 3 was given. Without a record the argument is used, or 0 if there is none.
TEST_F(ProfileTest, MissionsTakeTheirSceneFromTheCachedBattleRecord) {
    auto record = std::make_shared<BattleConfig>();
    record->idPosition = 6;
    KelSystem::dicBattleConfig[21] = record;
    EXPECT_EQ(MisssionInfo(21, 2, 3).idPosition, 6);
    EXPECT_EQ(MisssionInfo(21).idPosition, 6);
    EXPECT_EQ(MisssionInfo(22, 2, 3).idPosition, 3);
    EXPECT_EQ(MisssionInfo(22).idPosition, 0);
    // A new game-state object starts a new map.
    MakeSystem();
    EXPECT_EQ(KelSystem::GetConfigByID(21), nullptr);
}

TEST_F(ProfileTest, SmallQueries) {
    EXPECT_TRUE(system->IsFreeUser());
    EXPECT_FALSE(system->isPaidUser());
    profile().purchasedmoney = 0.99f;
    EXPECT_TRUE(system->isPaidUser());
    EXPECT_TRUE(system->isFistTimePlay());
    profile().setBattleValue(4, 1);
    EXPECT_FALSE(system->isFistTimePlay());
    // The first argument is the type the user must have now and the second is the new one. The
    // user is of type 0, so a change from 1 is ignored and a change from 0 goes through.
    system->ChangeUserType(1, 3);
    EXPECT_EQ(profile().userType, 0);
    system->ChangeUserType(0, 3);
    EXPECT_EQ(profile().userType, 3);

    struct Case {
        float seconds;
        const char* text;
    } clocks[] = {{65.5f, "01:05:50"}, {60.0625f, "01:00:6"}, {0.f, "00:00:00"}, {754.25f, "12:34:25"}};
    // The parts are minutes, seconds and hundredths. Minutes and seconds are padded to two digits,
    // but hundredths from 1 to 9 are not: 60.0625 has 6.25 hundredths, cut to 6 and written as
    // "6". The fractions used are exact in binary, so rounding cannot shift the last digit.
    for (const auto& c : clocks) EXPECT_EQ(KelSystem::ParseToMSMS(c.seconds), c.text) << c.seconds;
}

TEST_F(ProfileTest, LevelUnlocksGunsAtTheLevelItWasNoticed) {
    system->InitDataPlayerDefault();
    profile_test::RaiseCounter levelChanges;
    // The counter is attached after the defaults are set, because their own level setter raises
    // the list once as well and would make the count 3.
    levelChanges.Watch(system->LevelChange);
    system->set_level(5);
    EXPECT_EQ(profile().unlockinventory.at(3), 5); // its row says level 2
    EXPECT_EQ(profile().unlockinventory.at(1), 1);
    system->set_level(1);
    EXPECT_TRUE(profile().unlockinventory.contains(3)); // an unlock never goes away
    EXPECT_EQ(levelChanges.count, 2);
}
