/*
 * Turns pointer tilt, touches and named messages into actions of the current player: reload,
 * grenade, aid kit and fire. The player is looked up again for each action, so nothing happens
 * between players. Player events from the bus switch the battle display and the pointer as a
 * player comes and goes, while Update watches for tilts and, under auto fire, for a double tap.
 * The bus registration made in Start is undone in OnDestroy.
 */
#include "front_end/RemoteCustomController.h"

#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "foundation/bus/BusMessages.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRController.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void RemoteCustomController::Describe(dg::Fields& f) {
    f.Field("igDisplay", &RemoteCustomController::igDisplay);
    f.Field("ddController", &RemoteCustomController::ddController);
    f.Field("lazerPointer", &RemoteCustomController::lazerPointer);
    f.Field("angleToReload", &RemoteCustomController::angleToReload);
    f.Field("timeDefaulToTap", &RemoteCustomController::timeDefaulToTap);
    f.Message("ReloadGun", &RemoteCustomController::ReloadGun);
    f.Message("ThrowGrenades", &RemoteCustomController::ThrowGrenades);
    f.Message("UseAidKid", &RemoteCustomController::UseAidKid);
    f.Message("FireDown", &RemoteCustomController::FireDown);
    f.Message("FireUp", &RemoteCustomController::FireUp);
}

DG_REGISTER_COMPONENT(RemoteCustomController);

namespace {

PlayerController* Player() { return KelSystem::instance ? KelSystem::instance->player.get() : nullptr; }

bool OcculusRoot() { return VRController::instance && VRController::instance->InputType == VRInput::InputType::Occulus; }

} // namespace

void RemoteCustomController::Awake() { instance = this; }

void RemoteCustomController::Start() {
    // The pointer lives on the persistent VR root, which a battle scene cannot reference.
    if (!lazerPointer && VRController::instance && VRController::instance->raycast)
        lazerPointer = VRController::instance->raycast->source;
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // Kept so that OnDestroy can unregister from this same bus; it has to be locked before use
        // and may be gone by then.
        eventBus = system->eventBus;
        system->eventBus->Register(this, &RemoteCustomController::OnPlayerEvent);
    }
}

void RemoteCustomController::OnDestroy() {
    if (auto bus = eventBus.lock()) bus->Unregister(this, &RemoteCustomController::OnPlayerEvent);
    if (instance.get() == this) instance = nullptr;
}

void RemoteCustomController::ReloadGun() {
    if (PlayerController* p = Player(); p && p->gun) p->gun->DoReload();
}

void RemoteCustomController::ThrowGrenades() {
    if (PlayerController* p = Player()) p->ThrowGrenades();
}

void RemoteCustomController::UseAidKid() {
    if (PlayerController* p = Player()) p->UseAidKid();
}

void RemoteCustomController::FireDown() {
    // Under auto fire the flag is up already; the press still holds it.
    if (PlayerController* p = Player()) {
        p->FireActive = true;
        dg::Debug::Log("Fire held");
    }
}

void RemoteCustomController::FireUp() {
    // FireUp lowers the flag whatever raised it, and the test keeps a second release from being
    // logged.
    if (PlayerController* p = Player(); p && p->FireActive) {
        p->FireActive = false;
        dg::Debug::Log("Fire released");
    }
}

// PlayerNew and PlayerDestroy mirror each other: what one shows, the other hides. A change to one
// needs its counterpart in the other.
void RemoteCustomController::OnPlayerEvent(EventBus::PlayerEvent& e) {
    using R = EventBus::PlayerEvent::Reason;
    switch (e.reason) {
    case R::PlayerNew:
        if (igDisplay) igDisplay->gameObject()->SetActive(true);
        if (ddController) ddController->SetActive(false);
        // Only the object is switched off; lazerPointer stays set, so Update goes on reading its
        // direction for the tilts.
        if (OcculusRoot() && lazerPointer) lazerPointer->gameObject()->SetActive(false);
        break;
    case R::PlayerReady:
        if (igDisplay) igDisplay->set_localPosition(dg::Vector3::zero());
        break;
    case R::PlayerDestroy:
        if (igDisplay) igDisplay->gameObject()->SetActive(false);
        if (ddController) ddController->SetActive(true);
        if (OcculusRoot() && lazerPointer) lazerPointer->gameObject()->SetActive(true);
        break;
    default: break;
    }
}

void RemoteCustomController::Update() {
    KelSystem* system = KelSystem::instance.get();
    // Leaving here also stops the double-tap clock, so a pause does not use up the window.
    if (system && (system->isGamePaused || system->pauseMenuOpened)) return;
    if (lazerPointer) {
        dg::Vector3 forward = lazerPointer->forward();
        // angleToReload is the half-angle of a cone around straight down: at 30 the pointer must
        // dip at least 60 degrees below the horizon. The call repeats each frame while it stays
        // there.
        if (dg::Vector3::Angle(forward, dg::Vector3::down()) <= angleToReload) ReloadGun();
        // The same cone around straight up posts the pause event, but not when a hand controller
        // is in use.
        if (dg::Vector3::Angle(forward, dg::Vector3::up()) < angleToReload && !(system && system->hasHandController))
            if (auto bus = eventBus.lock()) bus->Post(EventBus::PauseGameEvent(false));
    }
    if (dg::Input::touchCount() > 0) {
        const dg::Touch touch = dg::Input::GetTouch(0);
        const bool autoFire = system && system->userData->AutoFire;
        const dg::Vector3 at(touch.position.x, touch.position.y, 0.f);
        if (touch.phase == dg::TouchPhase::Began) {
            if (autoFire) {
                // The second press must land less than 50 screen units from the last recorded
                // release while the window is open. With a window of 0.3 s, a press at 0, a
                // release at 0.1 and a press nearby at 0.25 reload the gun. Clearing the window
                // makes a third press start a new pair.
                if (dg::Vector3::Distance(posMouseUp, at) < 50.f && timeTapToReloadGun > 0.f) {
                    timeTapToReloadGun = 0.f;
                    dg::Debug::Log("Double tap: reload");
                    ReloadGun();
                } else {
                    // The window opens at the press, not at the release, and a press too far away
                    // or too late opens a new one.
                    timeTapToReloadGun = timeDefaulToTap;
                }
            }
            isTouchHold = true;
        } else if (touch.phase == dg::TouchPhase::Ended) {
            // A release after the window has closed belongs to a long hold and is not recorded as
            // a tap position.
            if (autoFire && timeTapToReloadGun > 0.f) posMouseUp = at;
            isTouchHold = false;
        }
    }
    // Counted down after the touch test, so a press is judged by the time left at the end of the
    // previous frame. The value may end a little below zero, which the tests take as closed.
    if (timeTapToReloadGun > 0.f) timeTapToReloadGun -= dg::Time::deltaTime();
}

} // namespace KelProject
