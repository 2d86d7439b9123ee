// Every battle place, loaded as a battle loads it: its navigation mesh is built from its own ground and props,
// and a walker can walk it from each door, way point and floor hole to the player's stand point. A prop left in
// a lane (or a ground that does not reach a door) shows here as a door with no way to the player.
#include <gtest/gtest.h>

#include <string>

#include "battle/Gameplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/KelDefine.h"
#include "support/EngineFixture.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/routes/ZombieWayPoint.h"

namespace {

using dg::Vector3;
using namespace KelProject;

class BattlePlacesNav : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        dg::SceneManager::ReloadBuildList();
        dg::SceneManager::LoadSceneImmediate(dg::SceneManager::BuildIndexOf(GetParam()));
        dg::Engine::Step();
        ASSERT_EQ(dg::SceneManager::GetActiveScene().name, GetParam());
    }
    // Where a walker bound for `from` would start, and whether the mesh takes it all the way to `to`.
    static std::string WalkProblem(Vector3 from, Vector3 to) {
        dg::NavMeshHit start;
        if (!dg::NavMesh::SamplePosition(from, start, 1.f)) return "no walking floor within a metre";
        dg::NavMeshPath path;
        if (!dg::NavMesh::CalculatePath(start.position, to, dg::NavMesh::AllAreas, path))
            return "no path at all";
        if (path.status != dg::NavMeshPathStatus::PathComplete) return "the path stops short of the player";
        return "";
    }
};

TEST_P(BattlePlacesNav, WalkersReachThePlayerFromEveryDoorWayPointAndHole) {
    ASSERT_TRUE(dg::NavMesh::HasMesh());
    const Gameplay* battle = dg::FindObjectOfType<Gameplay>();
    ASSERT_NE(battle, nullptr);
    const dg::GameObject* target = dg::GameObject::Find("TargetPositionZombie");
    ASSERT_NE(target, nullptr);
    const Vector3 player = target->transform()->position();
    dg::NavMeshHit stand;
    ASSERT_TRUE(dg::NavMesh::SamplePosition(player, stand, 0.5f)) << "the player's stand point is off the floor";

    ASSERT_EQ(battle->zombieSpawnPoints.size(), 3u) << "the timetables name doors 1..3";
    for (const auto& door : battle->zombieSpawnPoints) {
        ASSERT_TRUE(door);
        EXPECT_EQ(WalkProblem(door->position(), player), "") << door->gameObject()->name();
    }
    const auto points = dg::FindObjectsOfType<ZombieWayPoint>(false);
    EXPECT_EQ(points.size(), 3u);
    for (const ZombieWayPoint* p : points)
        EXPECT_EQ(WalkProblem(p->transform()->position(), player), "") << p->gameObject()->name();
    HoleManager* holes = HoleManager::instance();
    ASSERT_NE(holes, nullptr);
    holes->Init();
    EXPECT_FALSE(holes->holesDown.empty());
    for (const auto& hole : holes->holesDown)
        EXPECT_EQ(WalkProblem(hole->transform()->position(), player), "") << hole->gameObject()->name();
    // A hole up opens in the ceiling where there is one, not above it.
    for (const auto& hole : holes->holesUp) {
        const Vector3 at = hole->transform()->position() - Vector3(0, 0.05f, 0);
        dg::RaycastHit hit;
        EXPECT_FALSE(dg::Physics::Linecast(at, {at.x, 0.05f, at.z}, hit, GlobalLayersMask::RoofMask))
            << hole->gameObject()->name() << " is above the ceiling";
    }
}

// A route rider (a crawler on the ceiling or the ground, a flyer) stays inside the place, under its ceiling, and
// goes through no wall or prop on its way from a door to the player. Ground routes are looked at knee high, as
// the rider's body is.
TEST_P(BattlePlacesNav, CrawlAndFlyingRoutesRunClearOfThePlacesSolids) {
    CrawlRouteManager* crawl = CrawlRouteManager::instance();
    FlyRouteManager* fly = FlyRouteManager::instance();
    ASSERT_NE(crawl, nullptr);
    ASSERT_NE(fly, nullptr);
    crawl->Init();
    fly->Init();
    const int solids = GlobalLayersMask::GroundMask | GlobalLayersMask::StaticObjectMask | GlobalLayersMask::RoofMask;
    for (const auto* set : {&crawl->routes, &fly->routes}) {
        ASSERT_FALSE(set->empty());
        for (const auto& route : *set) {
            ASSERT_TRUE(route && route->isValid());
            const std::string name = route->gameObject()->name();
            constexpr int kSteps = 64;
            for (int i = 0; i < kSteps; ++i) {
                Vector3 a = route->GetPositionOnRoute(static_cast<float>(i) / kSteps);
                Vector3 b = route->GetPositionOnRoute(static_cast<float>(i + 1) / kSteps);
                if (a.y < 0.5f) a.y += 0.4f;
                if (b.y < 0.5f) b.y += 0.4f;
                dg::RaycastHit hit;
                EXPECT_FALSE(dg::Physics::Linecast(a, {a.x, 0.05f, a.z}, hit, GlobalLayersMask::RoofMask))
                    << name << " runs above the ceiling at " << a.x << ", " << a.y << ", " << a.z;
                EXPECT_FALSE(dg::Physics::Linecast(a, b, hit, solids))
                    << name << " runs into " << (hit.collider ? hit.collider.get()->gameObject()->name() : std::string("?")) << " at "
                    << a.x << ", " << a.y << ", " << a.z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, BattlePlacesNav,
                         testing::Values("Hospital", "City_Corner", "Prison", "Subway_Station", "RailRoad", "Slum",
                                         "Bridge", "Biolab"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
