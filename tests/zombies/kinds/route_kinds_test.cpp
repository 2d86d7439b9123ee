// The route followers spawned by the battle onto the routes of the scene's sets: the ceiling crawler and the
// Desmodus follow their route to its end without overtaking one of their own kind close ahead, and strike at
// the player there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spline/Spline.h"
#include "game/KelSystem.h"
#include "zombies/ZombieFixture.h"
#include "zombies/kinds/ZombieRouteKinds.h"
#include "zombies/routes/KelRoute.h"
#include "zombies/routes/RouteManagers.h"

namespace {

using namespace zombie_test;
using KelProject::ZombieRouteFollower;
using KelProject::ZombieState;

class RouteKindsTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::CrawlCeiling);
        UseTemplate(ZombieModel::Desmodus);
        system->isGameStarted = true;
        battle = Controller();
        // One straight route of each set, 8 units long, from above the far end of the room to the player.
        AddRoute(KelProject::CrawlRouteManager::instance()->transform(), {{0, 3, 9}, {0, 3, 5}, {0, 3, 1}});
        AddRoute(KelProject::FlyRouteManager::instance()->transform(), {{1, 2, 9}, {1, 2, 5}, {1, 2, 1}});
        KelProject::CrawlRouteManager::instance()->Init();
        KelProject::FlyRouteManager::instance()->Init();
    }

    static void AddRoute(dg::Transform* set, const std::vector<Vector3>& points) {
        dg::GameObject* g = dg::GameObject::Create("Route");
        g->transform()->SetParent(set, false);
        g->AddComponent<dg::Spline>();
        for (const Vector3& p : points) {
            dg::GameObject* marker = dg::GameObject::Create("Point");
            marker->transform()->SetParent(g->transform(), false);
            marker->transform()->set_position(p);
        }
        g->AddComponent<KelProject::KelRoute>();
    }

    // A follower handed out by the pool and started the way the battle starts one (its set's only route, a
    // zero position: the route places it), listed among the battle's active zombies.
    ZombieRouteFollower* Follower(ZombieModel model, float speed) {
        auto* z = dynamic_cast<ZombieRouteFollower*>(Spawn(model, Record(model, 100, 7), Gameplay::ZOMBIE_HIDDEN_PLACE));
        EXPECT_NE(z, nullptr) << "the template plays a route follower";
        if (!z) return nullptr;
        z->SetRoute(0);
        z->originalSpeed = speed;
        z->StartAction(KelProject::AppearanceType::Normal, Vector3(), 0.f);
        battle->zombies.emplace_back(z);
        return z;
    }

    static ZombieState State(const ZombieBase* z) {
        return z->stateManager ? z->stateManager->currentState : ZombieState::None;
    }

    Gameplay* battle = nullptr;
};

TEST_F(RouteKindsTest, TwoCrawlersOnOneRouteKeepTheirOrderAndStrikeAtItsEnd) {
    ZombieRouteFollower* first = Follower(ZombieModel::CrawlCeiling, 2.f);
    ZombieRouteFollower* second = Follower(ZombieModel::CrawlCeiling, 2.f);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(StepUntil([&] { return State(first) == ZombieState::Move && State(second) == ZombieState::Move; }, 30));
    // Same start, same speed: one sets off and the other waits until the gap reaches the first's size.
    float leader = 0.f, follower = 0.f, gapWhileBoth = 10.f;
    ASSERT_TRUE(StepUntil([&] {
        leader = std::max(first->routeFactor, second->routeFactor);
        follower = std::min(first->routeFactor, second->routeFactor);
        if (follower > 0.f && leader < 1.f)
            gapWhileBoth = std::min(gapWhileBoth, Vector3::Distance(first->transform()->position(),
                                                                    second->transform()->position()));
        return first->targetReached || second->targetReached;
    }, 600)) << "the leader reaches the end";
    Run(1.f);
    EXPECT_GE(gapWhileBoth, 0.95f) << "the rear one never closed up on the one ahead";
    ZombieRouteFollower* ahead = first->targetReached ? first : second;
    ZombieRouteFollower* behind = ahead == first ? second : first;
    EXPECT_LT(Vector3::Distance(ahead->transform()->position(), Vector3(0, 3, 1)), 0.05f) << "the end is the route's";
    EXPECT_LT(behind->routeFactor, 1.f) << "the rear one queues behind the one striking at the end";
    EXPECT_GE(Vector3::Distance(ahead->transform()->position(), behind->transform()->position()), 0.95f);
    const std::int32_t before = system->player->curHP;
    ASSERT_TRUE(StepUntil([&] { return system->player->curHP < before; }, 300)) << "at the end they strike";
    EXPECT_EQ(ahead->GetLivingState(), KelProject::ZombieLivingState::ZOMBIE_INITIALIZED)
        << "an acting route follower never counts as living";
}

TEST_F(RouteKindsTest, ARearFollowerWaitsOnlyForOneOfItsOwnKind) {
    struct Case {
        const char* name;
        ZombieModel front, rear;
        bool waits;
    } const cases[] = {
        {"a crawler behind a crawler waits", ZombieModel::CrawlCeiling, ZombieModel::CrawlCeiling, true},
        {"a crawler behind a bat does not", ZombieModel::Desmodus, ZombieModel::CrawlCeiling, false},
    };
    for (const Case& c : cases) {
        // The front one sets off, gets half a unit ahead and stands; the rear one starts behind it.
        ZombieRouteFollower* front = Follower(c.front, 2.f);
        ASSERT_NE(front, nullptr) << c.name;
        ASSERT_TRUE(StepUntil([&] { return front->routeFactor > 0.06f; }, 200)) << c.name;
        front->SetMoveSpeed(0.f);
        ZombieRouteFollower* rear = Follower(c.rear, 2.f);
        ASSERT_NE(rear, nullptr) << c.name;
        dg::Engine::Step(90);
        EXPECT_EQ(rear->routeFactor < front->routeFactor, c.waits)
            << c.name << " (rear " << rear->routeFactor << ", front " << front->routeFactor << ")";
        front->Despawn();
        rear->Despawn();
    }
}

TEST_F(RouteKindsTest, AtTheEndAFrozenOrSlowedFollowerHoldsItsBlow) {
    ZombieRouteFollower* z = Follower(ZombieModel::Desmodus, 8.f);
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(StepUntil([&] { return State(z) == ZombieState::Move; }, 30));
    z->FreezeZombie();
    ASSERT_TRUE(StepUntil([&] { return z->targetReached; }, 6000));
    const std::int32_t before = system->player->curHP;
    Run(2.f);
    EXPECT_EQ(system->player->curHP, before) << "frozen, it does not strike";
    EXPECT_NE(State(z), ZombieState::Attack);
    z->UnfreezeZombie();
    ASSERT_TRUE(StepUntil([&] { return system->player->curHP < before; }, 300)) << "thawed, it strikes";
}

} // namespace
