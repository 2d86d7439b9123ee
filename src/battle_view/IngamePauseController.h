#pragma once
// The world-space pause menu of a battle, made for a headset whose only inputs are the click (a screen touch) and
// the app button. It opens when the game comes back from the background or regains focus during a battle
// (pointing straight up posts the same notice), or on the app button: a short click resumes, holding the click
// for half a second restarts the mission, and the app button (or the "Pause_Home" button) returns to the map
// after a confirmation. Its pointer buttons ("Pause_Resume", "Pause_Retry", "Pause_Home", "Pause_Win") reach it
// through the battle GUI's button handler. The hold counts real time, as the game's clock stands still.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"

namespace dg {
class TextMesh;
}

namespace KelProject {

namespace EventBus {
class PauseGameEvent;
}
class VRButton;
class VRSprite;

class IngamePauseController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnGamePause(EventBus::PauseGameEvent& e);
    // Show and hide the menu.
    void pause();
    void resume();
    void ExecResume();
    // Restarts the mission: the battle counts as lost, its gifts are dropped, and it loads again.
    void ExecRetry();
    // Leaves the battle for the map.
    void ExecHome();
    // A pointer button of the menu was clicked (forwarded by the battle GUI).
    void OnButton(const std::string& name);
    bool isShowing() const { return pauseView && pauseView->activeSelf(); }
    bool hasLeft() const { return left_; } // Retry or Home acted since the menu opened

    static constexpr const char* HOME = "Home";
    static constexpr const char* OK = "Confirm";
    static constexpr const char* TEXT_REMAIN = "Time remainning: {0}";
    static constexpr float HOLD_TO_RETRY = 0.5f; // real seconds

    dg::Ref<dg::GameObject> pauseView;
    dg::Ref<dg::TextMesh> timeDisplay;   // child "time" of the view when unset
    dg::Ref<dg::TextMesh> levelName;     // child "LevelName" of the view when unset
    dg::Ref<dg::TextMesh> homeText;      // optional: the Home action's label
    dg::Ref<VRSprite> holdTime;          // optional: the hold-to-retry fill, degrees
    std::map<std::string, dg::Ref<VRButton>> allButtons;
    float lastRealTime = 0.f;

private:
    // Turns a Home label into "Confirm"; true when it did (the first press).
    static bool AskConfirm(dg::TextMesh* label);
    dg::TextMesh* PauseHomeLabel() const;
    bool left_ = false; // Retry or Home acted: the menu takes nothing more until it opens again
    bool clickBegan_ = false; // the click being held began while the menu was open
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
