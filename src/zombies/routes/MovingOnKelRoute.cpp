/*
 * Moves its object along a route by turning each frame's distance into a share of the route's
 * length. Update samples the route if needed, settles the speed, advances RouteFactor and places
 * the object from it; RouteFactor and curSpeed carry the progress between frames. Reaching factor
 * 1, or having no usable route, switches the component off.
 */
#include "zombies/routes/MovingOnKelRoute.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace KelProject {

void MovingOnKelRoute::Describe(dg::Fields& f) {
    f.Field("Route",              &MovingOnKelRoute::Route)
     .Field("Speed",              &MovingOnKelRoute::Speed)
     .Field("OnFinishedKelRoute", &MovingOnKelRoute::OnFinishedKelRoute)
     .Field("Rotate",             &MovingOnKelRoute::Rotate)
     .Field("AutoBrake",          &MovingOnKelRoute::AutoBrake)
     .Field("MinSpeed",           &MovingOnKelRoute::MinSpeed)
     .Field("RouteFactor",        &MovingOnKelRoute::RouteFactor)
     .Field("Accelerate",         &MovingOnKelRoute::Accelerate)
     .Field("curSpeed",           &MovingOnKelRoute::curSpeed);
}
DG_REGISTER_COMPONENT(MovingOnKelRoute);

void MovingOnKelRoute::Update() {
    KelRoute* route = Route.get();
    if (route && !route->isValid()) route->CalculateSegments();
    // The factor advances by distance over the route's length: without a route of some length there is nothing
    // to follow, and dividing by its length would make the factor not a number.
    if (!route || !route->IsUsable()) {
        dg::Debug::LogError("MovingOnKelRoute \"" + gameObject()->name() +
                            "\": no route of any length to follow; switched off");
        set_enabled(false);
        return;
    }
    const float dt = dg::Time::deltaTime();
    float speed = Speed;
    if (AutoBrake) {
        // With Speed 3, Accelerate 2 and frames of 0.5 s, curSpeed goes from 0 through 1 and 2 to
        // 3, then holds until factor 0.9.
        if (RouteFactor < 0.9f && curSpeed < Speed) curSpeed += dt * Accelerate;
        if (RouteFactor >= 0.9f && curSpeed > MinSpeed) curSpeed -= dt * Accelerate;
        speed = curSpeed;
    }
    // At speed 4 on a route 20 units long, a 0.5 s frame covers 2 units and adds 0.1. The clamp
    // makes the last step land on exactly 1, which places the object at the final sample.
    RouteFactor = std::clamp(RouteFactor + dt * speed / route->GetLength(), 0.f, 1.f);
    transform()->set_position(route->GetPositionOnRoute(RouteFactor));
    if (Rotate) transform()->set_rotation(route->GetOrientationOnRoute(RouteFactor));
    if (RouteFactor >= 1.f) {
        OnFinishedKelRoute.Invoke();
        set_enabled(false);
    }
}

} // namespace KelProject
