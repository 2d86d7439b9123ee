#pragma once
// Engine-internal: the velocity sampler that keeps an agent clear of its neighbours and the walls near it. It
// scores candidate velocities in rings around the wanted one (time to the first impact, straying from the
// wanted and the current velocity, passing on the wrong side), refining around the best one pass after pass.
// Every candidate is computed from the inputs alone, so the answer does not depend on what ran before it on
// the same thread (Detour's own sampler leaves one candidate a ring unset when the ring has an even number of
// directions, and picks up whatever its stack held).
//
// The candidates of a pass are scored eight at a time, one to a vector lane, each lane doing the float
// operations of the one-at-a-time form in the same order, so each penalty and impact time is the same to the
// bit. The early outs of the one-at-a-time form (a candidate that cannot beat the best so far is left unscored)
// are then applied candidate by candidate in the pattern's order against the best so far: a lane scores the
// whole candidate, and the selection takes its penalty only where the one-at-a-time form would have scored it
// to the end, so the same candidate wins (ties to the first, as before).
#include <DetourObstacleAvoidance.h>

namespace dg::nav {

class Avoidance {
public:
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;
    static constexpr int kLanes = 8;
    static constexpr int kMaxCandidates = DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1;

    // Detour's settings for the sampler, which a crowd starts its types with.
    static dtObstacleAvoidanceParams defaults();

    void reset() { ncircles_ = nsegments_ = 0; }
    // A neighbour: its place, radius, velocity and wanted velocity.
    void addCircle(const float* pos, float rad, const float* vel, const float* dvel);
    void addSegment(const float* p, const float* q);
    // The best velocity no faster than vmax for an agent at pos; returns the candidates scored.
    int sampleAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                       const dtObstacleAvoidanceParams& params);
    // The same, scoring one candidate at a time with its early outs: the plain statement of the rules the lane
    // form keeps to the bit (the tests hold the two together).
    int sampleAdaptiveSerial(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                             float* nvel, const dtObstacleAvoidanceParams& params);

    // The penalty the selection sees for each of n candidates (vx, vz) against the best so far before it
    // (minPenalty[i]; where a candidate cannot beat it, that best), scored in lanes and one at a time. With
    // the circles and segments added, for an agent as sampleAdaptive takes it.
    void penaltiesInLanes(const float* vx, const float* vz, int n, const float* minPenalty, const float* pos,
                          float rad, float vmax, const float* vel, const float* dvel,
                          const dtObstacleAvoidanceParams& params, float* out);
    void penaltiesSerial(const float* vx, const float* vz, int n, const float* minPenalty, const float* pos,
                         float rad, float vmax, const float* vel, const float* dvel,
                         const dtObstacleAvoidanceParams& params, float* out);

private:
    struct Circle {
        float p[3], vel[3], dvel[3], rad;
        float dp[3], np[3]; // the way to it, and the side to pass it on
        float s[3], c;      // the way to it unnormalised, and its squared length less the squared radii
    };
    struct Segment {
        float p[3], q[3];
        bool touch;
        float nx, nz;       // the wall's normal (touching)
        float v[3], w[3];   // along the wall, and from its start to the agent
        float t;            // where along the wall the agent's ray would meet it, before the division
    };
    // What the lanes found for one candidate: all the selection needs to decide as the one-at-a-time form did.
    struct Scored {
        float vpen[kMaxCandidates + kLanes], vcpen[kMaxCandidates + kLanes];
        float full[kMaxCandidates + kLanes], tmin[kMaxCandidates + kLanes];
    };
    template <bool InLanes>
    int Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
               const dtObstacleAvoidanceParams& params);
    void Begin(const float* pos, float rad, float vmax, const float* dvel, const dtObstacleAvoidanceParams& params);
    int Pattern(const float* dvel, float* pat);
    float Score(const float* vcand, const float* pos, float rad, const float* vel, const float* dvel, float minPenalty) const;
    void ScoreLanes(const float* vx, const float* vz, int n, const float* vel, const float* dvel);
    float Decide(int i, float minPenalty) const;

    Circle circles_[kMaxCircles];
    Segment segments_[kMaxSegments];
    int ncircles_ = 0, nsegments_ = 0;
    dtObstacleAvoidanceParams params_{};
    float invHorizTime_ = 0.f, invVmax_ = 0.f;
    Scored scored_;
    int turnDivs_ = 0;  // the number of directions turn_ was worked out for (none yet)
    float turn_[4] = {}; // a step's cosine and sine, and half a step's
};

} // namespace dg::nav
