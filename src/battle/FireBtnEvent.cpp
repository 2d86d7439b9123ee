/*
 * Passes the pressed flag on by message name, so the target's receiving component needs no type
 * known here.
 */
#include "battle/FireBtnEvent.h"

#include "engine/core/Registry.h"

namespace KelProject {

void FireBtnEvent::Describe(dg::Fields& f) {
    f.Field("target", &FireBtnEvent::target).Message("OnPress", &FireBtnEvent::OnPress);
}

DG_REGISTER_COMPONENT(FireBtnEvent);

void FireBtnEvent::OnPress(bool pressed) {
    if (target) target->SendMessage("OnFireBtnPressEvent", pressed);
}

} // namespace KelProject
