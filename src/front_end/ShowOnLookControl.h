#pragma once
// Shows the secondary button while the pointer rests on the primary one, and keeps it shown while the pointer
// moves on to it; hides it once the pointer is on neither.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace KelProject {

class VRButton;

class ShowOnLookControl : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    dg::Ref<VRButton> button_primary;
    dg::Ref<VRButton> button_secondary;
};

} // namespace KelProject
