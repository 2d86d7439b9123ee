#include "front_end/BattleLoading.h"

#include <array>
#include <string>
#include <vector>

#include "battle/FastColliderWallGroup.h"
#include "battle/Gameplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/CDebug.h"
#include "foundation/DeviceInfo.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/LoadingManager.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

namespace {

// One model a step, and only the models the coming battle needs, by the rule the pool loads templates by
// (ZombiePoolManager::BattleNeedsModel): preparing a model costs its detail levels and variants, and a battle
// uses a handful of the twenty-odd.
struct ModelStep {
    std::int32_t step;
    ZombieModel model;
    void (*prepare)();
};

constexpr std::array<ModelStep, 13> kModelSteps{{
    {73, ZombieModel::Homeless, [] { ZombieModelData::InitZombieModel(ZombieModel::Homeless); }},
    {74, ZombieModel::CrawlCeiling, &ZombieModelData::InitZombie_Spider},
    {75, ZombieModel::Rocky, &ZombieModelData::InitZombie_Rocky},
    {76, ZombieModel::Dog, &ZombieModelData::InitZombie_Dog},
    {77, ZombieModel::Machinist, [] { ZombieModelData::InitZombieModel(ZombieModel::Machinist); }},
    {78, ZombieModel::Venom, [] { ZombieModelData::InitZombieModel(ZombieModel::Venom); }},
    {79, ZombieModel::Policeman, [] { ZombieModelData::InitZombieModel(ZombieModel::Policeman); }},
    // 80 is free.
    {81, ZombieModel::Boomer, &ZombieModelData::InitZombie_Boomer},
    {82, ZombieModel::Desmodus, &ZombieModelData::InitZombie_Desmodus},
    {83, ZombieModel::Troll, &ZombieModelData::InitZombie_Troll},
    {84, ZombieModel::Toad, &ZombieModelData::InitZombie_Toad},
    {85, ZombieModel::Butcher, &ZombieModelData::InitZombie_Butcher},
    {86, ZombieModel::Scientist, &ZombieModelData::InitZombieScientist},
}};

bool LowPerformanceDevice() {
    return DeviceInfo::instance().performanceLevel == DeviceInfo::PerformanceLevel::Low;
}

void Deactivate(const char* name) {
    if (dg::GameObject* object = dg::GameObject::Find(name)) object->SetActive(false);
}

} // namespace

BattleLoading::BattleLoading(LoadingManager& manager, SceneID scene) : Loading(manager), scene_(scene) {
    loadedToken_ = manager.OnLoadedBattle.Add([this] { OnLoadedBattle(); });
}

BattleLoading::~BattleLoading() { Discard(); }

void BattleLoading::Discard() {
    // A discarded loader must never be called back: the manager may outlive it by any number of loads.
    if (loadedToken_ != 0) manager.OnLoadedBattle.Remove(loadedToken_);
    loadedToken_ = 0;
}

void BattleLoading::Update(std::int32_t step) {
    if (step == kCheckStep && !gaveUp_) gaveUp_ = !BattleCanRun(scene_);
    if (!gaveUp_) {
        CommonStep(step);
        SceneStep(step);
    }
    set_currentStep(step);
}

bool BattleLoading::BattleCanRun(SceneID scene) {
    std::vector<std::string> lacks;
    KelSystem* system = KelSystem::instance.get();
    // The controller makes the player when it wakes; without a controller the player is not asked after.
    if (!Gameplay::Find()) lacks.emplace_back("no Gameplay controller");
    else if (system && !system->player) lacks.emplace_back("no player (Prefab/Player/Player made none)");
    const auto& zombies = ConfigManager::instance().configZombie;
    if (!zombies || !zombies->isLoaded()) lacks.emplace_back("no zombie table (ConfigZombie did not load)");
    if (lacks.empty()) return true;
    std::string why = lacks.front();
    for (std::size_t i = 1; i < lacks.size(); ++i) why += ", " + lacks[i];
    dg::Debug::LogError("Battle scene " + std::to_string(static_cast<int>(scene)) + " cannot run: " + why +
                        "; back to the map");
    if (system) system->SwitchState(GameState::GAME_STATE_LOADING_MAP);
    return false;
}

void BattleLoading::CommonStep(std::int32_t step) {
    KelSystem* system = KelSystem::instance.get();
    switch (step) {
    case 1: {
        // The pool of the scene being left, if it had one; coming from the map there is none, which is normal.
        if (system) {
            if (!system->zombilePool) system->zombilePool = ZombiePoolManager::FindInScene();
            if (system->zombilePool) system->zombilePool->ClearPool();
        }
        // The explorers stood on the nav mesh of the scene being left. The mesh pool arrives with the zombie bodies.
        if (system) system->ClearExplorerPool();
        if (AnimationLoader* anim = system ? system->animLoader.get() : nullptr) {
            anim->UnLoadAllTransitions();
            anim->UnLoadAllStates();
            anim->UnLoadAllAnimation();
        }
        if (system) {
            system->isGameStarted = false;
            system->isGameEnded = false;
        }
        break;
    }
    case 2:
    case 72:
    case kLastStep:
        // The old scene's assets that nothing holds any more leave the caches. Assets are reference counted, so
        // there is no collector to run after it.
        dg::Resources::UnloadUnusedAssets();
        break;
    case 59:
        if (LowPerformanceDevice()) {
            Deactivate("Directional light");
            dg::RenderSettings::ambientLight =
                dg::Color{kLowPerformanceAmbient, kLowPerformanceAmbient, kLowPerformanceAmbient, 1.f};
        }
        break;
    case 60:
        if (Gameplay* battle = Controller()) battle->InitBattleData();
        break;
    case 61:
        if (Gameplay* battle = Controller()) battle->InitZombieWaves();
        break;
    case 71:
        if (ZombiePoolManager* pool = Pool()) pool->ClearZombiePrefabs();
        break;
    case 90:
        if (ZombiePoolManager* pool = Pool()) {
            pool->LoadZombiePrefabs(true);
            pool->DeSpawnAllZombie();
        }
        break;
    case 91:
        if (Gameplay* battle = Controller()) battle->StartInitBattle();
        break;
    default:
        if (step >= kModelSteps.front().step && step <= kModelSteps.back().step) SetUpModel(step);
        break;
    }
}

void BattleLoading::SetUpModel(std::int32_t step) {
    for (const ModelStep& m : kModelSteps) {
        if (m.step != step) continue;
        const Gameplay* battle = Controller();
        const std::int32_t most = battle ? battle->MaxZombieSpawnInBattle(static_cast<std::int32_t>(m.model)) : 0;
        if (ZombiePoolManager::BattleNeedsModel(m.model, most)) m.prepare();
        return;
    }
}

void BattleLoading::SceneStep(std::int32_t step) {
    switch (step) {
    case kSceneLoadStep: dg::SceneManager::LoadScene(static_cast<int>(scene_)); break;
    case kSceneLoadStep + 1:
        // Smoke and effect layers cost a slow device more than the scene itself.
        if (const char* heavy = LowPerformanceObject(); heavy && LowPerformanceDevice()) Deactivate(heavy);
        break;
    case 95:
        if (FastColliderWallGroup* walls = FastColliderWallGroup::Find()) walls->InitMe();
        break;
    case 96: HoleManager::instance()->Init(); break;
    case 97: CrawlRouteManager::instance()->Init(); break;
    case 98: FlyRouteManager::instance()->Init(); break;
    case kLastStep:
        // Applied by the game machine on its next frame, while the manager still holds this step.
        if (KelSystem* system = KelSystem::instance.get()) system->SwitchState(GameState::GAME_STATE_ACTION_PHRASE);
        break;
    default: break;
    }
}

void BattleLoading::OnLoadedBattle() {
    if (gaveUp_) return;
    CDebug::Log("OnLoadedBattle");
    KelSystem* system = KelSystem::instance.get();
    if (!system) return;
    system->ResumeGame();
    system->isGameStarted = true;
    system->isGameEnded = false;
}

Gameplay* BattleLoading::Controller() {
    Gameplay* battle = Gameplay::Find();
    if (!battle && !reportedNoController_) {
        reportedNoController_ = true;
        dg::Debug::LogError("Battle scene " + std::to_string(static_cast<int>(scene_)) +
                            " has no Gameplay controller: its battle is not set up");
    }
    return battle;
}

ZombiePoolManager* BattleLoading::Pool() {
    KelSystem* system = KelSystem::instance.get();
    if (!system) return nullptr;
    if (!system->zombilePool) system->zombilePool = ZombiePoolManager::FindInScene();
    if (!system->zombilePool && !reportedNoPool_) {
        reportedNoPool_ = true;
        dg::Debug::LogError("Battle scene " + std::to_string(static_cast<int>(scene_)) +
                            " has no System/ZombiePoolManager: no zombie templates are loaded");
    }
    return system->zombilePool.get();
}

} // namespace KelProject
