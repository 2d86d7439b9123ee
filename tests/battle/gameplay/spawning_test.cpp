// The spawn queues and loops, spawn positions and way points, the set-up steps and the fog.
#include "battle/gameplay/GameplayFixture.h"

#include <set>

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/Spline.h"
#include "engine/util/Random.h"
#include "zombies/routes/ButcherPositionManager.h"
#include "zombies/routes/RouteManagers.h"

namespace gameplay_test {
namespace {

using KelProject::ZombieTravelEvent;

// Plays the part of the timetable: it posts travellers that have arrived and reads the
// controller's queues, so the tests decide what comes out and in which frame.
class SpawningTest : public GameplayTest {
protected:
    // A traveller released now for a spawn point.
    void Release(std::int32_t spawnPoint, ZombieModel model = ZombieModel::Homeless) {
        ZombieTravelEvent e(ZombieTravelEvent::Reason::ReachTarget);
        e.zombie = std::make_shared<ZombieTraveler>();
        e.zombie->type = model;
        e.zombie->spawnPoint = spawnPoint;
        e.zombie->index = ++released;
        // The handler runs inside Post, which lets the tests read the queue straight after a
        // release, before any frame.
        system->eventBus->Post(e);
    }
    std::size_t Queued(std::size_t point) const { return gameplay->spawnPoints[point].Count(); }
    // One traveller still to come, so that no spawn failure here ends the battle as a win.
    void LoadBattle() {
        // Hides the fixture's function of the same name; a test that needs the timetable at its
        // end calls the base one by name.
        GameplayTest::LoadBattle();
        generator->zombies.push_back(std::make_shared<ZombieTraveler>());
    }
    int released = 0;
};

TEST_F(SpawningTest, EachSpawnPointBringsOutOneZombieAFrame) {
    LoadBattle();
    dg::Engine::Step(); // the loops see the game started
    // Three travellers at two points: one loop for all would take three frames, a loop for each
    // point takes two.
    Release(0);
    Release(0);
    Release(1);
    EXPECT_EQ(Queued(0), 2u);
    EXPECT_EQ(Queued(1), 1u);
    dg::Engine::Step();
    EXPECT_EQ(Queued(0), 1u) << "one from point 0 this frame";
    EXPECT_EQ(Queued(1), 0u) << "and one from point 1 in the same frame";
    dg::Engine::Step();
    EXPECT_EQ(Queued(0), 0u);
}

TEST_F(SpawningTest, ADeadPlayerHoldsTheQueue) {
    LoadBattle();
    dg::Engine::Step();
    // Written straight into the field and not dealt as damage, so no death is announced and the
    // battle is not lost. The queue has to wait with its traveller still in it.
    system->player->curHP = 0;
    Release(0);
    dg::Engine::Step(5);
    EXPECT_EQ(Queued(0), 1u);
    system->player->curHP = 10;
    dg::Engine::Step();
    EXPECT_EQ(Queued(0), 0u);
}

TEST_F(SpawningTest, NothingIsQueuedOnceTheBattleIsDecided) {
    LoadBattle();
    system->set_BattleResult(-1);
    Release(0);
    EXPECT_EQ(Queued(0), 0u);
}

TEST_F(SpawningTest, ATravellerForAMissingSpawnPointIsDroppedWithALine) {
    LoadBattle();
    // The fixture has two spawn points, so 7 lies outside the list.
    Release(7);
    EXPECT_TRUE(log.Contains("spawn point 7"));
    EXPECT_EQ(Queued(0) + Queued(1), 0u);
}

TEST_F(SpawningTest, AModelWithoutATemplateUndoesItsLiveCountAndCanStillWin) {
    // The fixture's own loading, without the extra traveller: the win at the end needs a timetable
    // with nothing left to release.
    GameplayTest::LoadBattle();
    dg::Engine::Step();
    ASSERT_TRUE(generator->isReachEnd());
    Release(0, ZombieModel::Rocky); // no pool, no template
    dg::Engine::Step();
    EXPECT_TRUE(log.Contains("Error: No zombie"));
    // The failed spawn must not leave a zombie counted as alive, or the battle could not be won by
    // clearing the field.
    EXPECT_EQ(gameplay->currZombieAlive, 0);
    EXPECT_EQ(system->BattleResult(), 1) << "the win test runs again";
}

TEST_F(SpawningTest, JumpingSpawnPointsSizeWalkersButNotBats) {
    struct Case {
        const char* name;
        AppearanceType appearance;
        ZombieModel model;
        float size;
    } cases[] = {
        {"walker, window 3", AppearanceType::Jump_Window_3, ZombieModel::Homeless, 1.8f},
        {"walker, tube", AppearanceType::Jump_Tube, ZombieModel::Homeless, 1.8f},
        {"bat, window 3", AppearanceType::Jump_Window_3, ZombieModel::Desmodus, 1.f},
        {"crawler, jump", AppearanceType::Jump, ZombieModel::CrawlCeiling, 1.f},
        {"walker, normal door", AppearanceType::Normal, ZombieModel::Homeless, 1.f},
        {"walker, climb", AppearanceType::ClimbUp, ZombieModel::Homeless, 1.f},
    };
    LoadBattle();
    // Only the height differs from 1. The walkers at the window and the tube get 1.8 from it, the
    // other rows stay at 1.
    pointObjects[0]->transform()->set_localScale(dg::Vector3{1.f, 1.5f, 1.f});
    for (const Case& c : cases) {
        points[0]->appearanceType = c.appearance;
        Release(0, c.model);
        auto& queue = gameplay->spawnPoints[0];
        ASSERT_GT(queue.zombies.size(), 0u) << c.name;
        // No frame runs between the cases, so the queue keeps growing and its last entry is the
        // one just released. The size is thus settled on queueing, before the zombie exists.
        EXPECT_FLOAT_EQ(queue.zombies.back()->zombieConfig->size, c.size) << c.name;
    }
}

// A route set of the kind with a straight route starting at each of the given points.
template <class Set>
void AddRoutes(const char* name, std::initializer_list<dg::Vector3> starts) {
    auto* set = dg::GameObject::Create(name);
    set->AddComponent<Set>();
    for (const dg::Vector3& at : starts) {
        auto* route = dg::GameObject::Create("Route");
        route->AddComponent<dg::Spline>();
        route->transform()->SetParent(set->transform(), false);
        // A start and a point 4 units on: a route of no length would be refused.
        for (const dg::Vector3& p : {at, at + dg::Vector3{0, 0, -4}}) {
            auto* point = dg::GameObject::Create("Point");
            point->transform()->SetParent(route->transform(), false);
            point->transform()->set_position(p);
        }
        // Added last, when the spline and both points are already in place under the route.
        route->AddComponent<KelProject::KelRoute>();
    }
    // Runs once all routes hang under the set, so that each of them is there to be found.
    Set::instance()->Init();
}

TEST_F(SpawningTest, CrawlersAndBatsTakeTheRouteNearestTheirDoorAndStartAtTheOrigin) {
    // Spawn point 0 is at (0, 0, 20), point 1 at (10, 0, 20).
    AddRoutes<KelProject::CrawlRouteManager>("CrawlRoutes", {{50, 0, 50}, {9, 3, 20}, {1, 0, 19}});
    AddRoutes<KelProject::FlyRouteManager>("FlyRoutes", {{11, 0, 20}, {0, 0, 21}});
    // The expected route is the index in the lists above. From door 0 the crawl routes start about
    // 58, 9.5 and 1.4 units away, so route 2 wins; from door 1 route 1 is about 3.2 away and route
    // 2 about 9.1. The two doors expect different answers, which a fixed index could not give.
    struct Case {
        const char* name;
        ZombieModel model;
        std::int32_t point;
        std::int32_t route;
    } cases[] = {
        {"crawler at door 0", ZombieModel::CrawlCeiling, 0, 2},
        {"crawler at door 1", ZombieModel::CrawlCeiling, 1, 1},
        {"bat at door 0", ZombieModel::Desmodus, 0, 1},
        {"bat at door 1", ZombieModel::Desmodus, 1, 0},
    };
    LoadBattle();
    for (const Case& c : cases) {
        ZombieBase* z = Zombie(c.model);
        // Called directly, past the queue and the spawn loop, so only the placing and the start
        // are tested.
        gameplay->StartZombieType(*z, c.model, c.point, 2.f);
        EXPECT_EQ(z->routeIndex, c.route) << c.name;
        EXPECT_EQ(z->transform()->position(), dg::Vector3{}) << c.name << ": its route carries it from the origin";
        EXPECT_TRUE(z->isStartedAction) << c.name;
        EXPECT_FLOAT_EQ(z->originalSpeed, 2.f) << c.name;
    }
}

TEST_F(SpawningTest, TheButcherEntersAtItsArenasAppearPosition) {
    auto* arena = dg::GameObject::Create("ButcherArena")->AddComponent<KelProject::ButcherPositionManager>();
    auto* appear = dg::GameObject::Create("AppearPos");
    appear->transform()->set_position(dg::Vector3{4, 0, 30});
    arena->AppearPos = appear->transform();
    LoadBattle();
    ZombieBase* z = Zombie(ZombieModel::Butcher);
    // Both arguments are there to be overruled: spawn point 0 stands at (0, 0, 20) and the speed
    // given is 2, yet the arena's position and 4.5 are expected.
    gameplay->StartZombieType(*z, ZombieModel::Butcher, 0, 2.f);
    EXPECT_EQ(z->transform()->position(), (dg::Vector3{4, 0, 30}));
    EXPECT_NEAR(z->transform()->eulerAngles().y, 53.f, 1e-3f);
    EXPECT_FLOAT_EQ(z->originalSpeed, 4.5f) << "the traveller's speed is not used";
}

TEST_F(SpawningTest, WayPointsAreHandedOutOncePerPassInRandomOrder) {
    std::vector<dg::GameObject*> targets;
    for (int i = 0; i < 3; ++i) {
        targets.push_back(dg::GameObject::Create("Target" + std::to_string(i)));
        points[0]->Target.emplace_back(targets.back()->transform());
    }
    for (int pass = 0; pass < 3; ++pass) {
        // Three draws that fill a set of three cannot hold a repeat. A new set for each pass also
        // shows that the targets become available again once all were handed out.
        std::set<dg::Transform*> handed;
        for (int i = 0; i < 3; ++i) handed.insert(points[0]->GetTargetShouldBeGo());
        EXPECT_EQ(handed.size(), 3u) << "pass " << pass;
    }
    points[1]->Target.clear();
    // A point without targets answers null, which callers have to expect.
    EXPECT_EQ(points[1]->GetTargetShouldBeGo(), nullptr);
}

TEST_F(SpawningTest, SpawnPositionsStayInTheScaledRectangleAndWindowOneSplits) {
    LoadBattle();
    // A scale of 4 by 2 makes a rectangle reaching 2 units to each side in x and 1 in z; the
    // checks add a little for rounding.
    pointObjects[0]->transform()->set_localScale(dg::Vector3{4.f, 1.f, 2.f});
    points[0]->appearanceType = AppearanceType::Jump_Window_1;
    int window4 = 0;
    // A fixed seed gives the same 400 draws on every run, so the counts below cannot fail by
    // chance.
    dg::Random::InitState(7);
    for (int i = 0; i < 400; ++i) {
        Gameplay::Coming c = gameplay->getPositionComing(0);
        dg::Vector3 d = c.position - dg::Vector3{0.f, 0.f, 20.f};
        EXPECT_LE(std::fabs(d.x), 2.f + 1e-4f);
        EXPECT_LE(std::fabs(d.z), 1.f + 1e-4f);
        if (c.appearance == AppearanceType::Jump_Window_4) ++window4;
        else EXPECT_EQ(c.appearance, AppearanceType::Jump_Window_1);
    }
    // An even split would give about 200 of 400; the bounds leave 50 to either side.
    EXPECT_GT(window4, 150);
    EXPECT_LT(window4, 250);
    EXPECT_LE(std::fabs(gameplay->getPositionComing(99).position.x), 2.f + 1e-4f)
        << "an index past the points takes point 0 (point 1 stands at x = 10)";
}

TEST_F(SpawningTest, SetUpReadsTheLocationsRecordAndDrawsADailyMission) {
    LoadBattle();
    ASSERT_NE(gameplay->currBattle, nullptr);
    EXPECT_EQ(gameplay->currBattle->battleInfoID, kLocation);
    // The daily mission is drawn at random, so only its range of nine ids can be checked.
    EXPECT_GE(gameplay->missionID, 1000);
    EXPECT_LE(gameplay->missionID, 1008);
    EXPECT_EQ(gameplay->generator.get(), generator);
    EXPECT_TRUE(generator->isRunning);
    EXPECT_EQ(gameplay->indexPositions, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(gameplay->spawnPoints.size(), 2u);
    // No wave has begun yet: the index stands one before the first.
    EXPECT_EQ(gameplay->currWaveBattle, -1);
}

TEST_F(SpawningTest, QualityTwoOrMoreMeansNoFog) {
    location->scene.fogColor = dg::Color{0.2f, 0.2f, 0.2f, 1.f};
    location->scene.fog = dg::Vector2{0.02f, 0.08f};
    for (int quality : {0, 1, 2, 3}) {
        dg::QualitySettings::SetQualityLevel(quality);
        // The battle is loaded again for each level, because set-up is where the fog is switched
        // on or off.
        LoadBattle();
        EXPECT_EQ(dg::RenderSettings::fog, quality < 2) << "quality " << quality;
    }
    // The level is a global setting and is put back for the tests that follow.
    dg::QualitySettings::SetQualityLevel(0);
}

TEST_F(SpawningTest, FogFollowsTheCurveAndThinsToOneHundredthInFourRealSecondsAfterAWin) {
    dg::QualitySettings::SetQualityLevel(0);
    location->scene.fogColor = dg::Color{0.2f, 0.2f, 0.2f, 1.f};
    location->scene.fog = dg::Vector2{0.02f, 0.08f};
    location->scene.duration = 1.f;
    location->scene.curveFog = dg::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    LoadBattle();
    EXPECT_NEAR(gameplay->FogDensity(), 0.02f, 1e-6f);
    // Set directly to spare 1800 frames. The schedule lasts one minute, so 30 s is halfway on the
    // linear curve: 0.02 + 0.5 x (0.08 - 0.02) = 0.05.
    system->mapPlayingTime = 30.f; // half the schedule
    dg::Engine::Step();
    EXPECT_NEAR(gameplay->FogDensity(), 0.05f, 1e-3f);
    // The win starts the thinning, while the delay of 100 s keeps the exit itself out of the test.
    gameplay->SetExitBattle(1, 100.f);
    dg::Time::set_timeScale(0.25f); // the last-hit slow motion
    // At a quarter of the speed these frames are only half a second of game time. Thinning by game
    // time would therefore miss the end value checked after four real seconds.
    dg::Engine::Step(120);          // two real seconds
    float mid = gameplay->FogDensity();
    EXPECT_GT(mid, 0.01f);
    EXPECT_LT(mid, 0.05f);
    // With the 120 before, 241 frames: one more than four seconds, so the end is surely passed.
    dg::Engine::Step(121);
    // The easing ends a thousandth of the way short: 0.01 + 0.001 x (the fog at the win - 0.01).
    EXPECT_NEAR(gameplay->FogDensity(), 0.01f + 0.001f * (0.05f - 0.01f), 2e-5f);
    // Another second, to show that the density does not run on below its end value.
    dg::Engine::Step(60);
    EXPECT_NEAR(gameplay->FogDensity(), 0.01f + 0.001f * (0.05f - 0.01f), 2e-5f) << "and stays there";
}

// Positions are fractions of the screen with y growing downwards, so 0.1 is Up and 0.9 is Down. A
// touch near the middle has no direction, and neither has one in a corner, where two would apply.
TEST_F(SpawningTest, TouchDirections) {
    struct Case {
        float x, y;
        Gameplay::PAD_DIR dir;
    } cases[] = {
        {0.1f, 0.5f, Gameplay::PAD_DIR::Left},  {0.9f, 0.5f, Gameplay::PAD_DIR::Right},
        {0.5f, 0.1f, Gameplay::PAD_DIR::Up},    {0.5f, 0.9f, Gameplay::PAD_DIR::Down},
        {0.6f, 0.5f, Gameplay::PAD_DIR::None},  {0.9f, 0.9f, Gameplay::PAD_DIR::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gameplay::getTouchDir(dg::Vector2{c.x, c.y}), c.dir) << c.x << ", " << c.y;
}

} // namespace
} // namespace gameplay_test
