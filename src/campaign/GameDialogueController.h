#pragma once
// The narrator of the map. What the map reads of it so far: the tutorial hint objects it points with, during
// which the map selects nothing by itself.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class GameDialogueController : public ManualSingletonMono<GameDialogueController> {
public:
    static void Describe(dg::Fields& f);

    // Whether any hint object is shown.
    bool AnyHintActive() const;

    std::vector<dg::Ref<dg::GameObject>> hints; // the tutorial hint objects
};

} // namespace KelProject
