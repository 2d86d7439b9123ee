#include "front_end/BattleLoading.h"

#include "engine/scene/SceneManager.h"
#include "front_end/LoadingManager.h"
#include "game/KelSystem.h"

namespace KelProject {

BattleLoading::BattleLoading(LoadingManager& manager, SceneID scene) : Loading(manager), scene_(scene) {
    if ((scene == SceneID::RailRoad || scene == SceneID::Biolab) && KelSystem::instance)
        KelSystem::instance->missiontype = MissionType::Endless;
    loadedToken_ = manager.OnLoadedBattle.Add([this] { OnLoadedBattle(); });
}

BattleLoading::~BattleLoading() { Discard(); }

void BattleLoading::Discard() {
    // A discarded loader must never be called back: the manager may outlive it by any number of loads.
    if (loadedToken_ != 0) manager.OnLoadedBattle.Remove(loadedToken_);
    loadedToken_ = 0;
}

void BattleLoading::Update(std::int32_t step) {
    Loading::Update(step);
    if (step == kSceneLoadStep) dg::SceneManager::LoadScene(static_cast<int>(scene_));
    if (step == numberLoadingSteps() - 1 && KelSystem::instance)
        KelSystem::instance->SwitchState(GameState::GAME_STATE_ACTION_PHRASE);
}

} // namespace KelProject
