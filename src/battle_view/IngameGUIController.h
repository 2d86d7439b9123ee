#pragma once
// The phone-mode battle GUI and the battle's one handler of pointer-button messages: the touch buttons (pause,
// reload, fire, grenade, aid kit), the pause panel with its options, and the panels that close a battle (lose,
// win, endless) with their Home and Retry, shown when the scene has no world-space result screen; the win panel
// sells the missing skulls for gold. It forwards the world-space pause menu's and result screen's buttons. Once
// an action leaves the battle (Home, Retry, the cheat win), every further tap is ignored until the next load,
// here and on the result screen, so that one tap never starts two actions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "foundation/bus/EventBus.h"
#include "game/GameEvents.h"

namespace dg {
class Transform;
class UIButton;
class UILabel;
class UISlider;
class UISprite;
}

namespace KelProject {

namespace EventBus {
class ButtonEvent;
}
class EndGameController;
class IngamePauseController;

class IngameGUIController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    IngameGUIController();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // ---- the panels' actions ----
    static constexpr const char* pauseFromAP = "ActionPhase";
    static constexpr const char* pauseFromLoseGame = "LoseGame";
    static constexpr const char* pauseFromEndlessGame = "Endless";
    static constexpr const char* pauseFromWinGame = "WinGame";
    static constexpr const char* resumePhaseToHome = "PhaseToHome";
    static constexpr const char* resumePhaseToRetry = "PhaseToRetry";
    static constexpr const char* resumeLoseToHome = "LoseToHome";
    static constexpr const char* resumeLoseToRetry = "LoseToRetry";
    static constexpr const char* resumeEndlessToHome = "EndlessToHome";
    static constexpr const char* resumeEndlessToRetry = "EndlessToRetry";
    static constexpr const char* resumeWinToHome = "WinToHome";
    static constexpr const char* resumeWinToRetry = "WinToRetry";
    static constexpr const char* resumeCheatWin = "CheatWin";
    static constexpr std::int32_t priceGetMissingSkull = 10; // gold per missing skull

    void PauseSystem();
    void ResumeSystem();
    void PauseGame(const std::string& fromAction);
    void ResumeGame(const std::string& fromAction);
    void OnGameEvent(EventBus::GameEvent& e);
    void OnButtonEvent(EventBus::ButtonEvent& e);
    void UpdateUIIngameMenu();
    void OnClickChangeRightHand();
    void OnClickChangeAutoFire();
    // Buys the missing skulls with gold, once: a second tap (or any tap after it) charges nothing.
    void BuyLivesInIGM();
    void WatchVideoCashX2();
    void RewardVideoCashX2();
    void HideDialogueReceiveLives();
    void SetAlphaChild(dg::GameObject* obj, bool active);
    dg::Routine CheckShowTapToReloadGun();
    // The touch buttons' own calls.
    void OnClickPause() { PauseGame(pauseFromAP); }
    void OnClickReload();
    void OnClickGrenade();
    void OnClickMedkit();
    void OnClickSensitivity();
    void FireDown(); // the fire buttons: held down and let go
    void FireUp();
    // Developer operations.
    void UpdateFPS();
    void CheatLanguage(bool next);
    void CheatGodMod();

    // An action has left (or is leaving) the battle: taps are ignored until the next load.
    bool inputLocked() const { return inputLocked_; }
    void LockInput() { inputLocked_ = true; }

    static inline dg::Ref<IngameGUIController> Instance;

    // ---- pause panel ----
    dg::Ref<dg::GameObject> PanelPauseController;
    dg::Ref<dg::UILabel> TxtLevelNamePauseController, TxtTimePauseController;
    dg::Ref<dg::UISlider> SliderSensitivity;
    dg::Ref<dg::UILabel> TextSensitivity, TxtRightHandStatus, TxtAutoFireStatus;
    // ---- lose panel ----
    dg::Ref<dg::GameObject> panelLoseGame;
    dg::Ref<dg::UILabel> TxtLevelNameLoseGame;
    // ---- win panel ----
    dg::Ref<dg::GameObject> panelWinGame;
    dg::Ref<dg::UILabel> TxtLevelNameWinGame, TxtReachCash, TxtCashEarnWinGame;
    dg::Ref<dg::GameObject> GroupTargetReach;
    std::vector<dg::Ref<dg::UILabel>> ListTxtResult;
    dg::Ref<dg::GameObject> panelSkull; // children 3, 4 and 5 are the skull images
    dg::Ref<dg::GameObject> ObjRewardX2, ObjRetry, ObjGetMissingSkull;
    dg::Ref<dg::UILabel> TxtPayMissingSkull, TxtValueMissingSkull;
    dg::Ref<dg::UIButton> btWatchVideo;
    // ---- endless panel ----
    dg::Ref<dg::GameObject> panelEndlessGame;
    dg::Ref<dg::UILabel> TxtTitleEndless, TxtCashEarnEndless, TxtShiftEndless;
    // ---- reward message ----
    dg::Ref<dg::GameObject> panelReceiveLives;
    dg::Ref<dg::UILabel> textLivesReceive;
    // ---- touch buttons ----
    dg::Ref<dg::GameObject> btPause, btReloadgun, ObjBtnReload, ObjBtnReloadAuto, ObjBtnFireBig, ObjBtnFire;
    dg::Ref<dg::GameObject> ObjTxtTapReloadGun;
    dg::Ref<dg::UIButton> BtnGrenade, BtnMedkit;
    dg::Ref<dg::UISprite> ImgGrenade, ImgMedkit;
    dg::Ref<dg::UILabel> TotalGrenade, TotalMedkit;
    // ---- mirroring ----
    dg::Ref<dg::Transform> RectFlipUIInGame, RectTextGrenade, RectTextMedkit;
    // ---- developer ----
    dg::Ref<dg::UILabel> textFPS;
    dg::Ref<dg::GameObject> objCheatLanguage;
    dg::Ref<dg::UILabel> LanguageCheat;

    // ---- run-time state ----
    dg::Ref<IngamePauseController> pauseController;
    dg::Ref<EndGameController> endgame;
    std::int32_t totalPriceGetMissingSkull = 0;
    dg::Color colorTextFullSkull{0.75f, 0.9215687f, 0.9803922f, 1.f};
    dg::Color colorTextMissingSkull{0.75f, 0.f, 0.f, 1.f};
    bool rewardVideoAds = false;
    bool showedReloadFirstTime = false;
    dg::Color defaultColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    std::int32_t idLanguageCheat = 1;
    float deltaTime = 0.f;

private:
    void SetShown(const dg::Ref<dg::GameObject>& obj, bool on);
    void ShowChildren(bool on);
    bool Shown(const dg::Ref<dg::GameObject>& obj) const;
    void ShowWinPanel();
    void ShowEndlessPanel();
    void RaiseBestCash(std::int32_t cash);
    void Home();
    void Retry();
    bool ReloadShownAfterAction() const;
    void UpdateActionPhase();
    void UpdatePausePanelTexts();
    void BackKey();
    void PlayGunSound();
    std::weak_ptr<EventBus::EventBus> bus_;
    bool inputLocked_ = false;
    bool skullsBought_ = false; // the missing skulls of this win are paid for
};

} // namespace KelProject
