// The avoidance sampler scores its candidates eight at a time in vector lanes; the one-at-a-time form, with its
// early outs, is the statement of the rules. The two must give the same penalties and choose the same velocity
// to the bit, over neighbours and walls of every kind: near, far, overlapping, touching, none; velocities of
// zero length; candidates tied with the best so far, just above and below it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/nav/Avoidance.h"

namespace {

using dg::nav::Avoidance;

bool SameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true; // which NaN comes out is the compiler's operand order
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Scene {
    std::string name;
    int circlesMin, circlesMax;
    int segmentsMin, segmentsMax;
    float spread;      // obstacles within +-spread of the agent
    float speed;       // velocities up to
    bool zeroVel;      // the agent's own velocities of zero length
    bool touching;     // walls through the agent's place
    bool mirrored;     // neighbours and walls in pairs mirrored across the wanted velocity (equal penalties)
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

// The crowd's settings, with the number of directions, rings and passes of one of the types.
dtObstacleAvoidanceParams Settings(int divs, int rings, int depth, float bias) {
    dtObstacleAvoidanceParams p = Avoidance::defaults();
    p.velBias = bias;
    p.adaptiveDivs = static_cast<unsigned char>(divs);
    p.adaptiveRings = static_cast<unsigned char>(rings);
    p.adaptiveDepth = static_cast<unsigned char>(depth);
    return p;
}

// One agent's surroundings, filled into a sampler.
struct Case {
    float pos[3], vel[3], dvel[3], rad, vmax;
    dtObstacleAvoidanceParams params;

    void Fill(const Scene& s, std::mt19937& rng, Avoidance& a) {
        std::uniform_real_distribution<float> u(-1.f, 1.f), unit(0.f, 1.f);
        pos[0] = u(rng) * 20.f;
        pos[1] = u(rng);
        pos[2] = u(rng) * 20.f;
        rad = 0.2f + unit(rng) * 0.4f;
        vmax = unit(rng) < 0.05f ? 0.f : 0.5f + unit(rng) * 3.f;
        for (int k = 0; k < 3; k += 2) {
            vel[k] = s.zeroVel ? 0.f : u(rng) * s.speed;
            dvel[k] = s.zeroVel ? 0.f : u(rng) * s.speed;
        }
        vel[1] = dvel[1] = 0;
        if (!s.zeroVel && unit(rng) < 0.1f) dvel[0] = dvel[2] = 0; // wanting to stand
        a.reset();
        const int nc = s.circlesMin + static_cast<int>(rng() % static_cast<unsigned>(s.circlesMax - s.circlesMin + 1));
        for (int i = 0; i < nc; ++i) {
            float p[3] = {pos[0] + u(rng) * s.spread, pos[1], pos[2] + u(rng) * s.spread};
            float v[3] = {u(rng) * s.speed, 0, u(rng) * s.speed}, dv[3] = {u(rng) * s.speed, 0, u(rng) * s.speed};
            if (unit(rng) < 0.1f) v[0] = v[2] = dv[0] = dv[2] = 0;
            if (unit(rng) < 0.1f) std::memcpy(p, pos, sizeof p); // on the agent's own spot
            const float r = 0.2f + unit(rng) * 0.4f;
            a.addCircle(p, r, v, dv);
            if (s.mirrored && i + 1 < nc) {
                // The same neighbour mirrored across the x axis (the wanted velocity there is along x).
                const float q[3] = {p[0], p[1], 2 * pos[2] - p[2]};
                const float w[3] = {v[0], 0, -v[2]}, dw[3] = {dv[0], 0, -dv[2]};
                a.addCircle(q, r, w, dw);
                ++i;
            }
        }
        const int ns = s.segmentsMin + static_cast<int>(rng() % static_cast<unsigned>(s.segmentsMax - s.segmentsMin + 1));
        for (int i = 0; i < ns; ++i) {
            float p[3] = {pos[0] + u(rng) * s.spread, pos[1], pos[2] + u(rng) * s.spread};
            float q[3] = {p[0] + u(rng) * 4.f, pos[1], p[2] + u(rng) * 4.f};
            if (s.touching && unit(rng) < 0.5f) {
                // A wall through the agent's place, either way round.
                const float dx = u(rng), dz = u(rng);
                p[0] = pos[0] - dx;
                p[2] = pos[2] - dz;
                q[0] = pos[0] + dx;
                q[2] = pos[2] + dz;
            }
            if (unit(rng) < 0.05f) std::memcpy(q, p, sizeof q); // a wall of no length
            a.addSegment(p, q);
            if (s.mirrored && i + 1 < ns) {
                const float pm[3] = {p[0], p[1], 2 * pos[2] - p[2]}, qm[3] = {q[0], q[1], 2 * pos[2] - q[2]};
                a.addSegment(qm, pm);
                ++i;
            }
        }
        if (s.mirrored) {
            dvel[2] = 0;
            vel[2] = 0;
        }
    }
};

class AvoidanceLanesTest : public ::testing::TestWithParam<Scene> {};

// Each candidate's penalty as the selection sees it, against bests so far that it cannot beat, ties with it,
// just misses or beats it by a hair, and none yet.
TEST_P(AvoidanceLanesTest, PenaltiesMatchTheOneAtATimeFormToTheBit) {
    const Scene& s = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.f, 1.f), unit(0.f, 1.f);
    Avoidance lanes;
    int early = 0, scored = 0, ties = 0;
    for (int round = 0; round < 1500; ++round) {
        Case c{};
        c.params = Settings(7, 2, 1, 0.5f);
        c.Fill(s, rng, lanes);
        Avoidance serial = lanes;
        constexpr int n = 21; // two full lane groups and part of a third
        float vx[n], vz[n], best[n], got[n], want[n], full[n];
        for (int i = 0; i < n; ++i) {
            const float r = unit(rng) * (c.vmax + 0.5f);
            const float a = unit(rng) * 6.2831853f;
            vx[i] = r * std::cos(a);
            vz[i] = r * std::sin(a);
            if (i % 7 == 3) vx[i] = vz[i] = 0;
            if (i % 5 == 4) {
                vx[i] = vx[i - 1];
                vz[i] = vz[i - 1];
            }
        }
        for (float& b : best) b = FLT_MAX;
        serial.penaltiesSerial(vx, vz, n, best, c.pos, c.rad, c.vmax, c.vel, c.dvel, c.params, full);
        for (int i = 0; i < n; ++i) {
            switch ((round + i) % 6) {
            case 0: best[i] = FLT_MAX; break;
            case 1: best[i] = full[i]; break;
            case 2: best[i] = std::nextafter(full[i], FLT_MAX); break;
            case 3: best[i] = std::nextafter(full[i], 0.f); break;
            case 4: best[i] = full[i] * (0.5f + unit(rng)); break;
            default: best[i] = unit(rng) * 12.f; break;
            }
        }
        lanes.penaltiesInLanes(vx, vz, n, best, c.pos, c.rad, c.vmax, c.vel, c.dvel, c.params, got);
        serial.penaltiesSerial(vx, vz, n, best, c.pos, c.rad, c.vmax, c.vel, c.dvel, c.params, want);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(SameBits(got[i], want[i]))
                << "round " << round << " candidate " << i << ": " << got[i] << " against " << want[i];
            if (SameBits(want[i], best[i])) ++early;
            else ++scored;
            if (SameBits(full[i], best[i])) ++ties;
        }
    }
    // The cases reach both answers and the ties.
    EXPECT_GT(early, 1000);
    EXPECT_GT(scored, 1000);
    EXPECT_GT(ties, 1000);
}

// The whole sampler, for each of the game's types and for several passes, chooses the same velocity to the bit
// and scores as many candidates.
TEST_P(AvoidanceLanesTest, ChoosesTheSameVelocityAsTheOneAtATimeForm) {
    const Scene& s = GetParam();
    struct Type {
        int divs, rings, depth;
        float bias;
    };
    const Type types[] = {{5, 1, 1, 0.5f}, {5, 2, 1, 0.5f}, {6, 2, 1, 0.5f}, {7, 2, 2, 0.5f},
                          {7, 2, 5, 0.4f}, {8, 3, 3, 0.4f}, {32, 4, 2, 0.4f}, {1, 1, 1, 0.f}};
    std::mt19937 rng(5);
    Avoidance lanes;
    int moved = 0, stood = 0;
    for (int round = 0; round < 400; ++round) {
        for (const Type& t : types) {
            Case c{};
            c.params = Settings(t.divs, t.rings, t.depth, t.bias);
            c.Fill(s, rng, lanes);
            Avoidance serial = lanes;
            float got[3] = {1, 1, 1}, want[3] = {2, 2, 2};
            const int ng = lanes.sampleAdaptive(c.pos, c.rad, c.vmax, c.vel, c.dvel, got, c.params);
            const int nw = serial.sampleAdaptiveSerial(c.pos, c.rad, c.vmax, c.vel, c.dvel, want, c.params);
            ASSERT_EQ(ng, nw) << "round " << round << " directions " << t.divs;
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(SameBits(got[k], want[k]))
                    << "round " << round << " directions " << t.divs << " axis " << k << ": " << got[k] << " against "
                    << want[k];
            }
            if (want[0] != 0 || want[2] != 0) ++moved;
            else ++stood;
        }
    }
    if (!s.zeroVel) EXPECT_GT(moved, 100); // else every candidate is the standing one
    EXPECT_GT(stood, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AvoidanceLanesTest,
    ::testing::Values(Scene{"nothing_near", 0, 0, 0, 0, 3.f, 2.f, false, false, false},
                      Scene{"crowded", 4, 6, 0, 2, 2.f, 2.f, false, false, false},
                      Scene{"full_of_both", 6, 8, 8, 10, 3.f, 3.f, false, false, false},
                      Scene{"far_obstacles", 1, 6, 1, 8, 400.f, 2.f, false, false, false},
                      Scene{"overlapping", 3, 6, 0, 0, 0.3f, 1.f, false, false, false},
                      Scene{"touching_walls", 0, 2, 2, 8, 2.f, 2.f, false, true, false},
                      Scene{"standing_still", 1, 6, 1, 6, 2.f, 2.f, true, false, false},
                      Scene{"mirrored", 2, 6, 2, 8, 2.f, 2.f, false, false, true},
                      Scene{"slow", 2, 6, 2, 6, 2.f, 1e-4f, false, false, false}),
    [](const ::testing::TestParamInfo<Scene>& i) { return i.param.name; });

} // namespace
