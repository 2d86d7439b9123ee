/*
 * Passes pointer down and up on to two events exposed as fields, dropping the pointer data, so the
 * bound calls learn only that it happened.
 */
#include "front_end/ClickButtonHandle.h"

#include "engine/core/Registry.h"

namespace KelProject {

void ClickButtonHandle::Describe(dg::Fields& f) {
    f.Field("onDownHandle", &ClickButtonHandle::onDownHandle);
    f.Field("onUpHandle", &ClickButtonHandle::onUpHandle);
}

DG_REGISTER_COMPONENT(ClickButtonHandle);

void ClickButtonHandle::OnPointerDown(dg::PointerEventData&) { onDownHandle.Invoke(); }
void ClickButtonHandle::OnPointerUp(dg::PointerEventData&) { onUpHandle.Invoke(); }

} // namespace KelProject
