// The hospital battle as authored: a floor the walkers' crowd can walk from every door to the player, way points
// on that floor facing the player, route sets whose nearest route to each door is usable, and holes by kind.
#include <gtest/gtest.h>

#include <string>

#include "battle/Gameplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/routes/ZombieWayPoint.h"

namespace {

using dg::Vector3;
using namespace KelProject;

class HospitalRoutesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        dg::SceneManager::ReloadBuildList();
        dg::SceneManager::LoadSceneImmediate(dg::SceneManager::BuildIndexOf("Hospital"));
        dg::Engine::Step();
        ASSERT_EQ(dg::SceneManager::GetActiveScene().name, "Hospital");
    }
    // A complete path on the mesh from one point to another.
    static bool Walkable(Vector3 from, Vector3 to) {
        dg::NavMeshPath path;
        return dg::NavMesh::CalculatePath(from, to, dg::NavMesh::AllAreas, path) &&
               path.status == dg::NavMeshPathStatus::PathComplete;
    }
};

TEST_F(HospitalRoutesTest, EveryDoorLeadsOverTheFloorToThePlayer) {
    ASSERT_TRUE(dg::NavMesh::HasMesh());
    const Gameplay* battle = dg::FindObjectOfType<Gameplay>();
    ASSERT_NE(battle, nullptr);
    const Vector3 player = dg::GameObject::Find("TargetPositionZombie")->transform()->position();
    ASSERT_EQ(battle->zombieSpawnPoints.size(), 3u);
    for (const auto& door : battle->zombieSpawnPoints) {
        ASSERT_TRUE(door);
        const std::string name = door->gameObject()->name();
        dg::NavMeshHit hit;
        EXPECT_TRUE(dg::NavMesh::SamplePosition(door->position(), hit, 1.f)) << name << " stands on the floor";
        EXPECT_TRUE(Walkable(door->position(), player)) << name;
    }
    // A walker aimed at the middle of the desk is led round it, never onto it.
    dg::NavMeshHit onDesk;
    EXPECT_FALSE(dg::NavMesh::SamplePosition({0, 0, 7}, onDesk, 0.2f)) << "the desk's floor is no walking place";
}

TEST_F(HospitalRoutesTest, WayPointsStandOnTheFloorAndFaceThePlayer) {
    const auto points = dg::FindObjectsOfType<ZombieWayPoint>(false);
    ASSERT_EQ(points.size(), 3u);
    const Vector3 player = dg::GameObject::Find("TargetPositionZombie")->transform()->position();
    for (const ZombieWayPoint* p : points) {
        const std::string name = p->gameObject()->name();
        const Vector3 at = p->transform()->position();
        dg::NavMeshHit hit;
        EXPECT_TRUE(dg::NavMesh::SamplePosition(at, hit, 0.5f)) << name;
        const Vector3 toPlayer = Vector3(player.x - at.x, 0, player.z - at.z).normalized();
        EXPECT_GT(Vector3::Dot(p->transform()->forward(), toPlayer), 0.99f) << name;
        EXPECT_TRUE(Walkable(at, player)) << name;
    }
}

TEST_F(HospitalRoutesTest, EachDoorHasAUsableCrawlAndFlyingRouteAndTheHolesAreSorted) {
    CrawlRouteManager* crawl = CrawlRouteManager::instance();
    FlyRouteManager* fly = FlyRouteManager::instance();
    crawl->Init();
    fly->Init();
    EXPECT_EQ(crawl->routes.size(), 2u);
    EXPECT_EQ(fly->routes.size(), 2u);
    for (const auto& door : dg::FindObjectOfType<Gameplay>()->zombieSpawnPoints) {
        const std::string name = door->gameObject()->name();
        const int c = crawl->findNearestRoot(door->position());
        const int f = fly->findNearestRoot(door->position());
        ASSERT_GE(c, 0) << name;
        ASSERT_GE(f, 0) << name;
        const KelRoute* cr = crawl->GetRoute(c);
        const KelRoute* fr = fly->GetRoute(f);
        ASSERT_NE(cr, nullptr) << name;
        ASSERT_NE(fr, nullptr) << name;
        // Crawlers hang below the ceiling (6 up) head down; flyers stay between floor and ceiling.
        for (float t : {0.f, 0.5f, 1.f}) {
            EXPECT_NEAR(cr->GetPositionOnRoute(t).y, 5.9f, 0.05f) << name;
            EXPECT_LT((cr->GetOrientationOnRoute(t) * Vector3::up()).y, -0.99f) << name;
            const float y = fr->GetPositionOnRoute(t).y;
            EXPECT_GT(y, 1.f) << name;
            EXPECT_LT(y, 5.5f) << name;
        }
    }
    HoleManager* holes = HoleManager::instance();
    holes->Init();
    EXPECT_EQ(holes->holesDown.size(), 2u);
    EXPECT_EQ(holes->holesUp.size(), 1u);
}

} // namespace
