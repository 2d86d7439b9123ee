/*
 * Each frame the `mouse_over` flags that the two VRButtons keep are polled, and the secondary's
 * object is switched on or off to match.
 */
#include "front_end/ShowOnLookControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "front_end/VRButton.h"

namespace KelProject {

void ShowOnLookControl::Describe(dg::Fields& f) {
    f.Field("button_primary", &ShowOnLookControl::button_primary);
    f.Field("button_secondary", &ShowOnLookControl::button_secondary);
}

DG_REGISTER_COMPONENT(ShowOnLookControl);

void ShowOnLookControl::Update() {
    if (!button_primary || !button_secondary) return;
    dg::GameObject* secondary = button_secondary->gameObject();
    bool wanted;
    // The primary's hover alone can reveal a hidden secondary; the secondary's own hover just
    // leaves things as they are.
    if (button_primary->mouse_over) wanted = true;
    else if (button_secondary->mouse_over) return;
    else wanted = false;
    if (secondary->activeSelf() != wanted) secondary->SetActive(wanted);
}

} // namespace KelProject
