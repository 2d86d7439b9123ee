/*
 * Carries out the return to the map in numbered steps: pools are emptied first, then animation
 * data is dropped, then the map scene is loaded and at last the game state changes. Steps match
 * exact numbers, so one that the caller leaves out loses its work.
 */
#include "front_end/MapLoading.h"

#include "engine/scene/SceneManager.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

void MapLoading::Update(std::int32_t step) {
    Loading::Update(step);
    KelSystem* system = KelSystem::instance.get();
    AnimationLoader* anim = system ? system->animLoader.get() : nullptr;
    switch (step) {
    case 1:
        if (!system) break;
        if (!system->zombilePool) system->zombilePool = ZombiePoolManager::FindInScene();
        if (system->zombilePool) system->zombilePool->ClearPool();
        break;
    // Step 2 empties the battle's mesh pool, which arrives with the zombie bodies.
    case 3:
        if (system) system->ClearExplorerPool();
        break;
    // Steps 20 to 40 drop transitions, states and animations in turn, ahead of the scene load at
    // 50; without a game-state object or loader they do nothing.
    case 20:
        if (anim) anim->UnLoadAllTransitions();
        break;
    case 30:
        if (anim) anim->UnLoadAllStates();
        break;
    case 40:
        if (anim) anim->UnLoadAllAnimation();
        break;
    case 50: dg::SceneManager::LoadScene(static_cast<int>(SceneID::Map)); break;
    case 99:
        if (system) system->SwitchState(GameState::GAME_STATE_MAP);
        break;
    default: break;
    }
}

} // namespace KelProject
