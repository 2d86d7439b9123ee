// Storing a battle on the map: flags, cooldowns, the zone's front line, the special unlocks and the bridges.
#include <limits>

#include "battle/map/MapFixture.h"
#include "foundation/KelDefine.h"

namespace map_test {
namespace {

using KelProject::EventBus::DataChangedEvent;

// A location's stored value is -1 while locked, 0 once open and not yet won, and the win's flags
// afterwards. A first win, the step from 0 to a positive value, is what moves the zone's front
// line.
TEST_F(MapTest, FirstWinRelocksTheZoneAndOpensTheNearestAroundTheNewCentre) {
    BuildZone2();
    // Open and unwon: 21 and 25; won earlier: 22. The bridge is locked.
    profile().setBattleValue(21, 0);
    profile().setBattleValue(22, 1);
    profile().setBattleValue(25, 0);
    // Registered after the profile is prepared, so the list holds only what the battle's end and
    // its storing raise.
    profile_test::DataChangedListener listener;
    system->eventBus->Register(&listener, &profile_test::DataChangedListener::OnDataChanged);
    EndBattle(1, 5);
    generator->SaveBattle(25, false);

    EXPECT_EQ(Value(25), 5);
    EXPECT_EQ(Value(22), 1) << "a won location stays won";
    // Centre: the bridge (-10), 22 (10) and 25 (40) give x = 13.3; nearest first: 22, 23 (20), 21 (0), 24 (30).
    // 22 is won, so the three locked nearest to it open: 23, 21 and 24.
    EXPECT_EQ(Value(23), 0);
    // 21 was open before the win too; it is 0 here because it is among the three nearest to the
    // new centre, 13.3 away, against 6.7 for 23 and 16.7 for 24.
    EXPECT_EQ(Value(21), 0);
    EXPECT_EQ(Value(24), 0);
    EXPECT_EQ(Value(29), -1) << "two finished locations do not open a bridge that needs three";
    // One save sends one map update, however many locations it relocks and opens.
    EXPECT_EQ(listener.reasons, (std::vector<DataChangedEvent::ChangedReason>{DataChangedEvent::ChangedReason::MapUpdated}));
    EXPECT_EQ(profile().getBattleCoolDown(25), 0) << "no cooldown without countDown";
}

// 21 already holds a positive value, so its win takes the repeat path: flags are joined by bits, 1
// | 4 = 5, then 5 | 1 = 5, where a sum would give 6.
TEST_F(MapTest, RepeatWinOnlyAccumulatesFlags) {
    BuildZone2();
    profile().setBattleValue(21, 1);
    profile().setBattleValue(23, 0);
    profile_test::DataChangedListener listener;
    system->eventBus->Register(&listener, &profile_test::DataChangedListener::OnDataChanged);
    EndBattle(1, 4);
    generator->SaveBattle(21);
    EXPECT_EQ(Value(21), 5);
    EndBattle(1, 1);
    generator->SaveBattle(21);
    EXPECT_EQ(Value(21), 5) << "bits only accumulate";
    EXPECT_EQ(Value(23), 0) << "nothing is relocked";
    // 22 is the nearest locked location to 21, so it would be the first to show a front line run
    // by mistake.
    EXPECT_EQ(Value(22), -1) << "nothing opens";
    EXPECT_TRUE(listener.reasons.empty()) << "no map update";
    // SaveBattle without its second argument starts the cooldown; with no cash earned it is the
    // minimum of 60 seconds.
    EXPECT_EQ(profile().getBattleCoolDown(21), 60);
}

TEST_F(MapTest, LostBattleChangesNothingButAnEndlessOneCoolsDown) {
    BuildZone2();
    profile().setBattleValue(21, 0);
    profile().setBattleValue(30, 0);
    // The flags are set although the battle is lost, so the checks show that the result decides
    // and not the flags.
    EndBattle(0, 7);
    generator->SaveBattle(21);
    EXPECT_EQ(Value(21), 0);
    EXPECT_EQ(profile().getBattleCoolDown(21), 0);
    generator->SaveBattle(30);
    EXPECT_EQ(Value(30), 0);
    EXPECT_EQ(profile().getBattleCoolDown(30), 60);
}

TEST_F(MapTest, AnEndlessLocationStoredWithoutACooldownKeepsItsFlags) {
    BuildZone2();
    profile().setBattleValue(30, 1);
    EndBattle(1, 4);
    generator->SaveBattle(30, false);
    EXPECT_EQ(Value(30), 5) << "the flags join the old ones as for any repeated win";
    EXPECT_EQ(profile().getBattleCoolDown(30), 0) << "and no cooldown starts";
    // Flags 7 would turn the stored 5 into 7 if a lost battle's flags were joined in.
    EndBattle(0, 7);
    generator->SaveBattle(30, false);
    EXPECT_EQ(Value(30), 5) << "a lost battle still stores nothing";
}

// The expected times fit one minute for each 50000 cash, times the multiplier, and never under a
// minute: 120000 gives 2.4 minutes or 144 seconds, while 10000 gives 12 seconds and is raised to
// 60. The last case matters because every ordering comparison with a NaN is false, so a plain
// "less than the minimum" check would let it through.
TEST_F(MapTest, CooldownByCash) {
    BuildZone2();
    struct Case {
        const char* name;
        bool player;
        std::int32_t cash;
        float multiplier;
        std::int64_t seconds;
    } cases[] = {
        {"120000 cash", true, 120000, 1.f, 144},
        {"10000 cash: at least a minute", true, 10000, 1.f, 60},
        {"120000 cash at twice the multiplier", true, 120000, 2.f, 288},
        {"no player: no cash row", false, 120000, 1.f, 60},
        {"a multiplier that is not a number", true, 120000, std::numeric_limits<float>::quiet_NaN(), 60},
    };
    for (const Case& c : cases) {
        // EndBattle puts back the player it found, null included, so the case without a player
        // stays without one even though a new battle controller makes its own.
        system->player = nullptr;
        if (c.player) GivePlayer();
        // Already won, so each case takes the repeat path and leaves the front line alone.
        profile().setBattleValue(23, 1);
        EndBattle(1, 1, c.cash, c.multiplier);
        generator->SaveBattle(23);
        EXPECT_EQ(profile().getBattleCoolDown(23), c.seconds) << c.name;
    }
    // Only the controller is missing for the last check, since a player is given again. No
    // EndBattle may follow in this test, as it would reuse the destroyed controller.
    dg::DestroyImmediate(battle->gameObject());
    GivePlayer();
    EXPECT_FLOAT_EQ(generator->getCoolDownTime(), 1.f) << "no battle controller, no cash row";
}

TEST_F(MapTest, WinningTheEndOfTheFirstCityOpensTheSecond) {
    Add("End_1", KelProject::KelDefine::END_LEVEL_ID, 5, dg::Vector3());
    Add("Next_1", 111, 5, dg::Vector3(5, 0, 0));
    generator->RegisterLevels();
    profile().setBattleValue(KelProject::KelDefine::END_LEVEL_ID, 0);
    EndBattle(1, 7);
    generator->SaveBattle(KelProject::KelDefine::END_LEVEL_ID);
    EXPECT_EQ(Value(KelProject::KelDefine::END_LEVEL_ID), 7);
    // The second city's base takes the winning flags as if it had been won itself, while the
    // city's first location is only opened.
    EXPECT_EQ(Value(KelProject::KelDefine::BASE_LEVEL_ID_City2), 7);
    EXPECT_EQ(Value(KelProject::KelDefine::BEGIN_CITY_2_LEVEL_ID), 0);
    EXPECT_EQ(Value(111), 0);
}

// Once 51 is won, the final location is the only one in zone 5 still locked.
TEST_F(MapTest, LastZoneWithNothingLeftOpensTheFinalLocation) {
    Add("A_1", 51, 5, dg::Vector3());
    Add("Final_1", KelProject::KelDefine::END_LEVEL_ID, 5, dg::Vector3(1, 0, 0));
    generator->RegisterLevels();
    profile().setBattleValue(51, 0);
    EndBattle(1, 1);
    generator->SaveBattle(51);
    EXPECT_EQ(Value(KelProject::KelDefine::END_LEVEL_ID), 0) << "skipped by the front line, opened as the last";
}

TEST_F(MapTest, BridgeOpensAtItsUnlockCondition) {
    BuildZone2();
    // Bridges of other zones, out of reach of zone 2's front line: only the finished count opens them.
    auto* bridge3 = Add("Bridge_3", 39, 3, dg::Vector3(500, 0, 0), SceneID::Bridge);
    bridge3->scene.unlockCondition = 3;
    auto* bridge4 = Add("Bridge_4", 49, 4, dg::Vector3(600, 0, 0), SceneID::Bridge);
    bridge4->scene.unlockCondition = 4;
    generator->RegisterLevels();
    profile().setBattleValue(21, 1);
    profile().setBattleValue(22, 1);
    profile().setBattleValue(30, 1);                              // endless: never counts
    profile().setBattleValue(KelProject::KelDefine::BASE_LEVEL_ID, 7); // the base: never counts
    profile().setBattleValue(23, 0);
    EndBattle(1, 1);
    // EndBattle only leaves the result behind; 23 joins the count when SaveBattle stores it. The
    // third finished location then meets the condition of 39 but not the 4 of 49.
    EXPECT_EQ(generator->GetFinishedLevels(), 2);
    generator->SaveBattle(23);
    EXPECT_EQ(generator->GetFinishedLevels(), 3);
    EXPECT_EQ(Value(39), 0);
    EXPECT_EQ(Value(49), -1);
    EXPECT_EQ(generator->countZoneFinished(2), 3);
}

// ---- registry ----

TEST_F(MapTest, AFreshMapAfterAResetTakesTheRegistryPlacesOfTheDeadOnes) {
    BuildZone2();
    // A game reset destroys the map's locations; the new start's scheduler registers new ones under the same ids.
    dg::DestroyImmediate(MapZombieGenerator::GetLevel(21)->gameObject());
    // The lookup of a destroyed location gives null, and its id becomes free: the rule that the
    // first registration wins holds only while that first one lives.
    EXPECT_EQ(MapZombieGenerator::GetLevel(21), nullptr);
    auto* again = Add("Zone2_1", 21, 2, dg::Vector3());
    generator->RegisterLevels();
    EXPECT_EQ(MapZombieGenerator::GetLevel(21), again);
}

TEST_F(MapTest, RegistryLookups) {
    BuildZone2();
    auto* gun = Add("Gun_1", 40, 4, dg::Vector3());
    // Code 16 stands for gun 100, so the search below goes by gun id and not by drop code.
    gun->scene.dropItem = 16;
    auto* twin = Add("Twin_1", 21, 4, dg::Vector3());
    generator->RegisterLevels();
    EXPECT_EQ(MapZombieGenerator::GetLevel(21)->levelName, "Zone2_1") << "the first registration of an id wins";
    EXPECT_NE(MapZombieGenerator::GetLevel(21), twin);
    EXPECT_EQ(MapZombieGenerator::GetLevel(999), nullptr);
    EXPECT_EQ(generator->FindGunLocation(100), gun);
    EXPECT_EQ(generator->FindGunLocation(2), nullptr);
    EXPECT_EQ(generator->FindMapByName("Bridge_2"), bridge);
    EXPECT_TRUE(generator->isBridge(*bridge));
    // The five ordinary locations and the bridge, which was added last and so has index 5.
    EXPECT_EQ(generator->getZone(2).locations.size(), 6u);
    EXPECT_EQ(generator->getZone(2).bridge.get(), bridge);
    EXPECT_TRUE(generator->getZone(9).locations.empty());
    EXPECT_TRUE(log.Contains("zone 9"));
    EXPECT_EQ(generator->indexInZone(*bridge), 5);
    // Seven from BuildZone2, the gun location and the twin: a location whose id is already taken
    // still counts.
    EXPECT_EQ(MapZombieGenerator::numOfLevels, 9);
}

TEST_F(MapTest, LocationRegistersItsBattleRecordWhenEnabled) {
    auto* l = Add("A_1", 77, 1, dg::Vector3(), SceneID::Prison);
    // Switching the object off and on runs the enabling again, now with the id and scene that Add
    // has set.
    l->gameObject()->SetActive(false);
    l->gameObject()->SetActive(true);
    auto config = KelProject::KelSystem::GetConfigByID(77);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->battleInfoID, 77);
    EXPECT_EQ(config->idPosition, static_cast<std::uint8_t>(SceneID::Prison));
    EXPECT_FLOAT_EQ(config->biasHealthZombie, 1.f);
}

TEST_F(MapTest, NumberInZone) {
    // After an underscore the whole rest must be a number that fits, so "x_12b" and the overlong
    // one give 0. Without one the last two characters count: "123" gives 23, "Alley7" gives 7, and
    // "7" is too short.
    struct Case {
        const char* name;
        std::int32_t id;
    } cases[] = {{"x_12", 12}, {"x_12b", 0}, {"123", 23}, {"7", 0}, {"", 0}, {"x_99999999999", 0}, {"Alley7", 7}};
    for (const Case& c : cases) {
        auto* l = Add("N", 1, 1, dg::Vector3());
        l->levelName = c.name;
        l->idInZone = -1;
        EXPECT_EQ(l->getIDinZone(), c.id) << c.name;
        // Zero means no number, and its name is empty rather than "0".
        EXPECT_EQ(l->getZoneName(), c.id > 0 ? std::to_string(c.id) : "") << c.name;
    }
}

TEST_F(MapTest, GunDropByCode) {
    // Codes are not gun ids: 10 and 14 both give gun 11, and a code outside the table, negative or
    // too large, gives 0 for no gun.
    struct Case {
        std::int32_t code, gun;
    } cases[] = {{0, 0}, {1, 2}, {10, 11}, {14, 11}, {16, 100}, {17, 0}, {100, 0}, {-1, 0}};
    auto* l = Add("A_1", 1, 1, dg::Vector3());
    for (const Case& c : cases) {
        l->scene.dropItem = c.code;
        EXPECT_EQ(l->getGunDrop(), c.gun) << "code " << c.code;
    }
}

TEST_F(MapTest, LocationKinds) {
    // This location has the default hospital scene, so its id alone makes it a base.
    auto* base = Add("Base", KelProject::KelDefine::BASE_LEVEL_ID_City2, 1, dg::Vector3());
    auto* lab = Add("Lab", 2, 1, dg::Vector3(), SceneID::Biolab);
    auto* slum = Add("Slum", 3, 1, dg::Vector3(), SceneID::Slum);
    EXPECT_TRUE(base->isBase());
    EXPECT_FALSE(slum->isBase());
    EXPECT_TRUE(lab->isEndless());
    EXPECT_FLOAT_EQ(lab->getCashMultiplier(), 10.f);
    EXPECT_FLOAT_EQ(slum->getCashMultiplier(), 1.f);
    EXPECT_EQ(lab->getSceneName(), "Lab");
    EXPECT_EQ(slum->getSceneName(), "Slum");
}

} // namespace
} // namespace map_test
