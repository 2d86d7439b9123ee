#pragma once
// The map menu, kept across loads from the start-up scene. Location selection comes with the city map.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class VRMapMenuController : public ManualSingletonMono<VRMapMenuController> {
public:
    static void Describe(dg::Fields& f);
};

} // namespace KelProject
