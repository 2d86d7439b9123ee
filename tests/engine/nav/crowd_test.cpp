// The crowd's own step: it walks as Detour's crowd does, and gives the same agents to the bit on any number of
// worker threads, through adds, removes, teleports, new targets, stops and a standing obstacle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Jobs.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {

using dg::Vector3;

constexpr float kDt = 1.f / 60.f;
constexpr int kCapacity = 64;
constexpr float kRadius = 0.35f;
constexpr float kStandInRadius = 0.6f;
const float kStandIn[3] = {1.5f, 0.f, 4.f};

// Upward top and four sides of a box standing on the floor.
void AddBox(std::vector<Vector3>& v, std::vector<int>& t, Vector3 lo, Vector3 hi) {
    const int b = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const int faces[][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        t.insert(t.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    }
}

// A 24 x 24 floor with a wall and two pillars between the two sides the agents walk between.
class CrowdTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<Vector3> v;
        std::vector<int> t;
        v.insert(v.end(), {{-12, 0, -12}, {-12, 0, 12}, {12, 0, 12}, {12, 0, -12}});
        t.insert(t.end(), {0, 1, 2, 0, 2, 3});
        AddBox(v, t, {-0.3f, 0, -7}, {0.3f, 3, 1});
        AddBox(v, t, {-0.4f, 0, 2.6f}, {0.4f, 3, 3.4f});
        AddBox(v, t, {3.6f, 0, -3.4f}, {4.4f, 3, -2.6f});
        dg::nav::BuildSettings s;
        s.agentRadius = kRadius;
        unsigned char* data = nullptr;
        int size = 0;
        std::string error;
        ASSERT_TRUE(dg::nav::BuildTile(v, t, s, &data, &size, error)) << error;
        mesh_ = dtAllocNavMesh();
        ASSERT_TRUE(dtStatusSucceed(mesh_->init(data, size, DT_TILE_FREE_DATA)));
        query_ = dtAllocNavMeshQuery();
        ASSERT_TRUE(dtStatusSucceed(query_->init(mesh_, 2048)));
    }
    static void TearDownTestSuite() {
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }

    static dtPolyRef Nearest(const float* p, float* out) {
        const float half[3] = {2, 2, 2};
        dtQueryFilter f;
        dtPolyRef ref = 0;
        query_->findNearestPoly(p, half, &f, &ref, out);
        return ref;
    }

    static dtCrowdAgentParams Walker(unsigned char avoidance = 2) {
        dtCrowdAgentParams p{};
        p.radius = kRadius;
        p.height = 2.f;
        p.maxAcceleration = 8.f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = std::max(p.radius * 8.f, 2.f);
        p.pathOptimizationRange = std::max(p.radius * 30.f, 5.f);
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = avoidance;
        return p;
    }
    // A stand-in holds its place and velocity: no acceleration, no steering.
    static dtCrowdAgentParams StandIn() {
        dtCrowdAgentParams p{};
        p.radius = kStandInRadius;
        p.height = 2.f;
        p.collisionQueryRange = p.radius * 2.f;
        p.pathOptimizationRange = 1.f;
        return p;
    }

    // The game's avoidance settings: one pass of few samples for the lower types, two for the highest.
    template <class C> static void Tune(C& c) {
        const unsigned char divs[] = {5, 5, 6, 7}, rings[] = {1, 2, 2, 2}, depth[] = {1, 1, 1, 2};
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams q = *c.getObstacleAvoidanceParams(i);
            q.velBias = 0.5f;
            q.adaptiveDivs = divs[i];
            q.adaptiveRings = rings[i];
            q.adaptiveDepth = depth[i];
            c.setObstacleAvoidanceParams(i, &q);
        }
    }

    // What the crowd is asked to do at each step; the same for every crowd compared.
    // walker is the avoidance setting most walkers use (a few use the highest).
    template <class C> static void Script(C& c, int step, std::vector<int>& slots, int& standIn, unsigned char walker) {
        auto add = [&](float x, float z, dtCrowdAgentParams p) {
            const float at[3] = {x, 0, z};
            return c.addAgent(at, &p);
        };
        auto target = [&](int slot, float x, float z) {
            const float want[3] = {x, 0, z};
            float p[3];
            dtPolyRef ref = Nearest(want, p);
            ASSERT_TRUE(ref);
            c.requestMoveTarget(slot, ref, p);
        };
        if (step == 0) {
            for (int i = 0; i < 48; ++i) {
                float x = -9.f + static_cast<float>(i % 8) * 0.8f, z = -8.f + static_cast<float>(i / 8) * 0.85f;
                slots.push_back(add(x, z, Walker(i % 7 == 3 ? 3 : walker)));
                // Across the wall to the other side, spread out, some round the far end past the stand-in.
                target(slots.back(), 8.f - static_cast<float>(i % 4) * 1.2f, i % 3 == 0 ? 6.f : -6.f + static_cast<float>(i % 6) * 1.5f);
            }
            standIn = add(kStandIn[0], kStandIn[2], StandIn());
            // Two walkers start on the same spot.
            slots.push_back(add(-2.f, 5.f, Walker(walker)));
            target(slots.back(), 6.f, 8.f);
            slots.push_back(add(-2.f, 5.f, Walker(walker)));
            target(slots.back(), 6.f, 8.f);
        }
        if (step == 60) {
            for (int i = 5; i < 10; ++i) c.removeAgent(slots[static_cast<std::size_t>(i)]);
        }
        if (step == 90) {
            // Newcomers take the freed slots.
            for (int i = 5; i < 10; ++i) {
                slots[static_cast<std::size_t>(i)] = add(-10.f, 9.f - static_cast<float>(i), Walker(walker));
                target(slots[static_cast<std::size_t>(i)], 9.f, -9.f);
            }
        }
        if (step == 120) {
            // A teleport: off the crowd and back on elsewhere, with its target again.
            c.removeAgent(slots[20]);
            slots[20] = add(6.f, 9.f, Walker(walker));
            target(slots[20], -9.f, -9.f);
        }
        if (step == 150) {
            c.resetMoveTarget(slots[30]);
            target(slots[31], -6.f, 9.f);
            // A stopped agent brakes without the sampler.
            dtCrowdAgentParams p = Walker(walker);
            p.maxSpeed = 1e-5f;
            p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            c.updateAgentParameters(slots[32], &p);
        }
        // The stand-in is put back in place before each step, as the world does for obstacles.
        if (dtCrowdAgent* s = c.getEditableAgent(standIn)) {
            float p[3];
            dtPolyRef ref = Nearest(kStandIn, p);
            s->corridor.reset(ref, p);
            dtVcopy(s->npos, p);
            dtVset(s->vel, 0, 0, 0);
            dtVset(s->nvel, 0, 0, 0);
            dtVset(s->dvel, 0, 0, 0);
            s->state = DT_CROWDAGENT_STATE_WALKING;
        }
    }

    // Everything a step leaves in an agent that the world reads, bit for bit.
    static std::string Differs(const dtCrowdAgent& a, const dtCrowdAgent& b) {
        auto same = [](const float* x, const float* y) { return std::memcmp(x, y, sizeof(float) * 3) == 0; };
        if (a.active != b.active) return "active";
        if (!a.active) return "";
        if (!same(a.npos, b.npos)) return "position";
        if (!same(a.vel, b.vel)) return "velocity";
        if (!same(a.nvel, b.nvel)) return "chosen velocity";
        if (!same(a.dvel, b.dvel)) return "wanted velocity";
        if (a.state != b.state || a.targetState != b.targetState || a.partial != b.partial) return "state";
        if (a.nneis != b.nneis) return "neighbour count";
        for (int i = 0; i < a.nneis; ++i) if (a.neis[i].idx != b.neis[i].idx) return "neighbours";
        if (a.ncorners != b.ncorners) return "corner count";
        if (std::memcmp(a.cornerVerts, b.cornerVerts, sizeof(float) * 3 * static_cast<std::size_t>(a.ncorners)) != 0) return "corners";
        if (a.corridor.getPathCount() != b.corridor.getPathCount() ||
            std::memcmp(a.corridor.getPath(), b.corridor.getPath(), sizeof(dtPolyRef) * static_cast<std::size_t>(a.corridor.getPathCount())) != 0) {
            return "corridor";
        }
        return "";
    }

    // Our crowd on threads against Detour's, both asked the same before each step (ask(crowd, step, side), side 0
    // Detour's, 1 ours) and compared to the bit after it; watch(ours, step) sees ours after each step.
    template <class Ask, class Watch> static void AgainstDetour(int steps, int threads, Ask ask, Watch watch) {
        std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> theirs(dtAllocCrowd(), dtFreeCrowd);
        ASSERT_TRUE(theirs->init(kCapacity, 1.f, mesh_));
        dg::nav::Crowd ours(kCapacity, 1.f, mesh_);
        Tune(*theirs);
        Tune(ours);
        ours.setParallelFrom(1);
        dg::Jobs jobs(threads);
        for (int step = 0; step < steps; ++step) {
            ask(*theirs, step, 0);
            ask(ours, step, 1);
            theirs->update(kDt, nullptr);
            ours.update(kDt, jobs);
            for (int i = 0; i < kCapacity; ++i) {
                std::string d = Differs(*theirs->getAgent(i), *ours.getAgent(i));
                ASSERT_EQ(d, "") << "agent " << i << " at step " << step;
            }
            watch(ours, step);
        }
    }

    static inline dtNavMesh* mesh_ = nullptr;
    static inline dtNavMeshQuery* query_ = nullptr;
};

constexpr int kSteps = 420;

// What the run did, so that a comparison of two crowds is known to cover walking, pushing and avoiding.
struct Seen {
    float closest = 1e9f;        // the nearest two walkers came (centre to centre)
    float nearStandIn = 1e9f;    // the nearest a walker came to the stand-in
    float walked = 0.f;          // summed distance walked
    int arrived = 0;             // walkers within a metre of their target at the end
};

void Watch(const dg::nav::Crowd& c, const std::vector<int>& slots, int standIn, Seen& seen, const float (*last)[3]) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const dtCrowdAgent* a = c.getAgent(slots[i]);
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            const dtCrowdAgent* b = c.getAgent(slots[j]);
            seen.closest = std::min(seen.closest, dtVdist2D(a->npos, b->npos));
        }
        seen.nearStandIn = std::min(seen.nearStandIn, dtVdist2D(a->npos, c.getAgent(standIn)->npos));
        seen.walked += dtVdist2D(a->npos, last[slots[i]]);
    }
}

TEST_F(CrowdTest, WalksAsDetoursCrowdDoesToTheBit) {
    std::vector<int> slots[2];
    int standIn[2] = {-1, -1};
    AgainstDetour(kSteps, 3, [&](auto& c, int step, int side) {
        // Detour's sampler leaves one candidate of each ring unset when a ring has an even number of
        // directions (the game's setting for walkers has six); compared here with five and seven.
        Script(c, step, slots[side], standIn[side], 1);
        if (side == 1) ASSERT_EQ(slots[0], slots[1]);
    }, [](const dg::nav::Crowd&, int) {});
}

// Agents that stand (stopped: they keep their place to the bit) have the same corridor step after step, and
// their corners and shortcuts are not looked for again; whatever changes a corridor while its agent stands
// must give it Detour's corners and shortcut again: a new end in the same place, a new path, a target dropped and
// asked for again, a slot taken by a newcomer on the same spot, a longer shortcut range, a walker pushing by.
TEST_F(CrowdTest, StandingAgentsKeepDetoursCornersWhileTheirCorridorsChange) {
    enum Kind { Target, Reset, Replace, Range, Walk };
    struct Event { int step; Kind kind; int who; float x, z; };
    const Event events[] = {
        {0, Target, 0, 8.f, -6.f},  {0, Target, 1, 8.f, 6.f},    {0, Target, 2, -9.f, 9.f}, {0, Target, 3, 9.f, -9.f},
        {30, Target, 0, 8.5f, -6.5f},                         // another end near the last: the place stays
        {45, Target, 1, -9.f, -9.f},                          // another way altogether
        {60, Reset, 2, 0, 0},     {75, Target, 2, -9.f, 9.f}, // dropped, then the same end asked for again
        {90, Replace, 3, 6.f, 9.f},                           // a newcomer on the same spot, going elsewhere
        {105, Range, 0, 0, 0},                                // the shortcut reaches farther
        {120, Walk, 4, 9.f, -1.5f},                           // a walker sent through them
    };
    const float spots[][2] = {{-6.f, -2.f}, {-6.f, 2.5f}, {5.f, -6.f}, {-2.f, -9.f}, {-9.f, -1.5f}};
    auto standing = [](float range) {
        dtCrowdAgentParams p = Walker(1);
        p.maxSpeed = 1e-5f;
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        p.pathOptimizationRange = range;
        return p;
    };
    auto script = [&](auto& c, int step, int* slot) {
        for (const Event& e : events) {
            if (e.step != step) continue;
            const float want[3] = {e.x, 0, e.z};
            float p[3];
            const dtPolyRef ref = e.kind == Reset || e.kind == Range ? 0 : Nearest(want, p);
            switch (e.kind) {
            case Target: c.requestMoveTarget(slot[e.who], ref, p); break;
            case Reset: c.resetMoveTarget(slot[e.who]); break;
            case Replace: {
                c.removeAgent(slot[e.who]);
                const float at[3] = {spots[e.who][0], 0, spots[e.who][1]};
                const dtCrowdAgentParams q = standing(2.f);
                slot[e.who] = c.addAgent(at, &q);
                c.requestMoveTarget(slot[e.who], ref, p);
                break;
            }
            case Range: {
                const dtCrowdAgentParams q = standing(12.f);
                c.updateAgentParameters(slot[e.who], &q);
                break;
            }
            case Walk: {
                const float at[3] = {spots[e.who][0], 0, spots[e.who][1]};
                const dtCrowdAgentParams q = Walker(1);
                slot[e.who] = c.addAgent(at, &q);
                c.requestMoveTarget(slot[e.who], ref, p);
                break;
            }
            }
        }
    };
    int slots[2][5];
    float start[4][3];
    int corners = 0;
    AgainstDetour(200, 2, [&](auto& c, int step, int side) {
        if (step == 0) {
            for (int k = 0; k < 4; ++k) {
                const float at[3] = {spots[k][0], 0, spots[k][1]};
                const dtCrowdAgentParams q = standing(2.f);
                slots[side][k] = c.addAgent(at, &q);
                if (side == 1) dtVcopy(start[k], c.getAgent(slots[side][k])->npos);
            }
        }
        script(c, step, slots[side]);
    }, [&](const dg::nav::Crowd& ours, int step) {
        if (step == 110) {
            // Up to here the standers stood: their corridors stayed put between the changes.
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(std::memcmp(start[k], ours.getAgent(slots[1][k])->npos, sizeof start[k]), 0) << "stander " << k;
            }
        }
        corners += ours.getAgent(slots[1][0])->ncorners;
    });
    EXPECT_GT(corners, 0);
}

TEST_F(CrowdTest, OneTwoAndSevenThreadsGiveTheSameAgentsToTheBit) {
    const int threads[] = {1, 2, 7};
    std::vector<std::unique_ptr<dg::nav::Crowd>> crowds;
    std::vector<std::unique_ptr<dg::Jobs>> pools;
    std::vector<std::vector<int>> slots(3);
    std::vector<int> standIn(3, -1);
    for (int t : threads) {
        crowds.push_back(std::make_unique<dg::nav::Crowd>(kCapacity, 1.f, mesh_));
        crowds.back()->setParallelFrom(1); // every pass on the threads, however few agents
        Tune(*crowds.back());
        pools.push_back(std::make_unique<dg::Jobs>(t));
        pools.back()->setQuietAfterStalls(false); // on the threads even when the machine is loaded
    }
    Seen seen;
    float last[kCapacity][3] = {};
    for (int step = 0; step < kSteps; ++step) {
        for (std::size_t k = 0; k < 3; ++k) Script(*crowds[k], step, slots[k], standIn[k], 2);
        for (int i = 0; i < kCapacity; ++i) {
            if (const dtCrowdAgent* a = crowds[0]->getAgent(i); a->active) dtVcopy(last[i], a->npos);
        }
        for (std::size_t k = 0; k < 3; ++k) crowds[k]->update(kDt, *pools[k]);
        for (std::size_t k = 1; k < 3; ++k) {
            for (int i = 0; i < kCapacity; ++i) {
                std::string d = Differs(*crowds[0]->getAgent(i), *crowds[k]->getAgent(i));
                ASSERT_EQ(d, "") << "agent " << i << " at step " << step << " on " << threads[k] << " threads";
            }
        }
        if (step > 0) Watch(*crowds[0], slots[0], standIn[0], seen, last);
    }
    // The run walked, crowded and went round the stand-in: walkers stay apart (the pushes keep overlaps small)
    // and keep off the stand-in, and most get where they were sent.
    for (int s : slots[0]) {
        const dtCrowdAgent* a = crowds[0]->getAgent(s);
        if (a->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist2D(a->npos, a->targetPos) < 1.f) ++seen.arrived;
    }
    EXPECT_GT(seen.walked, 300.f);
    EXPECT_GT(seen.arrived, 10);
    EXPECT_GT(seen.closest, 0.f) << "the two on one spot were pushed apart";
    EXPECT_GT(seen.nearStandIn, 0.8f * (kRadius + kStandInRadius));
}

} // namespace
