#pragma once
// A curve through authored control points, in world space: a Catmull-Rom curve passes through every point; a
// cubic Bézier curve is anchor, handle, handle, anchor, handle, handle, anchor... (3n + 1 points, 3n closed)
// and passes through the anchors only. The control points are `controlPoints` (in the spline object's own
// space, so moving the object moves the curve) or, while that list is empty, the positions of the object's
// children in hierarchy order, so a curve can be edited by moving child markers in a scene.
//
// Fractions run 0..1 and are uniform in the curve's parameter: each segment between two anchors gets an equal
// share whatever its length, as route samplers expect. The distance queries walk an arc-length table of 16
// chords per segment, rebuilt whenever a control point has moved, so they are exact on straight pieces and
// within a small fraction of a percent on curved ones. A closed curve runs back to its first point and
// fractions wrap; an open one clamps them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

enum class SplineMode { CatmullRom, Bezier };

class Spline : public Component {
public:
    static void Describe(Fields& f);

    struct Nearest {
        float fraction = 0.f;  // where on the curve
        Vector3 point;         // the curve's point there
        float distance = 0.f;  // from the queried position
    };

    SplineMode mode = SplineMode::CatmullRom;
    bool closed = false;
    std::vector<Vector3> controlPoints; // local to this object; empty: the children's positions

    // The world positions the curve is built from.
    std::vector<Vector3> ControlPointsWorld() const;
    // Position, unit tangent and orientation (looking along the tangent with `up` as up) at a fraction.
    Vector3 GetPoint(float fraction) const;
    Vector3 GetTangent(float fraction) const;
    Quaternion GetOrientation(float fraction, Vector3 up = Vector3::up()) const;
    // The same at a distance along the curve from its start (clamped, or wrapped when closed).
    Vector3 GetPointAtDistance(float distance) const;
    Quaternion GetOrientationAtDistance(float distance, Vector3 up = Vector3::up()) const;
    float FractionAtDistance(float distance) const;
    float DistanceAtFraction(float fraction) const;
    // Length along the curve.
    float GetLength() const;
    // The curve's point nearest to a world position.
    Nearest FindNearest(Vector3 position) const;

private:
    struct Segment {
        Vector3 a, b, c, d; // cubic coefficients: a + b u + c u² + d u³
    };
    void Refresh() const;
    float Wrap(float fraction) const;
    // Segment index and local parameter of a fraction.
    const Segment* Locate(float fraction, float& u) const;
    // Queries on the curve as last built (the public ones refresh it first).
    Vector3 PointAt(float fraction) const;
    Vector3 TangentAt(float fraction) const;
    Vector3 Derivative(float fraction) const;

    // Built from the control points; rebuilt when they change.
    mutable std::vector<Vector3> builtFrom_;
    mutable bool builtClosed_ = false;
    mutable SplineMode builtMode_ = SplineMode::CatmullRom;
    mutable bool built_ = false;
    mutable std::vector<Segment> segments_;
    mutable std::vector<float> arc_; // cumulative length at each table sample
    mutable Vector3 single_;         // the point of a curve with fewer than two points
};

} // namespace dg

DG_ENUM_NAMES(dg::SplineMode, {"CatmullRom", dg::SplineMode::CatmullRom}, {"Bezier", dg::SplineMode::Bezier});
