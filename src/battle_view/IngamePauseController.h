#pragma once
// The in-battle pause menu, as far as the battle's gestures reach it: a resume notice (pointing straight up
// posts one every frame) opens it once while a battle runs, pausing the game; Resume closes it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

namespace EventBus {
class PauseGameEvent;
}

class IngamePauseController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void OnDestroy() override;

    void OnPauseGameEvent(EventBus::PauseGameEvent& e);
    // Closes the menu and lets time run again.
    void Resume();
    bool isShowing() const { return view && view->activeSelf(); }

    dg::Ref<dg::GameObject> view; // the menu's panel, hidden while the menu is closed

private:
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
