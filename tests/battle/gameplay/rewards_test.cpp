// Kill cash, the win and loss, the exit and the payment into the profile.
#include "battle/gameplay/GameplayFixture.h"
#include "battle_view/Effect3DManager.h"
#include "engine/render/TextMesh.h"

#include "engine/platform/Build.h"
#include "game/GameEvents.h"

namespace gameplay_test {
namespace {

// A zombie that differs from the plain one only in calling itself a boss.
class Boss : public ZombieBase {
public:
    bool IsBoss() const override { return true; }
};
DG_REGISTER_COMPONENT(Boss);

using KelProject::Skill_Type;

// Each zombie has 100 hit points and pays them times a factor. Head shots in a row pay 2, 3, 4 and
// again 4 times, the body kill pays once and ends the chain, so the last head shot is back at 2
// times.
TEST_F(GameplayTest, HeadShotChainPaysMoreUpToFourTimesAndABodyKillRestarts) {
    LoadBattle();
    gun->gunConfig = std::make_shared<KelProject::UpgradeWeaponRecord>();
    gun->gunConfig->gunType = static_cast<std::uint8_t>(GunType::Normal);
    std::vector<std::int32_t> paid;
    for (ZombiePart part : {ZombiePart::Head, ZombiePart::Head, ZombiePart::Head, ZombiePart::Head,
                            ZombiePart::BodyUpper, ZombiePart::Head}) {
        Die(Zombie(ZombieModel::Homeless, 100), part);
        paid.push_back(LastPay());
    }
    EXPECT_EQ(paid, (std::vector<std::int32_t>{200, 300, 400, 400, 100, 200}));
    // 200 + 300 + 400 + 400 + 100 + 200 = 1600.
    EXPECT_EQ(CashRow(), 1600) << "one cash row collects every kill";
    EXPECT_EQ(system->head_shot, 5);
    EXPECT_EQ(gameplay->deadByShotBody, 1);
}

// Body hits keep the head shot chain out of the sums, so the factors 1, 2 and 4 come from the
// count of kills by one shot alone.
TEST_F(GameplayTest, OneShotgunBlastKillingTwoPaysTheSecondDoubleAsAMultiKill) {
    LoadBattle();
    // Created before the first kill, so that all three floating texts are collected in its list.
    auto* floating = dg::GameObject::Create("Effect3DManager")->AddComponent<KelProject::Effect3DManager>();
    gun->gunConfig = std::make_shared<KelProject::UpgradeWeaponRecord>();
    gun->gunConfig->gunType = static_cast<std::uint8_t>(GunType::ShotGun);
    gameplay->set_CountZBDeadAtOneShot(0); // the blast's shot resolution starts the count
    // Each Die runs frames of its own, yet the three kills belong to one shot because nothing sets
    // the count back between them.
    Die(Zombie(ZombieModel::Homeless), ZombiePart::BodyUpper);
    EXPECT_EQ(LastPay(), 100);
    Die(Zombie(ZombieModel::Homeless), ZombiePart::BodyUpper);
    EXPECT_EQ(LastPay(), 200);
    Die(Zombie(ZombieModel::Homeless), ZombiePart::BodyUpper);
    EXPECT_EQ(LastPay(), 400) << "three by one shot: times four";
    // The floating texts: "$100", then "$100 x2" marked as a multi-kill.
    const auto& texts = floating->cashEffList;
    // Has to stop the test on a mismatch, since the lines below index the list.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].eff->text, "$100");
    EXPECT_FALSE(texts[0].sub->gameObject()->activeSelf());
    EXPECT_EQ(texts[1].eff->text, "$100 x2");
    EXPECT_TRUE(texts[1].sub->gameObject()->activeSelf());
    EXPECT_EQ(texts[2].eff->text, "$100 x4");
}

TEST_F(GameplayTest, ANormalGunNeverMultipliesKillsOfOneShot) {
    LoadBattle();
    gun->gunConfig = std::make_shared<KelProject::UpgradeWeaponRecord>();
    gun->gunConfig->gunType = static_cast<std::uint8_t>(GunType::Normal);
    // The same start as in the shotgun test, so the gun type is what makes the difference.
    gameplay->set_CountZBDeadAtOneShot(0);
    for (int i = 0; i < 3; ++i) {
        Die(Zombie(ZombieModel::Homeless), ZombiePart::BodyUpper);
        EXPECT_EQ(LastPay(), 100) << "kill " << i;
    }
}

// Each zombie has 50 hit points: ten times that is 500, while a chain at its limit of four would
// give 200. The dog's body hit pays the plain 50.
TEST_F(GameplayTest, SpecialHeadShotsPayTenTimes) {
    struct Case {
        const char* name;
        ZombieModel model;
        bool appearing;
        ZombiePart part;
        std::int32_t pay;
    } cases[] = {
        {"dog head", ZombieModel::Dog, false, ZombiePart::Head, 500},
        {"bat head", ZombieModel::Desmodus, false, ZombiePart::Head, 500},
        {"appearing walker head", ZombieModel::Homeless, true, ZombiePart::Head, 500},
        {"dog body", ZombieModel::Dog, false, ZombiePart::BodyUpper, 50},
    };
    LoadBattle();
    for (const Case& c : cases) {
        gameplay->countZombieHeadShotKillCombo = 5; // a long chain does not matter to these
        ZombieBase* z = Zombie(c.model, 50);
        // Set after Zombie(), which leaves the state manager in Idle.
        if (c.appearing) z->stateManager->currentState = KelProject::ZombieState::Appear;
        Die(z, c.part);
        EXPECT_EQ(LastPay(), c.pay) << c.name;
    }
}

TEST_F(GameplayTest, KillRewardOfTheLargestHitPointsSaturates) {
    LoadBattle();
    // A head shot at least doubles the hit points, which no longer fits in 32 bits; the pay has to
    // stop at the largest value.
    Die(Zombie(ZombieModel::Homeless, INT32_MAX), ZombiePart::Head);
    EXPECT_EQ(LastPay(), INT32_MAX);
    // The first kill has already filled the cash row, so this one tests the addition, not the
    // factor.
    Die(Zombie(ZombieModel::Homeless, INT32_MAX), ZombiePart::Head);
    EXPECT_EQ(CashRow(), INT32_MAX) << "the summed row saturates too";
}

TEST_F(GameplayTest, BrokenArmourPaysItsHitPoints) {
    LoadBattle();
    ZombieBase* z = Zombie(ZombieModel::Homeless);
    auto* hat = z->gameObject()->AddComponent<KelProject::Equipment>();
    hat->totalHp = 50;
    // The event is posted by hand with no hit behind it, so the pay of 50 can only come from the
    // hat's totalHp.
    ZombieEvent broken(ZombieEvent::Reason::BrokenAmmor);
    broken.zombie = z;
    broken.equip = hat;
    system->eventBus->Post(broken);
    EXPECT_EQ(LastPay(), 50);
    EXPECT_EQ(gameplay->countZombieHeadShotKillCombo, 0) << "armour is not a kill";
}

TEST_F(GameplayTest, TheLastReleasedZombieKilledWinsOneSecondLater) {
    LoadBattle();
    KelProject::KelSystem::skipLastHit = true; // the slow motion would stretch the second
    ASSERT_TRUE(generator->isReachEnd()) << "the fixture's timetable is empty: everything has been released";
    ZombieBase* a = Zombie(ZombieModel::Homeless);
    ZombieBase* b = Zombie(ZombieModel::Homeless);
    Die(a, ZombiePart::Head);
    EXPECT_EQ(system->BattleResult(), 0) << "one is still alive";
    Die(b, ZombiePart::Head);
    EXPECT_EQ(system->BattleResult(), 1);
    EXPECT_FALSE(system->isGameEnded);
    // 54 frames of 1/60 s make 0.9 s, just short of the delay; the 10 that follow bring it to
    // about 1.07 s.
    dg::Engine::Step(54);
    EXPECT_FALSE(system->isGameEnded) << "the exit waits a second";
    dg::Engine::Step(10);
    // The flag is static and would otherwise carry over into the tests that follow.
    KelProject::KelSystem::skipLastHit = false;
    EXPECT_TRUE(system->isGameEnded);
    EXPECT_EQ(system->moneyWillGet, 500) << "200 and 300: two head shots in a row";
}

TEST_F(GameplayTest, ABossKillWinsAtOnceWithZombiesLeft) {
    LoadBattle();
    // This walker stays alive, so the win cannot come from an empty field.
    Zombie(ZombieModel::Homeless);
    auto* object = dg::GameObject::Create("Rocky");
    // Put together by hand because Zombie() creates plain ZombieBase components. Living gives it
    // the state a hit needs, and the controller's list and live count are filled in here.
    auto* boss = object->AddComponent<Boss>();
    boss->model = ZombieModel::Rocky;
    Living(*boss, 1000);
    gameplay->zombies.emplace_back(boss);
    ++gameplay->currZombieAlive;
    Die(boss, ZombiePart::BodyUpper);
    EXPECT_TRUE(gameplay->isKilledBoss);
    EXPECT_EQ(system->BattleResult(), 1);
}

TEST_F(GameplayTest, AnEndlessBattleIsWonOnlyByABoss) {
    location->scene.type = KelProject::SceneID::RailRoad;
    LoadBattle();
    // Nobody is left alive and the fixture's timetable is empty, which would win a normal battle.
    Die(Zombie(ZombieModel::Homeless), ZombiePart::Head);
    EXPECT_EQ(gameplay->currZombieAlive, 0);
    EXPECT_FALSE(gameplay->willWinThisMatch());
    EXPECT_EQ(system->BattleResult(), 0);
}

// The figures fit 1000 times seconds / 20, rounded with halves going to the even number: 50 s is
// 2.5 and gives 2, 70 s is 3.5 and gives 4, 130 s is 6.5 and gives 6, 10 s is 0.5 and gives 0.
// Ordinary rounding would pay 3000, 4000, 7000 and 1000.
TEST_F(GameplayTest, EndlessPaymentGrowsWithTheTimeSurvivedHalvesToEven) {
    struct Case {
        float seconds;
        std::int64_t paid;
    } cases[] = {{50.f, 2000}, {70.f, 4000}, {130.f, 6000}, {10.f, 0}};
    for (const Case& c : cases) {
        location->scene.type = KelProject::SceneID::RailRoad;
        LoadBattle();
        // The rounds share one system, so the end flag, the result and the money of the round
        // before have to be cleared.
        system->isGameEnded = false;
        system->set_BattleResult(0);
        system->set_gameMoney(0);
        gameplay->AddTotalReward(std::make_shared<Gameplay::Reward>(Gameplay::Reward{0, 0, 0, 1000, 0.f}));
        system->mapPlayingTime = c.seconds;
        gameplay->ExitBattle(-1, true); // the player died: endless rewards stay
        gameplay->applyAllGift();
        EXPECT_EQ(system->gameMoney(), c.paid) << c.seconds << " s";
    }
}

TEST_F(GameplayTest, ALostOrQuitNormalBattlePaysNothing) {
    for (std::int32_t result : {-1, 0}) {
        LoadBattle();
        system->isGameEnded = false;
        system->set_gameMoney(0);
        // The kill earns cash, so the 0 below shows that it is withheld and not that there was
        // none.
        Die(Zombie(ZombieModel::Homeless), ZombiePart::Head);
        gameplay->ExitBattle(result, true);
        gameplay->applyAllGift();
        EXPECT_EQ(system->gameMoney(), 0) << "result " << result;
    }
}

// The 200 cash of the one kill reaches a target of 100 and misses 5000. The stored values read as
// sums: 1 for the win, 2 for an untouched player and 4 for the target, so 7, 3 and 1.
TEST_F(GameplayTest, AWonBattlePaysWhenTheSceneGoesAndStoresTheFlags) {
    struct Case {
        const char* name;
        bool hit;
        std::int32_t target;
        std::int32_t stored;
    } cases[] = {
        {"untouched, target reached", false, 100, 7},
        {"untouched, target missed", false, 5000, 3},
        {"hit, target missed", true, 5000, 1},
    };
    for (const Case& c : cases) {
        LoadBattle();
        system->isGameEnded = false;
        system->set_BattleResult(0);
        // The round before has stored its flags here; clearing them makes the location new again
        // for the isNewBattle check.
        profile().setBattleValue(kLocation, 0);
        // Without this the chain would run on from round to round, and the second head shot would
        // pay 300 instead of 200.
        gameplay->countZombieHeadShotKillCombo = 0;
        system->flagAchievement = 7;
        system->player->Init();
        if (c.hit) system->player->BeHit(1, ZombieModel::Homeless, nullptr);
        system->set_gameMoney(0);
        KelProject::KelSystem::cashToReach = c.target;
        Die(Zombie(ZombieModel::Homeless), ZombiePart::Head); // 200 cash, the last zombie
        dg::Engine::Step(600); // a second of game time, stretched by the last-hit slow motion
        ASSERT_TRUE(system->isGameEnded) << c.name;
        EXPECT_TRUE(system->isNewBattle) << c.name;
        gameplay->Save();
        EXPECT_EQ(profile().getBattleValue(kLocation), c.stored) << c.name;
        gameplay->applyAllGift();
        EXPECT_EQ(system->gameMoney(), 200) << c.name;
    }
}

TEST_F(GameplayTest, TheExitRunsOnceAndAnnouncesTheBattleEnd) {
    // Collects the result of each BattleEnd event, so a second run of the exit would show up as a
    // second entry.
    struct Listener {
        std::vector<std::int32_t> results;
        void On(KelProject::EventBus::GameEvent& e) {
            if (e.state == KelProject::EventBus::GameEvent::State::BattleEnd) results.push_back(e.result);
        }
    } listener;
    system->eventBus->Register(&listener, &Listener::On);
    LoadBattle();
    gameplay->SetExitBattle(-1, 0.1f);
    gameplay->SetExitBattle(-1, 0.1f);
    // Ten frames are about 0.17 s, past the delay of 0.1 s that both requests asked for.
    dg::Engine::Step(10);
    // The listener lives on this function's stack and has to leave the bus before it goes.
    system->eventBus->Unregister(&listener, &Listener::On);
    EXPECT_EQ(listener.results, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(profile().playBatleTime, 1);
    EXPECT_FALSE(system->player->gameObject()->activeSelf()) << "the player is hidden";
}

TEST_F(GameplayTest, PlayerDeathLosesTheBattle) {
    LoadBattle();
    system->player->BeHit(1000, ZombieModel::Homeless, nullptr);
    EXPECT_EQ(system->BattleResult(), -1);
    // Ten frames are about 0.17 s: a loss ends well before the second that a win waits.
    dg::Engine::Step(10);
    EXPECT_TRUE(system->isGameEnded);
}

// A profile already near the largest count must not wrap into a negative stock when the player picks more up.
TEST_F(GameplayTest, ThePlayersStockAndDamageTakenSaturate) {
    KelProject::PlayerController& player = *system->player;
    system->set_aidKitCount(INT32_MAX - 1);
    system->set_grenadesCount(INT32_MAX - 1);
    // The counts are set through the system and raised through the player. Each stands one below
    // the limit, so adding 5 would wrap without the cap.
    player.AddAidKits(5);
    player.AddGrenades(5);
    EXPECT_EQ(player.aidKits(), INT32_MAX);
    EXPECT_EQ(system->grenadesCount(), INT32_MAX);
    player.dameTake = INT32_MAX - 1;
    player.BeHit(10, ZombieModel::Homeless, nullptr);
    EXPECT_EQ(player.dameTake, INT32_MAX);
    // The cap touches the running total only: the hit still takes its 10 from the 100 hit points.
    EXPECT_EQ(player.curHP, 90);
}

TEST_F(GameplayTest, DeveloperWinPaysTheCashTargetOnlyInDevelopmentBuilds) {
    LoadBattle();
    KelProject::KelSystem::cashToReach = 12000;
    dg::Build::SetDevelopmentForTests(false);
    gameplay->setWinCheat();
    EXPECT_EQ(system->BattleResult(), 0) << "no shortcut in a release build";
    dg::Build::SetDevelopmentForTests(true);
    gameplay->setWinCheat();
    // Takes the override away again, so that later tests see the build's own setting.
    dg::Build::SetDevelopmentForTests(std::nullopt);
    EXPECT_EQ(system->BattleResult(), 1);
    // No zombie was killed, so the whole row comes from the shortcut and equals the target set
    // above.
    EXPECT_EQ(CashRow(), 12000);
    EXPECT_FALSE(system->IsRunLastHit()) << "the shortcut skips the last-hit slow motion";
}

// The target is a share of the base by zone, cut down to its two leading digits. Zone 4 takes 105
// percent, so 123456 gives 129628 and then 120000; zone 1 takes 75 percent of 100000. The largest
// base would give 5250000000, is held at 2147483647 and is then cut to 2100000000. An endless
// battle has no target.
TEST_F(GameplayTest, CashTargetBySharesOfZone) {
    struct Case {
        std::int64_t base;
        std::int32_t zone;
        bool endless;
        std::int32_t target;
    } cases[] = {
        {123456, 4, false, 120000}, // 129628 cut to two digits
        {123456, 4, true, 0},
        {100000, 1, false, 75000},
        {12345, 9, false, 12000},   // other zones keep the base
        {INT64_C(5000000000), 4, false, 2100000000}, // the share saturates at the largest int, then the cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gameplay::CashTarget(c.base, c.zone, c.endless), c.target) << c.base << " zone " << c.zone;
}

} // namespace
} // namespace gameplay_test
