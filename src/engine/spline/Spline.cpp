/*
 * Evaluates a curve through control points by fraction or by distance. Public queries first reach
 * Refresh, which compares the world control points, mode and closed flag with those of the last
 * build and, on a difference, recomputes the cubic segments and the arc-length table. Both curve
 * types end up as the same polynomial coefficients, so everything after Refresh ignores the mode.
 * Locate maps a fraction to a segment, and the table converts between fractions and distances.
 * With fewer than two points there are no segments and queries fall back to a single point.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace dg {

void Spline::Describe(Fields& f) {
    f.Field("mode", &Spline::mode)
     .Field("closed", &Spline::closed)
     .Field("controlPoints", &Spline::controlPoints);
}
DG_REGISTER_COMPONENT(Spline);

namespace {

constexpr int kChords = 16; // arc-length table samples per segment

// Horner form of a + bu + cu² + du³, with u running 0..1 inside one segment.
Vector3 Eval(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float u) {
    return a + (b + (c + d * u) * u) * u;
}

} // namespace

std::vector<Vector3> Spline::ControlPointsWorld() const {
    std::vector<Vector3> out;
    const Transform* t = transform();
    if (!controlPoints.empty()) {
        out.reserve(controlPoints.size());
        for (const Vector3& p : controlPoints) out.push_back(t->TransformPoint(p));
        return out;
    }
    out.reserve(static_cast<std::size_t>(t->childCount()));
    // Children already report world positions, so unlike the authored list they are not
    // transformed again.
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->position());
    return out;
}

void Spline::Refresh() const {
    std::vector<Vector3> pts = ControlPointsWorld();
    // The size test must come before std::equal, which reads as many elements from builtFrom_ as
    // pts holds. Coordinates are compared exactly, so the smallest movement causes a rebuild.
    if (built_ && builtClosed_ == closed && builtMode_ == mode && pts.size() == builtFrom_.size() &&
        std::equal(pts.begin(), pts.end(), builtFrom_.begin(),
                   [](const Vector3& x, const Vector3& y) { return x.x == y.x && x.y == y.y && x.z == y.z; })) {
        return;
    }
    built_ = true;
    builtClosed_ = closed;
    builtMode_ = mode;
    builtFrom_ = pts;
    segments_.clear();
    arc_.clear();
    single_ = pts.empty() ? transform()->position() : pts.front();
    const std::size_t n = pts.size();

    if (mode == SplineMode::Bezier && n >= 2) {
        // Anchors every third point; a closed curve's last two handles lead back to the first anchor.
        std::vector<Vector3> q = pts;
        if (closed) q.push_back(pts.front());
        // The largest count of the form 3n + 1 that fits: 9 open points give 1 + 8 / 3 * 3 = 7, so
        // two cubics are built and two points are left over.
        std::size_t used = q.size() < 4 ? q.size() : 1 + (q.size() - 1) / 3 * 3;
        if (used != q.size() || q.size() < 4) {
            Debug::LogError("Spline \"" + gameObject()->name() + "\": a Bezier curve needs 3n + 1 control points (3n closed); " +
                            std::to_string(n) + " given" +
                            (q.size() < 4 ? ", drawn as a straight line between its ends" : ", the extra ones ignored"));
        }
        if (q.size() < 4) { // too few for one cubic: the straight line from the first to the last
            const Vector3 p0 = q.front(), p1 = q.back();
            segments_.push_back({p0, p1 - p0, Vector3(), Vector3()});
        } else {
            for (std::size_t i = 0; i + 3 < used; i += 3) {
                const Vector3 p0 = q[i], p1 = q[i + 1], p2 = q[i + 2], p3 = q[i + 3];
                // Bernstein form expanded into powers of u. At u = 0 this gives p0, and at u = 1
                // the four coefficients add up to p3.
                segments_.push_back({p0, (p1 - p0) * 3.f, (p0 - p1 * 2.f + p2) * 3.f, p3 - p0 + (p1 - p2) * 3.f});
            }
        }
    } else if (n >= 2) {
        // Catmull-Rom: the tangent at each point is half the chord between its neighbours; an open curve's ends
        // get mirrored neighbours, so a straight, evenly spaced row gives a straight, evenly paced curve.
        const std::size_t count = closed ? n : n - 1;
        const auto pointCount = static_cast<std::ptrdiff_t>(n);
        auto at = [&](std::ptrdiff_t i) -> Vector3 {
            // C++ remainders keep the sign of the dividend, hence the second modulo: with 4
            // points, index -1 gives -1, then 3, the last point.
            if (closed) return pts[static_cast<std::size_t>(((i % pointCount) + pointCount) % pointCount)];
            if (i < 0) return pts[0] * 2.f - pts[1];
            if (i >= pointCount) return pts[n - 1] * 2.f - pts[n - 2];
            return pts[static_cast<std::size_t>(i)];
        };
        for (std::size_t s = 0; s < count; ++s) {
            const auto i = static_cast<std::ptrdiff_t>(s);
            const Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // The segment runs from p1 to p2; p0 and p3 only shape the tangents. For points at 0,
            // 1, 2, 3 on a line, b is 1 and c and d are 0, so the position is 1 + u.
            segments_.push_back({p1, (p2 - p0) * 0.5f, (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * 0.5f,
                                 (p1 * 3.f - p0 - p2 * 3.f + p3) * 0.5f});
        }
    }

    if (segments_.empty()) return;
    // Entries are evenly spaced in fraction, 16 per segment plus the leading zero, so index k
    // stands for fraction k / (size - 1). The distance conversions and FindNearest depend on this.
    arc_.reserve(segments_.size() * kChords + 1);
    arc_.push_back(0.f);
    Vector3 previous = segments_.front().a;
    // Summed in double so that rounding does not build up over many short chords; only the stored
    // entries are narrowed to float.
    double total = 0.0;
    for (const Segment& s : segments_) {
        for (int k = 1; k <= kChords; ++k) {
            const Vector3 p = Eval(s.a, s.b, s.c, s.d, static_cast<float>(k) / kChords);
            total += Vector3::Distance(previous, p);
            arc_.push_back(static_cast<float>(total));
            previous = p;
        }
    }
}

float Spline::Wrap(float fraction) const {
    if (!std::isfinite(fraction)) return 0.f;
    if (closed) {
        fraction -= std::floor(fraction);
        // Subtracting the floor of a tiny negative such as -1e-9 rounds to exactly 1 in float,
        // which on a closed curve is the start again.
        return fraction >= 1.f ? 0.f : fraction;
    }
    return std::clamp(fraction, 0.f, 1.f);
}

const Spline::Segment* Spline::Locate(float fraction, float& u) const {
    if (segments_.empty()) return nullptr;
    const float s = Wrap(fraction) * static_cast<float>(segments_.size());
    // Fraction 1 on an open curve gives s equal to the segment count, so the index is held at the
    // last segment and u becomes 1. With 4 segments, fraction 0.6 gives s = 2.4, hence segment 2
    // at u = 0.4.
    const std::size_t i = std::min(static_cast<std::size_t>(s), segments_.size() - 1);
    u = std::clamp(s - static_cast<float>(i), 0.f, 1.f);
    return &segments_[i];
}

Vector3 Spline::GetPoint(float fraction) const {
    Refresh();
    return PointAt(fraction);
}

Vector3 Spline::PointAt(float fraction) const {
    float u = 0.f;
    const Segment* s = Locate(fraction, u);
    return s ? Eval(s->a, s->b, s->c, s->d, u) : single_;
}

// The slope with respect to the segment's own u, not the whole fraction; TangentAt uses only its
// direction and whether it is close to zero.
Vector3 Spline::Derivative(float fraction) const {
    float u = 0.f;
    const Segment* s = Locate(fraction, u);
    if (!s) return {};
    return s->b + (s->c * 2.f + s->d * (3.f * u)) * u;
}

Vector3 Spline::GetTangent(float fraction) const {
    Refresh();
    return TangentAt(fraction);
}

Vector3 Spline::TangentAt(float fraction) const {
    Vector3 d = Derivative(fraction);
    // A Bezier handle lying on its anchor, for example, makes the slope zero there although the
    // curve still has a direction.
    if (d.sqrMagnitude() < 1e-12f) { // a cusp or coincident points: the direction of travel just around it
        const float f = Wrap(fraction);
        d = PointAt(std::min(f + 1e-3f, 1.f)) - PointAt(std::max(f - 1e-3f, 0.f));
    }
    return d.normalized();
}

Quaternion Spline::GetOrientation(float fraction, Vector3 up) const {
    Refresh();
    const Vector3 t = TangentAt(fraction);
    // LookRotation needs a direction, so a curve without one takes the object's own rotation.
    return t.sqrMagnitude() > 0.f ? Quaternion::LookRotation(t, up) : transform()->rotation();
}

float Spline::GetLength() const {
    Refresh();
    return arc_.empty() ? 0.f : arc_.back();
}

// Inverse of DistanceAtFraction. On a straight, evenly spaced curve of two segments and length 32,
// distance 10.5 falls between entries 10 and 11 and gives (10 + 0.5) / 32, about 0.328.
float Spline::FractionAtDistance(float distance) const {
    Refresh();
    if (arc_.size() < 2 || !std::isfinite(distance)) return 0.f;
    const float length = arc_.back();
    if (length <= 0.f) return 0.f;
    if (closed) {
        distance = std::fmod(distance, length);
        // fmod keeps the sign: -1 on a loop of length 10 stays -1 and becomes 9 here.
        if (distance < 0.f) distance += length;
    }
    distance = std::clamp(distance, 0.f, length);
    // upper_bound passes over runs of equal entries, as coincident points produce, and reaches the
    // end only when the distance is the full length.
    const auto it = std::upper_bound(arc_.begin(), arc_.end(), distance);
    if (it == arc_.end()) return 1.f;
    const std::size_t k = static_cast<std::size_t>(it - arc_.begin()); // arc_[k - 1] <= distance < arc_[k]
    const float span = arc_[k] - arc_[k - 1];
    const float within = span > 0.f ? (distance - arc_[k - 1]) / span : 0.f;
    return (static_cast<float>(k - 1) + within) / static_cast<float>(arc_.size() - 1);
}

float Spline::DistanceAtFraction(float fraction) const {
    Refresh();
    if (arc_.size() < 2) return 0.f;
    const float x = Wrap(fraction) * static_cast<float>(arc_.size() - 1);
    // Stopping at size - 2 keeps entry k + 1 valid at fraction 1, where the interpolation weight
    // becomes 1.
    const std::size_t k = std::min(static_cast<std::size_t>(x), arc_.size() - 2);
    return arc_[k] + (arc_[k + 1] - arc_[k]) * (x - static_cast<float>(k));
}

// PointAt suffices because FractionAtDistance has already refreshed the curve.
Vector3 Spline::GetPointAtDistance(float distance) const { return PointAt(FractionAtDistance(distance)); }

Quaternion Spline::GetOrientationAtDistance(float distance, Vector3 up) const {
    return GetOrientation(FractionAtDistance(distance), up);
}

Spline::Nearest Spline::FindNearest(Vector3 position) const {
    Refresh();
    Nearest best;
    if (arc_.size() < 2) {
        best.point = single_;
        best.distance = Vector3::Distance(position, single_);
        return best;
    }
    // The nearest table sample, then a narrowing search over the chords either side of it.
    const std::size_t samples = arc_.size();
    const float step = 1.f / static_cast<float>(samples - 1);
    std::size_t nearest = 0;
    float nearestSq = INFINITY;
    for (std::size_t k = 0; k < samples; ++k) {
        const float d = Vector3::SqrDistance(position, PointAt(static_cast<float>(k) * step));
        if (d < nearestSq) {
            nearestSq = d;
            nearest = k;
        }
    }
    float lo = std::max(0.f, (static_cast<float>(nearest) - 1.f) * step);
    float hi = std::min(1.f, (static_cast<float>(nearest) + 1.f) * step);
    auto sq = [&](float f) { return Vector3::SqrDistance(position, PointAt(f)); };
    // Each pass drops a third of the bracket, and 40 passes shrink it to about 1e-7 of its width,
    // near the limit of float. The search relies on the distance having a single minimum inside
    // the bracket.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
        if (sq(m1) <= sq(m2)) hi = m2; else lo = m1;
    }
    best.fraction = (lo + hi) / 2.f;
    if (closed && best.fraction >= 1.f) best.fraction = 0.f;
    best.point = PointAt(best.fraction);
    best.distance = Vector3::Distance(position, best.point);
    return best;
}

} // namespace dg
