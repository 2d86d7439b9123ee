// The player's hit points: a zombie's hits (from the templates' zombies, through their attack), the immortal
// window, the armour, death, the regenerations and aid kits.
#include "battle/shots/ShotFixture.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "battle/ArmorController.h"
#include "battle/PlayerController.h"
#include "foundation/bus/BusMessages.h"
#include "game/UserData.h"

namespace shot_test {
namespace {

using KelProject::PlayerController;
using PlayerEvent = KelProject::EventBus::PlayerEvent;
using State = PlayerController::ePlayerState;

// Listens on the event bus and keeps the reasons of the player's messages in the order they were
// posted. Tests count them to tell that something happened once, repeatedly or not at all.
struct PlayerLog {
    std::vector<PlayerEvent::Reason> reasons;
    void On(PlayerEvent& e) { reasons.push_back(e.reason); }
    int Count(PlayerEvent::Reason r) const { return static_cast<int>(std::count(reasons.begin(), reasons.end(), r)); }
};

class PlayerHealthTest : public ShotTest {
protected:
    // The order matters. The base set-up makes the player, and the cash must be there before
    // RefreshHpAndMp, which starts a profile without money at the largest int instead of maxHP.
    // Regeneration is set to zero so that hit points move only through what a test does.
    void SetUp() override {
        ShotTest::SetUp();
        p = system->player.get();
        p->maxHP = 100;
        p->hpRegenPercent = 0.f;
        system->set_gameMoney(500); // a profile with cash: the battle starts at full hit points
        p->RefreshHpAndMp();
        p->updatePlayer = true;
        system->eventBus->Register(&log, &PlayerLog::On);
    }
    void TearDown() override {
        // Taken off the bus while the base fixture still stands, because the bus was given the
        // address of this fixture's log.
        system->eventBus->Unregister(&log, &PlayerLog::On);
        ShotTest::TearDown();
    }
    // Borrowed from the system's player, which the base fixture creates; it is not deleted here.
    PlayerController* p = nullptr;
    PlayerLog log;
};

TEST_F(PlayerHealthTest, AZombieAtThePlayerHitsAtItsIntervalUntilThePlayerDies) {
    ZombieBase* z = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 100, 30), Vector3(0, 0, 3));
    system->isGameStarted = true;
    // Started in the frame of its hand-out: the start waits for the seven set-up steps.
    EXPECT_FALSE(z->StartAction(KelProject::AppearanceType::Normal, Vector3(0, 0, 3), 180.f));
    // Long enough to cover the set-up steps, the walk from 3 units away and four attacks, with
    // time left for a wrong fifth hit to show.
    Run(12.f);
    // The hits take 100 to 70, 40, 10 and then 0: the killing blow stops at zero instead of going
    // to -20.
    EXPECT_EQ(p->curHP, 0);
    EXPECT_TRUE(p->AlreadyDead());
    EXPECT_EQ(log.Count(PlayerEvent::Reason::Dead), 1);
    EXPECT_EQ(log.Count(PlayerEvent::Reason::BeHit), 4) << "100 hit points, hits of 30; none after the death";
    // Four hits of 30 count in full, including the 20 points of the last one that exceeded what
    // the player had left.
    EXPECT_EQ(p->dameTake, 120);
    EXPECT_EQ(p->lastAttacker, z->gameObject()->name());
}

TEST_F(PlayerHealthTest, TheImmortalWindowKeepsFortyPercent) {
    struct Case {
        std::int32_t hp, hit, after;
    };
    // With a maximum of 100 the floor is 40. A hit of 30 at 50 would leave 20 and is held at 40,
    // while 90 - 30 = 60 stays above the floor and is untouched. A player already below it, at 30,
    // is lifted to 40 by the hit.
    const Case cases[] = {{50, 30, 40}, {30, 1, 40}, {41, 1, 40}, {90, 30, 60}, {45, 200, 40}};
    for (const Case& c : cases) {
        // Put back by hand because the window of the case before is still open; without it the
        // state check below would prove nothing about the new one.
        p->currentPlayerState = State::Nomal;
        p->Immortal();
        dg::Engine::Step(); // the window opens on the next frame
        ASSERT_EQ(p->currentPlayerState, State::Immortal);
        // Set once the window is open, so the hit below starts from exactly this value.
        p->curHP = c.hp;
        p->BeHit(c.hit, ZombieModel::Homeless, nullptr);
        EXPECT_EQ(p->curHP, c.after) << c.hp << " hit for " << c.hit;
    }
    EXPECT_EQ(log.Count(PlayerEvent::Reason::Dead), 0);
    Run(p->timeImmortal + 0.1f);
    EXPECT_EQ(p->currentPlayerState, State::Nomal) << "the window closes after its game time";
}

TEST_F(PlayerHealthTest, ArmourAbsorbsItsShareUntilAHitWouldWearItOut) {
    auto& config = KelProject::ConfigManager::instance();
    config.configPlayerArmor = std::make_shared<KelProject::ConfigPlayerArmor>();
    config.configPlayerArmor->LoadFromString("ID\tname\tprice\tiTypePrice\tarmor\timage\ttreeUpgrade\n"
                                             "1\tVest\t0\t0\t100\tvest\t1");
    config.configUpgradeArmor = std::make_shared<KelProject::ConfigUpgradeArmor>();
    config.configUpgradeArmor->LoadFromString("level\ttreeUpgrade\tvalueArmor\tpercentReduce\tpriceType\tprice\n"
                                              "1\t1\t0\t30\t0\t800\n"
                                              "0\t1\t10\t0\t0\t100");
    p->armor = p->gameObject()->AddComponent<KelProject::ArmorController>();
    struct Case {
        std::int32_t hit, durabilityAfter, lost;
    };
    // The armour takes 30 percent. Of a hit of 50 it absorbs 15, leaving durability 85 and costing
    // the player 35. Of 400 its share would be 120, more than the 100 it has left, so it drops to
    // 0 and the player takes the full 400.
    const Case cases[] = {{50, 85, 35}, {400, 0, 400}, {0, 100, 0}};
    for (const Case& c : cases) {
        system->userData->curArmor = 1;
        system->userData->armor[1] = KelProject::InfoArmor{1, 100};
        // Raised from 100 so that the hit of 400 does not kill the player and the loss can be read
        // as a plain difference.
        p->maxHP = 1000;
        p->RefreshHpAndMp(); // reads the armour
        p->BeHit(c.hit, ZombieModel::Homeless, nullptr);
        EXPECT_EQ(1000 - p->curHP, c.lost) << "hit of " << c.hit;
        EXPECT_EQ(system->userData->armor[1].durability, c.durabilityAfter) << "hit of " << c.hit;
    }
    // The configuration is a shared instance that outlives this test, so tables left in it would
    // give later tests armour.
    config.configPlayerArmor.reset();
    config.configUpgradeArmor.reset();
}

TEST_F(PlayerHealthTest, DeathComesOnceAtZeroAndLaterHitsOnlyCount) {
    p->curHP = 30;
    p->BeHit(30, ZombieModel::Homeless, nullptr);
    EXPECT_EQ(p->curHP, 0);
    EXPECT_EQ(log.Count(PlayerEvent::Reason::Dead), 1);
    p->BeHit(10, ZombieModel::Homeless, nullptr);
    // After death the subtraction goes on without the stop at zero, so hit points can be negative.
    // The hit is still announced, but the death is not announced again.
    EXPECT_EQ(p->curHP, -10);
    EXPECT_EQ(log.Count(PlayerEvent::Reason::Dead), 1);
    EXPECT_EQ(log.Count(PlayerEvent::Reason::BeHit), 2);
}

TEST_F(PlayerHealthTest, HitsThatDoNothing) {
    struct Case {
        const char* name;
        std::function<void()> set;
        int messages; // BeHit messages posted
    };
    // Battle() puts the fixture's own player back after starting the controller, so p still points
    // at the player that is being hit.
    Gameplay* battle = Battle();
    const Case cases[] = {
        {"a hit of 0 still counts as a hit", [] {}, 1},
        {"on the map nothing happens", [&] { system->curSceneID = KelProject::SceneID::Map; }, 0},
        {"with the invisibility only the battle counts it", [&] { battle->isCheatInvisble = true; }, 0},
    };
    for (const Case& c : cases) {
        // The scene, the cheat, the flags and the log are reset before set() runs, since the cases
        // share one battle and would otherwise inherit each other's conditions.
        system->curSceneID = KelProject::SceneID::Hospital;
        battle->isCheatInvisble = false;
        system->flagAchievement = 7;
        log.reasons.clear();
        c.set();
        const std::int32_t counted = battle->CountPlayerBehit;
        p->curHP = 50;
        // The expected message count also picks the hit: the case that posts one is hit for 0, the
        // others for 20, so unchanged hit points there mean that real damage was ignored.
        p->BeHit(c.messages ? 0 : 20, ZombieModel::Homeless, nullptr);
        EXPECT_EQ(p->curHP, 50) << c.name;
        EXPECT_EQ(log.Count(PlayerEvent::Reason::BeHit), c.messages) << c.name;
        // The flags start at 7, and a hit that registers clears the bit worth 2, leaving 5. A hit
        // of 0 is enough to clear it.
        EXPECT_EQ(system->flagAchievement == 5, c.messages == 1) << c.name << ": the untouched bit";
        const bool onMap = system->curSceneID == KelProject::SceneID::Map;
        EXPECT_EQ(battle->CountPlayerBehit - counted, onMap ? 0 : 1) << c.name;
    }
}

// One percent of 100 is one point a second. The first whole point is due between the two runs, at
// 0.5 and 1.1 seconds, and adding it to INT32_MAX must bring the value down to the maximum of 100.
TEST_F(PlayerHealthTest, ANewProfileStartsAtTheLargestIntThenTheMaximumWithoutOverflow) {
    system->set_gameMoney(0);
    p->maxHP = 100;
    p->hpRegenPercent = 0.01f;
    p->RefreshHpAndMp();
    EXPECT_EQ(p->curHP, INT32_MAX);
    p->BeHit(0, ZombieModel::Homeless, nullptr);
    Run(0.5f); // half a point
    EXPECT_EQ(p->curHP, INT32_MAX);
    Run(0.6f); // the first whole point: the sum is capped, not wrapped
    EXPECT_EQ(p->curHP, 100);
    EXPECT_FLOAT_EQ(p->GetHpPercent(), 1.f);
}

// Game time stands still at scale 0, so whatever is gained here comes from the clock that the test
// moves by hand. The tick is one second: 0.9 gives nothing, and 0.2 more passes it and adds 5 to
// 50.
TEST_F(PlayerHealthTest, TheRegenerationTickRunsOnTheWallClockThroughAPause) {
    p->curHP = 50;
    p->regHP = 5;
    p->maxMP = 40;
    p->regMP = 20;
    dg::Time::set_timeScale(0.f);
    clock->AdvanceSeconds(0.9);
    dg::Engine::Step();
    EXPECT_EQ(p->curHP, 50);
    clock->AdvanceSeconds(0.2);
    dg::Engine::Step();
    EXPECT_EQ(p->curHP, 55);
    EXPECT_EQ(p->curMP, 40) << "25 + 20, capped";
    p->curHP = 98;
    // Enough for one more tick whether or not the 0.1 left over from the last one is carried
    // along; 98 + 5 is then capped at 100.
    clock->AdvanceSeconds(1.1);
    dg::Engine::Step();
    EXPECT_EQ(p->curHP, 100);
}

// Three calls but one message: a kit is neither spent on a full player nor announced when there is
// none.
TEST_F(PlayerHealthTest, AnAidKitRefillsOnlyWhenThereIsOneAndHitPointsAreShort) {
    system->set_aidKitCount(1);
    p->UseAidKid(); // full
    EXPECT_EQ(system->aidKitCount(), 1);
    p->curHP = 10;
    p->UseAidKid();
    EXPECT_EQ(p->curHP, 100);
    EXPECT_EQ(system->aidKitCount(), 0);
    p->curHP = 10;
    p->UseAidKid(); // none left
    EXPECT_EQ(p->curHP, 10);
    EXPECT_EQ(log.Count(PlayerEvent::Reason::UseAidMedkit), 1);
}

TEST_F(PlayerHealthTest, TheHitPointShareIsZeroWithoutAMaximum) {
    p->maxHP = 0;
    // Hit points are still 100 here, so a plain division would give infinity; the result must be
    // exactly 0.
    EXPECT_EQ(p->GetHpPercent(), 0.f);
}

} // namespace
} // namespace shot_test
