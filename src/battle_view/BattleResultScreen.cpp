/*
 * Turns the battle-end event into a result card, and the player's next key or tap into one of two
 * ways out. Start puts the handler on the event bus and OnDestroy takes it off; the event fills in
 * the texts and stamps the time, and Update polls input once the delay has passed. left_ and the
 * GUI's input lock together keep the exit to a single one.
 */
#include "battle_view/BattleResultScreen.h"

#include <string>

#include "battle/Gameplay.h"
#include "battle_view/IngameGUIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"

namespace KelProject {

void BattleResultScreen::Describe(dg::Fields& f) {
    f.Field("panel", &BattleResultScreen::panel)
        .Field("title", &BattleResultScreen::title)
        .Field("detail", &BattleResultScreen::detail)
        .Field("inputDelay", &BattleResultScreen::inputDelay);
}

DG_REGISTER_COMPONENT(BattleResultScreen);

void BattleResultScreen::Start() {
    if (panel) panel->SetActive(false);
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Register(this, &BattleResultScreen::OnGameEvent);
}

void BattleResultScreen::OnDestroy() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Unregister(this, &BattleResultScreen::OnGameEvent);
}

void BattleResultScreen::OnGameEvent(EventBus::GameEvent& e) {
    if (e.state != EventBus::GameEvent::State::BattleEnd) return;
    shown_ = true;
    result_ = e.result;
    shownAt_ = dg::Time::realtimeSinceStartup();
    if (panel) panel->SetActive(true);
    KelSystem* system = KelSystem::instance.get();
    // A result of 0 (left) and a negative one (lost) both read as failed here; only the log line
    // below tells them apart.
    if (title) title->text = result_ > 0 ? "MISSION COMPLETE" : "MISSION FAILED";
    if (detail) {
        std::string cash;
        // The text stays empty without a battle or a reward row, which gives "No cash"; a row
        // holding 0 still shows "Cash 0".
        if (Gameplay* battle = Gameplay::Find())
            if (auto row = battle->getReward(eTypeLuckyGift::GameMoney, 0)) cash = std::to_string(row->number);
        detail->text = (cash.empty() ? std::string("No cash") : "Cash " + cash) +
                       (system ? "   Kills " + std::to_string(system->zomebie_in_levels) : std::string());
    }
    dg::Debug::Log(std::string("Battle result: ") + (result_ > 0 ? "won" : result_ < 0 ? "lost" : "left"));
}

namespace {
// One tap leaves once: when the battle GUI has already acted on a tap, the card takes no more, and when the card
// acts it tells the GUI to take none.
bool TakeTheTap() {
    IngameGUIController* gui = IngameGUIController::Instance.get();
    if (gui && gui->inputLocked()) return false;
    if (gui) gui->LockInput();
    return true;
}
} // namespace

void BattleResultScreen::Update() {
    if (!shown_ || left_ || dg::Time::realtimeSinceStartup() - shownAt_ < inputDelay) return;
    if (IngameGUIController* gui = IngameGUIController::Instance.get(); gui && gui->inputLocked()) return;
    if (dg::Input::GetKeyDown(dg::KeyCode::R)) Retry();
    else if (dg::Input::GetKeyDown(dg::KeyCode::Return) || dg::Input::GetMouseButtonDown(0)) Home();
}

void BattleResultScreen::Home() {
    KelSystem* system = KelSystem::instance.get();
    // TakeTheTap stands last because it locks the GUI: a call that stops at the first two tests
    // must not take the lock.
    if (left_ || !system || !TakeTheTap()) return;
    left_ = true;
    // The battle stores its result first, so that the save written next can include it; the state
    // switch comes after both.
    if (Gameplay* battle = Gameplay::Find()) battle->Save();
    system->SaveGameLocal();
    system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
}

void BattleResultScreen::Retry() {
    KelSystem* system = KelSystem::instance.get();
    if (left_ || !system || !TakeTheTap()) return;
    left_ = true;
    // Unlike Home, this does not call the battle's Save, and the rewards are dropped before the
    // save is written.
    if (Gameplay* battle = Gameplay::Find()) battle->clearGift();
    system->SaveGameLocal();
    system->PlayMap(system->selectedMissionId);
}

} // namespace KelProject
