#include "battle_view/IngamePauseController.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "front_end/ButtonEvent.h"
#include "front_end/VRButton.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void IngamePauseController::Describe(dg::Fields& f) {
    f.Field("view", &IngamePauseController::view);
    f.Field("btResume", &IngamePauseController::btResume);
    f.Message("Resume", &IngamePauseController::Resume);
}

DG_REGISTER_COMPONENT(IngamePauseController);

void IngamePauseController::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &IngamePauseController::OnPauseGameEvent);
        system->eventBus->Register(this, &IngamePauseController::OnButtonEvent);
    }
}

void IngamePauseController::OnDestroy() {
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &IngamePauseController::OnPauseGameEvent);
        bus->Unregister(this, &IngamePauseController::OnButtonEvent);
    }
}

void IngamePauseController::Update() {
    if (isShowing() && dg::Input::backButtonPressed()) Resume();
}

void IngamePauseController::OnButtonEvent(EventBus::ButtonEvent& e) {
    if (!btResume || e.gameObj.get() != btResume.get()) return;
    using S = EventBus::ButtonEvent::State;
    if (e.state == S::MouseOver) {
        if (auto* button = btResume->GetComponent<VRButton>()) button->set_looking(VRButton::TIME_NORMAL);
    } else if (e.state == S::Clicked) {
        Resume();
    }
}

void IngamePauseController::OnPauseGameEvent(EventBus::PauseGameEvent& e) {
    KelSystem* system = KelSystem::instance.get();
    if (e.isPause || !view || view->activeSelf() || !system || !system->isGameStarted || system->isGameFinished())
        return;
    system->PauseGame();
    system->pauseMenuOpened = true;
    view->SetActive(true);
    dg::Debug::Log("Pause menu opened");
}

void IngamePauseController::Resume() {
    if (!isShowing()) return;
    view->SetActive(false);
    if (KelSystem* system = KelSystem::instance.get()) {
        system->pauseMenuOpened = false;
        system->ResumeGame();
    }
    dg::Debug::Log("Pause menu closed");
}

} // namespace KelProject
