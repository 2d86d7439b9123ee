// Ray casts, sphere casts and overlaps: the rules game code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
#include "PhysicsFixture.h"

namespace {

using dg::Vector3;
using physics_test::Near;

// The fixture runs around a whole TEST_F, not around a row of a table, so tests that loop over
// cases call dg::Engine::Reset() themselves. Without it a leftover collider could be hit in place
// of the new one.
class QueryTest : public physics_test::PhysicsTest {};

// Order and repeats are lost in the set: two hits on one collider look like one, so a test that
// cares about repeats has to check hits.size() as well. Each collider must still be alive, because
// it is dereferenced unchecked.
std::set<std::string> Names(const std::vector<dg::RaycastHit>& hits) {
    std::set<std::string> out;
    for (auto& h : hits) out.insert(h.collider->gameObject()->name());
    return out;
}

// A wall at z = 5 facing the origin (-z), made of two triangles.
dg::GameObject* MeshWall(const std::string& name) {
    dg::GameObject* g = dg::GameObject::Create(name);
    // The index order decides the facing. For 0, 1, 2 the edges (0, 4, 0) and (4, 4, 0) have the
    // cross product (0, 0, -16), so the normal is -z; 0, 2, 3 gives the same.
    g->AddComponent<dg::MeshCollider>()->SetMesh({{-2, -2, 5}, {-2, 2, 5}, {2, 2, 5}, {2, -2, 5}}, {0, 1, 2, 0, 2, 3});
    return g;
}

TEST_F(QueryTest, RaycastMeetsEachShapeAtItsSurface) {
    const dg::Quaternion turn = dg::Quaternion::Euler(0, 30, 0);
    struct Case {
        const char* name;
        std::function<void()> build;
        Vector3 origin, dir;
        float distance;
        Vector3 normal;
    };
    // The box turned by 30 degrees keeps its face plane 1 from the centre, so the ray meets it 1 /
    // cos 30 = 1.155 before the centre, at 3.845. The upright capsule has its cap centres at y =
    // +-1: y = 0.9 still meets the straight side, while y = 1.2 passes 0.2 above the cap centre
    // and enters at 5 - sqrt(0.25 - 0.04) = 4.542.
    const Case cases[] = {
        {"box", [] { Box("s", {0, 0, 5}, {2, 2, 2}); }, {0, 0, 0}, {0, 0, 1}, 4.f, {0, 0, -1}},
        {"turned box", [&] { Box("s", {0, 0, 5}, {2, 2, 2})->transform()->set_rotation(turn); },
         {0, 0, 0}, {0, 0, 1}, 5.f - 1.f / std::cos(30.f * dg::Mathf::Deg2Rad), turn * Vector3(0, 0, -1)},
        {"sphere", [] { Sphere("s", {0, 0, 5}, 1.f); }, {0, 0, 0}, {0, 0, 1}, 4.f, {0, 0, -1}},
        {"scaled sphere takes the largest scale",
         [] { Sphere("s", {0, 0, 5}, 0.5f)->transform()->set_localScale({2, 1, 1}); }, {0, 0, 0}, {0, 0, 1}, 4.f, {0, 0, -1}},
        {"capsule side", [] { Capsule("s", {0, 0, 5}, 0.5f, 3.f); }, {0, 0.9f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"capsule cap", [] { Capsule("s", {0, 0, 5}, 0.5f, 3.f); }, {0, 1.2f, 0}, {0, 0, 1},
         5.f - std::sqrt(0.25f - 0.04f), Vector3(0, 0.2f, -std::sqrt(0.25f - 0.04f)) / 0.5f},
        {"capsule along x", [] { Capsule("s", {0, 0, 5}, 0.5f, 2.f, 0); }, {0.3f, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"mesh from the front", [] { MeshFloor("s", 5.f, 0.f); }, {1, 5, 1}, {0, -1, 0}, 5.f, {0, 1, 0}},
        {"direction need not be unit", [] { Box("s", {0, 0, 5}, {2, 2, 2}); }, {0, 0, 0}, {0, 0, 7}, 4.f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        c.build();
        dg::RaycastHit hit;
        ASSERT_TRUE(dg::Physics::Raycast(c.origin, c.dir, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // The expected point uses the unit direction. For (0, 0, 7) it is z = 4, not 28: distance
        // counts world units, not multiples of the given vector.
        EXPECT_TRUE(Near(hit.point, c.origin + Vector3::Normalize(c.dir) * c.distance, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(hit.normal, c.normal, 1e-4f)) << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name(), "s") << c.name;
    }
}

TEST_F(QueryTest, MeshBackFacesAreNotHit) {
    MeshFloor("floor", 5.f, 0.f);
    // The floor faces up, so a ray rising from y = -3 reaches only its back; the ray from above
    // shows that there is a floor to hit.
    EXPECT_FALSE(dg::Physics::Raycast({0, -3, 0}, {0, 1, 0}));
    EXPECT_TRUE(dg::Physics::Raycast({0, 3, 0}, {0, -1, 0}));
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"box", [] { Box("inside", {0, 0, 0}, {2, 2, 2}); }},
        {"sphere", [] { Sphere("inside", {0, 0, 0}, 1.f); }},
        {"capsule", [] { Capsule("inside", {0, 0, 0}, 0.5f, 3.f, 2); }},
        {"turned box", [] { Box("inside", {0, 0, 0}, {1, 1, 4})->transform()->set_rotation(dg::Quaternion::Euler(0, 45, 0)); }},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        c.build();
        // This box, with its front at z = 9, shows that the collider around the origin is skipped
        // rather than ending the query without a result.
        Box("beyond", {0, 0, 10}, {2, 2, 2});
        dg::RaycastHit hit;
        ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0.2f}, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name(), "beyond") << c.name;
        EXPECT_EQ(Names(dg::Physics::RaycastAll({0, 0, 0.2f}, {0, 0, 1})), std::set<std::string>{"beyond"}) << c.name;
    }
}

TEST_F(QueryTest, ZeroDirectionAndBadInputsFindNothing) {
    Box("b", {0, 0, 0}, {4, 4, 4});
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        Vector3 origin, dir;
        float distance, radius;
    };
    // With sound inputs a cast from z = -5 meets the box's near face at z = -2. A direction of
    // length 1e-7 counts as zero and is not scaled up to unit length.
    const Case cases[] = {
        {"zero direction", {0, 0, -5}, {0, 0, 0}, 100.f, 0.5f},
        {"tiny direction", {0, 0, -5}, {0, 0, 1e-7f}, 100.f, 0.5f},
        {"negative distance", {0, 0, -5}, {0, 0, 1}, -1.f, 0.5f},
        {"nan distance", {0, 0, -5}, {0, 0, 1}, nan, 0.5f},
        {"nan origin", {nan, 0, -5}, {0, 0, 1}, 100.f, 0.5f},
        {"nan direction", {0, 0, -5}, {0, nan, 1}, 100.f, 0.5f},
        {"negative radius", {0, 0, -5}, {0, 0, 1}, 100.f, -1.f},
    };
    for (const Case& c : cases) {
        dg::RaycastHit hit;
        // A ray has no radius, so the negative-radius row would be a good ray that does hit the
        // box; it is meant for the sphere casts alone.
        if (c.radius >= 0.f) {
            EXPECT_FALSE(dg::Physics::Raycast(c.origin, c.dir, hit, c.distance)) << c.name;
            EXPECT_TRUE(dg::Physics::RaycastAll(c.origin, c.dir, c.distance).empty()) << c.name;
        }
        EXPECT_TRUE(dg::Physics::SphereCastAll(c.origin, c.radius, c.dir, c.distance).empty()) << c.name;
        EXPECT_FALSE(dg::Physics::SphereCast(c.origin, c.radius, c.dir, hit, c.distance)) << c.name;
    }
    // The same casts with sound inputs do find the box.
    EXPECT_TRUE(dg::Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    EXPECT_EQ(dg::Physics::SphereCastAll({0, 0, -5}, 0.5f, {0, 0, 1}).size(), 1u);
}

TEST_F(QueryTest, MaximumDistanceCutsTheQuery) {
    // The near face is at z = 4. A ray needs a length of 4, but a sphere of radius 0.5 touches
    // once its centre has moved 3.5, and that travel is what the limit measures. Linecast takes an
    // end point instead of a direction and a length.
    Box("b", {0, 0, 5}, {2, 2, 2});
    EXPECT_FALSE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.99f));
    EXPECT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.01f));
    EXPECT_TRUE(dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 3.49f).empty());
    EXPECT_EQ(dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 3.51f).size(), 1u);
    dg::RaycastHit hit;
    EXPECT_TRUE(dg::Physics::Linecast({0, 0, 0}, {0, 0, 4.5f}, hit));
    EXPECT_FALSE(dg::Physics::Linecast({0, 0, 0}, {0, 0, 3.5f}, hit));
}

TEST_F(QueryTest, SphereCastMeetsEachShapeAtItsSurface) {
    const float along = std::sqrt(0.25f - 0.04f);     // the edge is 0.2 to the side of the sweep
    // At contact the sphere's centre is 0.5 from the edge or corner. The edge is 0.2 to the side,
    // which leaves sqrt(0.21) = 0.458 along z, so 3.542. The corner is 0.2 off in both x and y,
    // which leaves sqrt(0.17) = 0.412, so 3.588.
    const float edgeT = 4.f - along;
    const float cornerT = 4.f - std::sqrt(0.25f - 0.08f);
    struct Case {
        const char* name;
        std::function<void()> build;
        float distance;
        Vector3 point, normal;
    };
    // The normal runs from the contact point to the sphere's centre, not along a face. That is why
    // the edge rows slant, (-0.2, 0, -0.458) / 0.5, though the faces beside the edge are square to
    // the axes. The moved wall begins at x = 0.2, so it repeats the box edge's offset at z = 5.
    const Case cases[] = {
        {"sphere", [] { Sphere("s", {0, 0, 5}, 1.f); }, 3.5f, {0, 0, 4}, {0, 0, -1}},
        {"box face", [] { Box("s", {0, 0, 5}, {2, 2, 2}); }, 3.5f, {0, 0, 4}, {0, 0, -1}},
        {"box edge", [] { Box("s", {1.2f, 0, 5}, {2, 2, 2}); }, edgeT, {0.2f, 0, 4}, Vector3(-0.2f, 0, -along) / 0.5f},
        {"box corner", [] { Box("s", {1.2f, 1.2f, 5}, {2, 2, 2}); }, cornerT, {0.2f, 0.2f, 4},
         Vector3::Normalize(Vector3(0, 0, cornerT) - Vector3(0.2f, 0.2f, 4))},
        {"capsule", [] { Capsule("s", {0, 0, 5}, 0.5f, 3.f); }, 4.f, {0, 0, 4.5f}, {0, 0, -1}},
        {"mesh face", [] { MeshWall("s"); }, 4.5f, {0, 0, 5}, {0, 0, -1}},
        {"mesh edge", [] { MeshWall("s")->transform()->set_position({2.2f, 0, 0}); }, 5.f - along, {0.2f, 0, 5},
         Vector3(-0.2f, 0, -along) / 0.5f},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        c.build();
        auto hits = dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1});
        // One hit even for the wall, where the sweep lands at (0, 0, 5) on the diagonal shared by
        // its two triangles: hits are given per collider, not per triangle.
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Near(hits[0].point, c.point, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(hits[0].normal, c.normal, 1e-3f)) << c.name;
        dg::RaycastHit nearest;
        ASSERT_TRUE(dg::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, nearest)) << c.name;
        EXPECT_NEAR(nearest.distance, c.distance, 1e-4f) << c.name;
    }
}

TEST_F(QueryTest, SphereCastStartingInOverlapReportsDistanceZeroPointZeroAndTheOppositeNormal) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    // Each shape comes nearer to the origin than the cast radius of 0.5: the sphere's surface is
    // 0.3 away, the small box 0.4, the capsule 0.2 and the floor 0.3, while the large box holds
    // the origin.
    const Case cases[] = {
        {"sphere", [] { Sphere("s", {0, 0.8f, 0}, 0.5f); }},
        {"box containing the start", [] { Box("s", {0, 0, 0}, {4, 4, 4}); }},
        {"box within the radius", [] { Box("s", {0, 0.9f, 0}, {1, 1, 1}); }},
        {"capsule", [] { Capsule("s", {0.7f, 0, 0}, 0.5f, 3.f); }},
        {"mesh", [] { MeshFloor("s", 5.f, -0.3f); }},
    };
    // Slanted in the xz plane, so that the opposite normal, about (-0.71, 0, -0.71), cannot be
    // mistaken for one taken from the geometry, such as straight down from the sphere above.
    const Vector3 dir = Vector3::Normalize({1, 0, 1});
    for (const Case& c : cases) {
        dg::Engine::Reset();
        c.build();
        auto hits = dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, dir, 10.f);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        // Distance and point are compared exactly, because in an overlap they are fixed values and
        // not a computed contact. Game code must not take the point for a place on the collider.
        EXPECT_EQ(hits[0].distance, 0.f) << c.name;
        EXPECT_TRUE(Near(hits[0].point, Vector3(), 0.f)) << c.name;
        EXPECT_TRUE(Near(hits[0].normal, dir * -1.f, 1e-6f)) << c.name;
    }
}

TEST_F(QueryTest, SphereCastTouchingAtTheStartAndMovingAwayFindsNothing) {
    Sphere("s", {0, 0, -1}, 0.5f); // exactly touching a radius-0.5 sphere at the origin
    // The radii add up to 1, just the distance between the centres. Touching alone is therefore no
    // overlap, and moving along +z only widens the gap; along -z the same start is a hit at
    // distance 0.
    EXPECT_TRUE(dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10.f).empty());
    auto toward = dg::Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, -1}, 10.f);
    ASSERT_EQ(toward.size(), 1u);
    EXPECT_NEAR(toward[0].distance, 0.f, 1e-5f);
    EXPECT_TRUE(Near(toward[0].normal, {0, 0, 1}, 1e-4f)); // a real contact, not an overlap
}

// The closed-form sweeps against a brute-force march of the overlap test, over random placements.
TEST_F(QueryTest, SweepsAgreeWithAMarchedOverlapTest) {
    using dg::phys::WorldShape;
    // The fixed seed lets the case number in a failure message be found again on the next run.
    // Every u(rng) advances this one generator, so adding, removing or moving a draw changes the
    // placements after it.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    // Fills in a WorldShape by hand, without a collider or a world, so its fields have to be kept
    // in agreement here: axes are the rotated unit vectors, and a capsule's p0 and p1 lie
    // halfHeight either way along axes[1], around the origin.
    auto shapes = [&](int kind) {
        WorldShape s;
        dg::Quaternion q = dg::Quaternion::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180);
        s.rotation = q;
        s.axes[0] = q * Vector3::right();
        s.axes[1] = q * Vector3::up();
        s.axes[2] = q * Vector3::forward();
        if (kind == 0) {
            s.kind = WorldShape::Kind::Box;
            s.half = {0.3f + 0.7f * std::fabs(u(rng)), 0.3f + 0.7f * std::fabs(u(rng)), 0.3f + 0.7f * std::fabs(u(rng))};
        } else if (kind == 1) {
            s.kind = WorldShape::Kind::Capsule;
            s.radius = 0.2f + 0.5f * std::fabs(u(rng));
            s.halfHeight = std::fabs(u(rng));
            s.p0 = s.axes[1] * -s.halfHeight;
            s.p1 = s.axes[1] * s.halfHeight;
        } else {
            s.kind = WorldShape::Kind::Sphere;
            s.radius = 0.3f + 0.7f * std::fabs(u(rng));
        }
        return s;
    };
    int hits = 0;
    // Kinds repeat every 3 cases and plain rays every 4, so the two cycles mix: each kind comes up
    // 200 times, 50 of them with r = 0.
    for (int i = 0; i < 600; ++i) {
        WorldShape s = shapes(i % 3);
        Vector3 o = Vector3(u(rng), u(rng), u(rng)) * 4.f;
        // -o * 0.25 undoes the factor of 4 and points back at the origin, and the random part
        // spreads the aim. From o = (4, 0, 0) the vector is (-1, 0, 0) plus up to 0.3 either way
        // on each axis.
        Vector3 d = Vector3::Normalize(Vector3(u(rng), u(rng), u(rng)) * 0.3f - o * 0.25f);
        if (d.sqrMagnitude() == 0.f) continue;
        float r = (i % 4 == 0) ? 0.f : 0.1f + 0.6f * std::fabs(u(rng));
        const float maxT = 8.f, step = 5e-4f;
        // The first sampled time at which the sphere overlaps the shape.
        float expected = -1.f;
        // t is both the sample's position and the recorded result, so rounding in the repeated
        // additions cannot set them apart. The first sample is exactly 0, which lets expected ==
        // 0.f stand for a start in overlap. An entry between two samples is noticed at the later
        // one, hence the tolerance of 2 * step below.
        for (float t = 0.f; t <= maxT; t += step) {
            if (dg::phys::SphereOverlapsShape(s, o + d * t, r)) { expected = t; break; }
        }
        dg::phys::SurfaceHit h;
        std::string where = "case " + std::to_string(i);
        if (r == 0.f) {
            bool inside = expected == 0.f;
            bool got = dg::phys::RayShape(s, o, d, maxT, h);
            // These shapes are convex, so a ray that starts inside cannot enter again after
            // leaving and must report nothing.
            if (inside) { EXPECT_FALSE(got) << where; continue; }
            ASSERT_EQ(got, expected >= 0.f) << where;
            if (got) {
                EXPECT_NEAR(h.distance, expected, 2 * step) << where;
            }
        } else {
            auto got = dg::phys::SphereSweepShape(s, o, r, d, maxT, h);
            if (expected == 0.f) { EXPECT_EQ(got, dg::phys::Sweep::Overlap) << where; continue; }
            ASSERT_EQ(got == dg::phys::Sweep::Hit, expected >= 0.f) << where;
            if (got == dg::phys::Sweep::Hit) {
                EXPECT_NEAR(h.distance, expected, 2 * step) << where;
                // The reported point lies on the shape and at the sphere's radius from its centre.
                Vector3 c = o + d * h.distance;
                EXPECT_NEAR((h.point - c).magnitude(), r, 2e-3f) << where;
                EXPECT_TRUE(Near(dg::phys::ClosestPointOnShape(s, h.point), h.point, 2e-3f)) << where;
                EXPECT_TRUE(Near(h.normal, Vector3::Normalize(c - h.point), 2e-3f)) << where;
            }
        }
        if (expected > 0.f) ++hits;
    }
    EXPECT_GT(hits, 100); // the placements do exercise hits, not only misses
}

TEST_F(QueryTest, AllQueriesGiveEachColliderOnceWithItsNearestHit) {
    Capsule("capsule", {0, 0, 3}, 0.5f, 3.f);   // the ray crosses it twice
    dg::GameObject* body = Box("front", {0, 0, 6}, {1, 1, 1});
    // Kinematic, so that gravity does not pull the body away when the world steps below.
    Body(body)->set_isKinematic(true);
    dg::GameObject* child = Box("back", {0, 0, 8}, {1, 1, 1});
    // The child keeps its world place at z = 8, as the entry of 7.5 below shows. It has no
    // Rigidbody of its own, so its hit must name the parent's.
    child->transform()->SetParent(body->transform());
    for (int pass = 0; pass < 2; ++pass) {
        auto hits = pass == 0 ? dg::Physics::RaycastAll({0, 0, 0}, {0, 0, 1})
                              : dg::Physics::SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1});
        ASSERT_EQ(hits.size(), 3u) << "pass " << pass;
        EXPECT_EQ(Names(hits), (std::set<std::string>{"capsule", "front", "back"})) << "pass " << pass;
        for (auto& h : hits) {
            float entry = h.collider->gameObject()->name() == "capsule" ? 2.5f
                        : h.collider->gameObject()->name() == "front" ? 5.5f : 7.5f;
            EXPECT_NEAR(h.distance, entry - (pass == 0 ? 0.f : 0.2f), 1e-4f) << h.collider->gameObject()->name();
            dg::Rigidbody* expectedBody = h.collider->gameObject()->name() == "capsule" ? nullptr : body->GetComponent<dg::Rigidbody>();
            EXPECT_EQ(h.rigidbody(), expectedBody) << h.collider->gameObject()->name();
        }
    }
    // Stepping the world must not change what the queries see.
    dg::Engine::Step();
    EXPECT_EQ(dg::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
}

TEST_F(QueryTest, LayerMasksAndTheTriggerPolicySelectColliders) {
    Box("solid9", {0, 0, 3}, {1, 1, 1}, 9);
    Box("trigger12", {0, 0, 5}, {1, 1, 1}, 12)->GetComponent<dg::BoxCollider>()->set_isTrigger(true);
    Box("ignored2", {0, 0, 7}, {1, 1, 1}, 2);
    using Q = dg::QueryTriggerInteraction;
    struct Case {
        const char* name;
        int mask;
        Q policy;
        bool globalTriggers;
        std::set<std::string> expected;
    };
    // The global flag matters only to UseGlobal; Ignore and Collide outrank it. The mask is
    // applied as well as the policy, so mask 0 finds nothing even with Collide.
    const Case cases[] = {
        {"default layers skip Ignore Raycast", dg::Physics::DefaultRaycastLayers, Q::UseGlobal, true, {"solid9", "trigger12"}},
        {"all layers", dg::Physics::AllLayers, Q::UseGlobal, true, {"solid9", "trigger12", "ignored2"}},
        {"global policy off", dg::Physics::AllLayers, Q::UseGlobal, false, {"solid9", "ignored2"}},
        {"ignore triggers", dg::Physics::AllLayers, Q::Ignore, true, {"solid9", "ignored2"}},
        {"collide overrides global", dg::Physics::AllLayers, Q::Collide, false, {"solid9", "trigger12", "ignored2"}},
        {"one layer", 1 << 12, Q::UseGlobal, true, {"trigger12"}},
        {"mask by names", dg::LayerMask::GetMask({"StaticObject", "Zombie"}), Q::Ignore, true, {"solid9"}},
        {"empty mask", 0, Q::Collide, true, {}},
    };
    for (const Case& c : cases) {
        dg::Physics::set_queriesHitTriggers(c.globalTriggers);
        EXPECT_EQ(Names(dg::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, c.mask, c.policy)), c.expected) << c.name;
        EXPECT_EQ(Names(dg::Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 100.f, c.mask, c.policy)), c.expected) << c.name;
        std::set<std::string> overlapped;
        for (auto& col : dg::Physics::OverlapSphere({0, 0, 5}, 2.5f, c.mask, c.policy)) overlapped.insert(col->gameObject()->name());
        EXPECT_EQ(overlapped, c.expected) << c.name;
        dg::RaycastHit hit;
        bool any = dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, c.mask, c.policy);
        ASSERT_EQ(any, !c.expected.empty()) << c.name;
        if (any) {
            // The nearest of the expected ones, by their places along the ray.
            const char* order[] = {"solid9", "trigger12", "ignored2"};
            std::string nearest;
            for (const char* n : order) if (nearest.empty() && c.expected.count(n)) nearest = n;
            EXPECT_EQ(hit.collider->gameObject()->name(), nearest) << c.name;
        }
    }
    // The flag belongs to dg::Physics as a whole and not to this test, so it is set back whatever
    // the last row left.
    dg::Physics::set_queriesHitTriggers(true);
}

TEST_F(QueryTest, RaycastReturnsTheNearestOfSeveral) {
    Box("far", {0, 0, 9}, {1, 1, 1});
    Box("near", {0, 0, 3}, {1, 1, 1});
    Sphere("middle", {0, 0, 6}, 0.5f);
    dg::RaycastHit hit;
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    // Starting at z = 4 leaves the near box, which ends at 3.5, behind the sphere without an
    // overlap, so the next thing ahead is the middle one.
    ASSERT_TRUE(dg::Physics::SphereCast({0, 0, 4}, 0.2f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "middle");
}

TEST_F(QueryTest, MovedTransformsAreSeenByTheNextQueryWithoutAStep) {
    dg::GameObject* parent = dg::GameObject::Create("parent");
    // The distances below are the box's centre minus half its depth: 5 - 1 = 4, 8 - 1 = 7 after
    // the move, 6 - 1 = 5 with the parent at z = -2, 6 - 2 = 4 once the scale doubles the depth,
    // and 6 - 4 = 2 when a size of 4 is doubled by the same scale.
    dg::GameObject* box = Box("box", {0, 0, 5}, {2, 2, 2});
    box->transform()->SetParent(parent->transform());
    dg::RaycastHit hit;
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-5f);

    box->transform()->set_position({0, 0, 8});
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.f, 1e-5f);

    parent->transform()->set_position({0, 0, -2}); // the child moves with its parent
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.f, 1e-5f);

    box->transform()->set_localScale({1, 1, 2}); // scale reshapes it
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-5f);

    box->GetComponent<dg::BoxCollider>()->set_size({2, 2, 4}); // so does the collider's size
    ASSERT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.f, 1e-5f);

    box->GetComponent<dg::BoxCollider>()->set_enabled(false);
    EXPECT_FALSE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<dg::BoxCollider>()->set_enabled(true);
    EXPECT_TRUE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    parent->SetActive(false);
    EXPECT_FALSE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    parent->SetActive(true);

    auto kept = dg::Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(kept.size(), 1u);
    dg::DestroyImmediate(box);
    EXPECT_FALSE(dg::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(kept[0].collider); // a kept hit reads a destroyed collider as null
    EXPECT_EQ(kept[0].transform(), nullptr);
}

TEST_F(QueryTest, OverlapSphereCountsTouchingAndContainedColliders) {
    struct Case {
        const char* name;
        std::function<void()> build;
        Vector3 center;
        float radius;
        bool expected;
    };
    // Touching counts: the face at z = 1 is found with radius 1 but not with 0.99. The corner (1,
    // 1, 1) is sqrt(3) = 1.732 away, so 0.001 either way decides. The last capsule ends at y = 1,
    // which is 1.6 from the centre and out of reach. A mesh is only its surface: from 0.5 above
    // the floor, 0.6 reaches it and 0.4 does not.
    const Case cases[] = {
        {"box touching", [] { Box("s", {0, 0, 2}, {2, 2, 2}); }, {0, 0, 0}, 1.f, true},
        {"box just apart", [] { Box("s", {0, 0, 2}, {2, 2, 2}); }, {0, 0, 0}, 0.99f, false},
        {"inside a box", [] { Box("s", {0, 0, 0}, {10, 10, 10}); }, {1, 1, 1}, 0.1f, true},
        {"box corner reach", [] { Box("s", {2, 2, 2}, {2, 2, 2}); }, {0, 0, 0}, std::sqrt(3.f) + 1e-3f, true},
        {"box corner apart", [] { Box("s", {2, 2, 2}, {2, 2, 2}); }, {0, 0, 0}, std::sqrt(3.f) - 1e-3f, false},
        {"sphere", [] { Sphere("s", {0, 3, 0}, 1.f); }, {0, 0, 0}, 2.01f, true},
        {"capsule side", [] { Capsule("s", {2, 0, 0}, 0.5f, 4.f); }, {0, 1.5f, 0}, 1.51f, true},
        {"capsule beyond its cap", [] { Capsule("s", {0, 0, 0}, 0.5f, 2.f); }, {0, 2.6f, 0}, 1.f, false},
        {"mesh surface", [] { MeshFloor("s", 3.f, 0.f); }, {1, 0.5f, 1}, 0.6f, true},
        {"mesh is hollow", [] { MeshFloor("s", 3.f, 0.f); }, {1, 0.5f, 1}, 0.4f, false},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        c.build();
        EXPECT_EQ(dg::Physics::OverlapSphere(c.center, c.radius).size(), c.expected ? 1u : 0u) << c.name;
        EXPECT_EQ(dg::Physics::CheckSphere(c.center, c.radius), c.expected) << c.name;
    }
}

TEST_F(QueryTest, ColliderBoundsAndClosestPointFollowTheTransform) {
    dg::GameObject* b = Box("b", {1, 2, 3}, {2, 2, 2});
    b->transform()->set_rotation(dg::Quaternion::Euler(0, 45, 0));
    dg::Bounds bounds = b->GetComponent<dg::Collider>()->bounds();
    EXPECT_TRUE(Near(bounds.center, {1, 2, 3}, 1e-5f));
    // A half size of 1 turned by 45 degrees reaches cos 45 + sin 45 = 1.414 along x and z; y is
    // the turning axis and keeps 1.
    EXPECT_TRUE(Near(bounds.extents, {std::sqrt(2.f), 1, std::sqrt(2.f)}, 1e-4f));
    EXPECT_TRUE(Near(b->GetComponent<dg::Collider>()->ClosestPoint({1, 10, 3}), {1, 3, 3}, 1e-5f));
    EXPECT_TRUE(Near(b->GetComponent<dg::Collider>()->ClosestPoint({1, 2, 3}), {1, 2, 3}, 1e-6f));

    dg::GameObject* c = Capsule("c", {0, 0, 0}, 0.5f, 3.f, 2);
    bounds = c->GetComponent<dg::Collider>()->bounds();
    // The height of 3 includes both caps, so the half length along z is 1.5 and not 2.
    EXPECT_TRUE(Near(bounds.extents, {0.5f, 0.5f, 1.5f}, 1e-5f));

    dg::GameObject* m = MeshFloor("m", 2.f, 1.f);
    bounds = m->GetComponent<dg::Collider>()->bounds();
    EXPECT_TRUE(Near(bounds.min(), {-2, 1, -2}, 1e-5f));
    EXPECT_TRUE(Near(m->GetComponent<dg::Collider>()->ClosestPoint({0.5f, 4, 0.5f}), {0.5f, 1, 0.5f}, 1e-5f));
    dg::RaycastHit hit;
    EXPECT_TRUE(m->GetComponent<dg::Collider>()->Raycast(dg::Ray({0, 3, 0}, {0, -1, 0}), hit, 10.f));
    EXPECT_NEAR(hit.distance, 2.f, 1e-5f);
}

} // namespace
