// A zombie's own shot test: shield, hat and head, body, and how many hits a bullet keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HitFixture.h"
#include "battle/BulletHit.h"
#include "battle/Gameplay.h"

namespace {

using dg::Vector3;
using hit_test::Near;
using hit_test::TestZombie;
using KelProject::BulletHit;

// Shots fly along z from 0 to 10 at a zombie made with 5 as its place, and their height alone
// decides which parts they meet. IsBulletHit adds to a hit list and a running count that the
// caller owns, so a test sets both before the call, in step with each other, and reads both
// afterwards.
class ZombieShotTest : public hit_test::HitTest {
protected:
    // Joins the names in list order, so one string comparison checks which objects were kept and
    // their order. A hit without an object shows as "?", and an empty list gives an empty string.
    static std::string Names(const std::vector<BulletHit>& hits) {
        std::string out;
        for (auto& h : hits) out += (out.empty() ? "" : ",") + (h.hitObject ? h.hitObject->gameObject()->name() : "?");
        return out;
    }
};

TEST_F(ZombieShotTest, ArmourStopsNormalBulletsAndNotPiercingOnes) {
    struct Case {
        const char* name;
        bool shield, hat;
        // 1.1 meets the shield and the body behind it, 1.75 the hat and the head, and 2.5 passes
        // above them all.
        float y;          // height of the shot along z
        bool piercing;
        // Caps the list even for a piercing bullet: the same shot keeps "shield,body" with 5 and
        // only "shield" with 1.
        int limit;
        const char* kept; // hit objects left in the list
        int count;
    };
    const Case cases[] = {
        {"shield stops a normal bullet", true, false, 1.1f, false, 5, "shield", 1},
        {"piercing goes through the shield", true, false, 1.1f, true, 5, "shield,body", 2},
        {"the limit cuts a piercing bullet", true, false, 1.1f, true, 1, "shield", 1},
        {"hat stops a normal bullet", false, true, 1.75f, false, 5, "hat", 1},
        {"piercing takes hat and head", false, true, 1.75f, true, 5, "hat,head", 2},
        {"bare head", false, false, 1.75f, false, 5, "head", 1},
        {"bare body", false, false, 1.1f, false, 5, "body", 1},
        {"over the head", true, true, 2.5f, false, 5, "", 0},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        TestZombie z = TestZombie::Make(5.f, c.shield, c.hat);
        std::vector<BulletHit> hits;
        std::int32_t count = 0;
        const bool touched =
            z.zombie->IsBulletHit({0, c.y, 0}, {0, c.y, 10}, 0.f, hits, c.limit, c.piercing, count);
        // The return value must agree with the count: true only if this shot added a hit.
        EXPECT_EQ(touched, c.count > 0) << c.name;
        EXPECT_EQ(Names(hits), c.kept) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

// The whole name must match, so "Groun" does not pass for "Ground". Layers run from 0 to 31, which
// makes -1 and 32 the nearest numbers outside, and both must answer false.
TEST_F(ZombieShotTest, ALayerIsNamedOnlyWhenTheTableGivesThatNameThatLayer) {
    // The armour and ground checks of a hit list ask whether a hit object's layer is the one a name gives.
    using KelProject::KelLayer;
    struct Case {
        const char* name;
        int layer;
        const char* layerName;
        bool named;
    };
    const Case cases[] = {
        {"the ground", KelLayer::Ground, "Ground", true},
        {"equipment", KelLayer::Equipment, "Equipment", true},
        {"another layer's name", KelLayer::Ground, "Equipment", false},
        {"a name that only starts the same", KelLayer::Ground, "Groun", false},
        {"no layer", -1, "Ground", false},
        {"past the last layer", 32, "Ground", false},
        {"an unnamed layer and the empty name, which names none", 30, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(KelProject::IsLayerNamed(c.layer, c.layerName), c.named) << c.name;
}

TEST_F(ZombieShotTest, HitsJoinTheListByDistanceFromTheShotStart) {
    TestZombie z = TestZombie::Make(5.f, true, false);
    // One hit kept from an earlier candidate, nearer than this zombie.
    std::vector<BulletHit> hits{{z.zombie->transform(), {0, 1.1f, 2}, 2.f}};
    // Matches the one hit already in the list; the shot adds two more, giving 3.
    std::int32_t count = 1;
    ASSERT_TRUE(z.zombie->IsBulletHit({0, 1.1f, 0}, {0, 1.1f, 10}, 0.f, hits, 5, true, count));
    // Must stop the test on failure, since the lines below index hits[1] and hits[2].
    ASSERT_EQ(Names(hits), "zombie,shield,body");
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    EXPECT_TRUE(Near(hits[1].hitPosition, {0, 1.1f, 4.5f}));
    // A shot of zero radius puts the body's point at the full 5, not at 5 - 0.2 = 4.8 where its
    // near side would be.
    EXPECT_FLOAT_EQ(hits[2].distance, 5.f);
}

TEST_F(ZombieShotTest, SweptBulletMeasuresThePulledPoint) {
    TestZombie z = TestZombie::Make(5.f, false, false);
    std::vector<BulletHit> hits;
    std::int32_t count = 0;
    ASSERT_TRUE(z.zombie->IsBulletHit({0, 1.1f, 0}, {0, 1.1f, 10}, 0.05f, hits, 5, false, count));
    ASSERT_EQ(hits.size(), 1u);
    // The body's radius is 0.2: the point is pulled 0.4 toward the start.
    EXPECT_FLOAT_EQ(hits[0].distance, 4.6f);
    EXPECT_TRUE(Near(hits[0].hitPosition, {0, 1.1f, 4.6f}, 1e-4f));
}

TEST_F(ZombieShotTest, HeadShotsAreCountedAndMarked) {
    // The shot call is not handed this object, yet the head count lands on it, so it has to exist
    // before the first shot.
    auto* battle = dg::GameObject::Create("Gameplay")->AddComponent<KelProject::Gameplay>();
    battle->set_CountZBHeadShotAtOneShot(0); // the shot resolution starts each shot's count
    TestZombie z = TestZombie::Make(5.f, false, true);
    std::vector<BulletHit> hits;
    std::int32_t count = 0;
    z.zombie->IsBulletHit({0, 1.1f, 0}, {0, 1.1f, 10}, 0.f, hits, 5, false, count);
    EXPECT_FALSE(z.zombie->isHeadshot);
    EXPECT_EQ(battle->CountZBHeadShotAtOneShot(), 0);
    // List and count are emptied together; the first shot's body hit would otherwise use up part
    // of the second shot's limit.
    hits.clear();
    count = 0;
    z.zombie->IsBulletHit({0, 1.75f, 0}, {0, 1.75f, 10}, 0.f, hits, 5, false, count);
    EXPECT_TRUE(z.zombie->isHeadshot);
    EXPECT_EQ(battle->CountZBHeadShotAtOneShot(), 1); // the hat stops the bullet, but the head was still met
}

TEST_F(ZombieShotTest, NothingOnceTheLimitIsReached) {
    TestZombie z = TestZombie::Make(5.f, false, false);
    std::vector<BulletHit> hits{{z.zombie->transform(), {0, 0, 1}, 1.f}};
    std::int32_t count = 1;
    // At this height a bare body is hit, and the bullet pierces, so only the full list (count 1,
    // limit 1) can turn the shot away. List and count must stay as they were.
    EXPECT_FALSE(z.zombie->IsBulletHit({0, 1.1f, 0}, {0, 1.1f, 10}, 0.f, hits, 1, true, count));
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(count, 1);
}

TEST_F(ZombieShotTest, RegistryFindsLiveZombiesOnly) {
    TestZombie z = TestZombie::Make(5.f, false, false);
    dg::GameObject* root = z.zombie->gameObject();
    EXPECT_EQ(KelProject::ZombieBase::findZombie(root), z.zombie);
    // Only the root object leads to the zombie; a part such as its head gives null.
    EXPECT_EQ(KelProject::ZombieBase::findZombie(z.head->gameObject()), nullptr);
    EXPECT_EQ(KelProject::ZombieBase::findZombie(nullptr), nullptr);
    // The body shapes leave out the head and worn equipment.
    ASSERT_EQ(z.zombie->fastColliders.size(), 1u);
    EXPECT_EQ(z.zombie->fastColliders[0].get(), z.body);
    EXPECT_FALSE(z.zombie->isDead());
    z.zombie->curTotalHP = 0;
    EXPECT_TRUE(z.zombie->isDead());
    dg::DestroyImmediate(root);
    // Destroying the root takes the zombie out of the registry at once, not at some later step.
    // From here on z's pointers must not be followed.
    EXPECT_EQ(KelProject::ZombieBase::findZombie(root), nullptr);
}

} // namespace
