// The scripted player's head turn: toward the target on each axis, by a share of the error, never past the
// step a frame allows, and still for a target straight ahead or a view with no direction.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ScriptedAim.h"

namespace {

using KelProject::ScriptedAim;
using dg::Vector3;

TEST(ScriptedAimTest, TheHeadTurnsTowardTheTargetWithinTheFramesStep) {
    struct Case {
        const char* name;
        Vector3 forward, target;
        float maxStep;
        float yawSign, pitchSign; // expected sign of each axis (0: no turn)
        bool clamped;             // the turn is the full step on the larger axis
    };
    const Case cases[] = {
        {"ahead", {0, 0, 1}, {0, 0, 10}, 5.f, 0, 0, false},
        {"to the right", {0, 0, 1}, {1, 0, 10}, 5.f, +1, 0, false},
        {"to the left", {0, 0, 1}, {-1, 0, 10}, 5.f, -1, 0, false},
        {"below", {0, 0, 1}, {0, -1, 10}, 5.f, 0, +1, false},
        {"above", {0, 0, 1}, {0, 1, 10}, 5.f, 0, -1, false},
        {"behind, on the right", {0, 0, 1}, {1, 0, -10}, 4.f, +1, 0, true},
        {"across the yaw wrap", {-0.1f, 0, -1}, {0.1f, 0, -1}, 90.f, -1, 0, false},
        {"no view direction", {0, 0, 0}, {1, 0, 10}, 5.f, 0, 0, false},
    };
    for (const Case& c : cases) {
        const dg::Vector2 turn = ScriptedAim::TurnToward({0, 0, 0}, c.forward, c.target, c.maxStep);
        auto sign = [](float v) { return v > 1e-4f ? 1.f : v < -1e-4f ? -1.f : 0.f; };
        EXPECT_EQ(sign(turn.x), c.yawSign) << c.name << ": yaw " << turn.x;
        EXPECT_EQ(sign(turn.y), c.pitchSign) << c.name << ": pitch " << turn.y;
        EXPECT_LE(std::fabs(turn.x), c.maxStep) << c.name;
        EXPECT_LE(std::fabs(turn.y), c.maxStep) << c.name;
        if (c.clamped) EXPECT_FLOAT_EQ(std::fabs(turn.x), c.maxStep) << c.name;
    }
}

} // namespace
