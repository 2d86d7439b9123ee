#pragma once
// The in-battle pause menu, as far as the battle's gestures reach it: a resume notice (pointing straight up
// posts one every frame) opens it once while a battle runs, pausing the game; its resume button (dwell or tap)
// or the back key closes it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

namespace EventBus {
class ButtonEvent;
class PauseGameEvent;
}

class IngamePauseController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnPauseGameEvent(EventBus::PauseGameEvent& e);
    void OnButtonEvent(EventBus::ButtonEvent& e);
    // Closes the menu and lets time run again.
    void Resume();
    bool isShowing() const { return view && view->activeSelf(); }

    dg::Ref<dg::GameObject> view;     // the menu's panel, hidden while the menu is closed
    dg::Ref<dg::GameObject> btResume; // a pointer button in the panel

private:
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
