#pragma once
// Something on an object whose colour a developer component may set: the stand-in for the 2D image the colour
// tester paints, until the widget kit's image exists and takes this on.
#include "engine/math/Color.h"

namespace KelProject {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual dg::Color color() const = 0;
    virtual void set_color(dg::Color c) = 0;
};

} // namespace KelProject
