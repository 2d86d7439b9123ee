/*
 * Runs the phone GUI of a battle: the pause and result panels, the touch buttons, the options and
 * the rewards. Taps, the back key and battle events lead to PauseGame and ResumeGame, whose text
 * argument picks the panel to open or the way to leave. The loading events reset the GUI for a new
 * battle, and Update refreshes the panel texts and button states from the profile, the gun and the
 * system. A lock set by the tap that leaves the battle holds back later input until the next
 * battle scene has loaded.
 */
#include "battle_view/IngameGUIController.h"

#include <algorithm>
#include <cmath>

#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle/PlayerController.h"
#include "battle_view/EndGameController.h"
#include "battle_view/IngamePauseController.h"
#include "battle_view/VRSoundManager.h"
#include "campaign/CityMapView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIStretch.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "foundation/KelUtil.h"
#include "front_end/ButtonEvent.h"
#include "front_end/LocalizationManager.h"
#include "front_end/RemoteCustomController.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "game/KelSystem.h"
#include "services/AdsController.h"

namespace KelProject {

void IngameGUIController::Describe(dg::Fields& f) {
    f.Field("PanelPauseController",        &IngameGUIController::PanelPauseController)
     .Field("TxtLevelNamePauseController", &IngameGUIController::TxtLevelNamePauseController)
     .Field("TxtTimePauseController",      &IngameGUIController::TxtTimePauseController)
     .Field("SliderSensitivity",           &IngameGUIController::SliderSensitivity)
     .Field("TextSensitivity",             &IngameGUIController::TextSensitivity)
     .Field("TxtRightHandStatus",          &IngameGUIController::TxtRightHandStatus)
     .Field("TxtAutoFireStatus",           &IngameGUIController::TxtAutoFireStatus)
     .Field("panelLoseGame",               &IngameGUIController::panelLoseGame)
     .Field("TxtLevelNameLoseGame",        &IngameGUIController::TxtLevelNameLoseGame)
     .Field("panelWinGame",                &IngameGUIController::panelWinGame)
     .Field("TxtLevelNameWinGame",         &IngameGUIController::TxtLevelNameWinGame)
     .Field("TxtReachCash",                &IngameGUIController::TxtReachCash)
     .Field("TxtCashEarnWinGame",          &IngameGUIController::TxtCashEarnWinGame)
     .Field("GroupTargetReach",            &IngameGUIController::GroupTargetReach)
     .Field("ListTxtResult",               &IngameGUIController::ListTxtResult)
     .Field("panelSkull",                  &IngameGUIController::panelSkull)
     .Field("ObjRewardX2",                 &IngameGUIController::ObjRewardX2)
     .Field("ObjRetry",                    &IngameGUIController::ObjRetry)
     .Field("ObjGetMissingSkull",          &IngameGUIController::ObjGetMissingSkull)
     .Field("TxtPayMissingSkull",          &IngameGUIController::TxtPayMissingSkull)
     .Field("TxtValueMissingSkull",        &IngameGUIController::TxtValueMissingSkull)
     .Field("btWatchVideo",                &IngameGUIController::btWatchVideo)
     .Field("panelEndlessGame",            &IngameGUIController::panelEndlessGame)
     .Field("TxtTitleEndless",             &IngameGUIController::TxtTitleEndless)
     .Field("TxtCashEarnEndless",          &IngameGUIController::TxtCashEarnEndless)
     .Field("TxtShiftEndless",             &IngameGUIController::TxtShiftEndless)
     .Field("panelReceiveLives",           &IngameGUIController::panelReceiveLives)
     .Field("textLivesReceive",            &IngameGUIController::textLivesReceive)
     .Field("btPause",                     &IngameGUIController::btPause)
     .Field("ObjBtnReload",                &IngameGUIController::ObjBtnReload)
     .Field("ObjBtnReloadAuto",            &IngameGUIController::ObjBtnReloadAuto)
     .Field("ObjBtnFireBig",               &IngameGUIController::ObjBtnFireBig)
     .Field("ObjBtnFire",                  &IngameGUIController::ObjBtnFire)
     .Field("ObjTxtTapReloadGun",          &IngameGUIController::ObjTxtTapReloadGun)
     .Field("BtnGrenade",                  &IngameGUIController::BtnGrenade)
     .Field("ImgGrenade",                  &IngameGUIController::ImgGrenade)
     .Field("TotalGrenade",                &IngameGUIController::TotalGrenade)
     .Field("BtnMedkit",                   &IngameGUIController::BtnMedkit)
     .Field("ImgMedkit",                   &IngameGUIController::ImgMedkit)
     .Field("TotalMedkit",                 &IngameGUIController::TotalMedkit)
     .Field("RectFlipUIInGame",            &IngameGUIController::RectFlipUIInGame)
     .Field("RectTextGrenade",             &IngameGUIController::RectTextGrenade)
     .Field("RectTextMedkit",              &IngameGUIController::RectTextMedkit)
     .Field("textFPS",                     &IngameGUIController::textFPS)
     .Field("objCheatLanguage",            &IngameGUIController::objCheatLanguage)
     .Field("LanguageCheat",               &IngameGUIController::LanguageCheat)
     .Field("colorTextFullSkull",          &IngameGUIController::colorTextFullSkull)
     .Field("colorTextMissingSkull",       &IngameGUIController::colorTextMissingSkull)
     .Message("PauseGame",                 &IngameGUIController::PauseGame)
     .Message("ResumeGame",                &IngameGUIController::ResumeGame)
     .Message("OnClickPause",              &IngameGUIController::OnClickPause)
     .Message("OnClickReload",             &IngameGUIController::OnClickReload)
     .Message("OnClickGrenade",            &IngameGUIController::OnClickGrenade)
     .Message("OnClickMedkit",             &IngameGUIController::OnClickMedkit)
     .Message("OnClickSensitivity",        &IngameGUIController::OnClickSensitivity)
     .Message("OnClickChangeRightHand",    &IngameGUIController::OnClickChangeRightHand)
     .Message("OnClickChangeAutoFire",     &IngameGUIController::OnClickChangeAutoFire)
     .Message("BuyLivesInIGM",             &IngameGUIController::BuyLivesInIGM)
     .Message("WatchVideoCashX2",          &IngameGUIController::WatchVideoCashX2)
     .Message("HideDialogueReceiveLives",  &IngameGUIController::HideDialogueReceiveLives)
     .Message("CheatLanguage",             &IngameGUIController::CheatLanguage)
     .Message("CheatGodMod",               &IngameGUIController::CheatGodMod)
     .Message("FireDown",                  &IngameGUIController::FireDown)
     .Message("FireUp",                    &IngameGUIController::FireUp);
}

DG_REGISTER_COMPONENT(IngameGUIController);

namespace {

// Looked up anew on each call and null while there is no system, so callers test the result.
KelSystem* System() { return KelSystem::instance.get(); }

// Without a localisation manager the key itself is returned, so a label shows the key instead of
// staying blank.
std::string Loc(std::string_view key) {
    if (LocalizationManager* l = LocalizationManager::instance.get()) return l->GetLocalizedValue(key);
    return std::string(key);
}

// "{0}" in a localised text replaced by the value.
std::string Format(std::string text, const std::string& value) {
    const std::string mark = "{0}";
    // Only the first mark is replaced. A text without one gets the value added at its end: "Cash"
    // with "50" becomes "Cash 50".
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    else text += " " + value;
    return text;
}

// An unassigned label is skipped, so callers can set texts without testing each reference.
void SetText(const dg::Ref<dg::UILabel>& label, const std::string& text) {
    if (dg::UILabel* l = label.get()) l->text = text;
}

// This comes from the zombie generator, whereas SelectedLocation comes from the last location view
// of the system. The two are looked up independently, and either can be null while the other is
// set.
MapZombieLocation* DefendLocation() {
    MapZombieGenerator* g = MapZombieGenerator::instance.get();
    return g ? g->defendLocation.get() : nullptr;
}

// Empty when the generator, its location or the system is missing; ShowWinPanel uses an empty name
// to hide its target group.
std::string LevelName() {
    const MapZombieLocation* location = DefendLocation();
    KelSystem* system = System();
    return location && system ? system->GetLevelNameLoc(location->levelName) : std::string();
}

MapZombieLocation* SelectedLocation() {
    KelSystem* system = System();
    return system && system->lastLocationView ? system->lastLocationView->loc.get() : nullptr;
}

// Each link from system to player to gun may be missing, and the result is then null.
GunController* HeldGun() {
    KelSystem* system = System();
    PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->gun.get() : nullptr;
}

} // namespace

IngameGUIController::IngameGUIController() = default;

// The latest one to wake becomes the instance; OnDestroy takes that into account.
void IngameGUIController::Awake() { Instance = dg::Ref<IngameGUIController>(this); }

void IngameGUIController::Start() {
    if (KelSystem* system = System(); system && system->eventBus) {
        // A weak reference, so that OnDestroy can unregister from the very bus used here without
        // keeping it alive.
        bus_ = system->eventBus;
        system->eventBus->Register(this, &IngameGUIController::OnGameEvent);
        system->eventBus->Register(this, &IngameGUIController::OnButtonEvent);
    }
    // The VR pause menu and result card of the battle scene (children of the GUI, or elsewhere in the scene).
    auto* pause = GetComponentInChildren<IngamePauseController>(true);
    pauseController = dg::Ref<IngamePauseController>(pause ? pause : dg::FindObjectOfType<IngamePauseController>());
    auto* result = GetComponentInChildren<EndGameController>(true);
    endgame = dg::Ref<EndGameController>(result ? result : dg::FindObjectOfType<EndGameController>());
    // A development build shows the language switch, starting at the profile's language, and keeps
    // the frame rate label; other builds hide that label.
    if (CDebug::IsDevelopmentBuild()) {
        SetShown(objCheatLanguage, true);
        if (const UserData* profile = KelSystem::Profile()) idLanguageCheat = static_cast<std::int32_t>(profile->LangCurrent);
    } else if (textFPS) {
        textFPS->gameObject()->SetActive(false);
    }
    // A starting choice that must come before UpdateUIIngameMenu: that method picks the button by
    // the AutoFire option, but returns early without a profile, and this choice then stands.
    btReloadgun = ObjBtnReloadAuto ? ObjBtnReloadAuto : ObjBtnReload;
    UpdateUIIngameMenu();
}

void IngameGUIController::OnDestroy() {
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &IngameGUIController::OnGameEvent);
        bus->Unregister(this, &IngameGUIController::OnButtonEvent);
    }
    // Cleared only while it still points here, so the end of an old GUI does not wipe out a newer
    // one.
    if (Instance.get() == this) Instance = nullptr;
}

void IngameGUIController::SetShown(const dg::Ref<dg::GameObject>& obj, bool on) {
    if (dg::GameObject* o = obj.get()) o->SetActive(on);
}

// Switches the direct children and never this object itself, so its Update and its bus handlers
// are not switched off along with the visible parts.
void IngameGUIController::ShowChildren(bool on) {
    for (int i = 0; i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(on);
}

// Looks at the object's own flag only: a panel under a hidden parent still counts as shown.
bool IngameGUIController::Shown(const dg::Ref<dg::GameObject>& obj) const { return obj && obj->activeSelf(); }

// ---- pausing -----------------------------------------------------------------------------------------------

void IngameGUIController::PauseSystem() {
    KelSystem* system = System();
    // Outside a running battle nothing is paused, but PauseGame carries on and opens its panel all
    // the same. A result panel can therefore come up after the battle has finished.
    if (!system || system->isGameFinished() || !system->isGameStarted) return;
    system->PauseGame();
    system->set_CursorDisplay(false);
    system->pauseMenuOpened = true;
    system->hideZombies();
}

void IngameGUIController::ResumeSystem() {
    KelSystem* system = System();
    // The same condition as in PauseSystem, so the two stay paired: a battle that could not be
    // paused is not resumed either.
    if (!system || system->isGameFinished() || !system->isGameStarted) return;
    system->ResumeGame();
    system->pauseMenuOpened = false;
    system->set_CursorControl(true);
    system->set_CursorDisplay(true);
    system->showZombies();
}

void IngameGUIController::PauseGame(const std::string& fromAction) {
    KelSystem* system = System();
    Gameplay* battle = Gameplay::Find();
    // A plain pause is refused when the match is about to be won or the pause button is hidden.
    // Since every panel opened below hides that button, the back key cannot put the pause panel
    // over a result panel.
    if (fromAction == pauseFromAP && ((battle && battle->willWinThisMatch()) || !Shown(btPause))) return;
    PauseSystem();
    if (fromAction == pauseFromAP) {
        SetText(TxtLevelNamePauseController, LevelName());
        const float remaining = system ? system->getRemainMapDuration() : 0.f;
        // With no time left the line is blanked instead of showing zero. The cast drops the
        // fraction, so 61.9 is passed on as 61.
        SetText(TxtTimePauseController,
                remaining > 0.f ? Format(Loc("UI_LABEL_TIME_REMAINNING"),
                                         KelUtil::TimeToStringOp(static_cast<std::int64_t>(remaining)))
                                : std::string());
        SetShown(PanelPauseController, true);
        // The profile stores ten times the slider value, so 5 puts the slider at 0.5. A stored
        // value below 5 leaves the slider where it was. OnClickSensitivity does the reverse
        // conversion.
        if (const UserData* profile = KelSystem::Profile(); profile && SliderSensitivity &&
                                                             profile->adjustmentAcceleration >= 5.f)
            SliderSensitivity->set_value(profile->adjustmentAcceleration / 10.f);
        if (CDebug::IsDevelopmentBuild() && PanelPauseController)
            if (dg::Transform* cheat = PanelPauseController->transform()->Find("ButtonCheatWin"))
                cheat->gameObject()->SetActive(true);
        if (VRSoundManager* sound = VRSoundManager::instance()) sound->playMenuAccept();
    } else if (fromAction == pauseFromLoseGame) {
        SetText(TxtLevelNameLoseGame, LevelName());
        SetShown(panelLoseGame, true);
    } else if (fromAction == pauseFromEndlessGame) {
        ShowEndlessPanel();
    } else if (fromAction == pauseFromWinGame) {
        ShowWinPanel();
    }
    // Done for every action, and undone by ResumeGame. The hidden pause button is also what makes
    // a further plain pause fail the test at the top.
    SetShown(btPause, false);
    SetShown(btReloadgun, false);
}

void IngameGUIController::ShowEndlessPanel() {
    KelSystem* system = System();
    Gameplay* battle = Gameplay::Find();
    auto row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    if (row && system) {
        const double multiplied = static_cast<double>(system->CashMultiplier) * row->number;
        // Converting a double outside the 64-bit range is undefined, so the product is clamped
        // just inside it first. The fraction is cut off, not rounded: 1.5 times 101 is 151.5 and
        // is shown as 151.
        const auto whole = static_cast<std::int64_t>(std::clamp(std::trunc(multiplied), -9.2e18, 9.2e18));
        std::string times = dg::FormatFloat(system->CashMultiplier);
        SetText(TxtCashEarnEndless, KelUtil::GetStringFormatNum(whole) + " (" + KelUtil::GetStringFormatNum(row->number) +
                                        " x " + times + ")");
        const std::int64_t lasted = dg::RoundToInt(system->mapPlayingTime);
        SetText(TxtShiftEndless, Format(Loc("UI_LABEL_CASH_EARNED_AND_LASTED"), std::to_string(lasted)));
        // The record takes the plain reward, without the multiplier shown in the label.
        RaiseBestCash(row->number);
    } else {
        SetText(TxtCashEarnEndless, "0");
    }
    SetText(TxtTitleEndless, LevelName());
    SetShown(panelEndlessGame, true);
}

// This can run twice for one result, since BuyLivesInIGM calls PauseGame again to redraw the
// panel. Everything here must therefore be set in both directions, not only switched on.
void IngameGUIController::ShowWinPanel() {
    KelSystem* system = System();
    const std::string level = LevelName();
    SetText(TxtLevelNameWinGame, level);
    SetShown(panelWinGame, true);
    SetShown(GroupTargetReach, !level.empty());
    std::int32_t stars = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        // Bit i of the flags belongs to skull i, so a value of 5 (binary 101) marks the first and
        // third skull. The shift binds tighter than the mask, so no brackets are needed.
        const bool now = system && (system->flagAchievement >> i & 1);
        const bool before = system && (system->flagAchievementOld >> i & 1);
        // The skulls switched here are children 3, 4 and 5 of the panel. Children 0 to 2 are left
        // alone, so the order of the children in the scene matters, and a panel with too few is
        // tolerated.
        dg::Transform* skullT = panelSkull && panelSkull->transform()->childCount() > 3 + i
                                    ? panelSkull->transform()->GetChild(3 + i) : nullptr;
        auto* skull = skullT ? skullT->GetComponent<dg::UISprite>() : nullptr;
        dg::UILabel* caption = static_cast<std::size_t>(i) < ListTxtResult.size() ? ListTxtResult[i].get() : nullptr;
        if (now || before) {
            if (skullT) skullT->gameObject()->SetActive(true);
            // A skull earned in this battle is opaque; one held only from before is drawn at about
            // 78 percent. Both count as stars.
            if (skull) skull->color = dg::Color(1.f, 1.f, 1.f, now ? 1.f : 200.f / 255.f);
            if (caption) caption->color = dg::Color(1.f, 1.f, 1.f, 1.f);
            ++stars;
        } else {
            if (skullT) skullT->gameObject()->SetActive(false);
            if (caption) caption->color = dg::Color(0.5f, 0.5f, 0.5f, 1.f);
        }
    }
    if (stars == 3) {
        SetShown(ObjRetry, false);
        SetShown(ObjGetMissingSkull, false);
        // A price of zero also makes BuyLivesInIGM refuse, because it requires a positive one.
        totalPriceGetMissingSkull = 0; // nothing left to buy
    } else {
        SetShown(ObjRetry, true);
        SetShown(ObjGetMissingSkull, false);
        // Each star held lowers the price by one share: if the share were 10, two stars would
        // leave 10 to pay.
        totalPriceGetMissingSkull = 30 - priceGetMissingSkull * stars;
        const std::int32_t gold = KelSystem::Profile() ? KelSystem::Profile()->livesPlus : 0;
        const dg::Color c = gold >= totalPriceGetMissingSkull ? colorTextFullSkull : colorTextMissingSkull;
        if (TxtPayMissingSkull) TxtPayMissingSkull->color = c;
        if (TxtValueMissingSkull) TxtValueMissingSkull->color = c;
        // The price comes first and the amount owned second, so "10/25" means that 10 is asked and
        // 25 are held.
        SetText(TxtValueMissingSkull, std::to_string(totalPriceGetMissingSkull) + "/" + std::to_string(gold));
    }
    const UserData* profile = KelSystem::Profile();
    if (profile && profile->getBattleValue(5) >= 0) {
        SetShown(ObjRewardX2, true);
    } else {
        SetShown(ObjRewardX2, false);
        // This has to come after the star count above, which may just have switched the retry
        // button on.
        SetShown(ObjRetry, false);
    }
    SetText(TxtReachCash, KelUtil::GetStringFormatNum(KelSystem::cashToReach));
    Gameplay* battle = Gameplay::Find();
    auto row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    SetText(TxtCashEarnWinGame, row ? KelUtil::GetStringFormatNum(row->number) : std::string("0"));
    if (row) RaiseBestCash(row->number);
}

// Raises the stored best for the location selected on the map and leaves it alone when the new
// cash is equal or lower. Both the win panel and the endless panel report here.
void IngameGUIController::RaiseBestCash(std::int32_t cash) {
    KelSystem* system = System();
    const MapZombieLocation* location = SelectedLocation();
    if (!system || !location || !system->userData) return;
    if (system->userData->GetReachCashLoc(location->id) < cash) system->userData->SetReachCashLoc(location->id, cash);
}

void IngameGUIController::Home() {
    KelSystem* system = System();
    // The battle saves before the local game is written, and both come before the state switch
    // starts leaving the scene.
    if (Gameplay* battle = Gameplay::Find()) battle->Save();
    if (!system) return;
    system->SaveGameLocal();
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
}

void IngameGUIController::Retry() {
    KelSystem* system = System();
    // Unlike Home, this clears the battle's gifts instead of saving the battle, then plays the
    // same mission again.
    if (Gameplay* battle = Gameplay::Find()) battle->clearGift();
    if (!system) return;
    system->SaveGameLocal();
    system->PlayMap(system->selectedMissionId);
}

// Tells whether the reload button is shown by default once a panel has closed: at the base, or
// while the profile's tutorialReloadGun flag is not set. UpdateActionPhase can still show it later
// when the gun can be reloaded.
bool IngameGUIController::ReloadShownAfterAction() const {
    const MapZombieLocation* selected = SelectedLocation();
    const UserData* profile = KelSystem::Profile();
    return (selected && selected->isBase()) || (profile && !profile->tutorialReloadGun);
}

void IngameGUIController::ResumeGame(const std::string& a) {
    if (inputLocked_) return;
    KelSystem* system = System();
    Gameplay* battle = Gameplay::Find();
    // Comes before the branches that call ExitBattle, because ResumeSystem does nothing for a
    // finished battle.
    ResumeSystem();
    // The name of the plain pause doubles as the action that closes it. That and the win cheat
    // stay in the battle; any other action is taken as leaving and locks the input.
    const bool leaves = a != pauseFromAP && a != resumeCheatWin;
    if (leaves) LockInput(); // the one tap that leaves: nothing else may act on it, nor on any tap after it
    if (a == pauseFromAP) {
        SetShown(PanelPauseController, false);
    } else if (a == resumePhaseToHome || a == resumeLoseToHome) {
        SetShown(a == resumePhaseToHome ? PanelPauseController : panelLoseGame, false);
        // The battle is ended before the state switches to loading the map, and this path skips
        // Home with its saving.
        if (battle) battle->ExitBattle(0, true);
        if (system) system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
    } else if (a == resumePhaseToRetry || a == resumeLoseToRetry) {
        if (a == resumeLoseToRetry) CDebug::Log("Lose to retry");
        SetShown(a == resumePhaseToRetry ? PanelPauseController : panelLoseGame, false);
        // Retrying from the pause or lose panel ends the battle with -1, the result that
        // OnGameEvent treats as lost. It is set before ExitBattle and before Retry starts the map
        // again.
        if (system) system->set_BattleResult(-1);
        if (battle) battle->ExitBattle(-1, false);
        Retry();
    } else if (a == resumeEndlessToHome) {
        SetShown(panelEndlessGame, false);
        Home();
    } else if (a == resumeEndlessToRetry) {
        SetShown(panelEndlessGame, false);
        Retry();
    } else if (a == resumeWinToHome) {
        SetShown(panelWinGame, false);
        Home();
        if (system && !system->canUpgradeGun(2, true) && system->userData) system->userData->usedM1911MaxLevel = true;
        if (system) {
            system->TrackStepTutorial(KelSystem::StepTutorialDNA::END_M1);
            system->TrackStepTutorial(KelSystem::StepTutorialDNA::LOADING_HOME);
        }
    } else if (a == resumeWinToRetry) {
        SetShown(panelWinGame, false);
        Retry();
    } else if (a == resumeCheatWin) {
        if (CDebug::IsDevelopmentBuild()) {
            SetShown(PanelPauseController, false);
            if (battle) battle->setWinCheat();
        }
    }
    // Reached by leaving actions too. The button is then visible again, so from here on it is the
    // lock that keeps a new pause from opening.
    SetShown(btPause, true);
    SetShown(btReloadgun, ReloadShownAfterAction());
    PlayGunSound();
}

void IngameGUIController::PlayGunSound() {
    if (VRSoundManager* sound = VRSoundManager::instance()) {
        const GunController* gun = HeldGun();
        // With no gun in hand the sound of gun 1 is used.
        sound->playGun(gun ? gun->gunID : 1, 0, transform()->position());
    }
}

// ---- messages ----------------------------------------------------------------------------------------------

void IngameGUIController::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    KelSystem* system = System();
    if (e.state == S::StopLoading && e.scene != SceneID::Map) {
        // A loaded scene other than the map is a new battle, so the lock of the last exit and the
        // guard against a second purchase are both lifted here.
        inputLocked_ = false;
        skullsBought_ = false;
        // This switches on every direct child, panels included, so the loop that hides the panels
        // must follow it.
        ShowChildren(true);
        for (auto* panel : {&PanelPauseController, &panelLoseGame, &panelWinGame, &panelEndlessGame, &panelReceiveLives})
            SetShown(*panel, false);
        UpdateUIIngameMenu();
        StartCoroutine(CheckShowTapToReloadGun());
    } else if (e.state == S::StopLoading || e.state == S::StartLoading) {
        // Covers the start of any loading and the arrival on the map; nothing of the GUI is wanted
        // in either.
        ShowChildren(false);
    } else if (e.state == S::BattleEnd) {
        // A battle end that arrives while the map is the current scene opens no panel.
        if (system && system->curSceneID == SceneID::Map) return;
        // A scene with the world-space result screen ends there: the phone panels over it would hide it and
        // offer a second Home and Retry for the same tap.
        if (endgame) {
            SetShown(ObjTxtTapReloadGun, false);
            if (system) {
                system->set_CursorControl(false);
                system->set_CursorDisplay(false);
            }
            return;
        }
        // The level is looked up by the event's own id. An endless level gets its own panel and
        // sound 1, any other the lose panel and sound 0.
        if (e.result == -1) {
            const MapZombieLocation* level = MapZombieGenerator::GetLevel(e.id);
            const bool endless = level && level->isEndless();
            PauseGame(endless ? pauseFromEndlessGame : pauseFromLoseGame);
            if (VRSoundManager* sound = VRSoundManager::instance()) sound->playResult(endless ? 1 : 0, transform()->position());
        } else if (e.result == 1) {
            PauseGame(pauseFromWinGame);
        }
        // Runs for each result, even one that opens no panel, and regardless of whether
        // PauseSystem found a running battle to pause.
        if (system) {
            system->set_CursorControl(false);
            system->set_CursorDisplay(false);
        }
    }
}

void IngameGUIController::OnButtonEvent(EventBus::ButtonEvent& e) {
    KelSystem* system = System();
    VRController* vr = VRController::instance.get();
    // With a hand controller present, these button events count only if the VR controller says
    // that buttons are used with the hand.
    if (system && system->hasHandController && !(vr && vr->useButtonWithHand)) return;
    dg::GameObject* button = e.gameObj.get();
    if (!button) return;
    const std::string& name = button->name();
    static const char* const kNames[] = {"Pause_Resume", "Pause_Win", "Pause_Home", "Pause_Retry", "Ingame_Home",
                                         "Ingame_Retry"};
    // Every button on the bus reports here, so any name outside the pause menu and the result card
    // is dropped early.
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return;
    using S = EventBus::ButtonEvent::State;
    if (e.state == S::MouseOver) {
        // Hovering only hands the button its normal look time. It is handled before the lock is
        // tested, so it works even while taps are held back.
        if (auto* b = button->GetComponent<VRButton>()) b->set_looking(VRButton::TIME_NORMAL);
        return;
    }
    if (e.state != S::Clicked || inputLocked_) return;
    IngamePauseController* pause = pauseController.get();
    EndGameController* result = endgame.get();
    bool gunSound = name != "Pause_Resume" && name != "Pause_Win";
    // Finding the prefix at position 0 means the name starts with it; the names that remain belong
    // to the result card.
    if (name.rfind("Pause_", 0) == 0) {
        if (pause) pause->OnButton(name);
        // The menu is asked after it has handled the button, because not each of its buttons
        // leaves the battle.
        if (pause && pause->hasLeft()) LockInput();
    } else if (result) {
        // A copy is needed because the button handler may change the label. If a tap on retry
        // changed it, the tap only asked for confirmation, and the shot sound is left out.
        const std::string before = result->retryLabel();
        result->OnButton(name);
        if (name == "Ingame_Retry" && before != result->retryLabel()) gunSound = false; // only asked to confirm
    }
    if (gunSound) PlayGunSound();
}

// ---- options -----------------------------------------------------------------------------------------------

void IngameGUIController::UpdateUIIngameMenu() {
    const UserData* profile = KelSystem::Profile();
    if (!profile) return;
    // A left-handed layout is made by mirroring along x. The text rects get the same sign, so one
    // that lies inside a mirrored parent is turned back and stays readable.
    const float side = profile->RightHand ? 1.f : -1.f;
    for (dg::Transform* t : {RectFlipUIInGame.get(), RectTextGrenade.get(), RectTextMedkit.get()}) {
        if (!t) continue;
        dg::Vector3 s = t->localScale();
        // Taking the absolute value first makes repeated calls harmless: -1.2 becomes 1.2 for the
        // right hand, and stays 1.2 on the next call. A scale of 0 is treated as 1, since it could
        // not carry a sign.
        s.x = side * std::fabs(s.x == 0.f ? 1.f : s.x);
        t->set_localScale(s);
    }
    VRController* vr = VRController::instance.get();
    // Of the two reload buttons one is shown and the other hidden, and btReloadgun follows the
    // shown one. PauseGame, ResumeGame and UpdateActionPhase all act through that reference, so it
    // must change together with the visibility.
    if (profile->AutoFire) {
        if (vr) vr->alwayFire = false;
        SetShown(ObjBtnReload, false);
        if (const MapZombieLocation* selected = SelectedLocation(); selected && !selected->isBase())
            SetShown(ObjTxtTapReloadGun, false);
        SetShown(ObjBtnReloadAuto, true);
        btReloadgun = ObjBtnReloadAuto;
    } else {
        if (vr) vr->alwayFire = true;
        SetShown(ObjBtnReload, true);
        btReloadgun = ObjBtnReload;
        SetShown(ObjBtnReloadAuto, false);
    }
}

void IngameGUIController::OnClickChangeRightHand() {
    if (UserData* profile = KelSystem::Profile()) profile->RightHand = !profile->RightHand;
    UpdateUIIngameMenu();
}

void IngameGUIController::OnClickChangeAutoFire() {
    if (UserData* profile = KelSystem::Profile()) profile->AutoFire = !profile->AutoFire;
    UpdateUIIngameMenu();
}

void IngameGUIController::OnClickSensitivity() {
    UserData* profile = KelSystem::Profile();
    // The slider is stored times ten: 0.5 becomes 5.
    if (profile && SliderSensitivity) profile->adjustmentAcceleration = SliderSensitivity->value() * 10.f;
}

// ---- purchases and rewards ---------------------------------------------------------------------------------

void IngameGUIController::BuyLivesInIGM() {
    KelSystem* system = System();
    UserData* profile = KelSystem::Profile();
    // A second tap (the first still on its way, or the panel refreshed under it) must not charge again.
    if (!inputLocked_ && !skullsBought_ && system && profile && totalPriceGetMissingSkull > 0 &&
        profile->livesPlus >= totalPriceGetMissingSkull) {
        // Set before anything is charged and cleared only when the next battle scene loads, so one
        // result can be paid for once.
        skullsBought_ = true;
        // Copied because the redraw at the end of this block recomputes the total, which drops to
        // zero with three stars.
        const std::int32_t price = totalPriceGetMissingSkull;
        // 7 is binary 111, so all three skulls count as earned. It has to be set before PauseGame,
        // which draws the win panel again from these flags.
        system->flagAchievement = 7;
        system->AddLivesPlus(-price, false, price);
        PauseGame(pauseFromWinGame);
    }
    // Played for a refused purchase as well.
    if (VRSoundManager* sound = VRSoundManager::instance()) sound->playMenuAccept();
}

void IngameGUIController::WatchVideoCashX2() {
    if (inputLocked_) return;
    // Only asks for the video; the cash is added in RewardVideoCashX2.
    if (AdsController* ads = AdsController::Find())
        ads->ShowRewardedVideoButtonClicked(TypeADS::ADS_REWARD_CASH_X2);
}

void IngameGUIController::RewardVideoCashX2() {
    SetShown(panelReceiveLives, true);
    // Remembers that the open dialogue belongs to a video reward, so that closing it also leaves
    // for home.
    rewardVideoAds = true;
    Gameplay* battle = Gameplay::Find();
    auto row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    // The reward row is read again here, and a missing one still opens the dialogue, with 0 as the
    // amount.
    const std::int32_t cash = row ? row->number : 0;
    if (KelSystem* system = System()) system->AddGameMoneyInvi(cash);
    SetText(textLivesReceive, Format(Loc("NARRATOR_GUIDE_YOU_HAVE_RECEIVED"), KelUtil::GetStringFormatNum(cash)));
}

void IngameGUIController::HideDialogueReceiveLives() {
    SetShown(panelReceiveLives, false);
    if (rewardVideoAds) {
        // Cleared before ResumeGame, so closing the dialogue a second time does not start another
        // exit.
        rewardVideoAds = false;
        ResumeGame(resumeWinToHome);
    }
}

void IngameGUIController::SetAlphaChild(dg::GameObject* obj, bool active) {
    if (!obj) return;
    KelSystem* system = System();
    for (dg::UILabel* label : obj->GetComponentsInChildren<dg::UILabel>(true)) {
        if (label->gameObject()->name() == "TextVideo") {
            // While defaultColor still holds this starting yellow, the label's own colour is kept
            // before the red of the warning can replace it. It is put back when the connection
            // returns.
            if (defaultColor == dg::Color(1.f, 0.92156863f, 0.015686275f, 1.f)) defaultColor = label->color;
            if (system && system->HasInternetStatus()) {
                label->text = Loc("UI_BUTTON_WATCH_VIDEO");
                label->color = defaultColor;
            } else {
                label->text = Loc("Internet connection needed!");
                label->color = dg::Color(1.f, 0.f, 0.f, 1.f);
            }
        }
        // Must follow the colour changes above, because assigning a whole colour also overwrites
        // its alpha.
        label->color.a = active ? 1.f : 0.25f;
    }
    for (dg::UISprite* sprite : obj->GetComponentsInChildren<dg::UISprite>(true)) sprite->color.a = active ? 1.f : 0.25f;
}

dg::Routine IngameGUIController::CheckShowTapToReloadGun() {
    co_await dg::WaitForSeconds(10.f);
    // Both the button and the condition are read after the ten seconds, so an option changed in
    // the meantime is respected.
    SetShown(btReloadgun, ReloadShownAfterAction());
}

// ---- the touch buttons -------------------------------------------------------------------------------------

void IngameGUIController::OnClickReload() {
    if (inputLocked_) return;
    if (GunController* gun = HeldGun()) gun->DoReload();
}

void IngameGUIController::OnClickGrenade() {
    KelSystem* system = System();
    // The lock is part of the lookup: while input is locked the player counts as missing and
    // nothing is thrown.
    if (PlayerController* player = system && !inputLocked_ ? system->player.get() : nullptr) player->ThrowGrenades();
}

void IngameGUIController::OnClickMedkit() {
    KelSystem* system = System();
    if (PlayerController* player = system && !inputLocked_ ? system->player.get() : nullptr) player->UseAidKid();
}

void IngameGUIController::FireDown() {
    if (RemoteCustomController* r = dg::FindObjectOfType<RemoteCustomController>(); r && !inputLocked_) r->FireDown();
}

void IngameGUIController::FireUp() {
    // Unlike FireDown this ignores the lock, so that a press begun before the lock can still be
    // released.
    if (RemoteCustomController* r = dg::FindObjectOfType<RemoteCustomController>()) r->FireUp();
}

// ---- the frame ---------------------------------------------------------------------------------------------

void IngameGUIController::UpdatePausePanelTexts() {
    const UserData* profile = KelSystem::Profile();
    if (!profile) return;
    // Shown as ten times the stored value, which is itself ten times the slider: a slider at 0.5
    // is stored as 5 and reads 50.
    SetText(TextSensitivity, Format(Loc("UI_LABEL_SENSITIVITY"), dg::FormatFloat(profile->adjustmentAcceleration * 10.f)));
    auto onOff = [](bool on) { return Loc(on ? "UI_BUTTON_ON" : "UI_BUTTON_OFF"); };
    SetText(TxtRightHandStatus, Loc("UI_BUTTON_RIGHT_HANDED") + " " + onOff(profile->RightHand));
    SetText(TxtAutoFireStatus, Loc("UI_BUTTON_AUTO_FIRE") + " " + onOff(profile->AutoFire));
}

void IngameGUIController::UpdateActionPhase() {
    KelSystem* system = System();
    if (GunController* gun = HeldGun(); gun && btReloadgun) {
        auto* button = btReloadgun->GetComponent<dg::UIButton>();
        // A full clip disables the button just as a running reload does, and it also ends the
        // pending reload request, since nothing is left to load.
        const bool full = gun->clipSize == gun->curBullet();
        if (gun->callReloadGun || gun->handStatus == TwoHandStatus::Reloading || full) {
            if (button) button->set_isEnabled(false);
            if (full) gun->callReloadGun = false;
        } else {
            if (button) button->set_isEnabled(true);
            // Repeated on each frame of the action phase, so a button hidden earlier comes back as
            // soon as the gun can be reloaded.
            btReloadgun->SetActive(true);
        }
    }
    // A location without a name cannot be paused, because PauseGame refuses a plain pause while
    // this button is hidden.
    if (const MapZombieLocation* location = DefendLocation(); location && location->levelName.empty())
        SetShown(btPause, false);
    const MapZombieLocation* defended = DefendLocation();
    const bool endless = defended && defended->isEndless();
    // The parent is switched, not the counter alone, so in an endless level the whole item around
    // the number disappears.
    for (dg::UILabel* counter : {TotalGrenade.get(), TotalMedkit.get()})
        if (counter)
            if (dg::Transform* parent = counter->transform()->parent()) parent->gameObject()->SetActive(!endless);
    if (!endless && system) {
        const std::int32_t grenades = system->grenadesCount(), kits = system->aidKitCount();
        SetText(TotalGrenade, std::to_string(grenades));
        SetText(TotalMedkit, std::to_string(kits));
        if (BtnGrenade) BtnGrenade->set_isEnabled(grenades > 0);
        // The icon fades to a quarter when none are left, in step with the disabled button.
        if (ImgGrenade) ImgGrenade->color.a = grenades > 0 ? 1.f : 0.25f;
        const PlayerController* player = system->player.get();
        // With no player there is nobody to heal, so that case is handled like full health.
        const bool full = !player || player->GetHpPercent() >= 1.f;
        if (kits <= 0) {
            if (BtnMedkit) BtnMedkit->set_isEnabled(false);
            if (ImgMedkit) ImgMedkit->color.a = 0.25f;
        } else {
            if (!full && BtnMedkit) BtnMedkit->set_isEnabled(true);
            if (ImgMedkit) ImgMedkit->color.a = full ? 0.25f : 1.f;
        }
    }
    const UserData* profile = KelSystem::Profile();
    if (profile && profile->AutoFire) {
        // With automatic fire neither fire button is needed. Otherwise the shape of the screen
        // picks one of them: the big one when it is wider than high, the other when it is higher
        // than wide.
        SetShown(ObjBtnFireBig, false);
        SetShown(ObjBtnFire, false);
    } else if (dg::Screen::height() < dg::Screen::width()) {
        // The visibility test limits the switching to the frame in which the layout changes.
        if (!Shown(ObjBtnFireBig)) {
            SetShown(ObjBtnFireBig, true);
            SetShown(ObjBtnFire, false);
        }
    } else if (dg::Screen::width() < dg::Screen::height() && !Shown(ObjBtnFire)) {
        // An exactly square screen meets neither condition and keeps the buttons as they are.
        SetShown(ObjBtnFire, true);
        SetShown(ObjBtnFireBig, false);
    }
    const MapZombieLocation* selected = SelectedLocation();
    if (!showedReloadFirstTime && system && system->zomebie_in_levels == 3 && selected && selected->isBase()) {
        // Remembered in this object, so the reload hint appears once, when the count reaches 3 at
        // the base.
        showedReloadFirstTime = true;
        SetShown(ObjTxtTapReloadGun, true);
    }
}

void IngameGUIController::BackKey() {
    if (!dg::Input::backButtonPressed() || inputLocked_) return;
    // The VR pause menu takes its own back key; this GUI stays out of its way.
    if (IngamePauseController* vrPause = pauseController.get(); vrPause && vrPause->isShowing()) return;
    // The back key closes the plain pause, or leaves for home from a result panel. With no panel
    // open it asks for a pause, which PauseGame may still refuse.
    if (Shown(PanelPauseController)) ResumeGame(pauseFromAP);
    else if (Shown(panelLoseGame)) ResumeGame(resumeLoseToHome);
    else if (Shown(panelEndlessGame)) ResumeGame(resumeEndlessToHome);
    else if (Shown(panelWinGame)) ResumeGame(resumeWinToHome);
    else PauseGame(pauseFromAP);
}

void IngameGUIController::Update() {
    KelSystem* system = System();
    // Runs before the back key is read below, so a pause panel opened by that key gets its option
    // texts on the next frame.
    if (Shown(PanelPauseController)) UpdatePausePanelTexts();
    if (system && system->gameCurState == GameState::GAME_STATE_ACTION_PHRASE) UpdateActionPhase();
    if (Shown(panelWinGame) && btWatchVideo) {
        btWatchVideo->set_isEnabled(false);
        // Besides fading the button, this call refreshes its caption according to the internet
        // connection.
        SetAlphaChild(btWatchVideo->gameObject(), false);
    }
    BackKey();
    if (CDebug::IsDevelopmentBuild()) {
        UpdateFPS();
        if (Shown(PanelPauseController)) SetText(TxtLevelNamePauseController, LevelName());
    }
}

// ---- developer -----------------------------------------------------------------------------------------------

void IngameGUIController::UpdateFPS() {
    // Moves a tenth of the way to the newest frame time, which steadies the number: from 0.020 and
    // a frame of 0.030 it goes to 0.021, shown as 48. Unscaled time keeps the result independent
    // of a changed time scale.
    deltaTime += (dg::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (deltaTime > 0.f) SetText(textFPS, std::to_string(static_cast<long long>(std::ceil(1.f / deltaTime))));
}

void IngameGUIController::CheatLanguage(bool next) {
    if (!CDebug::IsDevelopmentBuild()) return;
    idLanguageCheat += next ? 1 : -1;
    // Number 12 is stepped over in the direction of travel: next from 11 gives 13, and back from
    // 13 gives 11.
    if (idLanguageCheat == 12) idLanguageCheat += next ? 1 : -1;
    // The numbers form a ring from 1 to 15, so next from 15 gives 1 and back from 1 gives 15.
    if (idLanguageCheat > 15) idLanguageCheat = 1;
    if (idLanguageCheat < 1) idLanguageCheat = 15;
    SetText(LanguageCheat, std::to_string(idLanguageCheat));
    if (UserData* profile = KelSystem::Profile()) profile->LangCurrent = static_cast<LANGUAGE>(idLanguageCheat);
    if (LocalizationManager* l = LocalizationManager::instance.get())
        l->LoadLocalizedText(static_cast<LANGUAGE>(idLanguageCheat), true);
}

void IngameGUIController::CheatGodMod() {
    KelSystem* system = System();
    // The largest value a signed 32-bit integer can hold. Without a system or a player nothing
    // happens.
    if (PlayerController* player = system ? system->player.get() : nullptr) player->curHP = 2147483647;
}

} // namespace KelProject
