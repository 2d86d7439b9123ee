// Clip assets: the JSON format, loading by resource path with a cache, and bad files refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

using dg::AnimatedProperty;
using dg::AnimationClip;

// Each test writes its own JSON below a temporary directory that serves as the asset root, then
// loads it by a path without the extension: "Anim/A" is read from Anim/A.json. A refused load
// gives a null clip, and its reason is looked for in the captured log.
class ClipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(dir.path());
    }
    // Both the path and the property must match exactly; null means the clip has no such track.
    // The result points into the clip's own track list, so use it only while the clip lives and
    // its tracks are unchanged.
    const dg::AnimationTrack* TrackOf(const AnimationClip& c, const std::string& path, const std::string& property) {
        for (auto& t : c.tracks()) if (t.path == path && t.property == property) return &t;
        return nullptr;
    }
    testing_support::TempDir dir;
};

TEST_F(ClipTest, LoadsEveryPartOfTheFormat) {
    // The last key lies at 1 while the length says 1.5, and the event at 1.3 is written before the
    // one at 0.2, so the checks below can tell an authored length from a derived one and a sorted
    // list from file order.
    dir.Write("Anim/Hand/Reload.json", R"({
      "length": 1.5, "frameRate": 30, "wrapMode": "ClampForever",
      "tracks": [
        {"path": "Arm/Hand", "property": "localPosition.x", "keys": [[0, 0], [0.5, 2, 0, 0], [1, 0]],
         "postWrapMode": "Loop"},
        {"path": "Arm", "property": "localPosition", "keys": [[0, 0, 0, 0], [1, 2, 4, 6]]},
        {"path": "Arm", "property": "localRotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
        {"path": "Gun", "property": "localRotation", "keys": [[0, 0, 0, 0, 1], [1, 0, -0.7071068, 0, -0.7071068]]},
        {"path": "", "property": "localScale", "interpolation": "constant", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]},
        {"path": "Bar", "property": "color.a", "component": "SpriteRenderer", "keys": [[0, 1], [1, 0]]}
      ],
      "events": [{"time": 1.3, "functionName": "EndHandAnimationEvt", "int": 4},
                 {"time": 0.2, "functionName": "StartHandAnimationEvt", "float": 0.25, "string": "s"}]
    })");
    auto c = AnimationClip::Load("Anim/Hand/Reload");
    // The log is indexed only when it holds a line, so a load that fails silently still reports
    // cleanly.
    ASSERT_NE(c, nullptr) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(c->name(), "Reload") << "named after the file when the clip has no name";
    EXPECT_EQ(c->path(), "Anim/Hand/Reload");
    EXPECT_FLOAT_EQ(c->length(), 1.5f) << "the authored length wins over the keys";
    EXPECT_FLOAT_EQ(c->frameRate(), 30.f);
    EXPECT_EQ(c->wrapMode(), dg::WrapMode::ClampForever);

    const auto* hx = TrackOf(*c, "Arm/Hand", "localPosition.x");
    ASSERT_NE(hx, nullptr);
    EXPECT_EQ(hx->kind, AnimatedProperty::PositionX);
    // Sampled exactly on the middle key, so the answer is that key's value however the curve bends
    // between keys.
    EXPECT_FLOAT_EQ(hx->curve.Evaluate(0.5f), 2.f);
    EXPECT_EQ(hx->curve.postWrapMode(), dg::WrapMode::Loop);

    // A vector track becomes one linear curve per component.
    const auto* ay = TrackOf(*c, "Arm", "localPosition.y");
    ASSERT_NE(ay, nullptr);
    // The y values run from 0 to 4 over one second, so a quarter of the way gives 1; x would give
    // 0.5 and z 1.5, which shows that the right component was taken.
    EXPECT_FLOAT_EQ(ay->curve.Evaluate(0.25f), 1.f);
    // Three numbers under localRotation are Euler angles; four are a quaternion, kept on one hemisphere.
    ASSERT_NE(TrackOf(*c, "Arm", "localEulerAngles.y"), nullptr);
    // The track was written as localRotation but is stored under localEulerAngles; y turns from 0
    // to 90, hence 45 halfway.
    EXPECT_FLOAT_EQ(TrackOf(*c, "Arm", "localEulerAngles.y")->curve.Evaluate(0.5f), 45.f);
    const auto* gw = TrackOf(*c, "Gun", "localRotation.w");
    ASSERT_NE(gw, nullptr);
    // The keys' dot product is 1 * -0.7071068, which is negative, so the second key is negated.
    // Both signs mean the same rotation, but blending w from 1 to -0.707 would pass through zero
    // and turn the long way round.
    EXPECT_NEAR(gw->curve.Evaluate(1.f), 0.7071068f, 1e-6f) << "the second key was flipped to the first's side";
    // Constant interpolation steps.
    EXPECT_FLOAT_EQ(TrackOf(*c, "", "localScale.z")->curve.Evaluate(0.49f), 1.f);

    const auto* alpha = TrackOf(*c, "Bar", "color.a");
    ASSERT_NE(alpha, nullptr);
    // A property that is not part of the transform stays a named float, and the component name
    // says which component receives it.
    EXPECT_EQ(alpha->kind, AnimatedProperty::Float);
    EXPECT_EQ(alpha->component, "SpriteRenderer");

    // The four paths are "Arm/Hand", "Arm", "Gun" and the empty one. "Arm" has both a position and
    // a rotation track but counts once, and "Bar" goes to the float tracks instead.
    ASSERT_EQ(c->bones().size(), 4u) << "transform tracks grouped per bone path";
    ASSERT_EQ(c->floatTracks().size(), 1u);

    ASSERT_EQ(c->events().size(), 2u);
    EXPECT_EQ(c->events()[0].functionName, "StartHandAnimationEvt") << "events are kept in time order";
    EXPECT_EQ(c->events()[1].intParameter, 4);
    // A parameter missing from the JSON stays unset instead of becoming 0, because the event's
    // argument is chosen by which parameters are set.
    EXPECT_FALSE(c->events()[1].floatParameter.has_value());
}

TEST_F(ClipTest, LengthComesFromTheKeysWhenNotGiven) {
    dir.Write("Anim/A.json", R"({"tracks": [{"property": "localPosition.x", "keys": [[0, 0], [0.75, 1]]},
                                             {"path": "B", "property": "color.r", "keys": [[0, 0], [1.25, 1]]}]})");
    auto c = AnimationClip::Load("Anim/A");
    ASSERT_NE(c, nullptr);
    // The latest key of any track decides: 0.75 on the bone track, 1.25 on the float track. Float
    // tracks therefore count as well.
    EXPECT_FLOAT_EQ(c->length(), 1.25f);
    EXPECT_EQ(c->wrapMode(), dg::WrapMode::Default);
}

TEST_F(ClipTest, LoadsAreCachedAndShared) {
    dir.Write("Anim/A.json", R"({"length": 1})");
    auto a = AnimationClip::Load("Anim/A");
    auto b = AnimationClip::Load("Anim/A");
    ASSERT_NE(a, nullptr);
    // This compares the pointers, not the contents: both loads must return the same object.
    EXPECT_EQ(a, b) << "one clip per path";
    a->AddEvent(dg::AnimationEvent(0.5f, "Late"));
    EXPECT_EQ(b->events().size(), 1u) << "an event added at run time is on the shared clip";
    auto own = a->Clone();
    own->AddEvent(dg::AnimationEvent(0.1f, "Mine"));
    EXPECT_EQ(a->events().size(), 1u) << "a clone has its own events";
    AnimationClip::ClearCache();
    // The old clip is still held by a, so a newly loaded one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(AnimationClip::Load("Anim/A"), a) << "loaded again after the cache is cleared";
}

// Each case pairs a broken text with a piece of the log line it must cause. The oversized event
// int, for example, is 3000000000, above the 32-bit limit of 2147483647.
TEST_F(ClipTest, BadClipsAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        const char* text;
        const char* fragment;
    } cases[] = {
        {"not JSON", "{\"length\": ", "not valid JSON"},
        {"unknown clip field", R"({"lenght": 1})", "lenght: unknown field"},
        {"negative length", R"({"length": -1})", "length: must not be negative"},
        {"unknown wrap mode", R"({"wrapMode": "Forever"})", "wrapMode: expected Default, Once"},
        {"a track without property", R"({"tracks": [{"path": "A", "keys": [[0, 1]]}]})", "tracks[0]: a track needs"},
        {"a track without keys", R"({"tracks": [{"property": "color.a", "keys": []}]})", "tracks[0].keys"},
        {"a bad scalar key", R"({"tracks": [{"property": "color.a", "keys": [[0, "x"]]}]})", "field \"keys[0]\": expected a number"},
        {"a short vector key", R"({"tracks": [{"property": "localPosition", "keys": [[0, 1, 2]]}]})",
         "tracks[0].keys[0]: expected [time, x, y, z]"},
        {"mixed vector keys", R"({"tracks": [{"property": "localRotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 0, 1]]}]})",
         "the same number of values"},
        {"times going back", R"({"tracks": [{"property": "localScale", "keys": [[1, 1, 1, 1], [0, 2, 2, 2]]}]})",
         "key times must increase"},
        {"a quaternion position", R"({"tracks": [{"property": "localPosition", "keys": [[0, 0, 0, 0, 1]]}]})",
         "only localRotation takes quaternion keys"},
        {"component on a bone track", R"({"tracks": [{"property": "localPosition.x", "component": "X", "keys": [[0, 1]]}]})",
         "only named float tracks take a component"},
        {"an event without a name", R"({"events": [{"time": 0}]})", "needs a \"functionName\""},
        {"an event without a time", R"({"events": [{"functionName": "A"}]})", "needs a \"time\""},
        {"an event int too large", R"({"events": [{"time": 0, "functionName": "A", "int": 3000000000}]})",
         "expected a 32-bit integer"},
        {"an unknown event field", R"({"events": [{"time": 0, "functionName": "A", "bool": true}]})",
         "events[0].bool: unknown field"},
    };
    for (const Case& c : cases) {
        dir.Write("Anim/Bad.json", c.text);
        // All cases share one file path, so the cache and the log are emptied each round;
        // otherwise a result or message left by an earlier case could satisfy this one.
        AnimationClip::ClearCache();
        log.Clear();
        EXPECT_EQ(AnimationClip::Load("Anim/Bad"), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.name << ": " << (log.lines().empty() ? "(no line)" : log.lines()[0]);
        EXPECT_TRUE(log.Contains("Anim/Bad.json")) << c.name << ": the file is named";
    }
}

TEST_F(ClipTest, MissingAndRefusedPaths) {
    EXPECT_EQ(AnimationClip::Load("Anim/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("no clip at \"Anim/Nothing\""));
    // Cleared so that the next check sees only the lines of the second load, whose path climbs out
    // of the asset root.
    log.Clear();
    EXPECT_EQ(AnimationClip::Load("../etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains("refused"));
}

TEST(AnimationEvent, ArgumentPrefersStringThenFloatThenInt) {
    struct Case {
        const char* name;
        std::optional<int> i;
        std::optional<float> f;
        std::optional<std::string> s;
        dg::MessageArg expected;
    } cases[] = {
        {"nothing set: int 0", {}, {}, {}, 0},
        {"int", 7, {}, {}, 7},
        {"float over int", 7, 0.5f, {}, 0.5f},
        {"string over both", 7, 0.5f, std::string("x"), std::string("x")},
        {"empty string still counts", {}, {}, std::string(), std::string()},
    };
    for (const Case& c : cases) {
        dg::AnimationEvent e(0.f, "F");
        e.intParameter = c.i;
        e.floatParameter = c.f;
        e.stringParameter = c.s;
        EXPECT_EQ(e.argument(), c.expected) << c.name;
    }
}

TEST(AnimationClipCurves, SetCurveReplacesAndRemoves) {
    AnimationClip c("C");
    c.SetCurve("A", "localPosition.x", dg::AnimationCurve::Linear(0, 0, 2, 1));
    // The same path and property replace the first curve, and the length is worked out anew,
    // falling from 2 to 1.
    c.SetCurve("A", "localPosition.x", dg::AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(c.tracks().size(), 1u);
    EXPECT_FLOAT_EQ(c.length(), 1.f);
    auto v = c.version();
    // Setting a curve without keys is how a track is removed.
    c.SetCurve("A", "localPosition.x", dg::AnimationCurve());
    EXPECT_TRUE(c.tracks().empty());
    EXPECT_NE(c.version(), v) << "players see the change and bind again";
    EXPECT_EQ(AnimationClip::PropertyOf("localEulerAngles.z"), AnimatedProperty::EulerZ);
    // A name that is no known transform property is accepted as a float instead of being rejected.
    EXPECT_EQ(AnimationClip::PropertyOf("_Alpha"), AnimatedProperty::Float);
}

} // namespace
