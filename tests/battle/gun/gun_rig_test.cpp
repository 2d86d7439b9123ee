// The player's gun rig and trigger on the real player template, gun tables and clips: the aim probe's speed
// limit, the fire gate in game time, reloads, delayed hand states, gun switches, the hand clips' event times and
// the shoot-start clip fitted into one fire interval.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/GameplayEvent.h"
#include "battle/GrenadesController.h"
#include "battle/GunController.h"
#include "battle/GunLoader.h"
#include "battle/PlayerController.h"
#include "battle/ZombieSpawned.h"
#include "battle/ZombieTraveler.h"
#include "battle_view/GunNumberController.h"
#include "front_end/VRController.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "front_end/LoadingManager.h"
#include "game/ProfileFixture.h"
#include "support/EngineFixture.h"

namespace gun_test {
namespace {

using KelProject::GunAnimIdx;
using KelProject::GunController;
using KelProject::GunLoader;
using KelProject::PlayerController;
using KelProject::TwoHandStatus;

// SetUp builds what every test shares: tables, camera, pointer and shot counter. The player is
// left to Battle, so a test can first change the profile, the input type or the gun and have the
// rig come up with it.
class GunRigTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto& config = KelProject::ConfigManager::instance();
        // The whole gun list, so that every gun of the game can be put in hand.
        config.configItem = std::make_shared<KelProject::ConfigWeapon>();
        config.configItem->LoadFromString(*dg::Resources::LoadTableText("Config/AllItem/ConfigWeaponVR"));
        config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
        config.configUpgradeItem->LoadFromString(*dg::Resources::LoadTableText("Config/AllItem/ConfigUpgradeWeaponVR"));
        config.configWeaponAnim = std::make_shared<KelProject::ConfigWeaponAnim>();
        config.configWeaponAnim->LoadFromString(*dg::Resources::LoadTableText("Config/AllItem/ConfigWeaponAnimation"));
        // All eight flags start cleared, so no boost is in use when a test begins.
        system->curBoostItemUsed.assign(8, false);
        auto* cameraObj = dg::GameObject::Create("Main Camera");
        cameraObj->set_tag("MainCamera");
        cameraObj->AddComponent<dg::Camera>();
        cameraObj->transform()->set_position({0.f, 1.62f, 0.f});
        pointer = dg::GameObject::Create("Pointer")->transform();
        // The pointer shares the walker's depth of 5 m, so its height alone picks the target: 1.75
        // is the head, 1.1 the body and 5 nothing at all.
        pointer->set_position({0.f, 1.75f, 5.f});
        // The component doubles as the shot counter: the tests read shotsResolved from it, which
        // works only while it is also the one set as mainUIEvent.
        shots = dg::GameObject::Create("Gameplay")->AddComponent<KelProject::GameplayEvent>();
        system->mainUIEvent = shots;
        // The battle scene has finished loading: the rig's frame steps run.
        KelProject::LoadingManager::instance()->loadScene = KelProject::SceneID::End;
        dg::Engine::Step();
    }

    // The config singleton and the time scale outlive a test, so both are put back here, before
    // the base fixture takes down the rest. A test that froze time would otherwise leave the next
    // one with frames that never advance the game clock.
    void TearDown() override {
        auto& config = KelProject::ConfigManager::instance();
        config.configUpgradeItem.reset();
        config.configWeaponAnim.reset();
        dg::Time::set_timeScale(1.f);
        ProfileTest::TearDown();
    }

    // The player of the battle with the gun of slot 0 in hand, brought up and idle.
    void Battle(std::int32_t gunInHand = 1) {
        auto& profile = *system->userData;
        // Both entries overwrite what is there, so Battle can run again within one test, as the
        // grenade test does for each of its cases.
        profile.inventory.insert_or_assign(gunInHand, 1);
        profile.equipedItems.insert_or_assign(0, gunInHand);
        auto* made = dg::Instantiate(dg::Template::Load("Prefab/Player/Player"));
        ASSERT_NE(made, nullptr);
        player = made->GetComponent<PlayerController>();
        system->player = player;
        // The pointer has to be in place before the frame below, as the rig aims through it from
        // its first steps on.
        player->raycastPointer = pointer;
        gun = player->gun.get();
        ASSERT_NE(gun, nullptr);
        dg::Engine::Step();
        player->Init();
        // StepUntil gives up without a word, so the state is asserted again afterwards; the same
        // pairing follows most waits in these tests.
        StepUntil([&] { return gun->handStatus == TwoHandStatus::Idle; });
        ASSERT_EQ(gun->handStatus, TwoHandStatus::Idle) << "the gun never came up";
        ASSERT_EQ(gun->gunID, gunInHand);
        EventReady();
    }

    // Battle sends this last, with the gun already idle, so whoever listens for the end of loading
    // finds a complete rig.
    void EventReady() {
        KelProject::EventBus::GameEvent ready(KelProject::EventBus::GameEvent::State::StopLoading);
        system->eventBus->Post(ready);
    }

    // The condition is asked before each frame, so one that already holds runs no frame at all. At
    // 20 ms a frame the default limit is 12 s of game time. Reaching it is not a failure here: the
    // caller checks the outcome. After the last allowed frame the condition is not asked again,
    // which matters to a condition that also records something.
    template <class F> void StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) dg::Engine::Step();
    }

    // A walking zombie standing 5 m ahead of the camera.
    // A walker standing 5 m ahead; `hp` high enough that the shots of a test never kill it (a kill could end
    // the battle and stop the gun).
    void ZombieAhead(std::int32_t hp = 100) {
        // Turned by 180 degrees, the walker faces back down the z axis towards the camera and the
        // player.
        auto* z = dg::Instantiate(dg::Template::Load("Prefab/Zombie/Homeless"), dg::Vector3{0.f, 0.f, 5.f},
                                  dg::Quaternion::Euler(0.f, 180.f, 0.f));
        ASSERT_NE(z, nullptr);
        auto record = std::make_shared<KelProject::ZombieSpawned>();
        record->zombieConfig = std::make_shared<KelProject::ZombieTraveler>();
        record->zombieConfig->type = KelProject::ZombieModel::Homeless;
        record->zombieConfig->hp = hp;
        auto* zombie = z->GetComponent<KelProject::ZombieBase>();
        zombie->Init(record, 1.f);
        // Started where it stands (seven set-up steps, the start on the eighth): its collider takes aim from then.
        zombie->walkSpeed = 0.f;
        zombie->StartAction(KelProject::AppearanceType::Normal, dg::Vector3{0.f, 0.f, 5.f}, 180.f);
        // These frames drive the rig as well. With the pointer still at head height the eighth one
        // already fires, so a test that wants the untouched clip must read it before calling
        // ZombieAhead.
        dg::Engine::Step(8);
    }

    // None of these pointers own anything: the scene does. The first two are set by SetUp and the
    // last two by Battle, which replaces them on a second call, so a copy kept from an earlier
    // battle goes stale.
    dg::Transform* pointer = nullptr;
    KelProject::GameplayEvent* shots = nullptr;
    PlayerController* player = nullptr;
    GunController* gun = nullptr;
};

// The event comes a fixed margin or a share before the clip's end, never before its start. A
// reload of 1.5 s less 0.2 s gives 1.3 s, and 49 % of 0.5 s gives 0.245 s; a reload of 0.1 s would
// land at -0.1 s and is held at 0.
TEST(GunLoaderTest, HandEventTimesStayInsideTheClip) {
    struct Case {
        const char* name;
        GunAnimIdx slot;
        float length;
        bool boost;
        float expected;
    };
    const Case cases[] = {
        {"a reload of 1.5 s ends at 1.3 s", GunAnimIdx::HandReload, 1.5f, false, 1.3f},
        {"a shoot start of 0.15 s ends at 0.05 s", GunAnimIdx::HandShootStart, 0.15f, false, 0.05f},
        {"boosted, at 0.005 s", GunAnimIdx::HandShootStart, 0.15f, true, 0.005f},
        {"bringing the gun up ends 0.05 s early", GunAnimIdx::HandChangeGunUp, 0.5f, false, 0.45f},
        {"taking it down ends at 49 %", GunAnimIdx::HandChangeGunDown, 0.5f, false, 0.245f},
        {"a long idle ends 0.2 s early", GunAnimIdx::HandIdle, 2.f, false, 1.8f},
        // A reload shorter than 0.2 s would place its event before the clip: the hands would never leave it.
        {"a reload of 0.1 s ends at its start", GunAnimIdx::HandReload, 0.1f, false, 0.f},
        {"a boosted shoot start of 0.05 s at its start", GunAnimIdx::HandShootStart, 0.05f, true, 0.f},
        {"an empty clip at 0", GunAnimIdx::HandShootEnd, 0.f, false, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GunLoader::HandEventTime(c.slot, c.length, c.boost), c.expected, 1e-5f) << c.name;
}

// The speed is the angle between this frame's and the last frame's direction, divided by the real
// time between them: a quarter turn in one second is 90. A zero vector stands for having no last
// direction and gives 0 rather than an undefined angle.
TEST(AimSpeedTest, DegreesASecondOfRealTime) {
    const dg::Vector3 ahead{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f};
    EXPECT_FLOAT_EQ(PlayerController::AimSpeed(ahead, ahead, 0.02f), 0.f);
    EXPECT_NEAR(PlayerController::AimSpeed(right, ahead, 1.f), 90.f, 1e-3f);
    EXPECT_FLOAT_EQ(PlayerController::AimSpeed(ahead, dg::Vector3{}, 0.02f), 0.f) << "the first frame";
    // A frame without real time: no division by zero, and a moved pointer counts as too fast to probe.
    EXPECT_FLOAT_EQ(PlayerController::AimSpeed(ahead, ahead, 0.f), 0.f);
    const float moved = PlayerController::AimSpeed(right, ahead, 0.f);
    EXPECT_TRUE(std::isfinite(moved));
    // 90 is also the limit for a head in the next test, so a pointer that moved in no time at all
    // must land above it for the probe to hold fire.
    EXPECT_GT(moved, 90.f);
}

// ZombieAhead has already fired once and closed the fire gate, yet a head at rest is still
// expected to want a shot: WantsShot answers for target and speed only, and the gate is held
// elsewhere. The limit for a head includes 90 itself; the one for a body lies below 45.
TEST_F(GunRigTest, TheProbeFiresOverAHeadUpToItsSpeedLimitAndOverABodyOnlyWhenSlow) {
    Battle();
    ZombieAhead();
    struct Case {
        const char* name;
        float pointerY;
        float speed;
        bool fires;
    };
    const Case cases[] = {
        {"a head at rest", 1.75f, 0.f, true},
        {"a head at 90 degrees a second", 1.75f, 90.f, true},
        {"a head above 90 degrees a second", 1.75f, 91.f, false},
        {"a body at rest", 1.1f, 0.f, true},
        {"a body faster than the body limit", 1.1f, 45.f, false},
        {"nothing", 5.f, 0.f, false},
    };
    for (const Case& c : cases) {
        pointer->set_position({0.f, c.pointerY, 5.f});
        // The ray is cast afresh by hand because no frame runs in this loop. Without it WantsShot
        // would answer for the target of the previous case.
        player->getRaycastLine();
        EXPECT_EQ(player->WantsShot(c.speed), c.fires) << c.name;
    }
}

TEST_F(GunRigTest, AHeadUnderThePointerFiresOnItsOwnAndTheShotReachesTheResolutionOnce) {
    Battle();
    // Read before the walker exists, since ZombieAhead's own frames spend the bullet this test
    // counts.
    const std::int32_t before = gun->curBullet();
    ZombieAhead(); // one frame with the head under the pointer
    EXPECT_EQ(gun->curBullet(), before - 1);
    EXPECT_EQ(shots->shotsResolved, 1) << "resolved in the rig's frame step of the same frame";
    // The fire gate is still closed one frame later, so a second count here could only be the
    // first shot resolved again.
    dg::Engine::Step();
    EXPECT_EQ(shots->shotsResolved, 1) << "and only once";
}

TEST_F(GunRigTest, ThePauseMenuHoldsTheGunBelowTheViewAndTheBattleBringsItBack) {
    Battle();
    const dg::Transform* view = dg::Camera::main()->transform();
    // Measured as a distance below the camera, so the check holds whatever the eye height. One
    // frame is enough each way: the gun jumps to the lowered place and back without easing.
    auto below = [&] { return (view->position() - gun->transform()->position()).y; };
    const float held = below();
    system->pauseMenuOpened = true;
    dg::Engine::Step();
    EXPECT_NEAR(below() - held, GunController::kLoweredDrop, 1e-3f) << "out of the menu's way";
    system->pauseMenuOpened = false;
    dg::Engine::Step();
    EXPECT_NEAR(below(), held, 1e-3f);
}

// The pointer rests on the head throughout, so the gate alone decides when the second shot comes.
TEST_F(GunRigTest, TheFireGateCountsGameTime) {
    Battle();
    ZombieAhead(); // the first shot closes the gate
    ASSERT_EQ(gun->countFireRateState, GunController::eCountFireRate::Counting);
    dg::Time::set_timeScale(0.f);
    // A hundred frames would be 2 s of game time, but at a time scale of 0 they must add nothing
    // to the count.
    dg::Engine::Step(100);
    EXPECT_EQ(gun->countFireRateState, GunController::eCountFireRate::Counting) << "frozen while paused";
    dg::Time::set_timeScale(1.f);
    // The fire rate is in milliseconds and a frame lasts 20, rounded up to whole frames. A rate of
    // 250 gives 12.5, so 13 frames: after 11 of them (220 ms) the gate must still be closed, and
    // after all 13 (260 ms) it has opened.
    const int frames = static_cast<int>(std::ceil(gun->fireRate / 20.f));
    dg::Engine::Step(frames - 2);
    EXPECT_EQ(gun->countFireRateState, GunController::eCountFireRate::Counting);
    dg::Engine::Step(2);
    EXPECT_EQ(shots->shotsResolved, 2) << "the gate opened after " << gun->fireRate << " ms and the head fired again";
}

TEST_F(GunRigTest, AnEmptyClipReloadsOnTheNextFrameStepAndRefillsAfterTheReloadClip) {
    Battle();
    // There is no walker in this scene, so the reload must follow from the empty clip itself and
    // not from an attempted shot.
    gun->set_curBullet(0);
    dg::Engine::Step();
    EXPECT_EQ(gun->handStatus, TwoHandStatus::Reloading);
    StepUntil([&] { return gun->handStatus != TwoHandStatus::Reloading; }, 200);
    EXPECT_EQ(gun->handStatus, TwoHandStatus::Idle);
    EXPECT_EQ(gun->curBullet(), gun->clipSize);
}

TEST_F(GunRigTest, AReloadStartsOnlyFromAFiringState) {
    struct Case {
        const char* name;
        TwoHandStatus state;
        bool starts;
    };
    const Case cases[] = {{"shoot start", TwoHandStatus::ShootStart, true},
                          {"idle", TwoHandStatus::Idle, true},
                          {"bringing the gun up", TwoHandStatus::BringGunUp, false},
                          {"throwing a grenade", TwoHandStatus::ThrowGrenadesStart, false}};
    Battle();
    for (const Case& c : cases) {
        // State, request and clip are set anew for each case, because the case before leaves them
        // changed. No frame runs in between, so the forced state stays as set until DoReload looks
        // at it.
        gun->handStatus = c.state;
        gun->callReloadGun = false;
        gun->set_curBullet(1);
        gun->DoReload();
        EXPECT_EQ(gun->handStatus == TwoHandStatus::Reloading, c.starts) << c.name;
        // The request is recorded even in a state that refuses the reload, so callReloadGun alone
        // does not tell that a reload is running.
        EXPECT_TRUE(gun->callReloadGun) << c.name;
    }
}

// Both delays of 0.01 s are shorter than one 0.02 s frame, so both have run out after the first
// step. Still only one state applies per frame, in the order they were queued, and the callback
// runs together with its own state, not when its delay ends.
TEST_F(GunRigTest, TwoDelayedStatesEndingInOneFrameApplyInTwoFrames) {
    Battle();
    gun->SetStatusAndPlayAni(KelProject::SetStatusEvent(TwoHandStatus::ShootEnd, 0.01f, nullptr));
    int ran = 0;
    gun->SetStatusAndPlayAni(KelProject::SetStatusEvent(TwoHandStatus::BringGunUp, 0.01f, [&] { ++ran; }));
    dg::Engine::Step();
    EXPECT_EQ(gun->handStatus, TwoHandStatus::ShootEnd);
    EXPECT_EQ(ran, 0);
    dg::Engine::Step();
    EXPECT_EQ(gun->handStatus, TwoHandStatus::BringGunUp);
    EXPECT_EQ(ran, 1);
}

// The gun in hand goes to the back and the others move forward: slots holding 1, 2, 3 become 2, 3,
// 1. Nothing is lost or doubled.
TEST_F(GunRigTest, ASwitchMovesEveryGunUpOneSlot) {
    auto& equipped = system->userData->equipedItems;
    for (std::int32_t id : {1, 2, 3}) system->userData->inventory.insert_or_assign(id, 1);
    Battle(1);
    equipped.insert_or_assign(1, 2);
    equipped.insert_or_assign(2, 3);
    gun->ChangeGun();
    EXPECT_EQ(gun->handStatus, TwoHandStatus::TakeGunDownChangeGun);
    // Waiting for the gun id as well as for idle makes sure that the idle belongs to the new gun.
    StepUntil([&] { return gun->gunID == 2 && gun->handStatus == TwoHandStatus::Idle; });
    EXPECT_EQ(gun->gunID, 2);
    EXPECT_EQ(equipped.at(0), 2);
    EXPECT_EQ(equipped.at(1), 3);
    EXPECT_EQ(equipped.at(2), 1);
    EXPECT_NE(gun->gunModelChild.get(), nullptr) << "the new gun is in hand";
}

TEST_F(GunRigTest, WithHandControllersTheGunInHandCarriesOneBulletCounterOfItsClip) {
    using KelProject::GunNumCounter;
    // The instance is set by hand and before Battle, because the input type decides what is
    // attached when a gun is put in hand.
    auto* vr = dg::GameObject::Create("VRController")->AddComponent<KelProject::VRController>();
    KelProject::VRController::instance = vr;
    auto counters = [] { return dg::FindObjectsOfType<GunNumCounter>(true); };
    // A quad is two triangles, so six indices; a counter that has not built its mesh yet counts as
    // zero.
    auto quads = [](const GunNumCounter* c) { return c->mesh ? c->mesh->triangles().size() / 6 : 0u; };

    vr->InputType = KelProject::VRInput::InputType::AR;
    Battle(1);
    EXPECT_TRUE(counters().empty()) << "the pointer's reticle shows the clip: no counter on the gun";
    EXPECT_FALSE(gun->gunNumCounter);

    // Changing the input type leaves the gun already in hand as it is. The counter comes with the
    // next gun brought up, hence the switches below.
    vr->InputType = KelProject::VRInput::InputType::Occulus;
    auto& equipped = system->userData->equipedItems;
    system->userData->inventory.insert_or_assign(2, 1);
    equipped.insert_or_assign(1, 2);
    // With two guns in the slots, two switches return to the first. The second pass is the one
    // that would show a counter left over from the gun before.
    for (std::int32_t expected : {2, 1}) { // switched to gun 2, then back to gun 1
        gun->ChangeGun();
        StepUntil([&] { return gun->gunID == expected && gun->handStatus == TwoHandStatus::Idle; });
        ASSERT_EQ(gun->gunID, expected);
        dg::Engine::Step(); // the counter's start builds its strip
        ASSERT_EQ(counters().size(), 1u) << "gun " << expected << ": the old gun's counter went with it";
        GunNumCounter* counter = gun->gunNumCounter.get();
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->transform()->parent(), gun->obFire->transform()) << "under the muzzle point";
        EXPECT_EQ(counter->transform()->localPosition(), dg::Vector3::zero());
        EXPECT_EQ(quads(counter), static_cast<std::size_t>(gun->clipSize)) << "one quad a bullet of this gun";
    }
    // The static pointer would otherwise outlive this test's scene and lead later tests to a
    // destroyed component.
    KelProject::VRController::instance = nullptr;
}

// The reticle's arc under a burst: many shots in one frame, the arc showing the clip as the frame leaves it.
TEST_F(GunRigTest, TheReticleArcShowsTheClipAfterABurstOfShotsInOneFrame) {
    using KelProject::GunNumberController;
    using Gun = KelProject::EventBus::GunEvent;
    Battle();
    auto* view = dg::GameObject::Create("GunNumber");
    auto* arc = view->AddComponent<GunNumberController>();
    // The renderer is handed over before the first frame, in which the arc builds its mesh.
    arc->clip = dg::Ref<dg::MeshRenderer>(view->AddComponent<dg::MeshRenderer>());
    arc->followPointer = false;
    dg::Engine::Step();
    ASSERT_TRUE(arc->mesh);
    ASSERT_EQ(arc->clipSize(), gun->clipSize);
    const std::int32_t full = gun->curBullet();
    // Three shots must leave at least one bullet: an empty clip would start a reload on the next
    // frame and the arc would have no triangle left to count.
    ASSERT_GE(full, 4);
    ASSERT_EQ(arc->shownBullets(), full);
    const dg::Mesh* mesh = arc->mesh.get();
    // No frame runs inside the burst. The shown count has to follow each event at once, while the
    // mesh is only checked after the step that follows.
    for (std::int32_t fired = 1; fired <= 3; ++fired) {
        gun->set_curBullet(full - fired);
        Gun shot(Gun::State::Shoot, gun->gunID);
        system->eventBus->Post(shot);
        EXPECT_EQ(arc->shownBullets(), full - fired) << "after shot " << fired;
    }
    dg::Engine::Step();
    EXPECT_EQ(arc->mesh.get(), mesh) << "the arc keeps its mesh";
    // The arc draws one triangle a bullet, so three indices each, unlike the six of the counter on
    // the gun. A clip of 10 would leave 7 bullets and 21 indices.
    EXPECT_EQ(arc->mesh->triangles().size(), static_cast<std::size_t>(3 * (full - 3))) << "drawn as the frame left it";
    EXPECT_EQ(arc->shownBullets(), full - 3);
}

TEST_F(GunRigTest, TheMinigunHoldsFireForASecondAfterThePointerLeaves) {
    system->userData->inventory.insert_or_assign(12, 1);
    Battle(12);
    ZombieAhead(1000000); // it must outlive the burst, or the won battle would stop the gun
    dg::Engine::Step(60); // spinning up and shooting
    ASSERT_GT(shots->shotsResolved, 0);
    pointer->set_position({0.f, 5.f, 5.f});
    // Two frames let the rig notice that the pointer has left before the baseline is read. With
    // the 40 that follow, 0.84 s have passed, still inside the second; 20 more make 1.24 s, safely
    // past it, and from there the count must stand still.
    dg::Engine::Step(2);
    const std::int32_t left = shots->shotsResolved;
    dg::Engine::Step(40); // 0.8 s
    EXPECT_GT(shots->shotsResolved, left) << "still firing after leaving the target";
    dg::Engine::Step(20);
    const std::int32_t stopped = shots->shotsResolved;
    dg::Engine::Step(20);
    EXPECT_EQ(shots->shotsResolved, stopped) << "stopped once the second ran out";
}

// Speed is clip length over fire interval. At 100 ms, a hand clip of 0.3 s needs speed 3 and a gun
// clip of 0.05 s needs 0.5, so the fitting works in both directions.
TEST_F(GunRigTest, AShootStartClipLastsOneFireInterval) {
    Battle();
    auto* hands = dg::GameObject::Create("Hands")->AddComponent<dg::Animation>();
    auto* model = dg::GameObject::Create("Model")->AddComponent<dg::Animation>();
    auto handClip = std::make_shared<dg::AnimationClip>("HandShootStart");
    handClip->set_length(0.3f);
    auto gunClip = std::make_shared<dg::AnimationClip>("GunShootStart");
    gunClip->set_length(0.05f);
    hands->AddClip(handClip, "HandShootStart");
    model->AddClip(gunClip, "GunShootStart");
    gun->handAnimation = hands;
    gun->gunAnimation = model;
    gun->fireRate = 100;
    // A neutral factor, so that the speeds below come from the fitting alone.
    gun->gunAnimSpeed = 1.f;
    gun->PlayHandAnimation("HandShootStart");
    gun->PlayGunAnimation("GunShootStart");
    EXPECT_FLOAT_EQ(hands->GetState("HandShootStart")->speed(), 3.f) << "sped up to one interval";
    EXPECT_FLOAT_EQ(model->GetState("GunShootStart")->speed(), 0.5f) << "the gun's clip slowed down to one interval";
}

// Damage times shots a second: 250 ms makes four shots, and 4 times 40 is 160. A rate of 0 has to
// be caught before the division.
TEST_F(GunRigTest, DamagePerSecondWithoutAFireRateIsZero) {
    Battle();
    gun->damage = 40;
    gun->fireRate = 250;
    EXPECT_EQ(gun->getDPS(), 160);
    gun->fireRate = 0;
    EXPECT_EQ(gun->getDPS(), 0);
}

TEST_F(GunRigTest, AThrownGrenadeLeavesTheHandFliesAndBurstsOnAZombie) {
    // The grenade button's path: the gun goes down, the grenade comes up and leaves the hand, flies from the
    // player's grenade point and bursts on the walker ahead; the blast (the fire blast at its point) hurts it.
    // Pressed while the gun fires at the walker or reloads: the clip the throw fades out, or the idle waiting
    // after a reload, must not take the hand back (the end of the gun's way down would unload it as for a
    // switch, and the grenade would never leave the hand). The walker never dies to the gun's own shots.
    struct Case { const char* name; TwoHandStatus pressedIn; };
    const Case cases[] = {{"during a shot", TwoHandStatus::ShootStart}, {"during a reload", TwoHandStatus::Reloading}};
    for (const Case& c : cases) {
        // Each case gets a player, pool and walker of its own, and the end of the loop removes
        // them again.
        Battle();
        auto* pool = dg::GameObject::Create("ZombiePoolManager")->AddComponent<KelProject::ZombiePoolManager>();
        system->zombilePool = pool;
        const auto model = KelProject::ZombieModel::Homeless;
        pool->SetTemplate(model, dg::Template::Load(KelProject::ZombiePoolManager::TemplatePath(model)));
        auto record = std::make_shared<KelProject::ZombieSpawned>();
        record->zombieConfig = std::make_shared<KelProject::ZombieTraveler>();
        record->zombieConfig->type = model;
        record->zombieConfig->id = static_cast<std::int32_t>(model) * 100;
        record->zombieConfig->hp = 100000;
        dg::Transform* t = pool->SpawnZombieType(model, record, {0.f, 0.f, 5.f}, true, 1.f);
        ASSERT_NE(t, nullptr) << c.name;
        auto* zombie = t->gameObject()->GetComponent<KelProject::ZombieBase>();
        zombie->walkSpeed = 0.f;
        zombie->StartAction(KelProject::AppearanceType::Normal, dg::Vector3{0.f, 0.f, 5.f}, 180.f);
        dg::Engine::Step(9);
        const std::int32_t hpBefore = zombie->curTotalHP;
        if (c.pressedIn == TwoHandStatus::Reloading) {
            // DoReload enters the reload within the call, so the wait below ends without a frame;
            // in the other case it runs until the gun starts a shot at the walker.
            gun->set_curBullet(1);
            gun->DoReload();
        }
        StepUntil([&] { return gun->handStatus == c.pressedIn; });
        ASSERT_EQ(gun->handStatus, c.pressedIn) << c.name;

        system->set_grenadesCount(2);
        // The three checks that follow run before any frame: the action, the immortality and the
        // gun's way down all begin within the call itself.
        player->ThrowGrenades();
        EXPECT_EQ(player->lastAct, KelProject::LastAction::Grenade) << c.name;
        EXPECT_EQ(player->currentPlayerState, PlayerController::ePlayerState::BeginImmortal) << c.name;
        EXPECT_EQ(gun->handStatus, TwoHandStatus::TakeGunDownThrowGrenades) << c.name;
        bool flew = false;
        StepUntil([&] {
            // Looked for on every frame, because the grenade exists only between leaving the hand
            // and its burst and is gone by the time the wait is over.
            flew = flew || dg::FindObjectOfType<KelProject::GrenadesController>() != nullptr;
            return zombie->curTotalHP < hpBefore;
        });
        EXPECT_TRUE(flew) << c.name << ": a grenade left the hand";
        EXPECT_LT(zombie->curTotalHP, hpBefore) << c.name << ": the blast reached the zombie it burst on";
        EXPECT_EQ(system->grenadesCount(), 1) << c.name << ": one grenade spent, when it left the hand";
        StepUntil([&] { return gun->handStatus == TwoHandStatus::Idle; });
        EXPECT_EQ(gun->handStatus, TwoHandStatus::Idle) << c.name << ": the gun comes back up";
        EXPECT_GT(gun->curBullet(), 0) << c.name << ": an interrupted reload still filled the clip";
        EXPECT_EQ(dg::FindObjectOfType<KelProject::GrenadesController>(), nullptr) << c.name;
        // Removed at once, so that the next case's frames do not run with two players or two
        // walkers in the scene.
        dg::DestroyImmediate(player->gameObject());
        dg::DestroyImmediate(pool->gameObject());
        dg::DestroyImmediate(zombie->gameObject());
    }
}

TEST_F(GunRigTest, WithoutAGrenadeTheButtonOnlyMarksTheAction) {
    Battle();
    system->set_grenadesCount(0);
    player->ThrowGrenades();
    EXPECT_EQ(player->lastAct, KelProject::LastAction::Grenade);
    EXPECT_EQ(gun->handStatus, TwoHandStatus::Idle);
    // 0.6 s of game time, in which a throw that was merely delayed would show up.
    dg::Engine::Step(30);
    EXPECT_EQ(dg::FindObjectOfType<KelProject::GrenadesController>(), nullptr);
}

} // namespace
} // namespace gun_test
