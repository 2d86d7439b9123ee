#pragma once
// Splash and story images, scene fades and the pause overlay, kept across loads from the start-up
// scene. The fades come with the front end's transitions.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class TransitionManager : public ManualSingletonMono<TransitionManager> {
public:
    static void Describe(dg::Fields& f);
};

} // namespace KelProject
