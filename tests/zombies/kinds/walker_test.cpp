// The normal walkers on a real nav mesh: entering by their spawn point's appearance, following a pooled
// explorer to the player, spreading round it, attacking there, the stop rule's half-second hysteresis, turning,
// the way-point jump, and the explorer's end with the zombie; and the battle's handling of a route zombie that
// has no route to follow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/Gameplay.h"
#include "battle/ObjWindow.h"
#include "battle/ObstacleBase.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/spline/Spline.h"
#include "game/KelSystem.h"
#include "zombies/ZombieFixture.h"
#include "zombies/kinds/ZombieWalk.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/routes/ZombieWayPoint.h"

namespace {

using namespace zombie_test;
using dg::Quaternion;
using KelProject::AppearanceType;
using KelProject::ZombieLivingState;
using KelProject::ZombieState;
using KelProject::ZombieWalk;

// Distance on the floor plane only. Height is dropped so that an explorer snapped to the floor, a
// zombie and the player can be compared whatever their y: {0, 0, 10} and {0, 1, 5} are 5 apart.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class WalkerTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // Only these three kinds can be handed out by default. A test that spawns another one has
        // to register its template first, as the route-zombie test does with CrawlCeiling.
        for (ZombieModel m : {ZombieModel::Homeless, ZombieModel::Machinist, ZombieModel::Policeman}) UseTemplate(m);
        system->isGameStarted = true;
    }

    // A walker handed out and started the way the battle starts one, through its set-up to the start.
    ZombieWalk* Walker(Vector3 from, float speed = 1.5f, AppearanceType appear = AppearanceType::Normal,
                       ZombieModel model = ZombieModel::Homeless) {
        // It is spawned at the hidden place and gets its real position only from StartAction
        // below.
        ZombieBase* z = Spawn(model, Record(model, 100, 5), Gameplay::ZOMBIE_HIDDEN_PLACE);
        auto* walker = dynamic_cast<ZombieWalk*>(z);
        // ASSERT_ macros return void and cannot be used in a function with a result, so a wrong
        // class is recorded here and null is returned. The caller's own ASSERT_NE then has to end
        // the test.
        EXPECT_NE(walker, nullptr) << "the template plays a walker class";
        if (!walker) return nullptr;
        // Set before StartAction, so that the start already finds the speed the test asked for.
        walker->originalSpeed = speed;
        walker->StartAction(appear, from, 180.f);
        // The start is spread over several steps. A test therefore gets a walker that is up to
        // eight steps into its action, not one standing exactly at `from`.
        dg::Engine::Step(8);
        EXPECT_TRUE(walker->isStartedAction);
        // Written after the start, so that nothing the start-up stored there can replace it.
        walker->attackSpeed = 300;
        return walker;
    }

    // A zombie without a state manager reads as None, so the polling lambdas can call this at any
    // time.
    static ZombieState State(const ZombieBase* z) {
        return z->stateManager ? z->stateManager->currentState : ZombieState::None;
    }

    // A wall across the walkers' way at z = 5 (between their start at z = 10 and the player), of the scene's
    // own kind: a solid box with the tag and the layer the battle scenes give it. The nav mesh runs under it.
    template <class T>
    T* Across(const char* tag, const char* layer) {
        dg::GameObject* o = dg::GameObject::Create(tag);
        o->set_tag(tag);
        o->set_layer(dg::LayerMask::NameToLayer(layer));
        o->transform()->set_position({0, 0, 5});
        auto* box = o->AddComponent<dg::BoxCollider>();
        // With the size below, the wall covers x -4..4, y 0..2 and z 4.9..5.1. A walker has to
        // start within that width to be sure of meeting it.
        box->set_center({0, 1, 0});
        box->set_size({8, 2, 0.2f});
        // The obstacle component goes on last, so the tag, layer, position and collider are
        // already there when it is added.
        return o->AddComponent<T>();
    }

    // Measured from the explorer, which leads the way, and not from the zombie trailing it. The
    // explorer reference is empty once the zombie has despawned, so this may only be asked of a
    // walker still in play.
    bool Reached(const ZombieWalk* z) const {
        return Flat(z->explorer->transform()->position(), target->transform()->position()) < target->radius;
    }
};

TEST_F(WalkerTest, AWalkerFollowsItsExplorerOverTheMeshToThePlayerAndAttacksThere) {
    ZombieWalk* z = Walker({0, 0, 10});
    ASSERT_TRUE(z->explorer);
    EXPECT_EQ(z->navAgent->radius(), 0.3f);
    EXPECT_EQ(z->navAgent->avoidancePriority(), 50);
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 100)) << "it sets off from idle";
    // While walking the zombie trails its explorer, never farther than the agent gets ahead in a step or two.
    float farthest = 0.f;
    // The predicate measures as well as tests: each poll updates the largest gap before it looks
    // at the state, so the whole walk is covered and not just its end.
    ASSERT_TRUE(StepUntil([&] {
        farthest = std::max(farthest, Flat(z->transform()->position(), z->explorer->transform()->position()));
        return State(z) == ZombieState::Attack;
    }, 1200));
    EXPECT_LT(farthest, 0.6f);
    EXPECT_LT(Flat(z->explorer->transform()->position(), target->transform()->position()), target->radius);
    EXPECT_FALSE(z->navAgent->enabled()) << "it stands while it attacks";
    EXPECT_TRUE(z->navObstacle->enabled()) << "and is a post the others steer round";
    Run(0.5f); // it turns to face the player while it strikes
    // The y part is dropped in the next line after normalizing. That does no harm, because an
    // angle does not depend on the vector's length.
    const Vector3 toPlayer = Vector3::Normalize(target->transform()->position() - z->transform()->position());
    // Turning stops once the zombie is within 15 degrees of the player, so an exact facing cannot
    // be expected. 16 leaves one degree of slack.
    EXPECT_LT(Vector3::Angle(z->transform()->forward(), Vector3(toPlayer.x, 0, toPlayer.z)), 16.f);
    // Read after the half second of turning, so the loss has to come from a blow that lands during
    // the wait below.
    const std::int32_t before = system->player->curHP;
    ASSERT_TRUE(StepUntil([&] { return system->player->curHP < before; }, 200)) << "the blow lands";
}

TEST_F(WalkerTest, WalkersSpreadRoundThePlayerInsteadOfQueueingAtOnePoint) {
    // Five walkers set off from a row. The first to arrive stand still while they strike, each at a place of
    // its own round the player; one that drew a place behind them waits there (the player shoots the front
    // ones down), never walking into another.
    std::vector<ZombieWalk*> crowd;
    // They start at x = -4, -2, 0, 2 and 4, all at z = 11, so none overlaps another at the outset.
    for (int i = 0; i < 5; ++i) crowd.push_back(Walker({-4.f + 2.f * i, 0, 11}));
    int attacking = 0;
    // The result is left unasserted on purpose: with a walker waiting behind the others, all five
    // may never attack and the wait runs to its limit. The count is reset on each poll, so
    // afterwards it holds the last poll's number.
    StepUntil([&] {
        attacking = 0;
        for (ZombieWalk* z : crowd) attacking += State(z) == ZombieState::Attack;
        return attacking == static_cast<int>(crowd.size());
    }, 2400);
    EXPECT_GE(attacking, 3) << "most of them reach the player";
    for (std::size_t a = 0; a < crowd.size(); ++a) {
        for (std::size_t b = a + 1; b < crowd.size(); ++b) {
            // Checked for all ten pairs, waiting walkers included. 0.45 is below the 0.6 that two
            // agent radii of 0.3 add up to, which leaves room for a zombie standing slightly off
            // its explorer.
            EXPECT_GT(Flat(crowd[a]->transform()->position(), crowd[b]->transform()->position()), 0.45f)
                << "walkers " << a << " and " << b << " stand apart";
        }
    }
    // The ones striking stand round the player, not one behind another on a line to it.
    std::vector<float> bearings;
    for (ZombieWalk* z : crowd) {
        if (State(z) != ZombieState::Attack) continue;
        const Vector3 p = z->transform()->position() - target->transform()->position();
        // With x first, atan2 gives 0 degrees along +z, the side the walkers come from, and 90
        // along +x. An attacker at {1, 0, 1} from the player has a bearing of 45. The factor turns
        // radians into degrees.
        bearings.push_back(std::atan2(p.x, p.z) * 57.29578f);
    }
    for (std::size_t a = 0; a < bearings.size(); ++a)
        for (std::size_t b = a + 1; b < bearings.size(); ++b)
            EXPECT_GT(std::fabs(bearings[a] - bearings[b]), 10.f) << "bearings of attackers " << a << " and " << b;
}

TEST_F(WalkerTest, TheAppearanceSizesTheColliderAndSaysWhetherItHasLanded) {
    // `floor` and `landed` are the floor collider's enabled flag and bLand just after the start. A
    // `state` of None marks an appearance without an entrance, which skips the second half of the
    // loop body.
    struct Case {
        AppearanceType type;
        Vector3 size;
        bool floor, landed;
        ZombieState state;
    };
    // Falldown and Jump_Tube are the two that begin in the air, so they alone start with bLand
    // false. ClimbUp and CreepOut count as landed from the start and are the two that need the
    // floor collider.
    const Case cases[] = {
        {AppearanceType::Normal, {1, 2, 1}, false, true, ZombieState::None},
        {AppearanceType::Angry, {1, 2, 1}, false, true, ZombieState::None},
        {AppearanceType::Falldown, {1, 9, 2}, false, false, ZombieState::Appear},
        {AppearanceType::ClimbUp, {1, 2, 1}, true, true, ZombieState::Appear},
        {AppearanceType::CreepOut, {1, 2, 1}, true, true, ZombieState::Appear},
        {AppearanceType::Jump_Tube, {1, 2, 1}, false, false, ZombieState::Appear},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(static_cast<int>(c.type));
        ZombieWalk* z = Walker({0, 0, 10}, 1.5f, c.type);
        ASSERT_NE(z, nullptr) << name;
        const auto* box = z->GetComponent<dg::BoxCollider>();
        EXPECT_TRUE(box->size() == c.size) << name;
        ASSERT_TRUE(z->floorCollider) << name;
        EXPECT_EQ(z->floorCollider->enabled(), c.floor) << name;
        EXPECT_EQ(z->bLand, c.landed) << name;
        // No entrance to play: it is already standing or walking.
        if (c.state == ZombieState::None) EXPECT_NE(State(z), ZombieState::Appear) << name;
        else EXPECT_EQ(State(z), c.state) << name;
        if (c.state == ZombieState::Appear) {
            // Once it first stands idle it takes the standing collider and drops the floor.
            ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Idle || State(z) == ZombieState::Move; }, 600))
                << name;
            // The collider need not change in the very step the state does, so the checks are made
            // two steps later.
            dg::Engine::Step(2);
            EXPECT_TRUE(box->size() == Vector3(1, 2, 1)) << name;
            EXPECT_FALSE(z->floorCollider->enabled()) << name;
            EXPECT_TRUE(z->bLand) << name << ": a drop lands before its entrance ends";
        }
        // Every case starts at the same place, so this walker has to be gone before the next one
        // is handed out.
        z->Despawn();
    }
}

TEST_F(WalkerTest, AJumpingEntranceKeepsTheColliderOverTheFeetAndANormalOneDoesNot) {
    ZombieWalk* tube = Walker({0, 0, 10}, 1.5f, AppearanceType::Jump_Tube);
    ASSERT_TRUE(tube->feet);
    // The feet are placed through the walker's own frame because the collider's centre is local
    // too. Otherwise its position and its turn toward the player would enter the expected numbers.
    tube->feet->set_position(tube->transform()->TransformPoint({0.3f, 1.f, 0.4f}));
    // Called directly, with no engine step in between, so no animation can move the feet between
    // placing them and reading the centre.
    tube->UpdateAppearCollider();
    const auto* box = tube->GetComponent<dg::BoxCollider>();
    EXPECT_NEAR(box->center().x, 0.3f, 1e-4f);
    EXPECT_NEAR(box->center().y, 2.f, 1e-4f) << "the feet raised by half the collider's height";
    EXPECT_NEAR(box->center().z, 0.4f, 1e-4f);
    ZombieWalk* normal = Walker({3, 0, 10});
    normal->feet->set_position(normal->transform()->TransformPoint({0.3f, 1.f, 0.4f}));
    normal->UpdateAppearCollider();
    EXPECT_TRUE(normal->GetComponent<dg::BoxCollider>()->center() == Vector3(0, 1.05f, 0));
}

TEST_F(WalkerTest, EachKindSizesItsAgent) {
    struct Case {
        ZombieModel model;
        float radius;
        int priority;
    };
    const Case cases[] = {
        {ZombieModel::Homeless, 0.3f, 50}, {ZombieModel::Machinist, 0.3f, 50}, {ZombieModel::Policeman, 0.5f, 30}};
    float x = -3.f;
    for (const Case& c : cases) {
        // x is raised before it is used, so the three stand at -1, 1 and 3.
        ZombieWalk* z = Walker({x += 2.f, 0, 10}, 1.f, AppearanceType::Normal, c.model);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->ZOMBIE_TYPE(), c.model);
        EXPECT_FLOAT_EQ(z->navAgent->radius(), c.radius) << static_cast<int>(c.model);
        EXPECT_FLOAT_EQ(z->navObstacle->radius, c.radius) << static_cast<int>(c.model);
        EXPECT_EQ(z->navAgent->avoidancePriority(), c.priority) << static_cast<int>(c.model);
        EXPECT_FLOAT_EQ(z->navAgent->height(), 2.f);
        // A runner takes more room; the policeman's room is the same at any speed.
        z->SetMoveSpeed(3.f);
        EXPECT_FLOAT_EQ(z->navAgent->radius(), c.model == ZombieModel::Policeman ? 0.5f : 0.4f);
    }
}

TEST_F(WalkerTest, TheSpeedChangesOnlyWhenItDiffers) {
    ZombieWalk* z = Walker({0, 0, 10}, 2.f);
    // 0.0005 away from the speed asked for below, which counts as no difference. The acceleration
    // of 7 is a marker: it would be overwritten if the call did any work.
    z->navAgent->set_speed(2.0005f);
    z->navAgent->set_acceleration(7.f);
    EXPECT_FALSE(z->SetNavigationMaxSpeed(2.f));
    EXPECT_FLOAT_EQ(z->navAgent->acceleration(), 7.f);
    z->navAgent->set_speed(1.f);
    EXPECT_TRUE(z->SetNavigationMaxSpeed(2.f));
    EXPECT_FLOAT_EQ(z->navAgent->speed(), 2.f);
    // A real change sets the acceleration along with the speed, here to twice its value, and so
    // replaces the marker 7.
    EXPECT_FLOAT_EQ(z->navAgent->acceleration(), 4.f);
}

TEST_F(WalkerTest, ShuffledDestinationsLieOnACircleRoundThePlayerWithinTheScenesYawRange) {
    ZombieWalk* z = Walker({0, 0, 10});
    target->radius = 2.f;
    system->player->minimumX = 0.f;
    system->player->maximumX = 90.f;
    struct Case {
        KelProject::MissionType mission;
        float distance;
    };
    // With the target's radius at 2, the circle lies at 0.7 of it in a normal mission (1.4) and at
    // half of it in an endless one (1.0).
    for (const Case& c : {Case{KelProject::MissionType::Normal, 1.4f}, Case{KelProject::MissionType::Endless, 1.f}}) {
        system->missiontype = c.mission;
        // The yaw is drawn anew on each call, so one point would prove little about the range.
        // Every one of the twenty has to keep to it.
        for (int i = 0; i < 20; ++i) {
            const Vector3 p = z->ShuffledDestination() - target->transform()->position();
            EXPECT_NEAR(p.magnitude(), c.distance, 1e-4f);
            EXPECT_GE(p.x, -1e-4f) << "yaw 0..90 turns forward toward +x only";
            EXPECT_GE(p.z, -1e-4f);
        }
    }
    system->missiontype = KelProject::MissionType::Normal;
}

TEST_F(WalkerTest, ItTurnsTowardThePlayerOnlyWhenMoreThanFifteenDegreesOff) {
    ZombieWalk* z = Walker({0, 0, 10});
    for (float off : {10.f, 20.f}) {
        // Facing the player (at the origin, so -z) turned `off` degrees aside.
        z->transform()->set_rotation(Quaternion::Euler(0, 180.f + off, 0));
        const float before = Vector3::Angle(z->transform()->forward(), Vector3(0, 0, -1));
        // At 10 degrees off, the call leaves the walker as it is. At 20 it takes off a fifth, 4
        // degrees, and leaves 16.
        z->RotateTowardsPlayer(0.02f, true);
        const float after = Vector3::Angle(z->transform()->forward(), Vector3(0, 0, -1));
        if (off < 15.f) EXPECT_NEAR(after, before, 1e-3f) << off;
        else EXPECT_NEAR(after, before * 0.8f, 0.05f) << off << ": a fifth of the way, 10 x 0.02";
    }
}

TEST_F(WalkerTest, TheStopRuleWaitsHalfASecondWithTheExplorerStillBesideIt) {
    ZombieWalk* z = Walker({0, 0, 10});
    z->StopNavigation();
    // Switched back on because the rule answers false for a disabled agent, as the end of this
    // test shows.
    z->navAgent->set_enabled(true);
    z->explorer->transform()->set_position(z->transform()->position());
    const float dt = 0.125f; // exact in binary: the timer runs out on the fifth step
    struct Step {
        const char* what;
        Vector3 explorerOffset;
        bool stops;
    };
    // The labels give the time left as each check begins. The first only sets the timer to 0.5,
    // the next four take off 0.125 each and bring it to 0, and the sixth finds it run out. The
    // last two rows show that moving off discards the progress, so coming back does not stop the
    // walker at once.
    const Step steps[] = {
        {"explorer beside it: the timer starts", {}, false},
        {"0.5 left", {}, false},
        {"0.375", {}, false},
        {"0.25", {}, false},
        {"0.125", {}, false},
        {"run out", {}, true},
        {"the explorer moves off: the timer is reset", {0.5f, 0, 0}, false},
        {"back beside it: starts again", {}, false},
    };
    // No engine step runs between the checks, so the timer moves only by the dt passed in, and the
    // walker cannot drift away from the explorer.
    for (const Step& s : steps) {
        z->explorer->transform()->set_position(z->transform()->position() + s.explorerOffset);
        EXPECT_EQ(z->IsStopable(dt, true), s.stops) << s.what;
    }
    // A disabled agent leaves the timer at -0.1, which lets the next check beside it stop at once.
    z->navAgent->set_enabled(false);
    EXPECT_FALSE(z->IsStopable(dt, true));
    z->navAgent->set_enabled(true);
    z->explorer->transform()->set_position(z->transform()->position());
    EXPECT_TRUE(z->IsStopable(dt, true));
}

TEST_F(WalkerTest, AtItsWayPointItTurnsJumpsAndNeverStopsByTheRuleAgain) {
    auto* wayPoint = dg::GameObject::Create("WayPoint");
    wayPoint->transform()->set_position({4, 0, 6});
    // A yaw of 225 makes forward point toward -x and -z equally, so from {4, 0, 6} the jump goes
    // roughly toward the player at the origin.
    wayPoint->transform()->set_rotation(Quaternion::Euler(0, 225, 0));
    wayPoint->AddComponent<KelProject::ZombieWayPoint>()->ActionType = KelProject::WayPointAction::JumNow;
    // Spawned by hand and not through Walker(), because the way point has to be set before
    // StartAction and Walker() would already have started it.
    ZombieBase* z0 = Spawn(ZombieModel::Homeless, Record(ZombieModel::Homeless, 100, 5), Gameplay::ZOMBIE_HIDDEN_PLACE);
    auto* z = dynamic_cast<ZombieWalk*>(z0);
    ASSERT_NE(z, nullptr);
    z->originalSpeed = 1.5f;
    z->curWayPoint = wayPoint->transform();
    z->StartAction(AppearanceType::Normal, {0, 0, 12}, 180.f);
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::StepUpFenceAndJump; }, 1200))
        << "it walks to the way point and jumps";
    EXPECT_LT(Flat(z->explorer->transform()->position(), wayPoint->transform()->position()), 0.2f);
    // The turn need not be finished when the jump begins, so up to 30 degrees are allowed.
    EXPECT_LE(Vector3::Angle(z->transform()->forward(), wayPoint->transform()->forward()), 30.f)
        << "facing the way point's forward first";
    EXPECT_FALSE(z->navAgent->enabled());
    EXPECT_TRUE(z->stateManager->currentAnimationInfo.IsName("Move.JumpNow"))
        << "the way point's JumNow picks the graph's jump: " << z->stateManager->currentAnimationInfo.stateName;
    ASSERT_TRUE(StepUntil([&] { return z->justjumped; }, 600)) << "the jump ends and it walks on";
    // The way point is let go after the jump. If it were kept, the walker would have a reason to
    // go back to it instead of on to the player, which the last wait checks.
    EXPECT_EQ(z->curWayPoint.get(), nullptr);
    EXPECT_TRUE(z->navAgent->enabled());
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Attack; }, 1200));
}

TEST_F(WalkerTest, TheExplorerStopsAtTheDeathAndGoesBackToItsPoolWithTheZombie) {
    ZombieWalk* z = Walker({0, 0, 10});
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 100));
    // Kept as a plain pointer because the zombie's own reference is emptied at the despawn, while
    // the pool still has to be asked about the object afterwards. Despawning only deactivates it,
    // so the pointer stays valid.
    dg::GameObject* e = z->explorer.get();
    KelProject::SpawnPool* explorers = system->explorerPool.get();
    ASSERT_NE(explorers, nullptr);
    EXPECT_TRUE(explorers->IsSpawned(e->transform()));
    z->Kill(ZombiePart::Head);
    // Checked with no step after the kill, so the explorer has to be switched off within Kill
    // itself and not when the body is cleared away.
    EXPECT_FALSE(e->activeSelf()) << "a dead walker's explorer walks no further";
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 600));
    EXPECT_FALSE(z->explorer);
    EXPECT_FALSE(explorers->IsSpawned(e->transform()));
    // The next walker out of the pool takes an explorer again.
    ZombieWalk* next = Walker({2, 0, 10});
    EXPECT_TRUE(next->explorer);
}

TEST_F(WalkerTest, ADeathClipThatNeverEndsIsForcedToEndAfterThreeAndAHalfSeconds) {
    ZombieWalk* z = Walker({0, 0, 10});
    z->Kill(ZombiePart::Head);
    // Kill has already set the normal ending going. Putting the state back to dying, clearing the
    // flag and stopping the coroutines leaves the time limit as the only thing that can still end
    // the zombie.
    z->livingState = ZombieLivingState::ZOMBIE_DYING;
    z->isDestroying = false;
    z->StopAllCoroutines(); // as if "DeadDone" had never come
    Run(3.f);
    EXPECT_FALSE(z->isDestroying);
    // The two runs bracket the limit: at 3 seconds it must not have struck yet, and at 4 it must
    // have. The despawn may follow within the same second, so either flag is accepted below.
    Run(1.f);
    EXPECT_TRUE(z->isDestroying || z->isDespawned);
}

// ---- a route zombie with no route ----------------------------------------------------------------------------

TEST_F(WalkerTest, ARouteZombieWithNoRouteLeavesTheBattleAndCountsAsGone) {
    UseTemplate(ZombieModel::CrawlCeiling);
    Gameplay* battle = Controller();
    struct Case {
        const char* name;
        std::vector<Vector3> route; // the crawl route's control points; none: the scene has no crawl set
        bool leaves;
    };
    const Case cases[] = {
        {"no crawl routes: the nearest is -1 and the set is empty", {}, true},
        {"the only route has no length", {{0, 5, 0}, {0, 5, 0}}, true},
        {"a route to follow", {{0, 5, 0}, {0, 5, 6}}, false}, // the same spawn, for contrast
    };
    for (const Case& c : cases) {
        KelProject::CrawlRouteManager* set = KelProject::CrawlRouteManager::instance();
        while (set->transform()->childCount() > 0) dg::DestroyImmediate(set->transform()->GetChild(0)->gameObject());
        if (!c.route.empty()) {
            dg::GameObject* g = dg::GameObject::Create("Route");
            g->transform()->SetParent(set->transform(), false);
            g->AddComponent<dg::Spline>();
            for (const Vector3& p : c.route) {
                dg::GameObject* marker = dg::GameObject::Create("Point");
                marker->transform()->SetParent(g->transform(), false);
                marker->transform()->set_position(p);
            }
            g->AddComponent<KelProject::KelRoute>();
        }
        set->Init();
        const std::int32_t alive = battle->currZombieAlive, active = battle->currZombieActive;
        auto record = Record(ZombieModel::CrawlCeiling, 50);
        battle->SpawnZombie(record);
        ASSERT_TRUE(record->zombieBase) << c.name;
        EXPECT_EQ(record->zombieBase->isDespawned, c.leaves) << c.name;
        EXPECT_EQ(battle->currZombieAlive - alive, c.leaves ? 0 : 1) << c.name << ": it counts as dead";
        EXPECT_EQ(battle->currZombieActive - active, c.leaves ? 0 : 1) << c.name << ": and as gone";
        // The views that track zombies (compass skulls, direction markers, head-shot hints) make one mark for each
        // spawn they are told of: a zombie that starts is announced once, one that left at once never.
        ZombieBase* z = record->zombieBase.get();
        const auto announced = [&] {
            return std::count_if(zombieLog.entries.begin(), zombieLog.entries.end(), [z](const ZombieLog::Entry& e) {
                return e.reason == ZombieEvent::Reason::Spawn && e.zombie == z;
            });
        };
        if (!c.leaves) {
            ASSERT_TRUE(StepUntil([&] { return z->isStartedAction; }, 600)) << c.name;
            Run(0.5f);
        }
        EXPECT_EQ(announced(), c.leaves ? 0 : 1) << c.name;
        zombieLog.entries.clear();
        if (!c.leaves) z->Despawn();
    }
}

} // namespace

TEST_F(WalkerTest, AFenceInTheWayHoldsWalkersUpUntilTheirBlowsBringItDownThenTheyWalkOn) {
    auto* fence = Across<KelProject::ObstacleFence>("fence", "Fence");
    fence->hitToDown = 3;
    // At x = -1 and 1 both are well inside the wall's span of -4..4, yet far enough apart to stand
    // at it side by side.
    ZombieWalk* z = Walker({-1, 0, 10});
    ZombieWalk* other = Walker({1, 0, 10});
    const std::int32_t hp = system->player->curHP;
    ASSERT_TRUE(StepUntil([&] { return z->stopbyobstacle && other->stopbyobstacle; }, 1200)) << "both reach it";
    EXPECT_EQ(z->curObs.get(), fence);
    EXPECT_EQ(fence->zombiestucklist.size(), 2u);
    for (ZombieWalk* w : {z, other}) {
        EXPECT_GT(w->transform()->position().z, 5.f) << "it stands on its own side of the fence";
        EXPECT_FALSE(w->navAgent->enabled());
        EXPECT_TRUE(w->navObstacle->enabled());
    }
    // One of them is shot dead there: it leaves the list, so the fall releases only the one still striking.
    other->Kill(ZombiePart::Head);
    EXPECT_EQ(fence->zombiestucklist.size(), 1u);
    EXPECT_FALSE(other->curObs);
    ASSERT_TRUE(StepUntil([&] { return fence->IsDown(); }, 1800)) << "the blows land on the fence";
    EXPECT_EQ(fence->shakes, 2) << "two shakes, and the third blow brings it down";
    EXPECT_EQ(fence->released, 1);
    EXPECT_EQ(system->player->curHP, hp) << "no blow went to the player meanwhile";
    EXPECT_GT(z->transform()->position().z, 5.f);
    // Released, it walks on through where the fence stood and strikes the player.
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Attack && Reached(z); }, 1200));
    EXPECT_LT(z->transform()->position().z, 5.f);
    ASSERT_TRUE(StepUntil([&] { return system->player->curHP < hp; }, 300)) << "the player is struck";
    EXPECT_EQ(fence->shakes, 2) << "a fallen fence takes no more blows";
}

TEST_F(WalkerTest, AWindowInTheWayBreaksAndAFallenFenceIsWalkedThrough) {
    struct Case {
        const char* name;
        // Chooses the obstacle: true puts up a fence that is already down, false a window. Only
        // one of the two pointers below is set in a case, so every later use tests its pointer
        // first.
        bool fallen;
    };
    const Case cases[] = {{"a window breaks at the touch", false}, {"a fallen fence is no hold-up", true}};
    for (const Case& c : cases) {
        KelProject::ObjWindow* window = nullptr;
        KelProject::ObstacleFence* fence = nullptr;
        if (c.fallen) {
            fence = Across<KelProject::ObstacleFence>("fence", "Fence");
            // Set directly and before the walker starts, so no blows are needed and the fence is
            // down when the walker gets there.
            fence->State = KelProject::ObstacleBase::ObstacleState::Down;
        } else {
            window = Across<KelProject::ObjWindow>("window", "DynamicObject");
        }
        ZombieWalk* z = Walker({0, 0, 10});
        ASSERT_NE(z, nullptr) << c.name;
        ASSERT_TRUE(StepUntil([&] { return Reached(z); }, 1200)) << c.name << ": it walks on to the player";
        // Read once the player is reached, so it shows that the walker is not held now. That it
        // got past at all is proved by the wait above.
        EXPECT_FALSE(z->stopbyobstacle) << c.name;
        EXPECT_FALSE(z->curObs) << c.name;
        if (window) {
            EXPECT_TRUE(window->IsBroken()) << c.name;
            EXPECT_FALSE(window->gameObject()->activeSelf()) << c.name;
        }
        if (fence) EXPECT_TRUE(fence->zombiestucklist.empty()) << c.name;
        // Whatever the next case puts across the way, this one is gone from it.
        z->Kill(ZombiePart::Head);
        Run(0.1f);
        if (window) window->gameObject()->SetActive(false);
        if (fence) fence->gameObject()->SetActive(false);
    }
}

TEST_F(WalkerTest, ATubeBreaksOnlyHalfASecondAfterTheWalkerTouchesIt) {
    auto* tube = Across<KelProject::ObjTube>("window", "DynamicObject");
    ZombieWalk* z = Walker({0, 0, 10});
    // breakAt is negative until something touches the tube, so its turning to 0 or more marks the
    // moment of the touch.
    ASSERT_TRUE(StepUntil([&] { return tube->breakAt >= 0.f; }, 1200)) << "the touch sets the break off";
    // Taken at the first poll that sees the touch, which can be a little after it. The tolerance
    // of 0.05 below covers that delay and the step in which the break is noticed.
    const float touchedAt = dg::Time::time();
    EXPECT_FALSE(tube->IsBroken());
    ASSERT_TRUE(StepUntil([&] { return tube->IsBroken(); }, 120));
    EXPECT_NEAR(dg::Time::time() - touchedAt, 0.5f, 0.05f);
    EXPECT_TRUE(z->isNavMoving || State(z) == ZombieState::Move) << "the walker never stopped for it";
}
