#pragma once
// The first scene's only work: read the splash scene in the background and let it replace this scene once it
// has been read in full.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/routine/Routine.h"

namespace KelProject {

class LogoScript : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;

private:
    dg::Routine NextToSplash();
};

} // namespace KelProject
