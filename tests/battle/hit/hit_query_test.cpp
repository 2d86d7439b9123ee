// The hit queries: the candidate cast, part resolution up to the penetration limit, the shape-list queries and
// the orthogonal vector.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HitFixture.h"
#include "battle/ShotCandidates.h"
#include "battle/BulletHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "foundation/KelUtil.h"

namespace {

using dg::Vector3;
using hit_test::Near;
using hit_test::TestZombie;
using KelProject::BulletHit;
using KelProject::FastCollider;
using KelProject::KelLayer;
using KelProject::KelUtil;
using Shapes = std::vector<dg::Ref<FastCollider>>;

// Builds small scenes of named boxes and capsules along the z axis, fires shots through them and
// checks which colliders the KelUtil queries list, in what order and at what point. A gun shot
// takes two steps: one query collects candidate raycast hits, and a second turns them into
// BulletHits, so both must be given the same segment and radius. The fixture's helpers build the
// boxes, run both steps as one shot and flatten a result into a string of names. Comparing that
// string checks membership, order and duplicates at once, which is why objects that must be told
// apart need different names. Tests often hand the same output lists to several calls on purpose,
// to show whether a query empties or extends them.
class HitQueryTest : public hit_test::HitTest {
protected:
    // A box on the layer; on the "Zombie" layer it is the coarse collider of a zombie of its own, as every
    // collider on that layer is in the game.
    static dg::GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->set_layer(layer);
        g->transform()->set_position(pos);
        g->AddComponent<dg::BoxCollider>()->set_size(size);
        if (layer == KelLayer::Zombie) g->AddComponent<KelProject::ZombieBase>()->Register();
        return g;
    }
    // Joins names in list order without sorting, so an expected string also fixes the order. Each
    // entry is dereferenced, so this is for lists whose colliders are still alive; an empty list
    // gives an empty string.
    static std::string Names(const std::vector<dg::RaycastHit>& hits) {
        std::string out;
        for (auto& h : hits) out += (out.empty() ? "" : ",") + h.collider->gameObject()->name();
        return out;
    }
    static std::string Names(const std::vector<BulletHit>& hits) {
        std::string out;
        for (auto& h : hits) out += (out.empty() ? "" : ",") + h.hitObject->gameObject()->name();
        return out;
    }
    static std::string Names(const Shapes& shapes) {
        std::string out;
        for (auto& s : shapes) out += (out.empty() ? "" : ",") + s->gameObject()->name();
        return out;
    }
    // Candidates and hits of one shot along z at height y, as the bullet resolution asks for them.
    static std::vector<BulletHit> Shoot(float y, float radius, int limit, bool piercing) {
        std::vector<dg::RaycastHit> candidates;
        // The result of both queries is dropped: a miss shows up as an empty list, which callers
        // compare by name.
        KelUtil::GetZombieColForGun({0, y, 0}, {0, y, 20}, radius, candidates);
        std::vector<BulletHit> hits;
        KelUtil::GetZombiePartColForGun({0, y, 0}, {0, y, 20}, candidates, radius, limit, piercing, hits);
        return hits;
    }
};

TEST_F(HitQueryTest, CandidatesAreTheShotLayersNearestFirst) {
    // Made far to near, so the engine's own order is no help.
    Box("roof", {0, 0, 9}, {2, 2, 0.2f}, KelLayer::Roof);
    Box("ground", {0, 0, 8}, {2, 2, 0.2f}, KelLayer::Ground);
    Box("equipment", {0, 0, 7}, {2, 2, 0.2f}, KelLayer::Equipment);
    Box("crate", {0, 0, 6}, {2, 2, 0.2f}, KelLayer::DynamicObject);
    Box("zombie", {0, 0, 5}, {2, 2, 0.2f}, KelLayer::Zombie);
    // The fence and the wall stand nearer to the start than the zombie, yet the expected list
    // holds neither, and they do not hide what is behind them.
    Box("fence", {0, 0, 4}, {2, 2, 0.2f}, KelLayer::Fence);
    Box("wall", {0, 0, 3}, {2, 2, 0.2f}, KelLayer::StaticObject);
    // Its near face is at z = 11.9, past the segment's end at 10, so the cast must stop at its end
    // point and not run on along the direction.
    Box("beyond", {0, 0, 12}, {2, 2, 0.2f}, KelLayer::Zombie);
    std::vector<dg::RaycastHit> hits;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 0, 0}, {0, 0, 10}, 0.f, hits));
    EXPECT_EQ(Names(hits), "zombie,crate,equipment,ground,roof");
    // The names above fix the order of the objects; this checks the distance stored in each hit as
    // well. Equal distances are allowed.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    // The zombie-only cast keeps zombies and equipment.
    ASSERT_TRUE(KelUtil::GetZombieOnlyColForGun({0, 0, 0}, {0, 0, 10}, 0.f, hits));
    EXPECT_EQ(Names(hits), "zombie,equipment");
    // Nothing along the segment: false and an empty list.
    EXPECT_FALSE(KelUtil::GetZombieColForGun({5, 0, 0}, {5, 0, 10}, 0.f, hits));
    EXPECT_TRUE(hits.empty());
}

TEST_F(HitQueryTest, EquallyNearCandidatesKeepTheOrderOfTheSwapSort) {
    // Boxes sharing their near face, so that the shot meets several of them at one distance, among nearer and
    // farther ones, world and zombie alike. The candidates must come in the order the selection sort that swaps
    // hits gives to the engine's world hits followed by the zombies' (the order that decides which of equally
    // near hits resolves first), fat shot and thin, and again when the list is reused for other shots, so that
    // no hit of an earlier shot is left in it.
    struct Place { const char* name; float z; int layer; };
    const Place places[] = {
        {"far crate", 8, KelLayer::DynamicObject}, {"tie zombie a", 5, KelLayer::Zombie},
        {"tie ground", 5, KelLayer::Ground},       {"near zombie", 3, KelLayer::Zombie},
        {"tie crate", 5, KelLayer::DynamicObject}, {"tie zombie b", 5, KelLayer::Zombie},
        {"tie roof", 5, KelLayer::Roof},           {"nearest crate", 2, KelLayer::DynamicObject},
        {"far zombie", 8, KelLayer::Zombie},       {"tie equipment", 5, KelLayer::Equipment},
    };
    for (const Place& p : places) Box(p.name, {0, 0, p.z}, {2, 2, 0.2f}, p.layer);
    // The order before: the engine's cast of the world layers, the zombies appended, then the swaps.
    auto expected = [](Vector3 from, Vector3 to, float radius) {
        const Vector3 start = from - Vector3::Normalize(to - from) * KelUtil::CollideMissingFixed;
        const dg::Ray ray(start, to - start);
        const float length = Vector3::Distance(to, start);
        const int world = (KelProject::GlobalLayersMask::DynamicObjectMask | KelProject::GlobalLayersMask::GroundMask |
                           KelProject::GlobalLayersMask::EquipmentMask | KelProject::GlobalLayersMask::RoofMask);
        std::vector<dg::RaycastHit> hits =
            radius > 0.f ? dg::Physics::SphereCastAll(ray, radius, length, world) : dg::Physics::RaycastAll(ray, length, world);
        KelProject::ShotCandidates::Zombies(ray, radius, length, hits);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < hits.size(); ++j)
                if (hits[j].distance < hits[best].distance) best = j;
            if (best != i) std::swap(hits[i], hits[best]);
        }
        return Names(hits);
    };
    struct Shot { const char* name; Vector3 from, to; float radius; };
    const Shot shots[] = {
        {"thin", {0, 0, 0}, {0, 0, 10}, 0.f},
        {"fat", {0, 0, 0}, {0, 0, 10}, 0.3f},
        {"thin, short of the far ones", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 6}, 0.f},
        {"fat, from behind", {0, 0, 10}, {0, 0, 0}, 0.3f},
        {"past everything", {5, 0, 0}, {5, 0, 10}, 0.f},
        {"thin again", {0, 0, 0}, {0, 0, 10}, 0.f},
    };
    std::vector<dg::RaycastHit> hits;
    for (const Shot& s : shots) {
        const std::string want = expected(s.from, s.to, s.radius);
        EXPECT_EQ(KelUtil::GetZombieColForGun(s.from, s.to, s.radius, hits), !want.empty()) << s.name;
        EXPECT_EQ(Names(hits), want) << s.name;
    }
    // The first shot's list for the record: the nearest crate, the near zombie, the six equally near, the two far.
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 0, 0}, {0, 0, 10}, 0.f, hits));
    EXPECT_EQ(hits.size(), 10u);
    EXPECT_EQ(Names(hits).substr(0, 25), "nearest crate,near zombie");
}

TEST_F(HitQueryTest, FatShotsCastASphere) {
    // The box spans x = 0.35 to 0.85. A thin shot along x = 0 misses it, while a sphere of radius
    // 0.5 reaches 0.15 past its near side.
    Box("zombie", {0.6f, 0, 5}, {0.5f, 2, 0.5f}, KelLayer::Zombie);
    std::vector<dg::RaycastHit> hits;
    EXPECT_FALSE(KelUtil::GetZombieColForGun({0, 0, 0}, {0, 0, 10}, 0.f, hits));
    EXPECT_TRUE(KelUtil::GetZombieColForGun({0, 0, 0}, {0, 0, 10}, 0.5f, hits));
}

TEST_F(HitQueryTest, ShotStartingInsideAColliderStillMeetsIt) {
    // The box's near face is at z = 4.9; the cast begins 0.1 behind the shot's start.
    Box("zombie", {0, 0, 5}, {1, 1, 0.2f}, KelLayer::Zombie);
    struct Case { const char* name; float startZ; bool found; };
    // A start at 4.95 puts the cast's origin at 4.85 and one at 4.99 puts it at 4.89, both still
    // before the face at 4.9. A start at 5.05 begins the cast at 4.95, already inside the box, and
    // a cast does not report a box it begins in.
    const Case cases[] = {
        {"in front", 4.5f, true},
        {"0.05 inside", 4.95f, true},
        {"0.09 inside", 4.99f, true},
        {"0.15 inside", 5.05f, false},
    };
    for (const Case& c : cases) {
        std::vector<dg::RaycastHit> hits;
        EXPECT_EQ(KelUtil::GetZombieColForGun({0, 0, c.startZ}, {0, 0, 10}, 0.f, hits), c.found) << c.name;
    }
}

TEST_F(HitQueryTest, GroundStopsANormalBulletOnly) {
    TestZombie::Make(5.f, false, false).WithCoarseBox();
    Box("ground", {0, 1, 3}, {2, 2, 0.1f}, KelLayer::Ground);
    std::vector<BulletHit> hits = Shoot(1.1f, 0.f, 10, false);
    // The ground itself is listed as a hit; what a normal bullet loses is the zombie behind it.
    // The piercing shots below keep both.
    EXPECT_EQ(Names(hits), "ground");
    ASSERT_EQ(hits.size(), 1u);
    // The ground box is 0.1 deep and centred on z = 3, so its near face is at 3 - 0.05 = 2.95.
    EXPECT_FLOAT_EQ(hits[0].distance, 2.95f);
    EXPECT_TRUE(Near(hits[0].hitPosition, {0, 1.1f, 2.95f}, 1e-4f));
    EXPECT_EQ(Names(Shoot(1.1f, 0.f, 10, true)), "ground,body");
    EXPECT_EQ(Names(Shoot(1.1f, 0.05f, 10, true)), "ground,body");
}

TEST_F(HitQueryTest, PenetrationLimitCountsHitsInShotOrder) {
    TestZombie::Make(5.f, false, false).WithCoarseBox();
    TestZombie behind = TestZombie::Make(8.f, false, false).WithCoarseBox();
    // Both zombies come from the same maker, so the second one is renamed; otherwise the expected
    // strings could not show which body was hit first.
    behind.zombie->gameObject()->set_name("behind");
    behind.body->gameObject()->set_name("body behind");
    struct Case { const char* name; int limit; const char* hits; };
    const Case cases[] = {
        {"one", 1, "body"}, {"two", 2, "body,body behind"}, {"more than there are", 9, "body,body behind"}};
    for (const Case& c : cases) EXPECT_EQ(Names(Shoot(1.1f, 0.f, c.limit, false)), c.hits) << c.name;

    std::vector<dg::RaycastHit> candidates;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, 0.f, candidates));
    // Starts with one entry in the list, so that the check below proves a limit of 0 empties it
    // and does not merely leave it alone.
    std::vector<BulletHit> hits{BulletHit{}};
    EXPECT_FALSE(KelUtil::GetZombiePartColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, candidates, 0.f, 0, true, hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(KelUtil::GetZombiePartColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, {}, 0.f, 5, true, hits));
}

TEST_F(HitQueryTest, WorldHitsMeasureToTheirPlane) {
    TestZombie::Make(5.f, false, false).WithCoarseBox();
    dg::GameObject* crate = Box("crate", {0, 1, 9}, {1, 1, 1}, KelLayer::DynamicObject);
    dg::GameObject* gone = Box("gone", {0, 1, 9}, {1, 1, 1}, KelLayer::DynamicObject);
    std::vector<dg::RaycastHit> candidates;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, 0.f, candidates));
    // A world hit whose normal is square to the shot sorts at distance 0, before every zombie hit; a candidate
    // whose collider has been destroyed is passed over.
    dg::RaycastHit side;
    // The normal points along y and the shot along z, so the shot runs parallel to this plane and
    // never meets it. There is no distance to measure, and the hit counts as 0.
    side.collider = crate->GetComponent<dg::Collider>();
    side.point = {0, 1.5f, 9};
    side.normal = {0, 2, 0};
    // Added last but expected first in the result, which shows that hits are placed by their
    // measured distance and not by candidate order.
    candidates.push_back(side);
    dg::RaycastHit stale = side;
    stale.collider = gone->GetComponent<dg::Collider>();
    candidates.insert(candidates.begin(), stale);
    // Destroyed only after the candidates refer to it, so the resolution meets a reference that
    // was valid when the cast was made.
    dg::DestroyImmediate(gone);
    std::vector<BulletHit> hits;
    ASSERT_TRUE(KelUtil::GetZombiePartColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, candidates, 0.f, 10, false, hits));
    // The first crate is the hand-made side hit at 0, the last is the one found by the cast. One
    // collider may therefore appear twice, as hits are not merged by object.
    EXPECT_EQ(Names(hits), "crate,body,crate");
    EXPECT_FLOAT_EQ(hits[0].distance, 0.f);
    // The crate is 1 deep and centred on z = 9, so its near face is at 8.5.
    EXPECT_FLOAT_EQ(hits[2].distance, 8.5f);
}

TEST_F(HitQueryTest, HitListKeepsDistanceOrderAndArrivalOrderOfTies) {
    struct Step { float distance; float id; };
    // Ids by step: 1; 2,1; 2,3,1; 2,4,3,1; 5,2,4,3,1; 5,2,4,3,1,6. Id 4 ties with 2 at distance 1
    // and goes after it, as 6 goes after 1 at distance 3.
    const Step steps[] = {{3, 1}, {1, 2}, {2, 3}, {1, 4}, {0, 5}, {3, 6}};
    std::vector<BulletHit> list;
    // The id travels in hitPosition.x, and the hit object is left empty because only the distance
    // decides the place.
    for (const Step& s : steps) KelUtil::AddBulletHit({{}, {s.id, 0, 0}, s.distance}, list);
    const float order[] = {5, 2, 4, 3, 1, 6};
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].hitPosition.x, order[i]) << "place " << i;
}

TEST_F(HitQueryTest, ShapeListAppendsEachTouchedShapeOnce) {
    FastCollider* a = Upright("a", {0, 0, 3}, 0.1f);
    FastCollider* b = Upright("b", {0.15f, 0, 5}, 0.1f); // reached by a swept shot only
    FastCollider* c = Upright("c", {0, 0, 7}, 0.1f);
    FastCollider* gone = Upright("gone", {0, 0, 8}, 0.1f);
    // The capsule lies 0.08 behind the shot's start. Its radius of 0.01 does not reach that far,
    // nor does 0.01 + 0.06 = 0.07 in the swept call, so only a shot that starts further back
    // touches it.
    FastCollider* behind = Upright("behind", {0, 0, -0.08f}, 0.01f);
    const Shapes shapes{a, b, c, gone, behind};
    // The list still holds the destroyed shape, which lies on the shot's line; the query must pass
    // over it.
    dg::DestroyImmediate(gone->gameObject());
    std::vector<Vector3> points;
    Shapes touched;
    ASSERT_TRUE(KelUtil::GetColForGun({0, 0, 0}, {0, 0, 10}, shapes, 0.f, points, touched));
    EXPECT_EQ(Names(touched), "a,c");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(Near(points[1], {0, 0, 7}));
    // Lists are not emptied, and a shape already listed is not listed again.
    ASSERT_TRUE(KelUtil::GetColForGun({0, 0, 0}, {0, 0, 10}, shapes, 0.06f, points, touched));
    EXPECT_EQ(Names(touched), "a,c,b");
    // Points grow in step with the shapes: the second call touches a and c again but adds a point
    // for b alone, as 0.1 + 0.06 reaches past its offset of 0.15.
    EXPECT_EQ(points.size(), 3u);
    // The test variant starts behind the shot and lists afresh.
    ASSERT_TRUE(KelUtil::SimulateGetColForGun({0, 0, 0}, {0, 0, 10}, shapes, 0.f, points, touched));
    EXPECT_EQ(Names(touched), "a,c,behind");
    points.clear();
    touched.clear();
    EXPECT_FALSE(KelUtil::GetColForGun({3, 0, 0}, {3, 0, 10}, shapes, 0.f, points, touched));
}

TEST_F(HitQueryTest, NearestShapeToThePlayerWins) {
    FastCollider* far = Upright("far", {0, 0, 5}, 0.1f);
    FastCollider* near = Upright("near", {0, 0, 3}, 0.1f);
    FastCollider* twin = Upright("twin", {0, 0, 3}, 0.1f);
    Vector3 point;
    dg::Ref<FastCollider> shape;
    ASSERT_TRUE(KelUtil::GetFirstColForSkill({0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {far, near, twin}, 0.05f, point, shape));
    EXPECT_EQ(shape.get(), near); // 3 beats 5 whatever the order; of equal ones the first listed
    // The swept query's point lies 0.2 before the capsule's axis at z = 3, twice the capsule's
    // radius. GetFirstCollider below gives the point on the shot nearest the axis, 3 itself.
    EXPECT_TRUE(Near(point, {0, 0, 2.8f}));
    ASSERT_TRUE(KelUtil::GetFirstCollider({0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {far, twin, near}, point, shape));
    EXPECT_EQ(shape.get(), twin);
    EXPECT_TRUE(Near(point, {0, 0, 3}));
    // Measured from the given position, not the shot's start.
    ASSERT_TRUE(KelUtil::GetFirstCollider({0, 0, 6}, {0, 0, 0}, {0, 0, 10}, {near, far}, point, shape));
    EXPECT_EQ(shape.get(), far);
    EXPECT_FALSE(KelUtil::GetFirstColForSkill({0, 0, 0}, {4, 0, 0}, {4, 0, 10}, {far, near}, 0.05f, point, shape));
    // Shape and point still held the previous winner, so a miss must reset both.
    EXPECT_FALSE(shape);
    EXPECT_TRUE(Near(point, Vector3::zero()));
}

TEST_F(HitQueryTest, ConePickDrawsEachTouchedShapeAtMostOnce) {
    FastCollider* a = Upright("a", {0, 0, 3}, 0.1f);
    FastCollider* b = Upright("b", {0.3f, 0, 6}, 0.1f);
    FastCollider* wide = Upright("wide", {0.8f, 0, 1}, 0.1f); // about 36 degrees off the shot
    const Shapes shapes{a, b, wide};
    std::vector<Vector3> points;
    Shapes picked;
    // With a radius of 1 the shot touches all three shapes, so only the 30 degree limit keeps the
    // wide one out. Five picks are asked for and two come back, since a shape already drawn is not
    // drawn again.
    ASSERT_TRUE(KelUtil::GetColForShotGun({0, 0, 0}, {0, 0, 10}, shapes, 1.f, points, picked, 30.f, 5));
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(points.size(), 2u);
    // Compared as a set because the order of the picks is not part of what is tested.
    const std::set<FastCollider*> got{picked[0].get(), picked[1].get()};
    EXPECT_EQ(got, (std::set<FastCollider*>{a, b}));
    ASSERT_TRUE(KelUtil::GetColForShotGun({0, 0, 0}, {0, 0, 10}, shapes, 1.f, points, picked, 40.f, 5));
    EXPECT_EQ(picked.size(), 3u);
    ASSERT_TRUE(KelUtil::GetColForShotGun({0, 0, 0}, {0, 0, 10}, shapes, 1.f, points, picked, 40.f, 1));
    // Any of the three may be the one picked, so only the count is checked. It also shows that the
    // three entries of the previous call were dropped.
    EXPECT_EQ(picked.size(), 1u);
    // Nothing touched: no candidates linger from the call before.
    EXPECT_FALSE(KelUtil::GetColForShotGun({9, 0, 0}, {9, 0, 10}, shapes, 0.1f, points, picked, 40.f, 5));
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(points.empty());
}

TEST_F(HitQueryTest, ZombieTestVariantsListEveryTouchedShape) {
    TestZombie z = TestZombie::Make(5.f, false, false).WithCoarseBox();
    Box("ground", {0, 1, 8}, {2, 2, 0.1f}, KelLayer::Ground);
    std::vector<Vector3> points;
    std::vector<dg::Ref<dg::Collider>> colliders;
    ASSERT_TRUE(KelUtil::SimulateGetZombieColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, 0.f, points, colliders));
    // The ground box at z = 8 also lies on the shot's line, but this variant lists the zombie's
    // collider alone.
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0]->gameObject(), z.zombie->gameObject());
    std::vector<dg::RaycastHit> candidates;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 1.1f, 0}, {0, 1.1f, 20}, 0.f, candidates));
    Shapes touched;
    // The candidates come from a shot at y = 1.1, while the parts are tested at 1.65 with radius
    // 0.2, a height at which the swept shot touches both head and body.
    ASSERT_TRUE(KelUtil::SimulateGetZombiePartColForGun({0, 1.65f, 0}, {0, 1.65f, 20}, candidates, 0.2f, points,
                                                        touched));
    EXPECT_EQ(Names(touched), "head,body");
}

TEST_F(HitQueryTest, OrthogonalVectors) {
    struct Case { Vector3 n, expected; };
    // The expected vectors match the part of the y axis that is square to n, at unit length. For
    // (0, 3, 4) the unit n is (0, 0.6, 0.8), and (0, 1, 0) - 0.6 * n = (0, 0.64, -0.48), which
    // scales to (0, 0.8, -0.6). Along y nothing remains of that part, so (0, 2, 0) has a fixed
    // answer of its own, and a zero vector gives zero.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 1, 0}},       {{0, 3, 4}, {0, 0.8f, -0.6f}},
        {{0, 0, 0}, {0, 0, 0}},  {{0, 2, 0}, {-1, 0, 0}},      {{0, 0, -5}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(KelUtil::GetOrthogonalVector(c.n), c.expected))
            << "(" << c.n.x << ", " << c.n.y << ", " << c.n.z << ")";
    }
    // Vectors off the axes have many valid answers, so only the right angle and the unit length
    // are checked. The last one runs almost along y, close to the special case above.
    for (Vector3 n : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 2), Vector3(0.1f, -7, -1)}) {
        const Vector3 o = KelUtil::GetOrthogonalVector(n);
        EXPECT_NEAR(Vector3::Dot(o, n), 0.f, 1e-5f);
        EXPECT_NEAR(o.magnitude(), 1.f, 1e-5f);
    }
}

} // namespace
