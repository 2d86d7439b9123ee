#pragma once
// A component whose named float values a clip can drive (material values, a renderer's colour channels).
// Clip tracks whose property is not a transform one ("color.a", "material._Alpha") bind, once per clip and
// player, to the first component of the track's object that implements this and answers HasAnimatedFloat.
//
// The engine's own takers: every Renderer takes "material.<name>" (a float value) and "material.<name>.r|g|b|a"
// (or ".x|y|z|w", a channel of a colour or vector value), written to its property block so the shared material
// stays untouched; SpriteRenderer and TextMesh take "color.r|g|b|a".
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

// The four-channel part of a property name: "<base>.r" (or .x) is channel 0 ... ".a" (or .w) channel 3, with
// `base` set to what comes before; -1 when the name does not end in a channel.
inline int AnimatedChannel(std::string_view property, std::string_view& base) {
    if (property.size() < 3 || property[property.size() - 2] != '.') return -1;
    int channel = -1;
    switch (property.back()) {
    case 'r': case 'x': channel = 0; break;
    case 'g': case 'y': channel = 1; break;
    case 'b': case 'z': channel = 2; break;
    case 'a': case 'w': channel = 3; break;
    default: return -1;
    }
    base = property.substr(0, property.size() - 2);
    return channel;
}

// True for "color.r" ... "color.a": the channel (0..3) of a component's own `color`.
inline int ColorChannel(std::string_view property) {
    std::string_view base;
    const int c = AnimatedChannel(property, base);
    return base == "color" ? c : -1;
}

} // namespace dg
