/*
 * Runs a scene change as a sequence of loader steps driven by Update. LoadToScene records the
 * request, has a loader built for the scene and raises the start callbacks; Update then advances
 * the shared step counter until it reaches the loader's step count, and End announces the finish.
 * Callbacks and loader steps may request another scene at any point, so replaced loaders are
 * parked in retired_ and requests_ is compared after each announcement.
 */
#include "front_end/LoadingManager.h"

#include <array>
#include <string>

#include "engine/core/Registry.h"
#include "engine/scene/SceneManager.h"
#include "foundation/CDebug.h"
#include "foundation/bus/BusMessages.h"
#include "front_end/BattleSceneLoaders.h"
#include "front_end/FastLoginLoading.h"
#include "front_end/FirstLoading.h"
#include "front_end/MapLoading.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void LoadingManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(LoadingManager);

namespace {

std::string SceneIDName(SceneID scene) {
    static constexpr std::array<const char*, 12> names = {
        "Logo", "Splash", "Map", "Hospital", "Bridge", "Prison", "Subway_Station", "City_Corner",
        "RailRoad", "Slum", "Biolab", "End"};
    auto i = static_cast<std::int32_t>(scene);
    return i >= 0 && i < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                                   : std::to_string(i);
}

void PostOnGameBus(EventBus::Event& e) {
    if (KelSystem::instance) KelSystem::instance->eventBus->Post(e);
}

} // namespace

LoadingManager::LoadingManager() = default;
LoadingManager::~LoadingManager() = default;

void LoadingManager::LoadToScene(SceneID scene) {
    ++requests_;
    loadScene = scene;
    if (KelSystem::instance) KelSystem::instance->curSceneID = scene;
    endLoading = false;
    Begin();
    LoadingSceneStart.Raise();
}

void LoadingManager::Begin() {
    CDebug::Log("Load Scene " + SceneIDName(loadScene));
    // End builds no loader and leaves a running one in place. IsFinished is true from here on,
    // because it tests loadScene first.
    if (loadScene == SceneID::End) return;
    isReady = false;
    isReady2 = false;
    _LoadToScene();
}

void LoadingManager::_LoadToScene() {
    // A loader still running is dropped with its remaining steps; it announces nothing, and its destructor takes
    // back whatever it subscribed.
    auto next = MakeLoader();
    // The replacement has already been built here, so the old and the new loader exist together
    // for a moment.
    if (currentLoading_) {
        currentLoading_->Discard();
        // Kept until the next frame: the request may come from inside the discarded loader's own step.
        retired_.push_back(std::move(currentLoading_));
    }
    if (!next) return;
    next->set_numberLoadingSteps(100);
    currentLoading_ = std::move(next);
    step = 0;
}

std::unique_ptr<Loading> LoadingManager::MakeLoader() {
    auto index = static_cast<std::int32_t>(loadScene);
    if (loadScene == SceneID::Map) {
        // Coming from the splash scene gets the first-time loader and no save; any other way to
        // the map saves the game before its loader is built.
        if (dg::SceneManager::lastLoadedIndex() == static_cast<int>(SceneID::Splash))
            return std::make_unique<FirstLoading>(*this);
        if (KelSystem::instance) KelSystem::instance->SaveGame();
        return std::make_unique<MapLoading>(*this);
    }
    if (index >= static_cast<std::int32_t>(SceneID::Hospital) && index <= static_cast<std::int32_t>(SceneID::Biolab)) {
        // Decided before any battle loader exists, so a developer start builds none and subscribes nothing.
        if (KelSystem::instance && KelSystem::instance->gameNextState == GameState::GAME_STATE_FASTLOGIN)
            return std::make_unique<FastLoginLoading>(*this);
        return MakeBattleSceneLoader(*this, loadScene);
    }
    return nullptr;
}

void LoadingManager::Update() {
    // No loader code is on the call stack at this point, so the loaders parked during the last
    // frame can be freed.
    retired_.clear();
    if (!currentLoading_ || step < 0) return;
    if (step >= currentLoading_->numberLoadingSteps()) {
        // A listener may start the next load from inside the end notifications; that load must survive them.
        std::uint64_t request = requests_;
        End();
        if (requests_ != request) return;
        // This runs before StopLoading is posted, so listeners already see IsFinished true, while
        // loadScene still names the loaded scene until they have run.
        step = -1;
        endLoading = true;
        EventBus::GameEvent stop(EventBus::GameEvent::State::StopLoading, loadScene);
        PostOnGameBus(stop);
        if (requests_ != request) return;
        loadScene = SceneID::End;
        return;
    }
    // A step already recorded by the loader is not run again, which lets the last step be held
    // over several frames without repeating its work.
    if (currentLoading_->currentStep() < step) {
        currentLoading_->Update(step);
        // The step may have requested a scene that has no loader, which leaves the pointer null;
        // the checks below need one.
        if (!currentLoading_) {
            ++step;
            return;
        }
    }
    // With 100 steps a battle load waits at step 99. If neither flag was set from outside, one
    // frame sets isReady, the next sets isReady2, and the third moves on to 100, so the end is
    // announced a frame later.
    if (currentLoading_->isBattleLoading() && step == currentLoading_->numberLoadingSteps() - 1) {
        if (!isReady) {
            isReady = true;
            return;
        }
        if (!isReady2) {
            isReady2 = true;
            return;
        }
    }
    ++step;
}

void LoadingManager::End() {
    isReady = false;
    isReady2 = false;
    std::uint64_t request = requests_;
    // Read before the callbacks, since a listener may replace the loader this depends on.
    bool battle = currentLoading_ && currentLoading_->isBattleLoading();
    if (!LoadingSceneEnd.empty()) {
        LoadingSceneEnd.Raise();
        EventBus::StateChangedEvent changed(KelSystem::instance ? KelSystem::instance->curSceneID : loadScene);
        PostOnGameBus(changed);
    }
    if (requests_ != request) return;
    if (battle && !OnLoadedBattle.empty()) {
        OnLoadedBattle.Raise();
        OnLoadedBattle.Clear();
    }
    if (requests_ != request) return;
    // The loader is parked rather than destroyed, and currentLoading_ becomes null, which makes
    // GetProgress return 0 and the status Pending after a finished load.
    if (currentLoading_) retired_.push_back(std::move(currentLoading_));
}

float LoadingManager::GetProgress() const {
    if (step < 0 || !currentLoading_) return 0.f;
    std::int32_t steps = currentLoading_->numberLoadingSteps();
    if (steps <= 0 || step >= steps) return 1.f;
    // The running step counts as done: step 0 of 100 gives 0.01 and step 99 gives 1. The test
    // above also keeps a step count of zero out of the division.
    return static_cast<float>(step + 1) / static_cast<float>(steps);
}

ProgressableStatus LoadingManager::GetProgressStatus() const {
    if (step < 0 || !currentLoading_) return ProgressableStatus::Pending;
    if (step < currentLoading_->numberLoadingSteps()) return ProgressableStatus::Running;
    return ProgressableStatus::Finished;
}

} // namespace KelProject
