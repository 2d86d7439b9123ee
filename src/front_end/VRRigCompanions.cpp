/*
 * Keeps helper objects of the rig in step with the kind of pointing in use. HandControllerSwitch
 * polls KelSystem each frame and shows one of its two objects. VRGearController acts once, at
 * Start. SteamVRInputController publishes itself through a static reference from Awake on and
 * switches reticles on request.
 */
#include "front_end/VRRigCompanions.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void HandControllerSwitch::Describe(dg::Fields& f) {
    f.Field("hand", &HandControllerSwitch::hand);
    f.Field("head", &HandControllerSwitch::head);
}
void VRGearController::Describe(dg::Fields&) {}
void SteamVRInputController::Describe(dg::Fields& f) {
    f.Field("leftModel", &SteamVRInputController::leftModel);
    f.Field("rightModel", &SteamVRInputController::rightModel);
    f.Field("leftReticle", &SteamVRInputController::leftReticle);
    f.Field("rightReticle", &SteamVRInputController::rightReticle);
}

DG_REGISTER_COMPONENT(HandControllerSwitch);
DG_REGISTER_COMPONENT(VRGearController);
DG_REGISTER_COMPONENT(SteamVRInputController);

namespace {

void SetActiveIfDifferent(const dg::Ref<dg::GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

} // namespace

void HandControllerSwitch::Update() {
    // Without a KelSystem this is false, so the head object shows.
    bool handController = KelSystem::instance && KelSystem::instance->hasHandController;
    SetActiveIfDifferent(head, !handController);
    SetActiveIfDifferent(hand, handController);
    if (!handController && head && hand) head->transform()->set_localScale(hand->transform()->localScale());
}

void VRGearController::Start() { dg::DontDestroyOnLoad(gameObject()); }

void SteamVRInputController::OnDestroy() {
    // Cleared only by its present holder, so destroying an older object leaves a newer one
    // registered.
    if (instance.get() == this) instance = nullptr;
}

void SteamVRInputController::SetActiveTargetPoint(bool isActive, ECType eCType) {
    // All is 4, not Left | Right (which is 3), so the values are compared for equality and cannot
    // be combined as bits.
    if ((eCType == ECType::Left || eCType == ECType::All) && leftReticle) leftReticle->SetActive(isActive);
    if ((eCType == ECType::Right || eCType == ECType::All) && rightReticle) rightReticle->SetActive(isActive);
}

} // namespace KelProject
