// Skulls, the level chain, challenge mode with its recharge, free gold and the head-shot chance.
#include "EconomyFixture.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "game/ProfileTime.h"

namespace economy_test {
namespace {

using KelProject::KelSystem;

// A skull is one of the three low bits of a location's value. In the first row only location 12
// counts: 5 is binary 101, so it gives two, while 4 and 35 are the base and endless locations and
// 20 has no bits set.
TEST_F(EconomyTest, SkullsCountTheResultBitsOfWonNormalLocations) {
    struct Case {
        const char* name;
        KelProject::OrderedMap<std::int32_t, std::int32_t> battles;
        std::int32_t skulls;
    };
    const Case cases[] = {
        {"base and endless give none", {{4, 7}, {12, 5}, {20, 0}, {35, 3}}, 2},
        {"no low bits", {{12, 8}}, 0},
        {"only the three low bits", {{12, 15}}, 3},
        {"a location the map does not know", {{77, 7}}, 0},
        {"a negative value is not a win", {{12, -1}}, 0},
    };
    for (const Case& c : cases) {
        profile().battles = c.battles;
        system->calculateSkulls();
        EXPECT_EQ(system->getSkulls(), c.skulls) << c.name;
    }
    // All bits of -1 are set, so it counts as 3 here. The skull total therefore needs its own test
    // for negative values, or the last row above would give three skulls.
    EXPECT_EQ(KelSystem::bitCount(-1), 3);
    EXPECT_EQ(KelSystem::bitCount(6), 2);
}

// A location's kind comes from the registered map. Without one, a value of 7, worth three skulls
// on a normal location, gives none.
TEST_F(EconomyTest, SkullsNeedTheMapsLocations) {
    timetable_test::ForgetSchedulers(); // no map registered
    profile().battles = {{12, 7}};
    system->calculateSkulls();
    EXPECT_EQ(system->getSkulls(), 0);
}

TEST_F(EconomyTest, TheLevelSetterUnlocksGunsAtTheLevelItNoticedThem) {
    profile_test::RaiseCounter levels;
    levels.Watch(system->LevelChange);
    // The quest level setter moves the player's level as well and runs the same chain of unlocks,
    // so it accounts for one of the two raises counted below.
    system->set_levelQuestMission(5);
    EXPECT_EQ(profile().levelQuestMission, 5);
    EXPECT_EQ(system->level(), 5);
    EXPECT_EQ(profile().unlockinventory.at(5), 5) << "unlocks at 3, noticed at 5";
    EXPECT_FALSE(profile().unlockinventory.contains(9));
    system->set_level(2); // a lower level runs the chain too, but takes nothing back
    EXPECT_EQ(profile().unlockinventory.at(5), 5);
    EXPECT_EQ(levels.count, 2);
}

// A counter of -1 means the mode has not started; 0 means it has started and its plays are used
// up, so reaching level 7 again must not refill it. A player who jumps from 6 to 8 does not start
// it.
TEST_F(EconomyTest, ChallengeModeStartsOnlyAtExactlyLevelSeven) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> levels;
        std::int32_t playsBefore;
        std::int32_t playsAfter;
    };
    const Case cases[] = {
        {"level 7", {7}, -1, 3},
        {"level 7 twice starts once", {7, 7}, -1, 3},
        {"straight from 6 to 8", {6, 8}, -1, -1},
        {"already started, back at 7 after a reset", {7}, 0, 0},
    };
    for (const Case& c : cases) {
        // The counter and the pieces are put back for each row, but the level is not. The second
        // row thus begins at level 7 already, and setting 7 again still starts the mode.
        profile().challengeMode_playableCounter = c.playsBefore;
        profile().challengeMode_gunPieces.reset();
        for (std::int32_t level : c.levels) system->set_level(level);
        EXPECT_EQ(system->CM_GetPlayableCouter(), c.playsAfter) << c.name;
    }
    profile().challengeMode_playableCounter = -1;
    system->set_level(7);
    EXPECT_EQ(profile().challengeMode_timeRechargeMarker, NowTicks());
    ASSERT_TRUE(profile().challengeMode_gunPieces);
    EXPECT_EQ(profile().challengeMode_gunPieces->size(), 4u) << "one entry per gun of the list";
    EXPECT_TRUE(system->CM_IsActive());
}

// Whole periods of 8 hours are paid out and the marker moves by just those, so the remainder still
// counts: 17 hours give two plays and leave 1 hour. At 100 hours twelve periods are due, the plays
// stop at 3 and the marker keeps 4 hours. A marker ahead of now costs one play per whole period,
// not below zero, and is then set to now.
TEST_F(EconomyTest, PlaysComeBackOnePerEightHoursAndASetBackClockTakesThem) {
    struct Case {
        const char* name;
        double markerHoursAgo; // negative: ahead of now
        std::int32_t playsBefore;
        std::int32_t playsAfter;
        double markerHoursAgoAfter;
    };
    const Case cases[] = {
        {"17 h: two due, the odd hour kept", 17, 1, 3, 1},
        {"7 h: nothing due yet", 7, 1, 1, 7},
        {"8 h: one due", 8, 0, 1, 0},
        {"100 h: capped at three", 100, 0, 3, 4},
        {"30 h ahead: emptied", -30, 2, 0, 0},
        {"9 h ahead: one period taken", -9, 2, 1, 0},
        {"5 h ahead: nothing taken, the marker comes back", -5, 2, 2, 0},
    };
    // Level 7 starts the mode; each row then overwrites the counter and marker with its own.
    system->set_level(7);
    for (const Case& c : cases) {
        profile().challengeMode_playableCounter = c.playsBefore;
        profile().challengeMode_timeRechargeMarker =
            NowTicks() - static_cast<std::int64_t>(c.markerHoursAgo * dg::TimeSpan::TicksPerHour);
        system->CM_UpdateTimeCharger();
        EXPECT_EQ(system->CM_GetPlayableCouter(), c.playsAfter) << c.name;
        EXPECT_EQ(profile().challengeMode_timeRechargeMarker,
                  NowTicks() - static_cast<std::int64_t>(c.markerHoursAgoAfter * dg::TimeSpan::TicksPerHour))
            << c.name;
    }
}

TEST_F(EconomyTest, PlaysAndPieces) {
    system->set_level(7);
    // Starting at level 7 gave the full three plays. The result tells whether the counter moved,
    // so an increase of 5 from 2 returns true although only one play fits.
    EXPECT_FALSE(system->CM_IncreasePlayableCounter(1)) << "already full";
    system->CM_DecreasePlayableCounter();
    EXPECT_TRUE(system->CM_IsPlayable());
    EXPECT_EQ(system->CM_GetPlayableCouter(), 2);
    EXPECT_TRUE(system->CM_IncreasePlayableCounter(5));
    EXPECT_EQ(system->CM_GetPlayableCouter(), 3);

    // The gun needs 40 pieces, so two lots of 25 stop at 40 and the surplus is lost.
    system->CM_AddGunPiece(5, 25);
    EXPECT_FALSE(system->CM_IsFullPieces(5));
    system->CM_AddGunPiece(5, 25);
    EXPECT_EQ(system->CM_GetGunPiece(5), 40) << "capped at the gun's total";
    EXPECT_TRUE(system->CM_IsFullPieces(5));
    // Reading a gun without an entry has a side effect: it adds one with 0 pieces, as the next
    // line confirms.
    EXPECT_EQ(system->CM_GetGunPiece(123), 0);
    EXPECT_TRUE(profile().challengeMode_gunPieces->contains(123));
}

// The sum has to be formed in a type wider than 32 bits or checked first. 1000 + 2147483647 would
// otherwise wrap to a negative number and be clamped to 0 instead of 1000.
TEST_F(EconomyTest, FreeGoldStaysWithinZeroToAThousand) {
    struct Case {
        const char* name;
        std::int32_t before, add, after;
    };
    const Case cases[] = {
        {"far above the cap", 0, 5000, 1000},
        {"below zero", 3, -10, 0},
        {"inside", 10, 15, 25},
        {"int32 extremes do not wrap", 1000, 2147483647, 1000},
    };
    for (const Case& c : cases) {
        profile().lives = c.before;
        system->AddLives(c.add);
        EXPECT_EQ(profile().lives, c.after) << c.name;
        EXPECT_EQ(dg::PlayerPrefs::GetInt("lives"), c.after) << c.name;
    }
}

// The stamp moves by one hour per call, however much time has passed. After 9000 seconds two calls
// use up 7200, and the third finds only 1800, so it leaves the stamp alone and 1800 seconds of the
// hour remain.
TEST_F(EconomyTest, TheFreeGoldStampMovesOneHourPerCall) {
    std::int64_t start = KelProject::CurrentTimeSec() - 9000; // 2.5 h ago
    profile().last_time_life = start;
    system->UpdateLives();
    EXPECT_EQ(profile().last_time_life, start + 3600);
    system->UpdateLives();
    EXPECT_EQ(profile().last_time_life, start + 7200);
    system->UpdateLives();
    EXPECT_EQ(profile().last_time_life, start + 7200) << "half an hour left";
    EXPECT_EQ(system->GetLifeTime(), 1800);
}

// The chance rises with the level at a rate set per gun. Gun 9 shows 0.33 at level 1 and 0.6 at
// level 10, which fits 0.3 plus 0.03 per level. Gun 6 gives 0 even at level 10.
TEST_F(EconomyTest, HeadShotChanceFollowsTheGunLevel) {
    struct Case {
        std::int32_t gun, level;
        float chance;
    };
    const Case cases[] = {{5, 0, 0.7f}, {7, 2, 0.56f}, {9, 10, 0.6f}, {13, 1, 0.73f}, {16, 10, 1.0f}, {6, 10, 0.f}};
    for (const Case& c : cases)
        EXPECT_NEAR(KelSystem::PercentHeadShot(c.gun, c.level), c.chance, 1e-5f) << "gun " << c.gun;
    EXPECT_EQ(system->getPercentHeadShot(), 0.f) << "no battle";
    // In battle the chance follows the gun the player's start put in hand: the equipped gun of slot 0.
    profile().inventory[9] = 1;
    profile().equipedItems.insert_or_assign(0, 9);
    system->player = dg::GameObject::Create("Player")->AddComponent<KelProject::PlayerController>();
    auto* rig = system->player->gameObject()->AddComponent<KelProject::GunController>();
    // Having the rig on the same object is not enough; the chance is read through the player's gun
    // field, which is still unset here.
    EXPECT_EQ(system->getPercentHeadShot(), 0.f) << "a player without a gun rig";
    system->player->gun = rig;
    // The rig has to be assigned before Init, which hands it the id and owned level of the gun in
    // slot 0.
    system->player->Init();
    EXPECT_EQ(rig->gunID, 9);
    EXPECT_EQ(rig->level, 1);
    EXPECT_NEAR(system->getPercentHeadShot(), 0.33f, 1e-5f);
}

} // namespace
} // namespace economy_test
