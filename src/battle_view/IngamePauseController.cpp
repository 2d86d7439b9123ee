/*
 * Opens and closes the battle's world-space pause menu and turns its input into resume, retry or
 * home. pause() fills in the view and resets its state, and resume() hides it and lets the battle
 * run on. Input arrives two ways: Update polls clicks, holds and keys, while OnButton takes a
 * button's object name, and both end in the same Exec methods. left_ is shared by them: Retry and
 * Home set it, so a second action cannot follow until pause() clears it.
 */
#include "battle_view/IngamePauseController.h"

#include <algorithm>
#include <cmath>

#include "battle/Gameplay.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "front_end/VRSprite.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void IngamePauseController::Describe(dg::Fields& f) {
    f.Field("pauseView",   &IngamePauseController::pauseView)
     .Field("timeDisplay", &IngamePauseController::timeDisplay)
     .Field("levelName",   &IngamePauseController::levelName)
     .Field("homeText",    &IngamePauseController::homeText)
     .Field("holdTime",    &IngamePauseController::holdTime)
     .Message("ExecResume", &IngamePauseController::ExecResume);
}

DG_REGISTER_COMPONENT(IngamePauseController);

namespace {

KelSystem* System() { return KelSystem::instance.get(); }

// Yields null when the view, the named child or its text component is absent, so callers need only
// one test.
dg::TextMesh* ChildText(dg::GameObject* view, const char* name) {
    dg::Transform* t = view ? view->transform()->Find(name) : nullptr;
    return t ? t->GetComponent<dg::TextMesh>() : nullptr;
}

// Falls back to white when there is no KelSystem.
dg::Color Palette(KelSystem::ColorIndex i) {
    KelSystem* system = System();
    return system ? system->getColor(static_cast<std::int32_t>(i)) : dg::Color::white();
}

bool BattleRunning(const KelSystem* system) {
    return system && system->isGameStarted && !system->isGameFinished();
}

} // namespace

// References already set are kept; only empty ones are looked up by child name. Buttons are keyed
// by object name, so renaming one in the scene breaks the lookups here and the comparisons in
// OnButton, and of two with the same name the later one replaces the earlier.
void IngamePauseController::Start() {
    if (KelSystem* system = System(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &IngamePauseController::OnGamePause);
    }
    if (!timeDisplay) timeDisplay = dg::Ref<dg::TextMesh>(ChildText(pauseView.get(), "time"));
    if (!levelName) levelName = dg::Ref<dg::TextMesh>(ChildText(pauseView.get(), "LevelName"));
    allButtons.clear();
    for (VRButton* b : GetComponentsInChildren<VRButton>(true)) allButtons[b->gameObject()->name()] = dg::Ref<VRButton>(b);
}

// The bus is held weakly, so if it was destroyed first the lock fails and there is nothing to
// unregister from.
void IngamePauseController::OnDestroy() {
    if (auto bus = bus_.lock()) bus->Unregister(this, &IngamePauseController::OnGamePause);
}

void IngamePauseController::OnGamePause(EventBus::PauseGameEvent& e) {
    KelSystem* system = System();
    if (isShowing() || !BattleRunning(system) || e.isPause) return;
    system->PauseGame();
    pause();
}

dg::TextMesh* IngamePauseController::PauseHomeLabel() const {
    auto it = allButtons.find("Pause_Home");
    VRButton* button = it != allButtons.end() ? it->second.get() : nullptr;
    return button ? button->GetComponentInChildren<dg::TextMesh>(true) : nullptr;
}

// Everything a former opening may have left behind is reset here: the left_ lock, a half-made
// click, the OK on the home labels and the hold ring. Callers pause the system themselves first,
// as this method only shows the menu.
void IngamePauseController::pause() {
    KelSystem* system = System();
    left_ = false;
    clickBegan_ = false;
    if (pauseView) pauseView->SetActive(true);
    if (system) {
        system->set_CursorDisplay(false);
        system->pauseMenuOpened = true;
    }
    if (timeDisplay) {
        const float remain = system ? system->getRemainMapDuration() : 0.f;
        // Whole seconds, saturating: a NaN or endless clock reads 0.
        const std::int64_t whole = std::isfinite(remain) ? static_cast<std::int64_t>(std::clamp(remain, 0.f, 9.0e9f)) : 0;
        std::string text = TEXT_REMAIN;
        // TEXT_REMAIN has to contain {0}: without it find gives npos and replace throws. The cast
        // drops the fraction, so 125.9 seconds is formatted as 125, and a negative clock as 0.
        text.replace(text.find("{0}"), 3, KelUtil::TimeToStringOp(whole));
        timeDisplay->text = text;
    }
    if (levelName) {
        MapZombieGenerator* g = MapZombieGenerator::instance.get();
        const MapZombieLocation* loc = g ? g->defendLocation.get() : nullptr;
        levelName->text = loc ? loc->levelName : std::string();
    }
    const dg::Color secondary = Palette(KelSystem::ColorIndex::OPTION_SECONDARY);
    if (homeText) {
        // Putting HOME back disarms a confirmation that was asked for but not given before the
        // menu closed.
        homeText->text = HOME;
        homeText->color = secondary;
    }
    if (dg::TextMesh* label = PauseHomeLabel()) {
        label->text = HOME;
        label->color = secondary;
        // Indexing is fine here because a non-null label proves that the entry exists and holds a
        // live button.
        allButtons["Pause_Home"]->refreshDisplay();
    }
    if (auto it = allButtons.find("Pause_Win"); it != allButtons.end() && it->second)
        it->second->gameObject()->SetActive(dg::Build::IsDevelopment());
    if (system) {
        system->delayGunShoot = 0.2f;
        system->hideZombies();
    }
    if (holdTime) {
        holdTime->fill = 0.f;
        holdTime->apply();
    }
    dg::Debug::Log("Pause menu opened");
}

void IngamePauseController::resume() {
    if (pauseView) pauseView->SetActive(false);
    if (KelSystem* system = System()) {
        system->pauseMenuOpened = false;
        system->set_CursorControl(true);
        system->set_CursorDisplay(true);
        system->ResumeGame();
        if (VRSoundManager* sound = VRSoundManager::instance()) sound->resumeBG();
        system->showZombies();
    }
    dg::Debug::Log("Pause menu closed");
}

// Does nothing while the menu is hidden, unlike resume(), which acts unconditionally.
void IngamePauseController::ExecResume() {
    if (!isShowing()) return;
    if (KelSystem* system = System()) system->ResumeGame();
    resume();
}

// Ends the battle with result -1 and starts the selected mission again. left_ is set before any
// other step, so a repeated call returns at once. The gift is cleared and the game saved before
// PlayMap, so the save comes ahead of the new start.
void IngamePauseController::ExecRetry() {
    KelSystem* system = System();
    if (left_ || !system) return;
    left_ = true;
    system->ResumeGame();
    resume();
    system->set_BattleResult(-1);
    Gameplay* battle = Gameplay::Find();
    if (battle) battle->ExitBattle(-1, false);
    if (battle) battle->clearGift();
    system->SaveGameLocal();
    system->PlayMap(system->selectedMissionId);
}

// Leaves through the loading-map state, after the battle, if one is found, has been told to exit.
void IngamePauseController::ExecHome() {
    KelSystem* system = System();
    if (left_ || !system) return;
    left_ = true;
    system->ResumeGame();
    resume();
    if (Gameplay* battle = Gameplay::Find()) battle->ExitBattle(0, true);
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
}

// The label's own text is the confirmation state. The first call finds HOME, changes it to OK and
// returns true, meaning wait; the second finds OK and returns false, meaning go ahead. A null
// label also returns false, so without one the first press leaves at once.
bool IngamePauseController::AskConfirm(dg::TextMesh* label) {
    if (!label || label->text != HOME) return false;
    label->text = OK;
    label->color = Palette(KelSystem::ColorIndex::CONFIRMATION);
    return true;
}

void IngamePauseController::OnButton(const std::string& name) {
    if (!isShowing() || left_) return;
    if (name == "Pause_Resume") {
        ExecResume();
    } else if (name == "Pause_Retry") {
        ExecRetry();
    } else if (name == "Pause_Home") {
        if (!AskConfirm(PauseHomeLabel())) ExecHome();
    } else if (name == "Pause_Win") {
        ExecResume();
        // The project's developer shortcuts (the kill key, the map's WIN) go by the build's development flag.
        if (!dg::Build::IsDevelopment()) return;
        if (Gameplay* battle = Gameplay::Find()) battle->setWinCheat();
    }
}

void IngamePauseController::Update() {
    KelSystem* system = System();
    if (!system || system->isGamePaused) return;
    // With the menu closed, the app button can only open it. Returning here keeps that same press
    // from also being read below as a request to go home.
    if (!system->pauseMenuOpened || !isShowing()) {
        if (VRInput::AppButtonDown() && BattleRunning(system)) {
            system->PauseGame();
            pause();
        }
        return;
    }
    if (left_) return;
    // In this mode none of the polling below runs, including the hold, the app button and the back
    // key; the menu is then driven through OnButton.
    if (VRController* vr = VRController::instance.get(); vr && vr->useButtonWithHand) return;
    // A touch on one of the menu's buttons is that button's click; taken as the menu's click too, one tap on
    // Home would also resume (or, held, restart) the battle.
    bool onButton = false;
    for (const auto& [name, button] : allButtons) onButton = onButton || (button && button->mouse_over);
    const float now = dg::Time::realtimeSinceStartup();
    if (VRInput::ClickButtonDown()) {
        lastRealTime = now;
        // A press that starts on a button leaves this false, so neither its release nor its hold
        // counts for the menu, even if the pointer slides off before letting go.
        clickBegan_ = !onButton;
    } else if (VRInput::ClickButtonUp() && clickBegan_) {
        // Before the held test: a touch that ends this frame still counts as down.
        clickBegan_ = false;
        ExecResume();
    } else if (VRInput::ClickButton() && clickBegan_) {
        const float held = now - lastRealTime;
        if (held > HOLD_TO_RETRY) {
            // The hold acts while still pressed, without waiting for the release.
            ExecRetry();
        } else if (holdTime) {
            // The fill is in degrees and makes a full turn in half a second: 0.25 s held gives
            // 180, 0.5 s gives 360.
            holdTime->fill = held * 2.f * 360.f;
            holdTime->apply();
        }
    } else if (VRInput::AppButtonDown()) {
        // Takes two presses, like the Pause_Home button, but the confirmation is kept on homeText.
        if (!AskConfirm(homeText.get())) ExecHome();
    } else if (dg::Input::backButtonPressed()) {
        // Off the headset the back key is the app button's way out: it resumes.
        ExecResume();
    }
}

} // namespace KelProject
