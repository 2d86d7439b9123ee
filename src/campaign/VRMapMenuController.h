#pragma once
// The map menu, kept across loads from the start-up scene. Location selection comes with the city map; the
// city table's drag and its inertia are here, turning the profile's table angle.
#include "engine/core/Fields.h"
#include "engine/routine/Routine.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class VRMapMenuController : public ManualSingletonMono<VRMapMenuController> {
public:
    static void Describe(dg::Fields& f);

    // A drag step of `value` pixels turns the table now (and stops any inertia); the end of a drag
    // (`endScroll`) hands a non-zero last step to an inertia routine, a slow drift when `autoScroll`.
    void SetMapScroll(float value, bool endScroll, bool autoScroll);

    float speedMapScroll = 5.f; // gain of drag and inertia steps
    float valueScroll = 0.f;    // the inertia left; shared by every running inertia routine

private:
    dg::Routine InertiaScroll(bool autoScroll);
};

} // namespace KelProject
