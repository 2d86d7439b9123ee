#pragma once
// The world-space result screen in front of the player when a battle ends: the win view (the location's name,
// the three skull stars with their state, the cash earned, the cash target and the location's best cash), the
// endless view (an endless battle ended by the player's death: the multiplied cash and the shift's length) or
// the lose view. Its parts fade in, then it waits: Home stores the battle and goes back to the map, Retry drops
// the battle's rewards and plays the mission again; on the win and endless views Retry asks for a confirmation
// first. Exactly one of Home and Retry acts, once: the first that leaves locks every other tap out, here and in
// the battle GUI, until the next load.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "foundation/bus/EventBus.h"
#include "game/GameEvents.h"

namespace dg {
class Light;
class MeshRenderer;
class TextMesh;
} // namespace dg

namespace KelProject {

class EndGameEffect;
class MapZombieLocation;
class RotateFollow;
class VRButton;
class VRSprite;

class EndGameController : public dg::Component {
public:
    enum class State : std::int32_t { Idle = 0, FadeTitle = 1, FadeAll = 2, Full = 3 };

    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnGameEvent(EventBus::GameEvent& e);
    // Show and fill one view; each returns the view.
    dg::GameObject* loadWin(const MapZombieLocation* loc);
    dg::GameObject* loadWinEndless(const MapZombieLocation* loc);
    dg::GameObject* loadLoose();
    // Stores the battle, saves, and goes back to the map. Once per battle end, and never after a Retry.
    void ExecHome();
    // Drops the battle's rewards, saves, and plays the mission again. Once, and never after a Home.
    void ExecRetry();
    // A pointer button of the screen was clicked (forwarded by the battle GUI): "Ingame_Home" or "Ingame_Retry".
    void OnButton(const std::string& name);
    bool isLoseScreen() const { return viewLoose && viewLoose->activeInHierarchy(); }
    void setState(State s);
    State state() const { return _state; }
    // Star i's brightness from this battle's flags (1), an earlier battle's (0.5), or neither (0.15).
    static float StarAlpha(std::int32_t flagNow, std::int32_t flagOld, std::int32_t i);
    // The text the Retry label shows, or "" without an active label.
    std::string retryLabel() const;

    static constexpr float TIME_FADE_TITLE = 2.f;
    static constexpr float TIME_ALPHA = 0.15f;
    static constexpr const char* TEXT_EARN = "Cash earned: ${0}";
    static constexpr const char* TEXT_EARN_ENDLESS = "Cash earned: ${0} (${1} x{2})\n(Your shift lasted {3}s)";
    static constexpr const char* TEXT_REACH = "REACHED ${0}";
    static constexpr const char* TEXT_BEST = "BEST ${0}";
    static constexpr const char* TXT_RETRY = "Retry";
    static constexpr const char* TXT_CONFIRM = "Confirm";

    dg::Ref<dg::GameObject> viewLoose, viewWin, viewWinEndless;
    dg::Ref<dg::GameObject> objLight;                 // optional, shown with the screen
    dg::Ref<dg::TextMesh> moneyEarned, moneyEarnedEndless;
    dg::Ref<dg::TextMesh> bestCash;                   // the location's best cash, win view
    std::vector<dg::Ref<dg::MeshRenderer>> stars;     // the skull stars, three materials each
    std::vector<dg::Ref<dg::TextMesh>> texts;         // the stars' captions; entry 2 carries the cash target
    std::vector<dg::Ref<dg::TextMesh>> retryText;     // candidates for the Retry label
    std::array<float, 3> starAlpha{1.f, 1.f, 1.f};
    float transitionTime = 0.f;
    std::vector<dg::Ref<dg::TextMesh>> textMeshes;    // under the shown view, collected when it loads
    std::vector<dg::Ref<VRSprite>> sprites;
    dg::Ref<dg::TextMesh> levelName;                  // the child "LevelName", found at the start
    dg::Color colorLevelName = dg::Color::white();
    dg::Ref<RotateFollow> controller;                 // its first child is the content, scaled by the fade
    std::map<std::string, dg::Ref<VRButton>> dictButtons;
    dg::Ref<dg::Light> light;
    float delayPress = 0.f;                           // input pause after a confirmation step, seconds
    float lightSpeed = 180.f;                         // degrees per second
    std::string effectTemplate = "Effects/EndGameEffect"; // the win view's decoration, made on the first win
    dg::Ref<EndGameEffect> effect;                    // beside the win view's content once made

private:
    void ShowView(dg::GameObject* view);
    void Collect(dg::GameObject* view);
    void GetButtons(dg::GameObject* view);
    void updateStarsColor();
    void UpdateColor(float alpha, bool skipTitle);
    void UpdateTitle(float alpha);
    void Fade(bool skipTitle);
    void TakeInput(bool win, bool endless);
    bool AskRetryConfirm();
    bool PointerOnAButton() const;
    bool TakeTheTap();
    void HideAll();
    void PlayWinEffect();

    std::vector<float> starScale_; // the stars' authored sizes
    State _state = State::Idle;
    bool left_ = false;                               // Home or Retry acted for this battle end
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
