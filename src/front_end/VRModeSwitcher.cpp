/*
 * Connects one button to the stereo switch. Button events arrive over the bus shared through
 * VRButton from Start until OnDestroy; a click flips the setting, and a hover hands a looking time
 * back to the button. Separately, Update polls the button's hover flag and the live setting each
 * frame, so the label also follows switches made elsewhere.
 */
#include "front_end/VRModeSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/xr/XRSettings.h"
#include "front_end/ButtonEvent.h"
#include "front_end/VRButton.h"

namespace KelProject {

void VRModeSwitcher::Describe(dg::Fields& f) {
    f.Field("button", &VRModeSwitcher::button);
    f.Field("text_mode", &VRModeSwitcher::text_mode);
}

DG_REGISTER_COMPONENT(VRModeSwitcher);

void VRModeSwitcher::Start() {
    if (auto bus = VRButton::eventBus.lock()) bus->Register(this, &VRModeSwitcher::OnButtonEvent);
}

void VRModeSwitcher::OnDestroy() {
    if (auto bus = VRButton::eventBus.lock()) bus->Unregister(this, &VRModeSwitcher::OnButtonEvent);
}

void VRModeSwitcher::OnButtonEvent(EventBus::ButtonEvent& e) {
    // Events about other objects are passed over here, and with no button set every event is.
    if (!button || e.gameObj.get() != button->gameObject()) return;
    using S = EventBus::ButtonEvent::State;
    if (e.state == S::Clicked) ToggleVRMode();
    else if (e.state == S::MouseOver) button->set_looking(VRButton::TIME_NORMAL);
}

void VRModeSwitcher::ToggleVRMode() {
    // Kept from before the change because it chooses the camera work below; the log line instead
    // reads the setting back, so it shows what took effect.
    bool wasOn = dg::XRSettings::enabled();
    dg::XRSettings::set_enabled(!wasOn);
    dg::Debug::Log(std::string("VR mode: ") + (dg::XRSettings::enabled() ? "ON" : "OFF"));
    dg::Camera* cam = dg::Camera::main();
    if (!cam) return;
    if (wasOn) {
        cam->ResetAspect();
        return;
    }
    cam->transform()->set_localRotation(dg::Quaternion::identity());
    if (dg::Transform* rig = cam->transform()->parent()) rig->set_localRotation(dg::Quaternion::identity());
}

void VRModeSwitcher::Update() {
    dg::TextMesh* label = text_mode.get();
    if (!label || !button) return;
    bool over = button->mouse_over;
    if (label->gameObject()->activeSelf() != over) label->gameObject()->SetActive(over);
    if (over) label->text = std::string("VR mode: ") + (dg::XRSettings::enabled() ? "ON" : "OFF");
}

} // namespace KelProject
