/*
 * Routes pointer enter, exit and down to handlers that tint the renderer and post ButtonEvents on
 * KelSystem's bus. The tint lives in `block`, which is filled on enter and emptied on exit. Clicks
 * pass a time gate first.
 */
#include "front_end/VRButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/EventTrigger.h"
#include "front_end/ButtonEvent.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRButtonHandler::Describe(dg::Fields& f) {
    f.Field("delayAfter", &VRButtonHandler::delayAfter);
    f.Field("renderer", &VRButtonHandler::renderer);
    f.Field("colorOver", &VRButtonHandler::colorOver);
}

DG_REGISTER_COMPONENT(VRButtonHandler);

namespace {

// The system and its bus are looked up for each event, so nothing is kept across a reset; without
// either one the event is dropped.
void PostOnSystemBus(EventBus::ButtonEvent::State state, dg::GameObject* obj) {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->eventBus) return;
    EventBus::ButtonEvent e(state, obj);
    system->eventBus->Post(e);
}

} // namespace

void VRButtonHandler::Start() {
    dg::EventTrigger* trigger = GetComponent<dg::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<dg::EventTrigger>();
    eventTrigger = trigger;
    dg::Ref<VRButtonHandler> self(this);
    trigger->Add(dg::EventTriggerType::PointerEnter, [self] { if (self) self->OnGazeEnter(); });
    trigger->Add(dg::EventTriggerType::PointerExit, [self] { if (self) self->OnGazeExit(); });
    trigger->Add(dg::EventTriggerType::PointerDown, [self] { if (self) self->OnGazeTrigger(); });
    block.Clear();
}

void VRButtonHandler::OnGazeEnter() {
    if (!KelSystem::instance) return;
    if (dg::MeshRenderer* r = renderer.get()) {
        block.SetColor("_Color", colorOver);
        r->SetPropertyBlock(block);
    }
    PostOnSystemBus(EventBus::ButtonEvent::State::MouseOver, gameObject());
}

void VRButtonHandler::OnGazeExit() {
    if (!KelSystem::instance) return;
    if (dg::MeshRenderer* r = renderer.get()) {
        block.Clear();
        // The emptied block has to be set on the renderer again for the tint to go.
        r->SetPropertyBlock(block);
    }
    PostOnSystemBus(EventBus::ButtonEvent::State::MouseExit, gameObject());
}

void VRButtonHandler::OnGazeTrigger() {
    float now = dg::Time::time();
    // With a delay of 0.5 and a click at 10.0, one at 10.3 is dropped and one at 10.5 counts. A
    // dropped click leaves `lastClicked` alone, so rapid clicking cannot extend the wait.
    if (now < lastClicked + delayAfter) return;
    lastClicked = now;
    PostOnSystemBus(EventBus::ButtonEvent::State::Clicked, gameObject());
}

} // namespace KelProject
