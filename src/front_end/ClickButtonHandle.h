#pragma once
// Runs a scene-bound call when the engine's pointer goes down on its object and another when it goes up
// (a fire button that shoots while held).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace KelProject {

class ClickButtonHandle : public dg::Component, public dg::IPointerDownHandler, public dg::IPointerUpHandler {
public:
    static void Describe(dg::Fields& f);

    void OnPointerDown(dg::PointerEventData& e) override;
    void OnPointerUp(dg::PointerEventData& e) override;

    dg::UIEvent onDownHandle; // either may hold no calls
    dg::UIEvent onUpHandle;
};

} // namespace KelProject
