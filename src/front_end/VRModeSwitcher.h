#pragma once
// The VR mode button: a click switches stereo drawing over, and while the pointer rests on it a label says
// which mode is on. Outside the map, while time runs, the pointer's touch look switches stereo off again in the
// next frame, so the switch lasts on the map and while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace dg {
class TextMesh;
}

namespace KelProject {

class VRButton;
namespace EventBus {
class ButtonEvent;
}

class VRModeSwitcher : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Stereo on becomes off (the camera takes the screen's aspect again) and off becomes on (the camera and its
    // rig are levelled). The desktop's V key calls this too.
    static void ToggleVRMode();
    void OnButtonEvent(EventBus::ButtonEvent& e);

    dg::Ref<VRButton> button;
    dg::Ref<dg::TextMesh> text_mode; // the hover label
};

} // namespace KelProject
