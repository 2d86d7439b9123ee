/*
 * Runs a fixed table of load steps that ends in a battle, with no stop at the map. Tables, zombie
 * models and animation data come first, the battle scene loads at step 90, and the remaining
 * routes and part models follow it. Step 91 decides whether the rest runs: once gaveUp_ is set,
 * later steps reach only the base update. KelSystem holds the animation loader and receives the
 * state change at the end.
 */
#include "front_end/FastLoginLoading.h"

#include "battle/FastColliderWallGroup.h"
#include "engine/scene/SceneManager.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/BattleLoading.h"
#include "game/FastLogin.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/routes/HoleManager.h"
#include "zombies/routes/RouteManagers.h"

namespace KelProject {

namespace {

// The scene a developer start loads: the named battle scene when it is one of these, else the hospital.
SceneID FastLoginScene() {
    SceneID wanted = FastLogin::DeveloperScene();
    switch (wanted) {
    case SceneID::Bridge:
    case SceneID::Subway_Station:
    case SceneID::City_Corner:
    case SceneID::Slum:
    case SceneID::Biolab: return wanted;
    // Prison and RailRoad also land here, so asking for either loads the hospital.
    default: return SceneID::Hospital;
    }
}

} // namespace

void FastLoginLoading::Update(std::int32_t step) {
    Loading::Update(step);
    if (gaveUp_) return;
    KelSystem* system = KelSystem::instance.get();
    switch (step) {
    case 2: ConfigManager::instance().Init(); break;
    case 3: ZombieModelData::Init(); break;
    // The models in these steps are prepared whatever the battle will spawn; the battle loader's
    // BattleNeedsModel test is not applied here.
    case 4: ZombieModelData::InitZombieModel(ZombieModel::Homeless); break;
    case 6: ZombieModelData::InitZombie_Spider(); break;
    case 7: ZombieModelData::InitZombie_Desmodus(); break;
    case 8: ZombieModelData::InitZombie_Rocky(); break;
    case 9: ZombieModelData::InitZombie_Dog(); break;
    case 10: ZombieModelData::InitZombieModel(ZombieModel::Machinist); break;
    case 12: ZombieModelData::InitZombieModel(ZombieModel::Venom); break;
    case 13: ZombieModelData::InitZombieModel(ZombieModel::Policeman); break;
    case 14: ZombieModelData::InitZombie_Boomer(); break;
    case 15: ZombieModelData::InitZombie_Toad(); break;
    case 20:
        if (system) {
            // An animation loader that KelSystem already holds is reused, but LoadAll runs on it
            // either way.
            if (!system->animLoader) system->animLoader = std::make_shared<AnimationLoader>();
            system->animLoader->LoadAll();
        }
        break;
    case 30: HoleManager::instance()->Init(); break;
    case 40: ZombieModelData::InitMaterial(); break;
    case 89:
        if (FastColliderWallGroup* walls = FastColliderWallGroup::Find()) walls->InitMe();
        break;
    case 90: dg::SceneManager::LoadScene(static_cast<int>(FastLoginScene())); break;
    case 91:
        // This must follow the load at step 90, as the check looks for the controller and player
        // of the new scene. On failure BattleCanRun has already asked for the map, and gaveUp_
        // keeps step 99 from replacing that request with the battle state.
        if (!BattleLoading::BattleCanRun(FastLoginScene())) {
            gaveUp_ = true;
            break;
        }
        CrawlRouteManager::instance()->Init();
        break;
    case 92: FlyRouteManager::instance()->Init(); break;
    case 96: ZombiePartModelData::InitPoliceman(); break;
    case 97: ZombiePartModelData::InitHomeless(); break;
    case 98: ZombiePartModelData::InitMachinist(); break;
    case 99:
        if (system) system->SwitchState(GameState::GAME_STATE_ACTION_PHRASE);
        break;
    default: break;
    }
}

} // namespace KelProject
