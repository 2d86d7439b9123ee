#pragma once
// The click of a slider being dragged: the first change is heard a moment later, and a continuous drag clicks at
// most once per soundLenghtTime.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

class SoundProcssBar : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Update() override;
    // Bound to the slider's change notification.
    void OnSliderChange() { checkSliding = true; }

    float soundLenghtTime = 0.3f;              // game seconds between clicks
    EffectID soundName = EffectID::ClickNormal;
    bool checkSliding = false;
    float countTime = 0.f;
};

} // namespace KelProject
