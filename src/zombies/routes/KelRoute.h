#pragma once
// One hand-laid route of a ceiling crawler, a bat or the troll: a curve (the engine's Spline, whose control
// points are the route object's children) sampled once into numSegments straight pieces, so that a follower
// reads its position and orientation at a route factor 0..1 from two small tables instead of the curve.
// The look-up is uniform in the curve's parameter; followers advance the factor by distance over GetLength().
//
// The first child is the route's start as far as the nearest-route search is concerned. Orientations look
// along the curve with the route object's own up, so a ceiling route is laid upside down by turning its object.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/spline/Spline.h"

namespace KelProject {

class KelRoute : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;

    // True once the curve has been sampled.
    bool isValid() const { return !positions.empty(); }
    // (Re)samples the curve into numSegments + 1 positions and orientations.
    void CalculateSegments();
    // Position and orientation at a route factor: the last sample from 1 on, the first at or below 0 (and for
    // a factor that is not a number), else the interpolation between the two samples around it.
    dg::Vector3 GetPositionOnRoute(float t) const;
    dg::Quaternion GetOrientationOnRoute(float t) const;
    // Length of the curve as the spline reports it; 0 without a curve.
    float GetLength() const;
    // A route a follower can use: sampled, with a curve of a length above zero (a follower divides by it).
    bool IsUsable() const;
    // World position of the route's first control point; none when the route has no children.
    std::optional<dg::Vector3> StartPosition() const;

    dg::Ref<dg::Spline> spline;              // the authored curve; empty: the Spline on this object
    int numSegments = 32;                    // straight pieces the curve is cut into
    std::vector<dg::Vector3> positions;      // sample i: the curve at parameter i / numSegments
    std::vector<dg::Quaternion> orientations; // the curve's orientation at the same parameters
};

} // namespace KelProject
