// Obstacles through their own operations, as the walking zombies will drive them: blows shake until the last,
// which brings the obstacle down and releases every held-up zombie in joining order; a double door falls
// together; an obstacle that needs no blows never falls.
#include "zombies/ZombieFixture.h"

#include "battle/ObstacleBase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UITweener.h"

namespace zombie_test {
namespace {

using KelProject::ObstacleBase;
using KelProject::ObstacleDoor;
using KelProject::ObstacleFence;
using KelProject::ObstacleScrollDoor;

// Fixture that builds each obstacle from bare parts instead of a scene. A test makes its
// obstacles, sets their fields, then steps the engine once so that they start; from there it
// drives them by direct calls and reads the outcome from their public counters, with no zombie
// having to walk up and strike.
class ObstacleTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        UseTemplate(ZombieModel::Homeless);
    }
    // The shake tween is wired by hand, standing in for what a scene would author. The obstacle
    // does not start until the next engine step, so fields such as otherDoor, hitToDown or
    // TimeShake can still be set on the returned pointer.
    template <class T>
    T* Make(const char* name) {
        dg::GameObject* go = dg::GameObject::Create(name);
        go->set_tag(ObstacleBase::kTag);
        go->AddComponent<dg::BoxCollider>();
        auto* shake = go->AddComponent<dg::TweenRotation>();
        T* o = go->AddComponent<T>();
        o->shakeeffect = dg::Ref<dg::TweenRotation>(shake);
        return o;
    }
};

TEST_F(ObstacleTest, FourBlowsShakeAndTheFifthBringsItDownWithoutAShake) {
    struct Case {
        const char* name;
        ObstacleBase* obstacle;
    };
    auto* door = Make<ObstacleDoor>("Door");
    door->OpenRot = Vector3(0, 90, 0);
    auto* fence = Make<ObstacleFence>("Fence");
    auto* roller = Make<ObstacleScrollDoor>("Roller");
    // This object now carries two tweens: the rotation shakes it, the position rolls it up. Both
    // are off after the start, so finding this one enabled at the end shows that the fall switched
    // it on.
    auto* rollUp = roller->gameObject()->AddComponent<dg::TweenPosition>();
    roller->scrollup = dg::Ref<dg::TweenPosition>(rollUp);
    const Case cases[] = {{"door", door}, {"fence", fence}, {"roller door", roller}};
    dg::Engine::Step(); // their starts turn the tweens off
    for (const Case& c : cases) {
        ZombieBase* first = Spawn(ZombieModel::Homeless);
        ZombieBase* second = Spawn(ZombieModel::Homeless);
        c.obstacle->AddToStuckList(first);
        c.obstacle->AddToStuckList(second);
        c.obstacle->AddToStuckList(first); // joining twice: released twice
        // Baseline for the check after the fourth blow: the tween must be off here, or its being
        // on later would prove nothing.
        EXPECT_FALSE(c.obstacle->GetComponent<dg::TweenRotation>()->enabled()) << c.name;
        for (int blow = 1; blow <= 4; ++blow) {
            // One call counts as one blow whatever its amount: 10 here and 1 in the double door
            // test both need five calls.
            c.obstacle->AttackByZombie(10);
            EXPECT_EQ(c.obstacle->shakes, blow) << c.name;
            EXPECT_FALSE(c.obstacle->IsDown()) << c.name;
        }
        EXPECT_TRUE(c.obstacle->GetComponent<dg::TweenRotation>()->enabled()) << c.name << ": a blow shakes it";
        c.obstacle->AttackByZombie(10);
        EXPECT_EQ(c.obstacle->shakes, 4) << c.name << ": the fifth blow does not shake";
        EXPECT_TRUE(c.obstacle->IsDown()) << c.name;
        // Entries are counted, not distinct zombies: first, second and first again make 3.
        EXPECT_EQ(c.obstacle->released, 3) << c.name;
        EXPECT_EQ(c.obstacle->zombiestucklist.size(), 3u) << c.name << ": the list is not cleared";
        c.obstacle->AttackByZombie(10);
        EXPECT_EQ(c.obstacle->released, 3) << c.name << ": a blow on a fallen obstacle does nothing";
    }
    EXPECT_FALSE(door->GetComponent<dg::BoxCollider>()->enabled()) << "an opened door lets zombies through";
    // Make adds no Rigidbody, so one found here comes from the fence itself.
    EXPECT_NE(fence->GetComponent<dg::Rigidbody>(), nullptr) << "a fallen fence falls under physics";
    EXPECT_FLOAT_EQ(fence->GetComponent<dg::Rigidbody>()->mass(), ObstacleFence::kFallMass);
    EXPECT_TRUE(rollUp->enabled()) << "the roller door rolls up";
}

TEST_F(ObstacleTest, TheShakeStopsOnceItsTimeHasPassed) {
    auto* fence = Make<ObstacleFence>("Fence");
    // The run below lasts 0.2 s, twice this shake time, so the shake has ended by the check
    // whatever the exact frame.
    fence->TimeShake = 0.1f;
    dg::Engine::Step();
    fence->AttackByZombie(1);
    // Without this check the last expectation would also pass for a fence that never shook.
    ASSERT_TRUE(fence->shakeeffect->enabled());
    Run(0.2f);
    EXPECT_FALSE(fence->shakeeffect->enabled());
}

TEST_F(ObstacleTest, DoubleDoorsFallTogetherEachReleasingItsOwnZombies) {
    auto* left = Make<ObstacleDoor>("DoorLeft");
    auto* right = Make<ObstacleDoor>("DoorRight");
    // The two doors point at each other, so a fall passed on to the pair must end at a door that
    // is already down, or it would go round forever.
    left->otherDoor = dg::Ref<ObstacleDoor>(right);
    right->otherDoor = dg::Ref<ObstacleDoor>(left);
    dg::Engine::Step();
    // One zombie on the left and two on the right: unequal numbers show that each door releases
    // its own list, not its pair's.
    left->AddToStuckList(Spawn(ZombieModel::Homeless));
    right->AddToStuckList(Spawn(ZombieModel::Homeless));
    right->AddToStuckList(Spawn(ZombieModel::Homeless));
    for (int i = 0; i < 5; ++i) left->AttackByZombie(1);
    EXPECT_TRUE(left->IsDown());
    EXPECT_TRUE(right->IsDown()) << "its pair comes down with it";
    EXPECT_EQ(left->released, 1);
    EXPECT_EQ(right->released, 2);
    EXPECT_EQ(right->hitToDown, 5) << "the pair fell without blows";

    // A door whose pair is already down brings only itself down.
    auto* third = Make<ObstacleDoor>("DoorThird");
    // The link is one-way: left still points at right. Down is called directly, so no blows are
    // involved, and left's count must stay at the 1 it reached above.
    third->otherDoor = dg::Ref<ObstacleDoor>(left);
    dg::Engine::Step();
    third->Down();
    EXPECT_EQ(left->released, 1) << "the fallen pair is not released again";
}

TEST_F(ObstacleTest, NoBlowsToGoMeansItNeverFallsAndLeavingRemovesOneEntry) {
    auto* fence = Make<ObstacleFence>("Fence");
    // Set before the start, in place of the five blows an obstacle takes by default. The ten blows
    // below are twice that number, and the shake count of 0 shows that they are ignored outright
    // rather than merely failing to bring it down.
    fence->hitToDown = 0;
    dg::Engine::Step();
    ZombieBase* z = Spawn(ZombieModel::Homeless);
    fence->AddToStuckList(z);
    fence->AddToStuckList(z);
    fence->RemoveFromStuckList(z);
    EXPECT_EQ(fence->zombiestucklist.size(), 1u) << "the first entry goes";
    for (int i = 0; i < 10; ++i) fence->AttackByZombie(1);
    EXPECT_FALSE(fence->IsDown());
    EXPECT_EQ(fence->shakes, 0);
}

} // namespace
} // namespace zombie_test
