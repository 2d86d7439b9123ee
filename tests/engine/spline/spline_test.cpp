// Splines: where the curve passes, how long it is, the distance and nearest-point queries, and authoring.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/spline/Spline.h"
#include "support/EngineFixture.h"

namespace {

using dg::Spline;
using dg::SplineMode;
using dg::Vector3;

class SplineTest : public testing_support::EngineTest {
protected:
    // Puts the spline on a new object of its own and fills in the fields before any query runs.
    // Tests that pass only points get an open Catmull-Rom curve.
    Spline* Make(std::vector<Vector3> points, SplineMode mode = SplineMode::CatmullRom, bool closed = false) {
        auto* s = dg::GameObject::Create("path")->AddComponent<Spline>();
        s->controlPoints = std::move(points);
        s->mode = mode;
        s->closed = closed;
        return s;
    }
};

// Compares each axis separately, so a failure shows which one is off. The reported line lies in
// this helper, which is why loops add SCOPED_TRACE to identify the case.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(SplineTest, CatmullRomPassesThroughEveryControlPoint) {
    const std::vector<Vector3> pts = {{0, 0, 0}, {2, 1, 0}, {4, 0, 3}, {5, -2, 6}, {9, 0, 7}};
    Spline* open = Make(pts);
    // Five points on an open curve make four segments of equal share in the fraction, so point i
    // lies at i / 4.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(open->GetPoint(static_cast<float>(i) / 4.f), pts[i]);
    }
    Spline* loop = Make(pts, SplineMode::CatmullRom, true);
    // Closing the curve adds a fifth segment from the last point back to the first, so the step
    // becomes 1 / 5. That is also why 1.2 below wraps to 0.2 and lands on pts[1].
    for (std::size_t i = 0; i < pts.size(); ++i) ExpectNear(loop->GetPoint(static_cast<float>(i) / 5.f), pts[i]);
    ExpectNear(loop->GetPoint(1.f), pts[0]); // closed: fractions wrap
    ExpectNear(loop->GetPoint(1.2f), pts[1]);
    ExpectNear(open->GetPoint(1.7f), pts.back()); // open: they clamp
    ExpectNear(open->GetPoint(-3.f), pts.front());
}

TEST_F(SplineTest, BezierPassesThroughItsAnchorsAndMissesItsHandles) {
    // Seven points form two cubics that share the anchor at index 3. Each covers half of the
    // fraction range, which puts that anchor at 0.5.
    Spline* s = Make({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {4, -4, 0}, {8, -4, 0}, {8, 0, 0}}, SplineMode::Bezier);
    ExpectNear(s->GetPoint(0.f), {0, 0, 0});
    ExpectNear(s->GetPoint(0.5f), {4, 0, 0});
    ExpectNear(s->GetPoint(1.f), {8, 0, 0});
    ExpectNear(s->GetPoint(0.25f), {2, 3, 0}); // the middle of the first cubic: (p0 + 3 p1 + 3 p2 + p3) / 8
    // Leaves the first anchor towards its handle.
    ExpectNear(s->GetTangent(0.f), {0, 1, 0});
}

TEST_F(SplineTest, AStraightRowIsAsLongAsTheLineAndEvenlyPaced) {
    for (SplineMode mode : {SplineMode::CatmullRom, SplineMode::Bezier}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Seven points suit both modes: six Catmull-Rom segments, or two cubics since 7 = 3 * 2 +
        // 1. The handles lie at thirds, so the Bezier is evenly paced too.
        Spline* s = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, mode);
        EXPECT_NEAR(s->GetLength(), 6.f, 1e-4f);
        ExpectNear(s->GetPointAtDistance(2.5f), {2.5f, 0, 0});
        EXPECT_NEAR(s->DistanceAtFraction(0.5f), 3.f, 1e-4f);
        EXPECT_NEAR(s->FractionAtDistance(6.f), 1.f, 1e-6f);
        // On an open curve a distance past the end stops at the last point.
        ExpectNear(s->GetPointAtDistance(100.f), {6, 0, 0});
        // Looking along the row.
        ExpectNear(s->GetOrientation(0.3f) * Vector3::forward(), {1, 0, 0});
    }
}

TEST_F(SplineTest, ACurvedLengthMatchesTheCircleItFollows) {
    // A closed Catmull-Rom through 16 points of a circle of radius 10 runs within a hair of its circumference.
    std::vector<Vector3> ring;
    // The first point is not repeated at the end; the closed flag supplies the sixteenth segment.
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16.f;
        ring.push_back({10.f * std::cos(a), 0.f, 10.f * std::sin(a)});
    }
    Spline* s = Make(ring, SplineMode::CatmullRom, true);
    EXPECT_NEAR(s->GetLength(), 2.f * 3.14159265f * 10.f, 0.1f);
    // A closed curve wraps distances as it does fractions: one and a quarter laps give the same
    // place as a quarter lap.
    EXPECT_NEAR(s->FractionAtDistance(s->GetLength() * 1.25f), s->FractionAtDistance(s->GetLength() * 0.25f), 1e-5f);
}

TEST_F(SplineTest, NearestPoint) {
    Spline* line = Make({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 point;
        float fraction;
        float distance;
    };
    // Fractions follow from the row being 10 long, so x = 3 is 0.3. Beyond either end the nearest
    // point is the end itself: from (13, 4, 0) to (10, 0, 0) is 3 across and 4 up, hence 5.
    const Case cases[] = {
        {"beside the middle", {3, 4, 0}, {3, 0, 0}, 0.3f, 4.f},
        {"on the curve", {7, 0, 0}, {7, 0, 0}, 0.7f, 0.f},
        {"before the start", {-3, 0, 4}, {0, 0, 0}, 0.f, 5.f},
        {"past the end", {13, 4, 0}, {10, 0, 0}, 1.f, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spline::Nearest n = line->FindNearest(c.from);
        ExpectNear(n.point, c.point, 1e-3f);
        EXPECT_NEAR(n.fraction, c.fraction, 1e-4f);
        EXPECT_NEAR(n.distance, c.distance, 1e-3f);
    }
    // On a bend, against a dense walk of the whole curve.
    Spline* bend = Make({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    for (Vector3 from : {Vector3(2, 0, 6), Vector3(5, 3, 5), Vector3(12, 0, 12), Vector3(-4, 1, 8)}) {
        const Spline::Nearest n = bend->FindNearest(from);
        // Starts at infinity so that the first sample replaces it. The walk takes 20001 samples,
        // both ends included, and serves as an independent answer to compare with.
        float best = INFINITY;
        for (int i = 0; i <= 20000; ++i) best = std::min(best, Vector3::Distance(from, bend->GetPoint(i / 20000.f)));
        EXPECT_NEAR(n.distance, best, 1e-3f) << from.x << "," << from.y << "," << from.z;
        // The fraction and the distance must describe the same point, so evaluating the curve at
        // that fraction has to give the distance back.
        EXPECT_NEAR(Vector3::Distance(bend->GetPoint(n.fraction), from), n.distance, 1e-4f);
    }
}

TEST_F(SplineTest, ChildrenAreTheControlPointsAndMovingOneReshapesTheCurve) {
    // No control points are set here, so the curve comes from the three children at x = 0, 4 and
    // 8, in child order.
    auto* s = dg::GameObject::Create("route")->AddComponent<Spline>();
    for (int i = 0; i < 3; ++i) {
        dg::GameObject* node = dg::GameObject::Create("node");
        node->transform()->SetParent(s->transform());
        node->transform()->set_position({static_cast<float>(4 * i), 0, 0});
    }
    EXPECT_NEAR(s->GetLength(), 8.f, 1e-4f);
    // Moves the last node without telling the spline, whose next query must already see it. The
    // straight chords alone now measure 4 + 7.2, well above the limit of 9.
    s->transform()->GetChild(2)->set_position({8, 6, 0});
    ExpectNear(s->GetPoint(1.f), {8, 6, 0});
    EXPECT_GT(s->GetLength(), 9.f);
    // Authored points are in the object's own space: moving the object carries the curve.
    Spline* local = Make({{0, 0, 0}, {1, 0, 0}});
    local->transform()->set_position({0, 0, 5});
    ExpectNear(local->GetPoint(1.f), {1, 0, 5});
}

TEST_F(SplineTest, DegenerateCurvesAnswerWithoutFailing) {
    // With no points at all, the curve answers with the position of its object.
    Spline* none = Make({});
    none->transform()->set_position({1, 2, 3});
    ExpectNear(none->GetPoint(0.5f), {1, 2, 3});
    EXPECT_EQ(none->GetLength(), 0.f);
    // The length is 0 here, so a plain division of distance by length would not give a usable
    // fraction.
    EXPECT_EQ(none->FractionAtDistance(3.f), 0.f);
    Spline* one = Make({{4, 4, 4}});
    ExpectNear(one->FindNearest({0, 0, 0}).point, {4, 4, 4});
    Spline* same = Make({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(same->GetLength(), 0.f);
    // Coinciding points have no direction to look along; normalising a zero vector would put NaN
    // into the rotation.
    const dg::Quaternion q = same->GetOrientation(0.5f);
    EXPECT_TRUE(std::isfinite(q.w));
    // Must come before the next spline is queried, because that one is expected to log a message
    // about its point count.
    EXPECT_FALSE(log.Contains("Bezier"));
    // Five points do not fit 3n + 1. The first four make one cubic and the fraction range covers
    // just that, so 1 gives (4, 0, 0) and not (5, 0, 0).
    Spline* shortBezier = Make({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, SplineMode::Bezier);
    ExpectNear(shortBezier->GetPoint(1.f), {4, 0, 0}); // the fifth point starts no cubic
    EXPECT_TRUE(log.Contains("3n + 1"));
    // NaN fails every comparison, so an ordinary clamp can let it through. The expected answer is
    // the object's position without points, and the start of the curve otherwise.
    ExpectNear(none->GetPoint(std::nanf("")), {1, 2, 3});
    ExpectNear(shortBezier->GetPoint(std::nanf("")), {0, 0, 0});
}

TEST_F(SplineTest, AuthoredInSceneJson) {
    const auto objects = nlohmann::json::parse(R"([{"name": "Route", "components": [
        {"type": "Spline", "mode": "Bezier", "closed": false,
         "controlPoints": [[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3]]}]}])");
    const dg::BuildResult r = dg::BuildObjects(objects, "Scenes/Test.json", nullptr, 0, true);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.roots.size(), 1u);
    const auto* s = r.roots[0]->GetComponent<Spline>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mode, SplineMode::Bezier);
    EXPECT_NEAR(s->GetLength(), 3.f, 1e-4f);
    // An unknown mode name has to be reported as a build error that names the field, so the author
    // of the scene can find it.
    const auto bad = nlohmann::json::parse(R"([{"name": "Route", "components": [{"type": "Spline", "mode": "Hermite"}]}])");
    const dg::BuildResult e = dg::BuildObjects(bad, "Scenes/Test.json", nullptr, 0, true);
    ASSERT_FALSE(e.errors.empty());
    EXPECT_NE(e.errors.front().find("Spline.mode"), std::string::npos) << e.errors.front();
}

} // namespace
