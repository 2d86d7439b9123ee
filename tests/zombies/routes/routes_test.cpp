// Routes and route sets: sampling a curve into a route, following it, the nearest-route search, the answers of
// a set for indexes it has no usable route for, and the holes split by kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "zombies/routes/ButcherPositionManager.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/MovingOnKelRoute.h"
#include "zombies/routes/RouteManagers.h"

namespace {

using dg::Quaternion;
using dg::Vector3;
using KelProject::ButcherPositionManager;
using KelProject::CrawlRouteManager;
using KelProject::FlyRouteManager;
using KelProject::HoleManager;
using KelProject::HoleType;
using KelProject::KelHole;
using KelProject::KelRoute;
using KelProject::MovingOnKelRoute;
using KelProject::TrollRouteManager;

// The axes are compared one by one, so a point may be off by the tolerance along x, y and z at
// once. These are EXPECT checks, so a miss on x still lets y and z report, with the case named by
// what.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Two rotations turn a vector alike (q and -q are the same rotation).
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and fabs turns the -1 of an opposite-signed pair into 1. The tolerance of 1e-4 lets through
    // an angle of about 1.6 degrees.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.f, 1e-4f) << what;
}

// The helpers build objects in the running test engine and return raw pointers. The objects belong
// to the engine, so a pointer must not be used after Engine::Reset.
class RoutesTest : public testing_support::EngineTest {
protected:
    // A route as a scene lays it: a Spline and a KelRoute on one object, its control points as child markers.
    static KelRoute* Route(const std::string& name, std::vector<Vector3> points, dg::Transform* parent = nullptr,
                           bool closed = false, Quaternion rotation = Quaternion::identity()) {
        // The route object is parented and turned before its markers are placed, so the points
        // count as world positions whatever its rotation. The ceiling test leans on this: its
        // route is turned half round about z and still runs along +x.
        dg::GameObject* g = dg::GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->set_rotation(rotation);
        g->AddComponent<dg::Spline>()->closed = closed;
        // The markers are created in list order, and that order is the order of the control points
        // along the curve. The first marker is also the route's first child, which the
        // nearest-route search measures to.
        for (std::size_t i = 0; i < points.size(); ++i) {
            dg::GameObject* marker = dg::GameObject::Create(name + "/" + std::to_string(i));
            marker->transform()->SetParent(g->transform(), false);
            marker->transform()->set_position(points[i]);
        }
        // The helper asks for no samples itself. A test calls CalculateSegments on the route or
        // lets the Init of a set prepare it before reading positions or length.
        return g->AddComponent<KelRoute>();
    }
    template <class Set>
    static Set* RouteSet(const std::string& name) {
        // The set starts with no routes collected. Routes have to be parented under its transform
        // first and Init called afterwards, because Init gathers what hangs there at that moment.
        return dg::GameObject::Create(name)->AddComponent<Set>();
    }
};

TEST_F(RoutesTest, SamplingGivesTheCurveAtEvenParameterStepsAndLooksAlongIt) {
    // Evenly spaced points in a row make a straight, evenly paced curve: every sample is known exactly.
    KelRoute* open = Route("open", {{0, 2, 0}, {4, 2, 0}, {8, 2, 0}});
    // A closed square runs back to its first corner; its half-way parameter is the third corner.
    KelRoute* closed = Route("closed", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, nullptr, true);
    // Both routes must be sampled before the case table is built, since one entry reads
    // positions[0] and positions[1] while the table is being initialised.
    open->CalculateSegments();
    closed->CalculateSegments();
    ASSERT_TRUE(open->isValid());
    // 33 samples bound 32 equal parameter steps, both ends included, so sample i lies at i / 32.
    // Positions and orientations are parallel lists and need the same size.
    EXPECT_EQ(open->positions.size(), 33u);
    EXPECT_EQ(open->orientations.size(), 33u);
    EXPECT_NEAR(open->GetLength(), 8.f, 1e-3f);

    const Quaternion alongX = Quaternion::LookRotation({1, 0, 0});
    // A parameter outside 0 to 1 is held at the nearer end, and a NaN counts as the start instead
    // of becoming an index. Between samples the position is blended in a straight line: 1/64 times
    // 32 is 0.5, half way from sample 0 to sample 1, at x = 0.125.
    struct Case {
        const char* name;
        KelRoute* route;
        float t;
        Vector3 position;
    } cases[] = {
        {"open, start", open, 0.f, {0, 2, 0}},
        {"open, half way: sample 16", open, 0.5f, {4, 2, 0}},
        {"open, end", open, 1.f, {8, 2, 0}},
        {"open, past the end: the last sample", open, 3.f, {8, 2, 0}},
        {"open, 1/64: between samples 0 and 1", open, 1.f / 64.f, (open->positions[0] + open->positions[1]) * 0.5f},
        {"open, below 0: the first sample", open, -0.5f, {0, 2, 0}},
        {"open, not a number: the first sample", open, std::numeric_limits<float>::quiet_NaN(), {0, 2, 0}},
        {"closed, start", closed, 0.f, {0, 0, 0}},
        {"closed, half way", closed, 0.5f, {4, 0, 4}},
        {"closed, end: back at the start", closed, 1.f, {0, 0, 0}},
    };
    for (const Case& c : cases) ExpectNear(c.route->GetPositionOnRoute(c.t), c.position, c.name);
    // One step of 1/32 along 8 units is 0.25, which holds because this curve is evenly paced.
    EXPECT_NEAR(open->positions[1].x, 0.25f, 1e-4f);

    // The first three values fall on samples and 1/64 falls between two, so the stored headings
    // and the blend are both checked.
    for (float t : {0.f, 0.5f, 1.f, 1.f / 64.f})
        ExpectSameRotation(open->GetOrientationOnRoute(t), alongX, "open at " + std::to_string(t));
    // The closed square leaves its first corner and comes back to it heading the same way.
    ExpectSameRotation(closed->GetOrientationOnRoute(0.f), closed->GetOrientationOnRoute(1.f), "closed, both ends");
    // Rotating the forward axis by the orientation gives the heading. The third corner joins a
    // side along +z to one along -x, and a heading midway between them has an x of about -0.71, so
    // the limit of -0.5 leaves room for the rounding of the corner.
    const Vector3 halfWay = closed->GetOrientationOnRoute(0.5f) * Vector3::forward();
    EXPECT_LT(halfWay.x, -0.5f) << "half way round the square it heads back along -x";
}

TEST_F(RoutesTest, OrientationsBetweenSamplesAreTheNormalisedBlendAndTakeTheRouteObjectsUp) {
    // A right-angle bend: neighbouring samples differ in heading, so the blend between them shows.
    KelRoute* bend = Route("bend", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    // The segment count is read when sampling, so it has to be set before CalculateSegments. Four
    // segments give five samples, at 0, 0.25, 0.5, 0.75 and 1.
    bend->numSegments = 4;
    bend->CalculateSegments();
    ASSERT_EQ(bend->orientations.size(), 5u);
    const float t = 1.5f / 4.f; // half way from sample 1 to sample 2
    // The parameter 0.375 times 4 segments is 1.5: the whole part picks sample 1 and the remainder
    // 0.5 is the weight towards sample 2.
    ExpectSameRotation(bend->GetOrientationOnRoute(t),
                       Quaternion::Lerp(bend->orientations[1], bend->orientations[2], 0.5f), "half way from 1 to 2");

    // A ceiling route is laid by turning its object over: its samples hang upside down.
    KelRoute* ceiling = Route("ceiling", {{0, 5, 0}, {4, 5, 0}, {8, 5, 0}}, nullptr, false, Quaternion::Euler(0, 0, 180));
    // Half a turn about z carries the object's up from +y to -y. Sampling has to take its up from
    // the object, because a heading along +x alone would fit a rider standing upright just as
    // well.
    ceiling->CalculateSegments();
    const Vector3 up = ceiling->GetOrientationOnRoute(0.5f) * Vector3::up();
    ExpectNear(up, {0, -1, 0}, "the crawler's up on the ceiling");
    ExpectNear(ceiling->GetOrientationOnRoute(0.5f) * Vector3::forward(), {1, 0, 0}, "it still looks along the route");
}

TEST_F(RoutesTest, ARouteWithoutACurveOrWithTooFewSegmentsIsSampledSafely) {
    dg::GameObject* bare = dg::GameObject::Create("bare");
    KelRoute* noCurve = bare->AddComponent<KelRoute>();
    // With no Spline on the object, sampling logs the object's name and leaves the route invalid.
    // Its length then reads as 0, the value by which callers recognise a route they can't follow.
    noCurve->CalculateSegments();
    EXPECT_FALSE(noCurve->isValid());
    EXPECT_TRUE(log.Contains("KelRoute \"bare\": no Spline to sample"));
    EXPECT_EQ(noCurve->GetLength(), 0.f);

    KelRoute* none = Route("none", {{0, 0, 0}, {0, 0, 6}});
    // A count of 0 is logged and sampled as one segment, which leaves the two end points. The
    // parameter 0.5 then lands half way between them, at z = 3.
    none->numSegments = 0;
    none->CalculateSegments();
    EXPECT_TRUE(log.Contains("numSegments 0 is below 1"));
    ASSERT_EQ(none->positions.size(), 2u);
    ExpectNear(none->GetPositionOnRoute(0.5f), {0, 0, 3}, "one straight piece");
}

TEST_F(RoutesTest, TheNearestRouteIsTheOneWhoseFirstChildIsStrictlyNearest) {
    // The expected value is an index into the set, or -1 when no start qualifies. A start must be
    // strictly nearer than the best so far, which begins at 10000: of two starts 3 away the first
    // stays, and one exactly 10000 away is not taken.
    struct Case {
        const char* name;
        std::vector<Vector3> starts; // each route's first control point (a second one 4 units on)
        Vector3 spawn;
        int expected;
    } cases[] = {
        {"the nearest of three", {{0, 0, 10}, {0, 0, 2}, {0, 0, -5}}, {0, 0, 0}, 1},
        {"equally near: the lower index", {{3, 0, 0}, {-3, 0, 0}}, {0, 0, 0}, 0},
        {"the only route, 10000 away: never", {{10000, 0, 0}}, {0, 0, 0}, -1},
        {"just inside 10000", {{9999, 0, 0}}, {0, 0, 0}, 0},
        {"no routes", {}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        // The reset gives every case a fresh scene. It has to come before the sets are made, since
        // they would be lost with the old scene. The crawl and fly sets of one case then share
        // that scene.
        dg::Engine::Reset();
        for (bool crawl : {true, false}) {
            // A generic lambda runs the same steps on both set types.
            auto search = [&](auto* set) {
                // The route objects themselves all stay at the set's own place, so they can't tell
                // the routes apart. The search has to measure to the first marker.
                for (std::size_t i = 0; i < c.starts.size(); ++i)
                    Route("r" + std::to_string(i), {c.starts[i], c.starts[i] + Vector3(0, 4, 0)}, set->transform());
                // Init must come before the search, which looks through the collected routes. With
                // no routes under the set, the list stays empty and the answer is -1.
                set->Init();
                return set->findNearestRoot(c.spawn);
            };
            const int got = crawl ? search(RouteSet<CrawlRouteManager>("crawl")) : search(RouteSet<FlyRouteManager>("fly"));
            EXPECT_EQ(got, c.expected) << c.name << (crawl ? " (crawl)" : " (fly)");
        }
    }
}

TEST_F(RoutesTest, ASetCollectsItsActiveRoutesInHierarchyOrderAndSamplesThem) {
    auto* set = RouteSet<CrawlRouteManager>("crawl");
    KelRoute* first = Route("first", {{0, 0, 0}, {0, 0, 4}}, set->transform());
    // The group carries no route itself. The route under it must still be found, and must come
    // between its neighbours: the walk goes down into a child before moving on to the next one, so
    // nested gets index 1 and last index 2.
    dg::GameObject* group = dg::GameObject::Create("group");
    group->transform()->SetParent(set->transform(), false);
    KelRoute* nested = Route("nested", {{1, 0, 0}, {1, 0, 4}}, group->transform());
    // The route is switched off before Init, so it is passed over and takes up no index. Counted
    // in, it would push last from 2 to 3.
    Route("hidden", {{2, 0, 0}, {2, 0, 4}}, set->transform())->gameObject()->SetActive(false);
    KelRoute* last = Route("last", {{3, 0, 0}, {3, 0, 4}}, set->transform());
    set->Init();
    ASSERT_EQ(set->routes.size(), 3u);
    EXPECT_EQ(set->routes[0].get(), first);
    EXPECT_EQ(set->routes[1].get(), nested);
    EXPECT_EQ(set->routes[2].get(), last);
    // The test doesn't call CalculateSegments, so the routes have to be ready to follow after Init
    // alone.
    for (const auto& r : set->routes) EXPECT_TRUE(r->isValid()) << r->gameObject()->name();
    // Collected again, the set holds the same routes, not twice as many.
    set->Init();
    EXPECT_EQ(set->routes.size(), 3u);
}

TEST_F(RoutesTest, ASetGivesNoRouteRatherThanOneOutOfRangeOrOfNoLength) {
    auto* set = RouteSet<FlyRouteManager>("fly");
    auto* empty = RouteSet<CrawlRouteManager>("crawl");
    auto* troll = RouteSet<TrollRouteManager>("troll");
    KelRoute* r0 = Route("r0", {{0, 0, 0}, {0, 0, 4}}, set->transform());
    KelRoute* r1 = Route("r1", {{5, 0, 0}, {5, 0, 4}}, set->transform());
    KelRoute* flat = Route("flat", {{7, 0, 0}, {7, 0, 0}}, set->transform()); // both points in one place
    Route("trollRoute", {{0, 0, 0}, {0, 0, 9}}, troll->transform());
    // Init has to run before the table below, whose entries call GetRoute while they are being
    // initialised. By the time the loop starts, the answers are stored and their log lines
    // written.
    set->Init();
    empty->Init();
    // The troll set is left uncollected, as in every scene but the prison.

    struct Case {
        // An index past the end falls back to route 0, but a negative one gives nothing, because
        // -1 is how the nearest-route search says it found no start. Index 2 is in range, yet its
        // route is refused for its length, without falling back to another.
        const char* name;
        KelRoute* got;
        KelRoute* expected;
        const char* line; // logged when there is no route
    } cases[] = {
        {"index 1", set->GetRoute(1), r1, nullptr},
        {"past the end: route 0", set->GetRoute(7), r0, nullptr},
        {"index -1 (no start near the spawn)", set->GetRoute(-1), nullptr, "FlyRouteManager: no route for index -1"},
        {"an empty set", empty->GetRoute(0), nullptr, "CrawlRouteManager: no route for index 0, the set holds none"},
        {"a route of zero length", set->GetRoute(2), nullptr, "FlyRouteManager: route 2 (\"flat\") is of zero length"},
        {"troll routes never collected", troll->GetRoute(0), nullptr, "TrollRouteManager: no route for index 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
        // A null line marks a case that does get a route, and the log isn't looked at for it.
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line)) << c.name;
        }
    }
    EXPECT_EQ(flat->GetLength(), 0.f);

    // The same call that gave null in the table now succeeds, so the earlier refusal came from the
    // missing Init and not from the route.
    troll->Init();
    EXPECT_NE(troll->GetRoute(0), nullptr) << "collected, the troll set gives its route";
}

class MovingOnKelRouteTest : public RoutesTest {
protected:
    // A rider on a straight 10-unit route along +x, sampled as a loader would.
    MovingOnKelRoute* Rider(float speed) {
        // The points are evenly spaced, so RouteFactor equals the distance covered divided by 10.
        route = Route("route", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
        route->CalculateSegments();
        dg::GameObject* g = dg::GameObject::Create("rider");
        auto* m = g->AddComponent<MovingOnKelRoute>();
        m->Route = dg::Ref<KelRoute>(route);
        m->Speed = speed;
        // The listener counts in the fixture, not in the rider, so the number of finishes stays
        // readable after the rider switches itself off.
        m->OnFinishedKelRoute.AddListener([this] { ++finished; });
        return m;
    }
    KelRoute* route = nullptr;
    int finished = 0;
};

TEST_F(MovingOnKelRouteTest, ARiderMovesByDistanceTurnsWithTheRouteAndFinishesOnce) {
    MovingOnKelRoute* m = Rider(5.f); // 10 units at 5 a second: 2 s, 100 frames of 0.02 s
    // The rider starts out facing +x but pitched by 30 degrees. The rotation expected later has no
    // pitch, so following the route must replace the rider's rotation and not add to it.
    m->transform()->set_rotation(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(30, 0, 0));
    for (int i = 0; i < 50; ++i) dg::Engine::Step();
    // 50 frames of 0.02 s at speed 5 cover 5 of the 10 units. One frame is worth 0.01 of the
    // route, so the tolerance allows for a start one frame early or late.
    EXPECT_NEAR(m->RouteFactor, 0.5f, 0.011f);
    // The position is compared at the factor actually reached, so a frame of offset doesn't matter
    // here.
    ExpectNear(m->transform()->position(), route->GetPositionOnRoute(m->RouteFactor), "on the route");
    ExpectSameRotation(m->transform()->rotation(), Quaternion::LookRotation({1, 0, 0}), "turned with the route");
    EXPECT_EQ(finished, 0);
    // These 60 frames bring the total to 110, about 10 more than the ride takes. The surplus shows
    // that the finish isn't reported again and that the factor stops at exactly 1.
    for (int i = 0; i < 60; ++i) dg::Engine::Step();
    EXPECT_EQ(m->RouteFactor, 1.f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(m->enabled());
    ExpectNear(m->transform()->position(), {10, 0, 0}, "at the end");

    // Enabled again without a new start, it finishes at once on the next frame.
    m->set_enabled(true);
    dg::Engine::Step();
    // Enabling leaves RouteFactor at 1, so the rider is already at the end and the listener is
    // called a second time.
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(m->enabled());
}

TEST_F(MovingOnKelRouteTest, AutoBrakeSpeedsUpFromRestAndSlowsDownNearTheEnd) {
    MovingOnKelRoute* m = Rider(4.f);
    m->AutoBrake = true;
    // Up to 4 within the first unit; from 0.9 on, braking reaches 3 within half a unit, before the end.
    m->Accelerate = 8.f;
    // Reaching speed 4 at 8 per second squared takes 16 / 16 = 1 unit. Braking from 4 to 3 takes
    // (16 - 9) / 16, about 0.44 of a unit, which fits into the last unit after factor 0.9.
    m->MinSpeed = 3.f;
    m->Rotate = false;
    const Quaternion kept = Quaternion::Euler(0, 45, 0);
    m->transform()->set_rotation(kept);
    dg::Engine::Step();
    // 8 times 0.02 s is 0.16, the most the speed changes in one frame. The limits below are built
    // from the same number.
    EXPECT_NEAR(m->curSpeed, 0.16f, 1e-5f) << "one frame of speeding up from rest";
    float peak = 0.f, previous = 0.f;
    bool sloweddown = false;
    // The rider switches itself off at the end, which ends the loop. The cap of 2000 frames keeps
    // a rider that never arrives from hanging the test.
    for (int i = 0; i < 2000 && m->enabled(); ++i) {
        previous = m->curSpeed;
        dg::Engine::Step();
        peak = std::max(peak, m->curSpeed);
        if (m->RouteFactor >= 0.9f && m->curSpeed < previous) sloweddown = true;
        // The factor is read after the step, so the frame that crosses 0.9 is left out of this
        // check and may already brake.
        if (m->RouteFactor < 0.9f) {
            EXPECT_GE(m->curSpeed, previous) << "speeds up before 0.9";
        }
    }
    EXPECT_GE(peak, 4.f - 1e-4f);
    // The speed is compared before a frame's gain is added, so it can pass 4 by up to 0.16.
    // Braking can likewise end up to 0.16 under MinSpeed, at 2.84 or more.
    EXPECT_LE(peak, 4.f + 0.16f + 1e-4f) << "stops speeding up at Speed";
    EXPECT_TRUE(sloweddown);
    EXPECT_LE(m->curSpeed, 3.f + 1e-4f) << "slowed down to MinSpeed";
    EXPECT_GE(m->curSpeed, 3.f - 0.16f - 1e-4f) << "and no further than one frame's braking below it";
    // One finish proves that the loop ended by arrival and not by its frame cap.
    EXPECT_EQ(finished, 1);
    ExpectSameRotation(m->transform()->rotation(), kept, "Rotate off keeps the rider's own rotation");
}

TEST_F(MovingOnKelRouteTest, ARouteOfNoLengthSwitchesTheRiderOffInsteadOfDividingByZero) {
    MovingOnKelRoute* m = Rider(5.f);
    // This replaces the good route from Rider with one whose two points coincide. A step along it
    // would divide the distance by a length of 0 and could turn the factor and the position into
    // NaN.
    m->Route = dg::Ref<KelRoute>(Route("dot", {{3, 0, 3}, {3, 0, 3}}));
    dg::Engine::Step();
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->RouteFactor, 0.f);
    EXPECT_TRUE(std::isfinite(m->transform()->position().x));
    EXPECT_TRUE(log.Contains("MovingOnKelRoute \"rider\": no route of any length to follow"));
    // Being switched off for want of a route is not an arrival, so listeners aren't told of a
    // finish.
    EXPECT_EQ(finished, 0);
}

TEST_F(RoutesTest, HolesAreSplitIntoDownAndUpAndNoneIsLeftOut) {
    auto* holes = dg::GameObject::Create("Holes")->AddComponent<HoleManager>();
    auto hole = [&](const char* name, HoleType type, dg::Transform* parent) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        auto* h = g->AddComponent<KelHole>();
        h->holeType = type;
        return h;
    };
    // An empty list gives null and a log line instead of a random draw from nothing.
    EXPECT_EQ(holes->getHoleDown(), nullptr) << "before any hole is collected";
    EXPECT_TRUE(log.Contains("HoleManager: no downward hole in this scene"));

    KelHole* d0 = hole("d0", HoleType::Down, holes->transform());
    KelHole* u0 = hole("u0", HoleType::Up, holes->transform());
    // A hole of kind None goes into neither list: of the four holes made here, two are counted as
    // down and one as up.
    hole("n0", HoleType::None, holes->transform());
    dg::GameObject* wing = dg::GameObject::Create("wing");
    wing->transform()->SetParent(holes->transform(), false);
    // This hole sits one level deeper, under wing, so it is found only if the search goes below
    // the direct children.
    KelHole* d1 = hole("d1", HoleType::Down, wing->transform());
    holes->Init();
    ASSERT_EQ(holes->holesDown.size(), 2u);
    EXPECT_EQ(holes->holesDown[0].get(), d0);
    EXPECT_EQ(holes->holesDown[1].get(), d1);
    ASSERT_EQ(holes->holesUp.size(), 1u);
    EXPECT_EQ(holes->holesUp[0].get(), u0);
    // The draw may pick either downward hole, so the loop checks membership and not the order or
    // the share of each. With a single upward hole the answer is fixed.
    for (int i = 0; i < 20; ++i) {
        KelHole* drawn = holes->getHoleDown();
        EXPECT_TRUE(drawn == d0 || drawn == d1);
        EXPECT_EQ(holes->getHoleUp(), u0);
    }
    // Collected again after a hole changed kind: the lists are emptied first.
    d1->holeType = HoleType::Up;
    // The lists change from two down and one up to one down and two up. Without the emptying, both
    // would hold three.
    holes->Init();
    EXPECT_EQ(holes->holesDown.size(), 1u);
    EXPECT_EQ(holes->holesUp.size(), 2u);
}

TEST_F(RoutesTest, TheButchersArenaIsOneAndTellsWhetherAPointIsAtAnAttackPosition) {
    auto* arena = dg::GameObject::Create("Arena")->AddComponent<ButcherPositionManager>();
    for (Vector3 p : {Vector3(0, 0, 10), Vector3(6, 0, 10)}) {
        dg::GameObject* at = dg::GameObject::Create("GunAttackPos");
        at->transform()->set_position(p);
        // The place in this list is the index IsAtPos takes. The objects share one name, so the
        // name can't tell the positions apart.
        arena->GunAttackPos.emplace_back(at->transform());
    }
    // The distance must be strictly under 1, and height counts: the point 1 unit above position 0
    // is refused although it lies right over it. The index names the one position to test, so
    // standing on position 1 doesn't count for 0, and an index outside the list gives false.
    struct Case {
        const char* name;
        Vector3 point;
        int index;
        bool at;
    } cases[] = {
        {"on position 0", {0, 0, 10}, 0, true},
        {"just under 1 unit off", {0.99f, 0, 10}, 0, true},
        {"exactly 1 unit off", {0, 1, 10}, 0, false},
        {"on position 1, asked about 0", {6, 0, 10}, 0, false},
        {"on position 1", {6, 0, 10.5f}, 1, true},
        {"an index past the end", {6, 0, 10}, 2, false},
        {"a negative index", {0, 0, 10}, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(arena->IsAtPos(c.point, c.index), c.at) << c.name;

    EXPECT_EQ(ButcherPositionManager::instance(), arena);
    // The Ref tests false once its object is destroyed, which a raw pointer couldn't show.
    dg::Ref<dg::GameObject> second(dg::GameObject::Create("Arena2"));
    second->AddComponent<ButcherPositionManager>();
    // The check comes after a frame, which gives the engine time to carry out the removal. The
    // first arena must remain the instance throughout.
    dg::Engine::Step();
    EXPECT_FALSE(second) << "a second arena removes its own object";
    EXPECT_EQ(ButcherPositionManager::instance(), arena);
}

} // namespace
