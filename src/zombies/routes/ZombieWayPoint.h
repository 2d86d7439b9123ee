#pragma once
// A marker a walking zombie heads for on its way in: its forward is the direction the walker turns to on
// reaching it, and ActionType says how the walker gets past what lies ahead (jump now, step up a fence, or
// nothing). Target is authored for the scene's reader and not used by the game.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class ZombieWayPoint : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    WayPointAction ActionType = WayPointAction::JumNow;
    dg::Ref<dg::Transform> Target; // authored, not read
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::WayPointAction, {"JumNow", KelProject::WayPointAction::JumNow},
              {"StepUpFence", KelProject::WayPointAction::StepUpFence}, {"None", KelProject::WayPointAction::None});
