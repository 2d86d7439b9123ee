#pragma once
// Carries its own object along a KelRoute at a speed in scene units per second, optionally turning it with the
// route, then runs its finished calls once and switches itself off. With AutoBrake it starts from rest, speeds
// up by Accelerate a second until Speed, and from route factor 0.9 on slows down while faster than MinSpeed.
// Enabling it again without resetting RouteFactor finishes on the next frame.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"
#include "zombies/routes/KelRoute.h"

namespace KelProject {

class MovingOnKelRoute : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Update() override;

    dg::Ref<KelRoute> Route;          // the route to follow
    float Speed = 0.f;                // units a second (the target speed with AutoBrake)
    dg::UIEvent OnFinishedKelRoute;   // run once at the end
    bool Rotate = true;               // also take the route's orientation
    bool AutoBrake = false;           // speed up to Speed, then slow down near the end
    float MinSpeed = 0.f;             // braking stops at this speed
    float RouteFactor = 0.f;          // progress 0..1
    float Accelerate = 0.f;           // change of speed a second while speeding up or braking
    float curSpeed = 0.f;             // the speed with AutoBrake on
};

} // namespace KelProject
