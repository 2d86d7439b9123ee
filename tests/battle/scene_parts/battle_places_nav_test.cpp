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
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "zombies/routes/HoleManager.h"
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

TEST_P(BattlePlacesNav, WalkersReachThePlayerFromEveryDoorWayPointAndFloorHole) {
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
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, BattlePlacesNav,
                         testing::Values("Hospital", "City_Corner", "Prison", "Subway_Station", "RailRoad", "Slum",
                                         "Bridge", "Biolab"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
