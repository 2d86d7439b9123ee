// Curves: Hermite segments, wrap modes outside the keys, key editing, and curves authored in scene files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Registry.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

using dg::AnimationCurve;
using dg::Keyframe;
using dg::WrapMode;

const float kInf = std::numeric_limits<float>::infinity();

// The curve is taken by value, so the table below can wrap the same line in several ways while its
// plain rows still see the default modes.
AnimationCurve Wrapped(AnimationCurve c, WrapMode pre, WrapMode post) {
    c.set_preWrapMode(pre);
    c.set_postWrapMode(post);
    return c;
}

TEST(AnimationCurve, EvaluatesByTable) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    // Flat tangents make the segment 3s^2 - 2s^3. At 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // where a straight line gives 0.25. Both give 0.5 at the midpoint, so only the quarter row
    // tells them apart.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // out slope 1 at 0, in slope -1 at 1: a hump s - s^2 between two zero keys.
    const AnimationCurve hump{Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)};
    // An infinite tangent has no usable value in the Hermite formula, so the segment holds its
    // left key: 2 at 0.99, then 5 at exactly 1.
    const AnimationCurve step{Keyframe(0, 2, 0, kInf), Keyframe(1, 5, 0, 0)};
    const AnimationCurve three{Keyframe(0, 0), Keyframe(1, 10), Keyframe(2, 0)};
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        {"linear inside", line, 0.25f, 0.25f},
        {"linear at the last key", line, 1.f, 1.f},
        {"clamped after", line, 7.f, 1.f},
        {"clamped before", line, -3.f, 0.f},
        {"ease in-out at a quarter (flat tangents)", ease, 0.25f, 0.15625f},
        {"ease in-out midpoint", ease, 0.5f, 0.5f},
        {"tangents shape the segment", hump, 0.5f, 0.25f},
        {"an infinite tangent holds the value", step, 0.99f, 2.f},
        {"the step lands on the next key", step, 1.f, 5.f},
        {"middle key", three, 1.f, 10.f},
        {"second segment", three, 1.5f, 5.f},
        {"loop after the end", Wrapped(line, WrapMode::Clamp, WrapMode::Loop), 1.25f, 0.25f},
        {"loop two spans later", Wrapped(line, WrapMode::Clamp, WrapMode::Loop), 2.75f, 0.75f},
        {"ping-pong after the end", Wrapped(line, WrapMode::Clamp, WrapMode::PingPong), 1.25f, 0.75f},
        {"loop before the start", Wrapped(line, WrapMode::Loop, WrapMode::Clamp), -0.25f, 0.75f},
        {"ping-pong before the start", Wrapped(line, WrapMode::PingPong, WrapMode::Clamp), -0.25f, 0.25f},
        {"once clamps like clamp", Wrapped(line, WrapMode::Once, WrapMode::ClampForever), 3.f, 1.f},
        {"no keys reads 0", AnimationCurve(), 0.5f, 0.f},
        {"one key everywhere", AnimationCurve{Keyframe(3, 4)}, -10.f, 4.f},
        {"NaN reads the first key", line, std::numeric_limits<float>::quiet_NaN(), 0.f},
        {"infinity clamps even when looping", Wrapped(line, WrapMode::Loop, WrapMode::Loop), kInf, 1.f},
    };
    // Wrapping folds the time into the key span. With a span of 1, loop turns 2.75 and -0.25 both
    // into 0.75, while ping-pong reflects 1.25 to 2 - 1.25 = 0.75 and -0.25 to 0.25. NaN and
    // infinity cannot be folded, so each has its own row and a fixed result.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, HintFollowsSamplingInAnyOrder) {
    AnimationCurve c{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 4), Keyframe(3, 9)};
    int hint = -1;
    // Forwards, backwards and jumping: the hint is only a starting guess and never changes the value.
    for (float t : {0.1f, 0.5f, 1.2f, 2.9f, 0.3f, 2.1f, 1.0f, 3.f, -1.f, 1.7f}) {
        // The call without a hint supplies the expected value. The times include the inner key
        // 1.0, the last key 3 and -1 before the first key, where a wrong segment is easily picked.
        EXPECT_FLOAT_EQ(c.Evaluate(t, hint), c.Evaluate(t)) << "t=" << t;
    }
    // Four keys make segments 0 to 2, so 1000 cannot be used as an index as it stands; 2.5 must
    // still land in the last segment.
    hint = 1000; // a stale hint from a longer curve
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f, hint), c.Evaluate(2.5f));
}

TEST(AnimationCurve, KeyEditing) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1.f, 10.f), 0);
    // Indexes are positions in time order, not in order of adding: this key goes in front and the
    // one at time 1 moves to index 1.
    EXPECT_EQ(c.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(c.AddKey(1.f, 3.f), -1) << "a second key at the same time is refused";
    EXPECT_EQ(c.AddKey(2.f, 0.f), 2);
    // The middle key took the slope between its neighbours when it was added alone; the later keys keep theirs.
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c[1].value, 10.f);
    EXPECT_FLOAT_EQ(c[0].outTangent, 10.f) << "first key: slope to its only neighbour";
    EXPECT_FLOAT_EQ(c[2].inTangent, -10.f) << "last key: slope from its only neighbour";

    // The times 0, 1, 2 become 1, 2, 3, so the moved key ends at index 2 and the other two shift
    // down. An index kept from before a move can name a different key afterwards.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3.f, 1.f)), 2) << "moved past the others, it is re-sorted";
    EXPECT_FLOAT_EQ(c.firstTime(), 1.f);
    EXPECT_FLOAT_EQ(c.lastTime(), 3.f);
    // Index 0 is now the key at time 1, and index 1 already holds time 2. Refused moves drop
    // nothing: the curve still has three keys, of which the one valid removal below leaves two.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2.f, 0.f)), -1) << "the time of another key";
    EXPECT_EQ(c.MoveKey(7, Keyframe(9.f, 0.f)), -1);
    c.RemoveKey(1);
    c.RemoveKey(-1);
    EXPECT_EQ(c.length(), 2);

    c.set_keys({Keyframe(2, 2), Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_FLOAT_EQ(c[0].time, 0.f) << "set_keys sorts";
    EXPECT_EQ(AnimationCurve::Constant(0, 2, 7).Evaluate(1.3f), 7.f);
}

// A component with an authored curve, as timetables and effects declare them.
struct CurveHolder : dg::Component {
    AnimationCurve curve;
    std::vector<AnimationCurve> more;
    // These names are both the JSON keys and part of the error texts, as in CurveHolder.curve, so
    // a rename has to be carried into the tests below.
    static void Describe(dg::Fields& f) {
        f.Field("curve", &CurveHolder::curve);
        f.Field("more", &CurveHolder::more);
    }
};
DG_REGISTER_COMPONENT(CurveHolder);

class CurveFieldTest : public testing_support::EngineTest {};

TEST_F(CurveFieldTest, CurvesAreAuthoredFields) {
    // One key is in list form and one in object form, with the later time first so that sorting
    // shows. JSON has no infinite number, hence the tangent as a string.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "T", "components": [{"type": "CurveHolder",
        "curve": {"keys": [[1, 2], {"time": 0, "value": 0, "outTangent": "Infinity"}], "postWrapMode": "PingPong"},
        "more": [[[0, 0, 0, 4], [1, 1, 0, 0]]]}]})"), "Test/Curves");
    dg::GameObject* go = dg::Instantiate(*t);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(t->errors().empty()) << (t->errors().empty() ? "" : t->errors()[0]);
    auto* h = go->GetComponent<CurveHolder>();
    ASSERT_EQ(h->curve.length(), 2);
    EXPECT_FLOAT_EQ(h->curve[0].time, 0.f) << "keys are sorted when read";
    EXPECT_FLOAT_EQ(h->curve.Evaluate(0.5f), 0.f) << "the authored infinite tangent makes a step";
    EXPECT_EQ(h->curve.postWrapMode(), WrapMode::PingPong);
    ASSERT_EQ(h->more.size(), 1u);
    EXPECT_FLOAT_EQ(h->more[0][0].outTangent, 4.f) << "the list form takes [t, v, in, out]";

    // Instantiating the live object copies the curve.
    auto* copy = dg::Instantiate(go)->GetComponent<CurveHolder>();
    EXPECT_EQ(copy->curve, h->curve);
}

TEST_F(CurveFieldTest, BadCurvesAreNamedErrors) {
    struct Case {
        const char* name;
        const char* curve;
        const char* fragment;
    } cases[] = {
        {"a key of three numbers", R"([[0, 1, 2]])", "a key is [time, value]"},
        {"a text value", R"([[0, "x"]])", "expected a number"},
        {"an unknown key field", R"([{"time": 0, "valeu": 1}])", "unknown field"},
        {"an unknown wrap mode", R"({"keys": [], "postWrapMode": "Bounce"})", "unknown enum name"},
        {"not a curve", R"(5)", "expected a curve"},
    };
    for (const Case& c : cases) {
        auto t = dg::Template::FromJson(
            nlohmann::json::parse(std::string(R"({"name": "T", "components": [{"type": "CurveHolder", "curve": )") +
                                  c.curve + "}]}"),
            "Test/BadCurve");
        dg::Instantiate(*t);
        // This must be an ASSERT because the next lines read errors()[0], which an empty list does
        // not have. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_FALSE(t->errors().empty()) << c.name;
        EXPECT_NE(t->errors()[0].find(c.fragment), std::string::npos) << c.name << ": " << t->errors()[0];
        EXPECT_NE(t->errors()[0].find("CurveHolder.curve"), std::string::npos) << c.name << ": " << t->errors()[0];
    }
}

} // namespace
