#pragma once
// A component whose named float values a clip can drive (material values, a renderer's colour channels).
// Clip tracks whose property is not a transform one ("color.a", "material._Alpha") bind, once per clip and
// player, to the first component of the track's object that implements this and answers HasAnimatedFloat.
#include <string_view>

namespace dg {

class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;
    // True when this component takes the named float.
    virtual bool HasAnimatedFloat(std::string_view property) const = 0;
    // The blended value of the named float, each frame a playing clip drives it.
    virtual void SetAnimatedFloat(std::string_view property, float value) = 0;
};

} // namespace dg
