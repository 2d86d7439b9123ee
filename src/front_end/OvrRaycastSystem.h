#pragma once
// The pointer ray of the VR root. Hovering and dwelling come with the front end's pointer; the shell tells it
// when no battle view is active any more.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class OvrRaycastSystem : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Clears the in-battle flag.
    void ResetCamera() { inBattle = false; }

    bool inBattle = false;
};

} // namespace KelProject
