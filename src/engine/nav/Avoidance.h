#pragma once
// Engine-internal: the velocity sampler that keeps an agent clear of its neighbours and the walls near it. It
// scores candidate velocities in rings around the wanted one (time to the first impact, straying from the
// wanted and the current velocity, passing on the wrong side), refining around the best one pass after pass.
// Every candidate is computed from the inputs alone, so the answer does not depend on what ran before it on
// the same thread (Detour's own sampler leaves one candidate a ring unset when the ring has an even number of
// directions, and picks up whatever its stack held).
#include <DetourObstacleAvoidance.h>

namespace dg::nav {

class Avoidance {
public:
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;

    void reset() { ncircles_ = nsegments_ = 0; }
    // A neighbour: its place, radius, velocity and wanted velocity.
    void addCircle(const float* pos, float rad, const float* vel, const float* dvel);
    void addSegment(const float* p, const float* q);
    // The best velocity no faster than vmax for an agent at pos; returns the candidates scored.
    int sampleAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                       const dtObstacleAvoidanceParams& params);

private:
    struct Circle {
        float p[3], vel[3], dvel[3], rad;
        float dp[3], np[3]; // the way to it, and the side to pass it on
    };
    struct Segment {
        float p[3], q[3];
        bool touch;
    };
    void Prepare(const float* pos, const float* dvel);
    float Score(const float* vcand, const float* pos, float rad, const float* vel, const float* dvel, float minPenalty) const;

    Circle circles_[kMaxCircles];
    Segment segments_[kMaxSegments];
    int ncircles_ = 0, nsegments_ = 0;
    dtObstacleAvoidanceParams params_{};
    float invHorizTime_ = 0.f, invVmax_ = 0.f;
};

} // namespace dg::nav
