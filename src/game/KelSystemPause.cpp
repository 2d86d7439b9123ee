// Pause and focus, the back key and the map's sub-menu stack, quitting, the game reset, and the presentation
// flags other subsystems read.
#include <algorithm>

#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "campaign/GunCraftController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "foundation/GlobalData.h"
#include "front_end/ResetGame.h"
#include "front_end/VRController.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

bool IsActive(const dg::Ref<dg::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

// One bit for each layer: 0x1000 (1 << 12) + 0x20000 (1 << 17) + 0x40000 (1 << 18) = 0x61000. A
// layer added to the comment needs its bit added here.
constexpr std::int32_t kHiddenZombieLayers = 0x61000; // Zombie 12, ZombiePart 17, Consumable 18

} // namespace

// The time scale changes before the event goes out, so listeners already see the new state. The
// resume event is posted even when an open pause menu keeps the battle frozen.
void KelSystem::OnApplicationPause(bool paused) {
    isGamePaused = paused;
    if (paused) {
        PauseGame();
        EventBus::PauseGameEvent pause(true);
        eventBus->Post(pause);
        return;
    }
    // The pause menu keeps the battle frozen until the player leaves it.
    if (!pauseMenuOpened) ResumeGame();
    EventBus::PauseGameEvent resume(false);
    eventBus->Post(resume);
}

// Losing focus does nothing. Gaining it only posts the resume event; isGamePaused and the time
// scale are left alone.
void KelSystem::OnApplicationFocus(bool focused) {
    if (!focused) return;
    EventBus::PauseGameEvent resume(false);
    eventBus->Post(resume);
}

void KelSystem::OnApplicationQuit() {
    // A quit must not lose what the player did since the last whole save.
    if (instance.get() == this) SaveGameLocal();
}

void KelSystem::PauseGame() {
    CDebug::Log(" ++++++++++++++++++++++++++++++ PauseGame ");
    if (auto* sounds = VRSoundManager::instance()) sounds->pauseBG();
    // With no game state set, the clock keeps running; ResumeGame has the same guard, so the pair
    // stays matched.
    if (gameCurState != GameState::GAME_STATE_NONE) dg::Time::set_timeScale(0.f);
    // The touch that resumes the game must not fire the gun as well.
    delayGunShoot = 0.2f;
}

void KelSystem::ResumeGame() {
    CDebug::Log(" ++++++++++++++++++++++++++++++ ResumeGame ");
    if (gameCurState != GameState::GAME_STATE_NONE) dg::Time::set_timeScale(1.f);
}

// A soft pause stops the background sound and raises a flag; unlike PauseGame it does not touch
// the time scale.
void KelSystem::ShowGamePausedBox() {
    if (auto* sounds = SoundManager::instance()) sounds->PauseSoundBack();
    isSoftPauseGame = true;
}

void KelSystem::HideGamePausedBox() {
    if (auto* sounds = SoundManager::instance()) sounds->SetEnableSoundBG();
    isSoftPauseGame = false;
}

// The physics mask and the fade change together, so zombies that are faded are also left out by
// code that honours the mask. showZombies undoes both under the same two conditions.
void KelSystem::hideZombies() {
    if (!useHideZombieWhenPause || !dg::Camera::main()) return;
    excludePhysicCast = kHiddenZombieLayers;
    zombieFade = 1.f;
}

void KelSystem::showZombies() {
    if (!useHideZombieWhenPause || !dg::Camera::main()) return;
    excludePhysicCast = 0;
    zombieFade = 0.f;
}

// Keeps the panels in opening order, the newest last. A panel already listed keeps its old place
// and is not moved to the top.
void KelSystem::AddSubMenuEnter(dg::GameObject* obj) {
    if (!obj) return;
    auto it = std::find_if(subMenuEnter.begin(), subMenuEnter.end(),
                           [obj](const dg::Ref<dg::GameObject>& r) { return r.get() == obj; });
    if (it == subMenuEnter.end()) subMenuEnter.emplace_back(obj);
}

bool KelSystem::CheckSubMenuActive() const { return std::any_of(subMenuEnter.begin(), subMenuEnter.end(), IsActive); }

// The back key on the map closes one panel per press, newest first. With A and B open, the first
// press closes B and stops there, the second closes A and calls the shop's action, and the third
// finds the stack empty and asks for the home menu or quits.
void KelSystem::DoPreApplicationQuit() {
    if (gameCurState != GameState::GAME_STATE_MAP) return;
    while (!subMenuEnter.empty() && !IsActive(subMenuEnter.back())) subMenuEnter.pop_back();
    if (!subMenuEnter.empty()) {
        // Tested before the pop, so 1 means the panel about to close is the only entry.
        if (subMenuEnter.size() == 1) dialogueShowing = false;
        // A copy, because pop_back destroys the entry that back() refers to while the panel still
        // has to be switched off.
        dg::Ref<dg::GameObject> top = subMenuEnter.back();
        subMenuEnter.pop_back();
        top->SetActive(false);
        // Panels destroyed or closed behind the stack's back count as closed.
        std::erase_if(subMenuEnter, [](const dg::Ref<dg::GameObject>& r) { return !IsActive(r); });
        if (!subMenuEnter.empty()) return;
        if (GunCraftController* shop = GunCraftController::instance()) shop->CallOnActionShowBatle();
        return;
    }
    // This only leaves a request, which RequestExitGame hands to whoever polls it.
    if (backKeyAsksHomeMenu) backkeyExit = true;
    else QuitGame();
}

// Reading clears the request, so one back press is reported once: the first call answers true, the
// next false.
bool KelSystem::RequestExitGame() {
    bool requested = backkeyExit;
    backkeyExit = false;
    return requested;
}

void KelSystem::QuitGame() {
    dg::Debug::Log("Quit: saving the game");
    SaveGameLocal();
    dg::Engine::Quit();
}

void KelSystem::RestartGame(float waitingTime) { StartCoroutine(DestroyedGame(waitingTime)); }

// Prefers the reset object assigned to this instance and falls back to the shared one. The type is
// written with its full scope because KelSystem has a method of the same name that would hide it.
dg::Routine KelSystem::DestroyedGame(float waitingTime) {
    co_await dg::WaitForSeconds(waitingTime);
    GlobalData::Clear();
    ::KelProject::ResetGame* reset = resetGame ? resetGame.get() : ::KelProject::ResetGame::instance.get();
    if (!reset) {
        dg::Debug::LogError("Restart: the splash scene holds no reset object; the game goes on");
        co_return;
    }
    reset->ResetGameForce();
}

// Loading overrides everything. Otherwise hand buttons or a missing hand controller give control
// whatever the flag says; only when neither holds do the stored flag and the pause decide.
bool KelSystem::CursorControl() const {
    if (isLoading) return false;
    bool hand = VRController::instance && VRController::instance->useButtonWithHand;
    return hand || !hasHandController || (isCursorControl && !isGamePaused);
}

void KelSystem::set_CursorControl(bool value) {
    // Compares with the stored flag, not with what CursorControl() answers, so a change made
    // during loading is still recorded and announced.
    if (value == isCursorControl) return;
    isCursorControl = value;
    EventBus::GameEvent changed(EventBus::GameEvent::State::CursorControlChanged);
    eventBus->Post(changed);
}

// Unlike CursorControl, a pause does not hide the cursor.
bool KelSystem::CursorDisplay() const {
    if (isLoading) return false;
    bool hand = VRController::instance && VRController::instance->useButtonWithHand;
    return isCursorDisplay || !hasHandController || hand;
}

void KelSystem::set_CursorDisplay(bool value) {
    if (value == isCursorDisplay) return;
    isCursorDisplay = value;
    // The same state that set_CursorControl posts, so a listener must read both properties again.
    EventBus::GameEvent changed(EventBus::GameEvent::State::CursorControlChanged);
    eventBus->Post(changed);
}

bool KelSystem::IsOpenDialogue(std::int32_t i) const {
    // The second modulo brings negative ids into 0 to 63: -1 gives -1 + 64 = 63. Id 65 gives 1, so
    // ids 64 apart share one bit.
    auto bit = static_cast<std::uint32_t>(((i % 64) + 64) % 64);
    return (static_cast<std::uint64_t>(userData->dialogues) >> bit & 1u) != 0;
}

// False means only that this dialogue was opened before. True means either that it was opened now
// or, without forceShow, that another one is still talking and this one was not opened.
bool KelSystem::CheckDialog(std::int32_t id, bool forceShow) {
    if (talkingDialog > 0 && !forceShow) return true;
    if (IsOpenDialogue(id)) return false;
    OpenDialog(id);
    return true;
}

void KelSystem::OpenDialog(std::int32_t i) {
    if (i < 0) return;
    auto bit = static_cast<std::uint32_t>(i % 64);
    // The shift and the OR are done unsigned, since bit 63 is the sign bit of the stored number.
    // Dialogue 1 sets the value 2, the same value ResetGame starts from.
    userData->dialogues = static_cast<std::int64_t>(static_cast<std::uint64_t>(userData->dialogues) | (1ull << bit));
    set_CurrentTalking(i);
    dialogueShowing = true;
    // Comes after the bit and the current dialogue are set, because the save writes both.
    SaveGameLocal();
}

dg::Color KelSystem::getColor(std::int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= colorPalletes.size()) {
        dg::Debug::LogError("No colour " + std::to_string(i) + " in the palette");
        return dg::Color{};
    }
    return colorPalletes[static_cast<std::size_t>(i)];
}

} // namespace KelProject
