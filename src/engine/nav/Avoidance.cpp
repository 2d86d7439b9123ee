#include "engine/nav/Avoidance.h"

#include <cfloat>
#include <cmath>

#include <DetourCommon.h>

namespace dg::nav {

namespace {

constexpr float kPi = 3.14159265f;

// When a circle of radius r0 at c0 moving by v meets one of r1 at c1 (in units of v), entering and leaving.
bool Sweep(const float* c0, float r0, const float* v, const float* c1, float r1, float& tmin, float& tmax) {
    constexpr float kEps = 0.0001f;
    float s[3];
    dtVsub(s, c1, c0);
    const float r = r0 + r1;
    const float c = dtVdot2D(s, s) - r * r;
    float a = dtVdot2D(v, v);
    if (a < kEps) return false; // not moving
    const float b = dtVdot2D(v, s);
    const float d = b * b - a * c;
    if (d < 0.0f) return false;
    a = 1.0f / a;
    const float rd = std::sqrt(d);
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
    if (std::fabs(d) < 1e-6f) return false;
    d = 1.0f / d;
    t = dtVperp2D(v, w) * d;
    if (t < 0 || t > 1) return false;
    const float s = dtVperp2D(u, w) * d;
    return s >= 0 && s <= 1;
}

void Normalize2D(float* v) {
    float d = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    if (d == 0) return;
    d = 1.0f / d;
    v[0] *= d;
    v[2] *= d;
}

void Rotate2D(float* dest, const float* v, float ang) {
    const float c = std::cos(ang);
    const float s = std::sin(ang);
    dest[0] = v[0] * c - v[2] * s;
    dest[2] = v[0] * s + v[2] * c;
    dest[1] = v[1];
}

} // namespace

void Avoidance::addCircle(const float* pos, float rad, const float* vel, const float* dvel) {
    if (ncircles_ >= kMaxCircles) return;
    Circle& c = circles_[ncircles_++];
    dtVcopy(c.p, pos);
    c.rad = rad;
    dtVcopy(c.vel, vel);
    dtVcopy(c.dvel, dvel);
}

void Avoidance::addSegment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) return;
    Segment& s = segments_[nsegments_++];
    dtVcopy(s.p, p);
    dtVcopy(s.q, q);
}

void Avoidance::Prepare(const float* pos, const float* dvel) {
    const float orig[3] = {0, 0, 0};
    for (int i = 0; i < ncircles_; ++i) {
        Circle& c = circles_[i];
        dtVsub(c.dp, c.p, pos);
        dtVnormalize(c.dp);
        float dv[3];
        dtVsub(dv, c.dvel, dvel);
        // Pass on the side the neighbour is not heading for.
        const float a = dtTriArea2D(orig, c.dp, dv);
        if (a < 0.01f) {
            c.np[0] = -c.dp[2];
            c.np[2] = c.dp[0];
        } else {
            c.np[0] = c.dp[2];
            c.np[2] = -c.dp[0];
        }
        c.np[1] = 0;
    }
    for (int i = 0; i < nsegments_; ++i) {
        Segment& s = segments_[i];
        // An agent this close to a wall only may not walk into it.
        float t;
        s.touch = dtDistancePtSegSqr2D(pos, s.p, s.q, t) < dtSqr(0.01f);
    }
}

float Avoidance::Score(const float* vcand, const float* pos, float rad, const float* vel, const float* dvel,
                       float minPenalty) const {
    const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
    const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
    // The impact time below which this candidate cannot beat the best so far.
    const float minPen = minPenalty - vpen - vcpen;
    const float threshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
    if (threshold - params_.horizTime > -FLT_EPSILON) return minPenalty;

    float tmin = params_.horizTime;
    float side = 0;
    int nside = 0;
    for (int i = 0; i < ncircles_; ++i) {
        const Circle& c = circles_[i];
        // Reciprocal: each side is taken to do half the avoiding.
        float vab[3];
        dtVscale(vab, vcand, 2);
        dtVsub(vab, vab, vel);
        dtVsub(vab, vab, c.vel);
        side += dtClamp(dtMin(dtVdot2D(c.dp, vab) * 0.5f + 0.5f, dtVdot2D(c.np, vab) * 2), 0.0f, 1.0f);
        nside++;
        float htmin = 0, htmax = 0;
        if (!Sweep(pos, rad, vab, c.p, c.rad, htmin, htmax)) continue;
        // Already overlapping: avoid the more.
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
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
            if (dtVdot2D(snorm, vcand) < 0.0f) continue; // away from the wall
            htmin = 0.0f;
        } else if (!RayHitsSegment(pos, vcand, s.p, s.q, htmin)) {
            continue;
        }
        // Walls are avoided less than agents.
        htmin *= 2.0f;
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < threshold) return minPenalty;
        }
    }
    if (nside) side /= static_cast<float>(nside);
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
    return vpen + vcpen + spen + tpen;
}

int Avoidance::sampleAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                              float* nvel, const dtObstacleAvoidanceParams& params) {
    Prepare(pos, dvel);
    params_ = params;
    invHorizTime_ = 1.0f / params_.horizTime;
    invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    dtVset(nvel, 0, 0, 0);

    // The pattern: the centre, then rings of nd directions, the first along the wanted velocity (each ring
    // turned by half a step from the one outside it), the rest in pairs either side, the last opposite.
    float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
    int npat = 0;
    const int nd = dtClamp(static_cast<int>(params_.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    const int nr = dtClamp(static_cast<int>(params_.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const int depth = static_cast<int>(params_.adaptiveDepth);
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    const float ca = std::cos(da);
    const float sa = std::sin(da);
    float ddir[6];
    dtVcopy(ddir, dvel);
    Normalize2D(ddir);
    Rotate2D(ddir + 3, ddir, da * 0.5f);
    pat[0] = 0;
    pat[1] = 0;
    npat = 1;
    for (int j = 0; j < nr; ++j) {
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
        pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
        const float* last1 = pat + npat * 2;
        const float* last2 = last1;
        npat++;
        for (int i = 1; i < nd - 1; i += 2) {
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;   // clockwise
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;   // counter-clockwise
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
        if ((nd & 1) == 0) {
            pat[npat * 2 + 0] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 1] = last2[0] * sa + last2[1] * ca;
            npat++;
        }
    }

    float cr = vmax * (1.0f - params_.velBias);
    float res[3];
    dtVset(res, dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias);
    int ns = 0;
    for (int k = 0; k < depth; ++k) {
        float minPenalty = FLT_MAX;
        float bvel[3];
        dtVset(bvel, 0, 0, 0);
        for (int i = 0; i < npat; ++i) {
            float vcand[3];
            vcand[0] = res[0] + pat[i * 2 + 0] * cr;
            vcand[1] = 0;
            vcand[2] = res[2] + pat[i * 2 + 1] * cr;
            if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > dtSqr(vmax + 0.001f)) continue;
            const float penalty = Score(vcand, pos, rad, vel, dvel, minPenalty);
            ns++;
            if (penalty < minPenalty) {
                minPenalty = penalty;
                dtVcopy(bvel, vcand);
            }
        }
        dtVcopy(res, bvel);
        cr *= 0.5f;
    }
    dtVcopy(nvel, res);
    return ns;
}

} // namespace dg::nav
