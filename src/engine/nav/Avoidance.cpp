/*
 * Chooses a velocity close to the wanted one that avoids neighbouring circles and wall segments on
 * the x-z plane. The obstacles are added first; a sampling call then has Begin work out what does
 * not depend on the candidate, and Pattern lay out points around a centre. Each pass scores the
 * candidates, moves the centre to the cheapest and halves the radius. Candidates are scored either
 * one at a time by Score, or in groups by ScoreLanes with Decide replaying Score's early exits.
 * Both ways read the obstacles and parameters held in the object, which Begin overwrites on each
 * call.
 */
#include "engine/nav/Avoidance.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>

#include "engine/nav/Lanes.h"

namespace dg::nav {

namespace {

using lanes::F8;
using lanes::Load;
using lanes::M8;
using lanes::Splat;
using lanes::Sqrt;
using lanes::Store;

static_assert(Avoidance::kLanes == lanes::kWidth, "the scored arrays' padding is one lane group");

constexpr float kPi = 3.14159265f;

// When a circle of radius r0 at c0 moving by v meets one of r1 at c1 (in units of v), entering and leaving.
bool Sweep(const float* c0, float r0, const float* v, const float* c1, float r1, float& tmin, float& tmax) {
    constexpr float kEps = 0.0001f;
    float s[3];
    dtVsub(s, c1, c0);
    const float r = r0 + r1;
    // Solves |s - v*t| = r for t. c is negative when the circles already overlap, and then tmin is
    // negative and tmax positive.
    const float c = dtVdot2D(s, s) - r * r;
    float a = dtVdot2D(v, v);
    // a is the squared speed, so this catches speeds below 0.01 before the division. On false,
    // tmin and tmax are left as they were.
    if (a < kEps) return false; // not moving
    const float b = dtVdot2D(v, s);
    const float d = b * b - a * c;
    if (d < 0.0f) return false;
    a = 1.0f / a;
    const float rd = std::sqrt(d);
    // b is half the usual linear coefficient, so no 4 or 2 appears. With s = (5,0,0), r = 1 and v
    // = (2,0,0): a = 4, b = 10, c = 24, d = 4, so the circles meet at 2 and part at 3.
    tmin = (b - rd) * a;
    tmax = (b + rd) * a;
    return true;
}

// Where the ray from ap along u crosses the segment bp-bq (in units of u).
bool RayHitsSegment(const float* ap, const float* u, const float* bp, const float* bq, float& t) {
    float v[3], w[3];
    dtVsub(v, bq, bp);
    dtVsub(w, ap, bp);
    float d = dtVperp2D(u, v);
    // A ray parallel to the segment, or a zero candidate, never counts as a hit.
    if (std::fabs(d) < 1e-6f) return false;
    d = 1.0f / d;
    t = dtVperp2D(v, w) * d;
    // Only hits within one unit of u count. For u = (0,0,2) from the origin and a segment from
    // (-1,0,1) to (1,0,1), d is 4 before it is inverted and t is 0.5.
    if (t < 0 || t > 1) return false;
    const float s = dtVperp2D(u, w) * d;
    return s >= 0 && s <= 1;
}

// Ignores y. A zero vector stays zero, which Pattern relies on when there is no wanted velocity.
void Normalize2D(float* v) {
    float d = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    if (d == 0) return;
    d = 1.0f / d;
    v[0] *= d;
    v[2] *= d;
}

// Turned by the angle whose cosine and sine are c and s.
void Rotate2D(float* dest, const float* v, float c, float s) {
    // dest must not be v: v[0] is read again after dest[0] is written.
    dest[0] = v[0] * c - v[2] * s;
    dest[2] = v[0] * s + v[2] * c;
    dest[1] = v[1];
}

} // namespace

void Avoidance::addCircle(const float* pos, float rad, const float* vel, const float* dvel) {
    // Once the array is full further circles are dropped silently, so the order of adding decides
    // which ones count.
    if (ncircles_ >= kMaxCircles) return;
    Circle& c = circles_[ncircles_++];
    dtVcopy(c.p, pos);
    c.rad = rad;
    dtVcopy(c.vel, vel);
    dtVcopy(c.dvel, dvel);
}

// The order of p and q matters once the agent touches the wall: with p = (0,0,0) and q = (1,0,0),
// moving towards -z counts as away from it. Segments beyond the limit are dropped.
void Avoidance::addSegment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) return;
    Segment& s = segments_[nsegments_++];
    dtVcopy(s.p, p);
    dtVcopy(s.q, q);
}

// Must run before any scoring, and again whenever the agent, parameters or obstacles change, as
// the values stored here are derived from them.
void Avoidance::Begin(const float* pos, float rad, float vmax, const float* dvel,
                      const dtObstacleAvoidanceParams& params) {
    const float orig[3] = {0, 0, 0};
    for (int i = 0; i < ncircles_; ++i) {
        Circle& c = circles_[i];
        dtVsub(c.dp, c.p, pos);
        dtVnormalize(c.dp);
        float dv[3];
        dtVsub(dv, c.dvel, dvel);
        // Pass on the side the neighbour is not heading for.
        const float a = dtTriArea2D(orig, c.dp, dv);
        // np points to the side the neighbour is heading for, and Score charges motion that way. A
        // neighbour ahead on +z that wants to go +x gives a = 1 and np = (1,0,0). Head-on, a is 0
        // for both agents and their dp are opposite, so each avoids a different world side and
        // they pass.
        if (a < 0.01f) {
            c.np[0] = -c.dp[2];
            c.np[2] = c.dp[0];
        } else {
            c.np[0] = c.dp[2];
            c.np[2] = -c.dp[0];
        }
        c.np[1] = 0;
        // The parts of the impact time that do not depend on the candidate.
        dtVsub(c.s, c.p, pos);
        const float r = rad + c.rad;
        // The same s and c that Sweep computes, kept for ScoreLanes.
        c.c = dtVdot2D(c.s, c.s) - r * r;
    }
    for (int i = 0; i < nsegments_; ++i) {
        Segment& s = segments_[i];
        // An agent this close to a wall only may not walk into it.
        float t;
        s.touch = dtDistancePtSegSqr2D(pos, s.p, s.q, t) < dtSqr(0.01f);
        float sdir[3];
        dtVsub(sdir, s.q, s.p);
        s.nx = -sdir[2];
        s.nz = sdir[0];
        dtVsub(s.v, s.q, s.p);
        dtVsub(s.w, pos, s.p);
        // The numerator of the hit time in RayHitsSegment; ScoreLanes only has to divide it by the
        // candidate's own term.
        s.t = dtVperp2D(s.v, s.w);
    }
    params_ = params;
    invHorizTime_ = 1.0f / params_.horizTime;
    // Without a top speed there is no inverse, so any departure from the wanted or current
    // velocity gets a huge weight.
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
}

// Returns the candidate's penalty, or minPenalty itself as soon as it cannot do better; callers
// accept only a strictly lower value, so that means rejected.
float Avoidance::Score(const float* vcand, const float* pos, float rad, const float* vel, const float* dvel,
                       float minPenalty) const {
    const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
    // The impact time below which this candidate cannot beat the best so far.
    const float minPen = minPenalty - vpen - vcpen;
    // The time penalty solved for the impact time, leaving out the side penalty, which can only
    // add. With the default weights and minPen = 5 it is (2.5 / 5 - 0.1) * 2.5 = 1, so an impact
    // before 1 rules the candidate out.
    const float threshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    // Here even a candidate that hits nothing within the horizon would lose.
    if (threshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

    float tmin = params_.horizTime;
    float side = 0;
    int nside = 0;
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& c = circles_[i];
        // Reciprocal: each side is taken to do half the avoiding.
        float vab[3];
        // Twice the candidate less both current velocities. A candidate equal to vel gives the
        // plain relative velocity.
        dtVscale(vab, vcand, 2);
        dtVsub(vab, vab, vel);
        dtVsub(vab, vab, c.vel);
        // The lower of two measures, heading towards the neighbour and drifting to the np side,
        // held to 0..1. It is charged for every circle, also those the candidate would miss.
        side += dtClamp(dtMin(dtVdot2D(c.dp, vab) * 0.5f + 0.5f, dtVdot2D(c.np, vab) * 2), 0.0f, 1.0f);
        nside++;
        float htmin = 0, htmax = 0;
        if (!Sweep(pos, rad, vab, c.p, c.rad, htmin, htmax)) continue;
        // Already overlapping: avoid the more.
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
        // Circles already left behind have a negative time and drop out. An overlap entered 0.4
        // ago has been turned into an impact 0.2 ahead, so it still counts.
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < threshold) return minPenalty;
        }
    }
    for (int i = 0; i < nsegments_; ++i) {
        const Segment& s = segments_[i];
        float htmin = 0;
        if (s.touch) {
            float sdir[3], snorm[3];
            dtVsub(sdir, s.q, s.p);
            snorm[0] = -sdir[2];
            snorm[1] = 0;
            snorm[2] = sdir[0];
            // Touching the wall, any candidate not leading away from it, sliding along it
            // included, is taken to hit at time 0.
            if (dtVdot2D(snorm, vcand) < 0.0f) continue; // away from the wall
            htmin = 0.0f;
        } else if (!RayHitsSegment(pos, vcand, s.p, s.q, htmin)) {
            continue;
        }
        // Walls are avoided less than agents.
        htmin *= 2.0f;
        // Ray hits are at most 1 away, so a doubled wall time is at most 2.
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < threshold) return minPenalty;
        }
    }
    if (nside) side /= static_cast<float>(nside);
    const float spen = params_.weightSide * side;
    // The 0.1 keeps an immediate impact finite. With the defaults the term runs from 25 at time 0
    // down to about 2.27 when nothing is hit within the horizon.
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

// With 7 directions, 2 rings and 5 passes, a sample looks at no more than 15 candidates a pass, 75
// in all.
dtObstacleAvoidanceParams Avoidance::defaults() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
    return p;
}

// Reads entry i of the arrays ScoreLanes filled last, so that call has to come first and i has to
// index the same candidates.
float Avoidance::Decide(int i, float minPenalty) const {
    // Score's early outs, in its order: the impact time below which the candidate cannot beat the best so far,
    // and whether its impact time came below it. The impact time only falls over the obstacles and Score looks
    // after each fall, so it gives up somewhere along them exactly when the lowest time is below the bound.
    const float minPen = minPenalty - scored_.vpen[i] - scored_.vcpen[i];
    const float threshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    if (threshold - params_.horizTime > -FLT_EPSILON) return minPenalty;
    if (scored_.tmin[i] < threshold) return minPenalty;
    return scored_.full[i];
}

void Avoidance::ScoreLanes(const float* vx, const float* vz, int n, const float* vel, const float* dvel) {
    const F8 zero = Splat(0.0f), one = Splat(1.0f), half = Splat(0.5f), two = Splat(2.0f);
    // Works in whole groups: vx and vz must be readable, and the scored arrays writable, up to the
    // next multiple of kLanes past n.
    for (int b = 0; b < n; b += kLanes) {
        const F8 cx = Load(vx + b), cz = Load(vz + b);
        F8 dx = Splat(dvel[0]) - cx, dz = Splat(dvel[2]) - cz;
        const F8 vpen = Splat(params_.weightDesVel) * (Sqrt(dx * dx + dz * dz) * Splat(invVmax_));
        dx = Splat(vel[0]) - cx;
        dz = Splat(vel[2]) - cz;
        const F8 vcpen = Splat(params_.weightCurVel) * (Sqrt(dx * dx + dz * dz) * Splat(invVmax_));

        F8 tmin = Splat(params_.horizTime);
        F8 side = zero;
        // The part of Score's vab that is the same for every circle.
        const F8 ax = cx * two - Splat(vel[0]), az = cz * two - Splat(vel[2]);
        for (int i = 0; i < ncircles_; ++i) {
            const Circle& c = circles_[i];
            const F8 vabx = ax - Splat(c.vel[0]), vabz = az - Splat(c.vel[2]);
            const F8 k1 = (Splat(c.dp[0]) * vabx + Splat(c.dp[2]) * vabz) * half + half;
            const F8 k2 = (Splat(c.np[0]) * vabx + Splat(c.np[2]) * vabz) * two;
            const F8 m = k1 < k2 ? k1 : k2;
            side = side + (m < zero ? zero : (m > one ? one : m));
            const F8 a = vabx * vabx + vabz * vabz;
            const F8 bb = vabx * Splat(c.s[0]) + vabz * Splat(c.s[2]);
            const F8 d = bb * bb - a * Splat(c.c);
            // All lanes run all the arithmetic, so a lane that misses may divide by zero or take
            // the root of a negative number; hit keeps those results out of tmin. The negated
            // comparisons treat a NaN as Sweep's early returns do.
            const M8 hit = ~(a < Splat(0.0001f)) & ~(d < zero);
            const F8 ia = one / a;
            const F8 rd = Sqrt(d);
            F8 htmin = (bb - rd) * ia;
            const F8 htmax = (bb + rd) * ia;
            htmin = (htmin < zero) & (htmax > zero) ? -htmin * half : htmin;
            tmin = hit & (htmin >= zero) & (htmin < tmin) ? htmin : tmin;
        }
        for (int i = 0; i < nsegments_; ++i) {
            const Segment& s = segments_[i];
            M8 hit;
            F8 htmin;
            if (s.touch) {
                // Stands for Score's skip when the candidate leads away from a touched wall.
                hit = ~(Splat(s.nx) * cx + Splat(s.nz) * cz < zero);
                htmin = zero;
            } else {
                const F8 d = cz * Splat(s.v[0]) - cx * Splat(s.v[2]);
                const F8 id = one / d;
                const F8 t = Splat(s.t) * id;
                const F8 u = (cz * Splat(s.w[0]) - cx * Splat(s.w[2])) * id;
                // RayHitsSegment's conditions as one mask: not parallel, t within 0..1 and the
                // crossing between the segment's ends.
                hit = ~(lanes::Abs(d) < Splat(1e-6f)) & ~(t < zero) & ~(t > one) & (u >= zero) & (u <= one);
                htmin = t;
            }
            htmin = htmin * two;
            tmin = hit & (htmin < tmin) ? htmin : tmin;
        }
        // Without circles this would be 0 / 0, and the NaN would spread into every penalty.
        if (ncircles_) side = side / Splat(static_cast<float>(ncircles_));
        const F8 spen = Splat(params_.weightSide) * side;
        const F8 tpen = Splat(params_.weightToi) * (one / (Splat(0.1f) + tmin * Splat(invHorizTime_)));
        // The two velocity terms and the impact time are stored beside the total because Decide
        // needs them to work out the bound.
        Store(scored_.vpen + b, vpen);
        Store(scored_.vcpen + b, vcpen);
        Store(scored_.full + b, vpen + vcpen + spen + tpen);
        Store(scored_.tmin + b, tmin);
    }
}

// The pattern: the centre, then rings of nd directions, the first along the wanted velocity (each ring turned by
// half a step from the one outside it), the rest in pairs either side, the last opposite.
int Avoidance::Pattern(const float* dvel, float* pat) {
    int npat = 0;
    // The clamps bound the number of points, 1 + nd * nr, that pat has to hold.
    const int nd = dtClamp(static_cast<int>(params_.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    const int nr = dtClamp(static_cast<int>(params_.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    // The turns depend on the number of directions alone: worked out once for it, the same floats each time.
    if (nd != turnDivs_) {
        const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
        turn_[0] = std::cos(da);
        turn_[1] = std::sin(da);
        turn_[2] = std::cos(da * 0.5f);
        turn_[3] = std::sin(da * 0.5f);
        turnDivs_ = nd;
    }
    const float ca = turn_[0];
    const float sa = turn_[1];
    float ddir[6];
    dtVcopy(ddir, dvel);
    // A zero wanted velocity puts all points on the centre, so the sample then returns zero
    // velocity.
    Normalize2D(ddir);
    Rotate2D(ddir + 3, ddir, turn_[2], turn_[3]);
    pat[0] = 0;
    pat[1] = 0;
    npat = 1;
    for (int j = 0; j < nr; ++j) {
        // The outermost ring comes first: two rings have radii 1 and 0.5.
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
        pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
        const float* last1 = pat + npat * 2;
        const float* last2 = last1;
        npat++;
        // Both chains start at the ring's first point and step away from it in opposite
        // directions. Seven directions give 0, then about ±51, ±103 and ±154 degrees.
        for (int i = 1; i < nd - 1; i += 2) {
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;   // clockwise
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;   // counter-clockwise
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
        // An even count leaves one direction without a partner; one more step reaches the point
        // opposite the first.
        if ((nd & 1) == 0) {
            pat[npat * 2 + 0] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 1] = last2[0] * sa + last2[1] * ca;
            npat++;
        }
    }
    return npat;
}

// Both scorings share this search, so they differ only in how a penalty is obtained. Returns the
// number of candidates considered.
template <bool InLanes>
int Avoidance::Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel,
                      const dtObstacleAvoidanceParams& params) {
    Begin(pos, rad, vmax, dvel, params);
    float pat[kMaxCandidates * 2];
    const int npat = Pattern(dvel, pat);
    const int depth = static_cast<int>(params_.adaptiveDepth);
    // The centre starts at velBias of the wanted velocity and the radius covers the rest. At vmax
    // 1, wanted speed 1 and bias 0.4, the centre is 0.4 and the radius 0.6, so the first outer
    // point is the wanted velocity itself.
    float cr = vmax * (1.0f - params_.velBias);
    float res[3];
    dtVset(res, dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias);
    int ns = 0;
    // A pass's candidates within reach, in the pattern's order, the last lanes' room filled with zeros.
    float vx[kMaxCandidates + kLanes], vz[kMaxCandidates + kLanes];
    for (int k = 0; k < depth; ++k) {
        int n = 0;
        for (int i = 0; i < npat; ++i) {
            const float x = res[0] + pat[i * 2 + 0] * cr;
            const float z = res[2] + pat[i * 2 + 1] * cr;
            // The small margin keeps candidates at exactly top speed from being lost to rounding.
            if (dtSqr(x) + dtSqr(z) > dtSqr(vmax + 0.001f)) continue;
            vx[n] = x;
            vz[n] = z;
            ++n;
        }
        // ScoreLanes reads the last group whole, so the rest of it must hold defined values. Their
        // scores are never looked at.
        for (int i = n; i % kLanes; ++i) vx[i] = vz[i] = 0;
        if constexpr (InLanes) ScoreLanes(vx, vz, n, vel, dvel);
        // The best starts afresh each pass. The pattern's first point is the centre, so the
        // previous winner competes again.
        float minPenalty = FLT_MAX;
        float bx = 0, bz = 0;
        for (int i = 0; i < n; ++i) {
            float penalty;
            if constexpr (InLanes) {
                penalty = Decide(i, minPenalty);
            } else {
                const float vcand[3] = {vx[i], 0, vz[i]};
                penalty = Score(vcand, pos, rad, vel, dvel, minPenalty);
            }
            // Ties go to the earlier candidate, the centre before the rings. A pass with nothing
            // in reach leaves zero velocity.
            if (penalty < minPenalty) {
                minPenalty = penalty;
                bx = vx[i];
                bz = vz[i];
            }
        }
        ns += n;
        dtVset(res, bx, 0, bz);
        // Each pass searches half as far around its new centre, so the later ones refine the
        // choice.
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

int Avoidance::sampleAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                              float* nvel, const dtObstacleAvoidanceParams& params) {
    return Sample<true>(pos, rad, vmax, vel, dvel, nvel, params);
}

int Avoidance::sampleAdaptiveSerial(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                                    float* nvel, const dtObstacleAvoidanceParams& params) {
    return Sample<false>(pos, rad, vmax, vel, dvel, nvel, params);
}

void Avoidance::penaltiesInLanes(const float* vx, const float* vz, int n, const float* minPenalty,
                                 const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                                 const dtObstacleAvoidanceParams& params, float* out) {
    Begin(pos, rad, vmax, dvel, params);
    // The copies give ScoreLanes zero-filled room past n, which the caller's arrays need not have.
    float x[kMaxCandidates + kLanes] = {}, z[kMaxCandidates + kLanes] = {};
    n = dtMin(n, kMaxCandidates);
    std::memcpy(x, vx, sizeof(float) * static_cast<std::size_t>(n));
    std::memcpy(z, vz, sizeof(float) * static_cast<std::size_t>(n));
    ScoreLanes(x, z, n, vel, dvel);
    // Each candidate is judged against its own minPenalty, not a running best, and gets that value
    // back when it cannot beat it. Entries past kMaxCandidates are not written.
    for (int i = 0; i < n; ++i) out[i] = Decide(i, minPenalty[i]);
}

// The one-at-a-time counterpart of penaltiesInLanes, with the same limit on n and the same meaning
// of out.
void Avoidance::penaltiesSerial(const float* vx, const float* vz, int n, const float* minPenalty, const float* pos,
                                float rad, float vmax, const float* vel, const float* dvel,
                                const dtObstacleAvoidanceParams& params, float* out) {
    Begin(pos, rad, vmax, dvel, params);
    for (int i = 0; i < dtMin(n, kMaxCandidates); ++i) {
        const float vcand[3] = {vx[i], 0, vz[i]};
        out[i] = Score(vcand, pos, rad, vel, dvel, minPenalty[i]);
    }
}

} // namespace dg::nav
