/*
 * Picks the loader for a battle scene and holds the steps and settings in which single scenes
 * depart from the shared battle load.
 */
#include "front_end/BattleSceneLoaders.h"

#include "game/KelSystem.h"
#include "zombies/routes/RouteManagers.h"

namespace KelProject {

namespace {

void MakeMissionEndless() {
    if (KelSystem* system = KelSystem::instance.get()) system->missiontype = MissionType::Endless;
}

} // namespace

void PrisonLoading::SceneStep(std::int32_t step) {
    // Step 94 is free in the base table, whose walls, holes and routes follow at 95 to 98. The
    // base call has to stay unconditional: it also loads the scene at 50 and asks for the battle
    // state at 99.
    if (step == 94) TrollRouteManager::instance()->Init();
    BattleLoading::SceneStep(step);
}

RailRoadLoading::RailRoadLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::RailRoad) {
    // Set at construction, so the type is in place before steps 60 and 61 build the battle data
    // and waves.
    MakeMissionEndless();
}

BiolabLoading::BiolabLoading(LoadingManager& manager) : BattleLoading(manager, SceneID::Biolab) {
    MakeMissionEndless();
}

std::unique_ptr<BattleLoading> MakeBattleSceneLoader(LoadingManager& manager, SceneID scene) {
    switch (scene) {
    case SceneID::Hospital: return std::make_unique<HospitalLoading>(manager);
    case SceneID::Bridge: return std::make_unique<BridgeLoading>(manager);
    case SceneID::Prison: return std::make_unique<PrisonLoading>(manager);
    case SceneID::Subway_Station: return std::make_unique<TrainStationLoading>(manager);
    case SceneID::City_Corner: return std::make_unique<CityCornerLoading>(manager);
    case SceneID::RailRoad: return std::make_unique<RailRoadLoading>(manager);
    case SceneID::Slum: return std::make_unique<SlumLoading>(manager);
    case SceneID::Biolab: return std::make_unique<BiolabLoading>(manager);
    default: return nullptr;
    }
}

} // namespace KelProject
