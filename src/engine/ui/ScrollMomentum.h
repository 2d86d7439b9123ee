#pragma once
// The motion a scroll keeps after the finger lets go, shared by the kit's scroll view and the canvas's scroll
// rect: while dragging, the velocity follows the drag (eased over about a tenth of a second, so one jerky frame
// does not fling the list); after release the content goes on at that velocity, which falls to
// decelerationRate of itself every second and stops below one unit a second.
#include <cmath>

#include "engine/math/Vector.h"

namespace dg {

struct ScrollMomentum {
    Vector2 velocity;

    void Dragged(Vector2 moved, float dt) {
        if (!(dt > 0.f)) return;
        Vector2 v = moved / dt;
        float k = std::fmin(1.f, dt * 10.f);
        velocity = velocity + (v - velocity) * k;
    }
    // The move of this frame after release.
    Vector2 Coast(float dt, float decelerationRate) {
        if (!(dt > 0.f)) return {};
        Vector2 step = velocity * dt;
        float keep = decelerationRate > 0.f && decelerationRate < 1.f ? std::pow(decelerationRate, dt) : (decelerationRate >= 1.f ? 1.f : 0.f);
        velocity = velocity * keep;
        if (velocity.magnitude() < 1.f) velocity = {};
        return step;
    }
    void Stop() { velocity = {}; }
};

} // namespace dg
