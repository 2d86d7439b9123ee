// Navigation: the mesh from a scene's walkable geometry, nearest-point queries, agents and obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using dg::Vector3;

// The layer the surface collects. As a mask it is 1 << 14 = 16384, the number in the scene files
// below, where one scene writes it by its name, Ground.
constexpr int kGround = 14;
constexpr float kHeight = 0.03f; // mesh heights are within half a cell height (0.05) of the ground

// The helpers build a small world in code. The mesh is made when it is first needed, by a step or
// a query, so a Block added after World() but before that still shapes it. Geometry added later
// counts only after BuildNavMesh.
class NavTest : public testing_support::EngineTest {
protected:
    static dg::GameObject* Block(const std::string& name, Vector3 center, Vector3 size) {
        dg::GameObject* g = dg::GameObject::Create(name);
        // A block on another layer would not pass the surface's mask and would leave the mesh
        // unchanged.
        g->set_layer(kGround);
        g->transform()->set_position(center);
        // The size goes to the collider and not to the transform's scale, so the object stays
        // unscaled.
        g->AddComponent<dg::BoxCollider>()->set_size(size);
        return g;
    }
    // A 20 x 20 floor whose top is at y = 0, and the surface that turns it into a mesh.
    static dg::NavMeshSurface* World() {
        Block("floor", {0, -0.5f, 0}, {20, 1, 20});
        dg::GameObject* s = dg::GameObject::Create("surface");
        auto* surface = s->AddComponent<dg::NavMeshSurface>();
        surface->layerMask = 1 << kGround;
        // The mesh stays this far from edges and walls: on a floor that ends at x = 10 it ends
        // near 9.6.
        surface->agentRadius = 0.4f;
        return surface;
    }
    static dg::NavMeshAgent* Agent(const std::string& name, Vector3 pos, float speed = 3.f, float acceleration = 6.f) {
        dg::GameObject* g = dg::GameObject::Create(name);
        // The position is set before the agent is added, because the agent takes its place on the
        // mesh from where its object stands.
        g->transform()->set_position(pos);
        auto* a = g->AddComponent<dg::NavMeshAgent>();
        a->set_radius(0.4f);
        a->set_speed(speed);
        a->set_acceleration(acceleration);
        return a;
    }
    // Steps until pred holds (at most n steps); returns the steps taken.
    static int StepUntil(const std::function<bool()>& pred, int n) {
        // The predicate is asked before each step, so one that already holds returns 0. A return
        // of n does not tell whether it held after the last step; callers check the outcome
        // themselves.
        for (int i = 0; i < n; ++i) {
            if (pred()) return i;
            dg::Engine::Step();
        }
        return n;
    }
    // Height is left out because the mesh may lie slightly above or below the ground, by up to
    // kHeight.
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(NavTest, ASceneFileWithASurfaceGetsAMeshAndItsAgentsStandOnIt) {
    const char* kScene = R"({
      "name": "Battle",
      "children": [
        {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Nav", "components": [{"type": "NavMeshSurface", "layerMask": ["Ground"], "agentRadius": 0.4,
                                         "cellSize": 0.2}]},
        {"name": "Explorer", "transform": {"position": [2, 0.6, 3]},
         "components": [{"type": "NavMeshAgent", "radius": 0.3, "speed": 2, "angularSpeed": 120,
                         "avoidancePriority": 40, "obstacleAvoidanceType": "GoodQualityObstacleAvoidance"},
                        {"type": "NavMeshObstacle", "radius": 0.3, "height": 1.8, "enabled": false}]}
      ]})";
    auto t = dg::Template::FromJson(nlohmann::json::parse(kScene), "Scenes/Battle");
    dg::GameObject* root = dg::Instantiate(t);
    // Errors in the template are gathered rather than thrown, so the list has to be checked before
    // the objects are relied on.
    ASSERT_TRUE(t->errors().empty()) << t->errors().front();
    // The first step puts the agent on the mesh; it starts 0.6 above the floor.
    dg::Engine::Step();
    EXPECT_TRUE(dg::NavMesh::HasMesh());
    EXPECT_GT(dg::NavMesh::PolygonCount(), 0);
    dg::Transform* explorer = root->transform()->Find("Explorer");
    auto* agent = explorer->GetComponent<dg::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->avoidancePriority(), 40);
    EXPECT_EQ(agent->obstacleAvoidanceType(), dg::ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
    EXPECT_NEAR(explorer->position().y, 0.f, kHeight) << "the agent was snapped onto the mesh";
    // The obstacle sits on the agent's own object and is switched off in the file; this checks
    // that the flag was read.
    EXPECT_FALSE(explorer->GetComponent<dg::NavMeshObstacle>()->enabled());
}

TEST_F(NavTest, ScenesLoadedInTurnShareOnePhysicsWorldAndEachBuildsItsMesh) {
    testing_support::TempDir dir;
    // The order of this list gives the indexes used below: 0 is Yard and 1 is Hall.
    dir.Write("Scenes/build.json", R"({"scenes": ["Yard", "Hall"]})");
    // The yard's floor spans x -10..10, the hall's 20..30; the yard has a crate on a body.
    dir.Write("Scenes/Yard.json", R"({"objects": [
        {"name": "Floor", "layer": 14, "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "transform": {"position": [3, 0.5, 0]},
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 5}]},
        {"name": "Nav", "components": [{"type": "NavMeshSurface", "layerMask": 16384, "agentRadius": 0.4}]}]})");
    dir.Write("Scenes/Hall.json", R"({"objects": [
        {"name": "Floor", "layer": 14, "transform": {"position": [25, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Nav", "components": [{"type": "NavMeshSurface", "layerMask": 16384, "agentRadius": 0.4}]}]})");
    dg::Resources::SetAssetRoot(dir.path());
    // The list is read again because the asset root has just changed.
    dg::SceneManager::ReloadBuildList();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    dg::GameObject* kept = dg::GameObject::Create("Kept");
    // The sphere has no Rigidbody, so it stays in the air at y = 5, where the ray further down
    // looks for it.
    kept->transform()->set_position({0, 5, 8});
    kept->AddComponent<dg::SphereCollider>();
    dg::DontDestroyOnLoad(kept);
    dg::Engine::Step(10);

    const Vector3 down(0, -1, 0);
    dg::RaycastHit hit;
    // The ray comes down above both the crate and the floor, and the crate is hit first.
    ASSERT_TRUE(dg::Physics::Raycast({3, 5, 0}, down, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Crate");
    dg::NavMeshHit onMesh;
    // The two queries tell the meshes apart: x = -5 lies only on the yard's floor, x = 25 only on
    // the hall's.
    EXPECT_TRUE(dg::NavMesh::SamplePosition({-5, 0, 0}, onMesh, 0.5f));
    EXPECT_FALSE(dg::NavMesh::SamplePosition({25, 0, 0}, onMesh, 0.5f));

    dg::SceneManager::LoadScene(1);
    // LoadScene only asks for the change, which happens during a step, unlike LoadSceneImmediate
    // above.
    dg::Engine::Step(2);
    EXPECT_FALSE(dg::Physics::Raycast({3, 5, 0}, down, hit)) << "the yard's colliders left with it";
    ASSERT_TRUE(dg::Physics::Raycast({25, 5, 0}, down, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    // The ray starts above the kept sphere. The hall's floor begins at x = 20, so nothing else
    // lies under x = 0.
    ASSERT_TRUE(dg::Physics::Raycast({0, 10, 8}, down, hit)) << "a kept object stays in the world";
    EXPECT_EQ(hit.gameObject(), kept);
    EXPECT_TRUE(dg::NavMesh::SamplePosition({25, 0, 0}, onMesh, 0.5f)) << "the hall built its own mesh";
    EXPECT_FALSE(dg::NavMesh::SamplePosition({-5, 0, 0}, onMesh, 0.5f));
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    World();
    Block("wall", {0, 1, 5}, {4, 2, 1});
    struct Case {
        const char* name;
        Vector3 p;
        float maxDistance;
        int mask;
        bool found;
        Vector3 expected;
        float tolerance;
    };
    // Beyond the edge, the floor ends at 10 and the mesh near 9.6, so 9.4 with a tolerance of 0.2
    // accepts 9.2 to 9.6. Inside the wall, which spans z from 4.5 to 5.5, the way from 4.8 to the
    // front mesh at about 4.05 is 0.75, and to the back mesh at about 5.95 it is 1.15, so the
    // front wins.
    const Case cases[] = {
        {"above the floor", {3, 0.5f, 3}, 1.f, dg::NavMesh::AllAreas, true, {3, 0, 3}, 0.05f},
        {"too high", {3, 1.5f, 3}, 1.f, dg::NavMesh::AllAreas, false, {}, 0.f},
        {"beyond the edge: the mesh keeps the agent radius from it", {11, 0, 0}, 2.f, dg::NavMesh::AllAreas, true, {9.4f, 0, 0}, 0.2f},
        {"inside a wall, nearer its front", {0, 0, 4.8f}, 2.f, dg::NavMesh::AllAreas, true, {0, 0, 4.5f - 0.45f}, 0.2f},
        {"negative distance", {3, 0, 3}, -1.f, dg::NavMesh::AllAreas, false, {}, 0.f},
        {"no area", {3, 0, 3}, 1.f, 0, false, {}, 0.f},
    };
    for (const Case& c : cases) {
        dg::NavMeshHit hit;
        ASSERT_EQ(dg::NavMesh::SamplePosition(c.p, hit, c.maxDistance, c.mask), c.found) << c.name;
        EXPECT_EQ(hit.hit, c.found) << c.name;
        if (!c.found) {
            // A miss hands back the point that was asked for, so the caller never reads a stale
            // position.
            EXPECT_EQ(hit.position, c.p) << c.name;
            continue;
        }
        EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance) << c.name;
        EXPECT_NEAR(hit.position.y, c.expected.y, kHeight) << c.name;
        EXPECT_NEAR(std::fabs(hit.position.z), std::fabs(c.expected.z), c.tolerance) << c.name;
        // The distance is the straight line in three dimensions, height included: about 0.5 for
        // the point above the floor.
        EXPECT_NEAR(hit.distance, (hit.position - c.p).magnitude(), 1e-4f) << c.name;
        EXPECT_LE(hit.distance, c.maxDistance) << c.name;
    }
}

TEST_F(NavTest, AnAgentWalksToItsDestinationWithinItsSpeedAndAcceleration) {
    World();
    dg::NavMeshAgent* a = Agent("a", {-8, 0, 0}, 3.f, 6.f);
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    // The path is worked out in a later step. Until then the remaining distance is infinite, so a
    // caller that waits for a small value does not take the agent for arrived.
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    Vector3 lastV;
    int steps = 0;
    bool sawPath = false;
    for (; steps < 400; ++steps) {
        dg::Engine::Step();
        Vector3 v = a->velocity();
        EXPECT_LE(v.magnitude(), 3.f + 1e-3f) << "step " << steps;
        // The difference is taken between vectors, so a change of direction counts against the
        // acceleration as well as a change of speed.
        EXPECT_LE((v - lastV).magnitude(), 6.f * dg::Time::fixedDeltaTime() + 1e-3f) << "step " << steps;
        lastV = v;
        sawPath |= a->hasPath();
        // Both conditions are needed: before the first path is found there is no path either, and
        // only pathPending tells that from having arrived.
        if (!a->hasPath() && !a->pathPending()) break;
    }
    EXPECT_TRUE(sawPath);
    // 16 units at 3 a second, plus the time to speed up and brake.
    EXPECT_GT(steps * dg::Time::fixedDeltaTime(), 16.f / 3.f);
    // At 6 units a second squared, reaching 3 takes 0.5 s and 0.75 units, and so does braking. The
    // ideal time is 16 / 3 + 0.5, about 5.8 s, and the limit is about 6.8 s.
    EXPECT_LT(steps * dg::Time::fixedDeltaTime(), 16.f / 3.f + 1.5f);
    dg::Engine::Step(10);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, 0}), 0.1f);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    EXPECT_FALSE(a->hasPath());
    // The destination stays readable after the path has ended, and it is the point on the mesh.
    EXPECT_LT(Flat(a->destination(), {8, 0, 0}), 1e-3f);
    EXPECT_NEAR(a->destination().y, 0.f, kHeight);
}

TEST_F(NavTest, StoppingDistanceWithAndWithoutAutoBraking) {
    struct Case {
        const char* name;
        bool autoBraking;
        float minEnd, maxEnd;     // where the agent comes to rest, from the destination
        float minSpeedNearEnd;    // the speed it has 2.5 units out
        float maxSpeedNearEnd;
    };
    // Braking from 3 at 6 takes 3 * 3 / (2 * 6) = 0.75 units. With auto braking the agent aims to
    // rest at 2, so at 2.5 it is already down to about sqrt(2 * 6 * 0.5) = 2.4. Without it,
    // braking begins at 2 and ends near 2 - 0.75 = 1.25, inside the range 0.9 to 1.6.
    const Case cases[] = {
        {"braking to rest at the stopping distance", true, 1.9f, 2.1f, 0.f, 2.9f},
        {"arriving at full speed, braking after", false, 0.9f, 1.6f, 2.95f, 3.01f},
    };
    for (const Case& c : cases) {
        // Each case needs an empty scene; the agent of the case before would otherwise stand in
        // the way.
        dg::Engine::Reset();
        World();
        dg::NavMeshAgent* a = Agent("a", {-8, 0, 0}, 3.f, 6.f);
        a->set_stoppingDistance(2.f);
        a->set_autoBraking(c.autoBraking);
        a->SetDestination({6, 0, 0});
        // The value -1 means not reached yet. If the agent never comes within 2.5 it stays, and
        // the lower bound below fails.
        float speedNearEnd = -1.f;
        for (int i = 0; i < 400; ++i) {
            dg::Engine::Step();
            float left = Flat(a->transform()->position(), {6, 0, 0});
            // Only the first step inside 2.5 is recorded; later ones would measure the agent at
            // rest.
            if (speedNearEnd < 0.f && left < 2.5f) speedNearEnd = a->velocity().magnitude();
        }
        float end = Flat(a->transform()->position(), {6, 0, 0});
        EXPECT_GE(end, c.minEnd) << c.name;
        EXPECT_LE(end, c.maxEnd) << c.name;
        EXPECT_GE(speedNearEnd, c.minSpeedNearEnd) << c.name;
        EXPECT_LE(speedNearEnd, c.maxSpeedNearEnd) << c.name;
        EXPECT_FALSE(a->hasPath()) << c.name;
    }
}

TEST_F(NavTest, TheObjectTurnsTowardItsVelocityAtTheAngularSpeed) {
    World();
    dg::NavMeshAgent* a = Agent("a", {0, 0, 6});
    a->set_angularSpeed(120.f);
    a->SetDestination({0, 0, -6}); // straight behind it
    dg::Quaternion last = a->transform()->rotation();
    int turning = 0;
    for (int i = 0; i < 150; ++i) {
        dg::Engine::Step();
        dg::Quaternion now = a->transform()->rotation();
        float turned = dg::Quaternion::Angle(last, now);
        // The small slack covers the rounding in the angle between two nearly equal rotations.
        EXPECT_LE(turned, 120.f * dg::Time::fixedDeltaTime() + 0.05f) << "step " << i;
        // Only steps that really turn are counted, since the agent goes on walking straight after
        // it has come round.
        if (turned > 0.1f) ++turning;
        last = now;
        // The object stays upright.
        EXPECT_GT((now * Vector3::up()).y, 0.999f);
    }
    EXPECT_GT(dg::Vector3::Dot(a->transform()->forward(), {0, 0, -1}), 0.99f);
    // Half a turn at 120 degrees a second takes about 1.5 s.
    EXPECT_GE(turning * dg::Time::fixedDeltaTime(), 1.4f);
}

TEST_F(NavTest, AStoppedAgentBrakesKeepsItsPathAndResumes) {
    World();
    dg::NavMeshAgent* a = Agent("a", {-8, 0, 0}, 3.f, 6.f);
    a->SetDestination({8, 0, 0});
    // Full speed is reached after 3 / 6 = 0.5 s, so the agent is cruising when it is stopped.
    dg::Engine::Step(60);
    ASSERT_GT(a->velocity().magnitude(), 2.9f);
    a->set_isStopped(true);
    int braking = StepUntil([&] { return a->velocity().magnitude() < 1e-3f; }, 100);
    // Stopping uses the agent's acceleration as well: from 3 at 6 a second it takes about half a
    // second, not one step.
    EXPECT_NEAR(braking * dg::Time::fixedDeltaTime(), 3.f / 6.f, 0.1f);
    Vector3 held = a->transform()->position();
    dg::Engine::Step(20);
    EXPECT_LT(Flat(a->transform()->position(), held), 0.01f);
    // The path survives the stop, which is why the agent walks on below without a new
    // SetDestination.
    EXPECT_TRUE(a->hasPath());
    a->set_isStopped(false);
    StepUntil([&] { return !a->hasPath(); }, 400);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, 0}), 0.1f);
}

TEST_F(NavTest, WarpMovesAtOnceAndKeepsTheDestination) {
    World();
    dg::NavMeshAgent* a = Agent("a", {-8, 0, 0});
    a->SetDestination({8, 0, -3});
    dg::Engine::Step(10);
    // The target is 0.3 above the floor; the warp puts the agent on the mesh below it, at once and
    // without a step.
    ASSERT_TRUE(a->Warp({4, 0.3f, 4}));
    EXPECT_LT(Flat(a->transform()->position(), {4, 0, 4}), 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, 0.f, kHeight);
    // The floor ends at x = 10, so there is no mesh near this point, and the warp is refused.
    EXPECT_FALSE(a->Warp({40, 0, 40}));
    // A move of the transform is a warp too.
    a->transform()->set_position({6, 0, 2});
    dg::Engine::Step();
    // The tolerance leaves room for the walking the agent may already do in the same step.
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 2}), 0.1f);
    // After a warp the path may still be in the making, and that must not be taken for having
    // arrived.
    StepUntil([&] { return !a->hasPath() && !a->pathPending(); }, 300);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, -3}), 0.1f);
}

TEST_F(NavTest, DisablingDropsThePathAndEnablingSnapsBackOntoTheMesh) {
    World();
    dg::NavMeshAgent* a = Agent("a", {-8, 0, 0});
    a->SetDestination({8, 0, 0});
    dg::Engine::Step(20);
    a->set_enabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    // The place is noted after the agent was disabled; the steps that follow must not move the
    // object any more.
    Vector3 at = a->transform()->position();
    dg::Engine::Step(10);
    EXPECT_LT(Flat(a->transform()->position(), at), 1e-5f);
    a->transform()->set_position({3, 0.8f, 3});
    a->set_enabled(true);
    // Enabling places the agent immediately, without a step. The path it had before is not brought
    // back.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.f, kHeight);
    EXPECT_FALSE(a->hasPath());
    // Off the mesh it is not placed, and says so.
    a->set_enabled(false);
    a->transform()->set_position({30, 0, 30});
    a->set_enabled(true);
    dg::Engine::Step();
    EXPECT_FALSE(a->isOnNavMesh());
    // Without a place on the mesh there is nowhere to start a path, so the call returns false and
    // logs the reason.
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("SetDestination needs an enabled agent on the navigation mesh"));
}

TEST_F(NavTest, AgentsStepAroundEachOther) {
    World();
    // The two walk straight at each other along z = 0 and have to swap places.
    dg::NavMeshAgent* a = Agent("a", {-6, 0, 0});
    dg::NavMeshAgent* b = Agent("b", {6, 0, 0});
    a->SetDestination({6, 0, 0});
    b->SetDestination({-6, 0, 0});
    float closest = 100.f;
    for (int i = 0; i < 300; ++i) {
        dg::Engine::Step();
        closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
    }
    // The radii add up to 0.8, so the centres must stay more than 0.64 apart: a slight overlap in
    // passing is accepted.
    EXPECT_GT(closest, 0.8f * (a->radius() + b->radius()));
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.5f);
    EXPECT_LT(Flat(b->transform()->position(), {-6, 0, 0}), 0.5f);
}

TEST_F(NavTest, TheLessImportantAgentGivesWay) {
    struct Result {
        float deviationA, deviationB;
    };
    // Runs the same head-on meeting with the given priorities and returns how far each agent
    // strayed from the line z = 0. Reset makes the two runs independent.
    auto run = [&](int priorityA, int priorityB) {
        dg::Engine::Reset();
        World();
        dg::NavMeshAgent* a = Agent("a", {-6, 0, 0});
        dg::NavMeshAgent* b = Agent("b", {6, 0, 0});
        a->set_avoidancePriority(priorityA);
        b->set_avoidancePriority(priorityB);
        a->SetDestination({6, 0, 0});
        b->SetDestination({-6, 0, 0});
        Result r{0.f, 0.f};
        for (int i = 0; i < 300; ++i) {
            dg::Engine::Step();
            r.deviationA = std::max(r.deviationA, std::fabs(a->transform()->position().z));
            r.deviationB = std::max(r.deviationB, std::fabs(b->transform()->position().z));
        }
        return r;
    };
    // The lower number is the more important one: 10 keeps its line against 90.
    Result ranked = run(10, 90);
    EXPECT_LT(ranked.deviationA, 0.15f) << "the important agent keeps its line";
    EXPECT_GT(ranked.deviationB, 0.5f) << "the other steps aside";
    // Swapping the numbers shows that the priority decides, and not the side an agent starts from
    // or the order in which it was created.
    Result swapped = run(90, 10);
    EXPECT_GT(swapped.deviationA, 0.5f);
    EXPECT_LT(swapped.deviationB, 0.15f);
}

TEST_F(NavTest, AnEnabledObstacleBlocksAgents) {
    // The second pass is the control: with the obstacle off, the same agent must walk right
    // through its centre.
    for (bool on : {true, false}) {
        dg::Engine::Reset();
        World();
        dg::GameObject* post = dg::GameObject::Create("post");
        auto* obstacle = post->AddComponent<dg::NavMeshObstacle>();
        obstacle->radius = 1.f;
        obstacle->set_enabled(on);
        dg::NavMeshAgent* a = Agent("a", {-6, 0, 0});
        a->SetDestination({6, 0, 0});
        float closest = 100.f;
        for (int i = 0; i < 300; ++i) {
            dg::Engine::Step();
            closest = std::min(closest, Flat(a->transform()->position(), {0, 0, 0}));
        }
        if (on) {
            // The agent has to keep 1 + 0.4 - 0.15 = 1.25 from the centre, the two radii less a
            // small allowance.
            EXPECT_GT(closest, obstacle->radius + a->radius() - 0.15f) << "enabled";
        } else {
            EXPECT_LT(closest, 0.2f) << "disabled";
        }
        EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.5f) << (on ? "enabled" : "disabled");
    }
}

// An obstacle is found on the mesh once and again only after it changed: each change made after it was placed
// (off the agent's line) puts it across the line, and the agent keeps clear of where it stands now.
TEST_F(NavTest, AnObstacleChangedAfterItWasPlacedIsAvoidedWhereItStandsNow) {
    struct Case {
        const char* name;
        Vector3 at, center;
        float radius;
        std::function<void(dg::GameObject* holder, dg::GameObject* post, dg::NavMeshObstacle* o)> change;
    };
    // The first three cases bring the obstacle from z = 4 to the line z = 0 by different routes:
    // its own transform, its parent's, and its centre. The last leaves it at z = 1.2 and lets it
    // grow: before, it reached 0.2 + 0.4 = 0.6 with the agent's radius, short of the line, and
    // afterwards 1.2 + 0.4 = 1.6.
    const Case cases[] = {
        {"moved", {0, 0, 4}, {}, 1.f, [](auto*, dg::GameObject* post, auto*) { post->transform()->set_position({0, 0, 0}); }},
        {"its parent moved", {0, 0, 4}, {}, 1.f,
         [](dg::GameObject* holder, auto*, auto*) { holder->transform()->set_position({0, 0, 0}); }},
        {"centre shifted", {0, 0, 4}, {}, 1.f, [](auto*, auto*, dg::NavMeshObstacle* o) { o->center = {0, 0, -4}; }},
        {"grown", {0, 0, 1.2f}, {}, 0.2f, [](auto*, auto*, dg::NavMeshObstacle* o) { o->radius = 1.2f; }},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        World();
        dg::GameObject* holder = dg::GameObject::Create("holder");
        holder->transform()->set_position({0, 0, 4});
        dg::GameObject* post = dg::GameObject::Create("post");
        post->transform()->SetParent(holder->transform());
        // The world position is set after the parent, so the post stands at the place from the
        // table whatever the holder's own position is.
        post->transform()->set_position(c.at);
        auto* obstacle = post->AddComponent<dg::NavMeshObstacle>();
        obstacle->radius = c.radius;
        obstacle->center = c.center;
        dg::NavMeshAgent* a = Agent("a", {-6, 0, 0});
        a->SetDestination({6, 0, 0});
        // These steps let the obstacle be placed where it stands first. A change made before them
        // would not show whether a later one is noticed.
        dg::Engine::Step(5);
        c.change(holder, post, obstacle);
        // Worked out after the change and through the transform, so a moved parent and a shifted
        // centre are both included.
        const Vector3 stands = post->transform()->TransformPoint(obstacle->center);
        float closest = 100.f;
        for (int i = 0; i < 300; ++i) {
            dg::Engine::Step();
            closest = std::min(closest, Flat(a->transform()->position(), stands));
        }
        const float clear = obstacle->radius + a->radius() - 0.15f;
        // Checks the table itself: if the changed obstacle did not reach the line, the agent would
        // keep clear of it without avoiding anything.
        ASSERT_LT(std::fabs(stands.z), clear) << c.name << ": the change puts it across the line";
        EXPECT_GT(closest, clear) << c.name;
        EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.5f) << c.name;
    }
}

// The step writes an agent's object only where it moved or turned it: one standing at rest leaves its
// transform (and whatever watches its changes) untouched, one walking moves it every step.
TEST_F(NavTest, OnlyAMovingAgentWritesItsObject) {
    World();
    dg::NavMeshAgent* standing = Agent("standing", {-4, 0, 4});
    dg::NavMeshAgent* walking = Agent("walking", {-8, 0, -4});
    walking->SetDestination({8, 0, -4});
    // These steps let both agents take their places on the mesh, since that may write to the
    // transform too. The versions are noted only afterwards.
    dg::Engine::Step(10);
    const std::uint32_t standingAt = standing->transform()->changeVersion();
    const std::uint32_t walkingAt = walking->transform()->changeVersion();
    const Vector3 walkedFrom = walking->transform()->position();
    dg::Engine::Step(10);
    EXPECT_EQ(standing->transform()->changeVersion(), standingAt);
    EXPECT_GT(walking->transform()->changeVersion(), walkingAt);
    // A higher version alone could come from writing the same place again, so the distance walked
    // is checked as well.
    EXPECT_GT(Flat(walking->transform()->position(), walkedFrom), 0.2f);
    // Still an agent the step follows: a move of its object is a warp.
    standing->transform()->set_position({2, 0, 6});
    dg::Engine::Step();
    EXPECT_LT(Flat(standing->transform()->position(), {2, 0, 6}), 0.1f);
    EXPECT_TRUE(standing->isOnNavMesh());
}

TEST_F(NavTest, PathsGoAroundWallsAndPartialPathsEndNearest) {
    World();
    Block("wall", {0, 1, 0}, {1, 2, 12});            // from z = -6 to 6 across the middle
    Block("island", {0, -0.5f, 30}, {4, 1, 4});      // a separate floor nothing walks to
    dg::NavMeshPath path;
    ASSERT_TRUE(dg::NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, dg::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, dg::NavMeshPathStatus::PathComplete);
    // The start, at least one turn at the wall and the end make three corners; a straight line
    // through the wall would have two.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Flat(path.corners.front(), {-5, 0, 0}), 0.01f);
    EXPECT_LT(Flat(path.corners.back(), {5, 0, 0}), 0.01f);
    float detour = 0.f;
    for (auto& c : path.corners) detour = std::max(detour, std::fabs(c.z));
    // The wall ends at z = 6 and the mesh keeps the agent's radius from it, so the turn lies
    // beyond 6.
    EXPECT_GT(detour, 6.f);

    dg::NavMeshAgent* a = Agent("a", {-5, 0, 0});
    // The island has a mesh of its own, so the destination is accepted although no way leads
    // there. The path then ends at the nearest point that can be reached and is marked as partial.
    ASSERT_TRUE(a->SetDestination({0, 0, 30}));
    dg::Engine::Step(2);
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), dg::NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(a->SetDestination({0, 0, 60})) << "no mesh near the target";
}

TEST_F(NavTest, ACrowdGrowsPastItsFirstSize) {
    World();
    std::vector<dg::NavMeshAgent*> agents;
    for (int i = 0; i < 80; ++i) {
        // Rows of ten, 0.9 apart, which is more than the 0.8 of two radii, so no agents overlap at
        // the start. Number 79 stands at x = -0.9, z = -2.7.
        agents.push_back(Agent("a" + std::to_string(i), {-9.f + (i % 10) * 0.9f, 0, -9.f + (i / 10) * 0.9f}));
    }
    for (auto* a : agents) ASSERT_TRUE(a->SetDestination({5, 0, 5}));
    dg::Engine::Step(30);
    int moving = 0;
    for (auto* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        if (a->velocity().magnitude() > 0.5f) ++moving;
    }
    // All 80 head for one point and get in each other's way, so not each of them has to be moving
    // at this moment.
    EXPECT_GT(moving, 60);
}

TEST_F(NavTest, ABakedMeshLoadsWithoutTheGeometry) {
    testing_support::TempDir dir;
    World();
    // Asking for the mesh is enough to have it built; no step has run yet.
    ASSERT_TRUE(dg::NavMesh::HasMesh());
    ASSERT_TRUE(dg::NavMesh::SaveBaked(dir.path() / "Arena.bytes"));
    dg::NavMeshHit before;
    // The point lies beyond the floor's edge, so the answer depends on where the mesh ends and
    // would show a difference in its shape.
    ASSERT_TRUE(dg::NavMesh::SamplePosition({11, 0, 3}, before, 2.f));

    // After this the scene has no floor, so a mesh can only come from the bake file.
    dg::Engine::Reset();
    dg::Resources::SetAssetRoot(dir.path());
    auto* surface = dg::GameObject::Create("surface")->AddComponent<dg::NavMeshSurface>();
    // The surface is already enabled when it is added. It is switched off while the name is set,
    // so that enabling it again finds the bake. The name has no extension, though the file is
    // Arena.bytes.
    surface->set_enabled(false);
    surface->bakedData = "Arena";
    surface->set_enabled(true);
    dg::NavMeshHit after;
    ASSERT_TRUE(dg::NavMesh::SamplePosition({11, 0, 3}, after, 2.f));
    EXPECT_LT((after.position - before.position).magnitude(), 1e-4f);

    // A damaged bake is reported and the scene's geometry is used instead (here: none, so no mesh).
    dir.Write("Broken.bytes", "not a mesh");
    dg::Engine::Reset();
    auto* broken = dg::GameObject::Create("surface")->AddComponent<dg::NavMeshSurface>();
    broken->set_enabled(false);
    broken->bakedData = "Broken";
    broken->set_enabled(true);
    EXPECT_FALSE(dg::NavMesh::HasMesh());
    // Both lines are expected, the first for the bake that could not be read and the second for
    // the attempt to build from the scene, which has no floor.
    EXPECT_TRUE(log.Contains("Navigation mesh bake \"Broken\" is missing or not a bake file"));
    EXPECT_TRUE(log.Contains("no walkable geometry"));
}

TEST_F(NavTest, RebuildingPicksUpNewGeometryAndKeepsAgentsWalking) {
    dg::NavMeshSurface* surface = World();
    dg::NavMeshAgent* a = Agent("a", {-6, 0, 0});
    a->SetDestination({6, 0, 0});
    // By now the mesh has been built, so the wall that follows is not part of it.
    dg::Engine::Step(5);
    Block("wall", {0, 1, 0}, {1, 2, 12});
    dg::NavMeshHit hit;
    ASSERT_TRUE(dg::NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f)) << "the old mesh runs through";
    // The new mesh is in place when the call returns, as the query straight after it shows.
    surface->BuildNavMesh();
    EXPECT_FALSE(dg::NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f));
    dg::Engine::Step(400);
    // The agent got no new destination after the rebuild, so it must have found its way round the
    // wall on the new mesh.
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 0}), 0.2f);
    // Bodies are not ground: a crate with a Rigidbody leaves the mesh alone.
    dg::GameObject* crate = Block("crate", {-3, 0.5f, -3}, {2, 1, 2});
    // The crate is on the ground layer like any Block, so only its Rigidbody can keep it out of
    // the mesh, even though a kinematic body does not move by itself.
    crate->AddComponent<dg::Rigidbody>()->set_isKinematic(true);
    surface->BuildNavMesh();
    EXPECT_TRUE(dg::NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f));
}

} // namespace

namespace {

// Sizes that would make Recast's voxel counts overflow an int are refused with a reason, never cast.
TEST(NavBuildTile, SettingsOrGeometryBeyondAnIntCountAreRefused) {
    // Converting a float that does not fit an int is undefined in C++, so such values have to be
    // caught before the cast.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> floor{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<Vector3> far{{-1e30f, 0, -1}, {1e30f, 0, -1}, {1e30f, 0, 1}, {-1e30f, 0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2. They are wound so that their
    // normals point up, since Recast takes walkable ground from the direction of the normal.
    const std::vector<int> tris{0, 2, 1, 0, 3, 2};
    struct Case {
        const char* name;
        // Changes one setting and leaves the others at their defaults, so a refusal can only come
        // from that value. The last case changes none and relies on vertices 2e30 apart.
        std::function<void(dg::nav::BuildSettings&)> set;
        const std::vector<Vector3>* verts;
    } cases[] = {
        {"infinite radius", [&](auto& s) { s.agentRadius = inf; }, &floor},
        {"infinite climb", [&](auto& s) { s.agentMaxClimb = inf; }, &floor},
        {"huge height", [](auto& s) { s.agentHeight = 1e30f; }, &floor},
        {"NaN region area", [](auto& s) { s.minRegionArea = std::nanf(""); }, &floor},
        {"NaN merge area", [](auto& s) { s.mergeRegionArea = std::nanf(""); }, &floor},
        {"infinite edge", [&](auto& s) { s.maxEdgeLength = inf; }, &floor},
        {"far-flung geometry", [](auto&) {}, &far},
    };
    // Comparisons with NaN are false, so a check of the form "too large" alone would let the two
    // NaN cases through.
    for (const Case& c : cases) {
        dg::nav::BuildSettings s;
        c.set(s);
        unsigned char* data = nullptr;
        int size = 0;
        std::string error;
        EXPECT_FALSE(dg::nav::BuildTile(*c.verts, tris, s, &data, &size, error)) << c.name;
        // A refused build leaves the pointer as it was, null, so the caller has nothing to
        // release.
        EXPECT_EQ(data, nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
