// The timetable's inline curve reader must give what dg::AnimationCurve::Evaluate gives, to the bit: every
// timetable depends on it, and a change on either side would otherwise shift arrivals silently.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/MapZombieGenerator.h"

namespace timetable_test {
namespace {

using dg::AnimationCurve;
using dg::Keyframe;
using KelProject::TimetableCurve;

bool SameBits(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

AnimationCurve Unsorted() {
    // set_keys cannot sort keys around a NaN time; the reader must leave such a curve to the engine.
    AnimationCurve c;
    c.set_keys({Keyframe(0.f, 1.f), Keyframe(std::numeric_limits<float>::quiet_NaN(), 5.f), Keyframe(0.4f, 2.f),
                Keyframe(1.f, 3.f)});
    return c;
}

AnimationCurve Wrapped(dg::WrapMode mode) {
    AnimationCurve c({Keyframe(0.2f, 1.f, 0.f, 2.f), Keyframe(0.6f, 3.f, -1.f, 0.f)});
    c.set_preWrapMode(mode);
    c.set_postWrapMode(mode);
    return c;
}

TEST(TimetableCurveTest, ReadsAsTheEngineCurveToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AnimationCurve curve;
    } cases[] = {
        {"no keys", AnimationCurve()},
        {"one key", AnimationCurve({Keyframe(0.5f, 2.f)})},
        {"linear", AnimationCurve::Linear(0, 1, 1, 3)},
        {"ease in and out", AnimationCurve::EaseInOut(0, 1, 1, 2)},
        {"constant", AnimationCurve::Constant(0, 1, 1)},
        {"four keys with tangents",
         AnimationCurve({Keyframe(0, 0.5f), Keyframe(0.3f, 2.f, 1.f, -1.f), Keyframe(0.6f, 0.05f), Keyframe(1, 20)})},
        {"a step", AnimationCurve({Keyframe(0, 0.5f), Keyframe(0.5f, 2.f, 0.f, inf), Keyframe(1, 1)})},
        {"two keys at one time", AnimationCurve({Keyframe(0, 1), Keyframe(0.5f, 2), Keyframe(0.5f, 4), Keyframe(1, 0)})},
        {"keys inside the progress", AnimationCurve({Keyframe(0.25f, -1.f, 3.f, 3.f), Keyframe(0.75f, 4.f, -2.f, 1.f)})},
        {"a NaN key time", Unsorted()},
        {"looping", Wrapped(dg::WrapMode::Loop)},
        {"ping-pong", Wrapped(dg::WrapMode::PingPong)},
    };
    // A dense sweep of the progress and beyond it, every key time and its neighbours, and the odd values.
    std::vector<float> times;
    for (int i = -512; i <= 1536; ++i) times.push_back(static_cast<float>(i) / 1024.f);
    for (int i = 0; i < 997; ++i) times.push_back(static_cast<float>(i) / 997.f);
    times.insert(times.end(), {-inf, inf, std::numeric_limits<float>::quiet_NaN(), -0.f, 1e-30f, 1e30f});
    for (const Case& c : cases) {
        std::vector<float> at = times;
        for (const Keyframe& k : c.curve.keys()) {
            at.push_back(k.time);
            at.push_back(std::nextafter(k.time, -inf));
            at.push_back(std::nextafter(k.time, inf));
        }
        const TimetableCurve reader(c.curve);
        for (const float t : at) {
            const float want = c.curve.Evaluate(t);
            const float got = reader.Evaluate(t);
            EXPECT_TRUE(SameBits(got, want)) << c.name << " at t=" << t << ": " << got << " instead of " << want;
        }
    }
}

} // namespace
} // namespace timetable_test
