#pragma once
// One hand-laid route of a ceiling crawler, a bat or the troll: an object whose children are the control points
// of its curve. The battle only needs where a route starts (its first child) to choose the route nearest a
// spawn point; the curve itself and the walking along it come with the route-following zombie kinds.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace KelProject {

class KelRoute : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // World position of the route's first control point; none when the route has no children.
    std::optional<dg::Vector3> StartPosition() const;
};

} // namespace KelProject
