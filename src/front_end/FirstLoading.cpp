/*
 * Spreads the start-up work over numbered steps, each doing one piece when its number comes.
 * Services and tables come first, then the animation data in four stages, then the zombie models
 * and their parts. The map scene loads at step 91, and step 98 asks for the map state and starts
 * the progression managers. The animation stages share one loader kept in KelSystem, so they
 * depend on step 10 having made it.
 */
#include "front_end/FirstLoading.h"

#include <memory>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/SoundManager.h"
#include "campaign/DailyQuestManager.h"
#include "campaign/EventQuestManager.h"
#include "campaign/KelAchievementManager.h"
#include "campaign/QuestManager.h"
#include "engine/scene/SceneManager.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/ZombieModelData.h"

namespace KelProject {

namespace {

AnimationLoader* SharedAnimationLoader(bool create) {
    KelSystem* system = KelSystem::instance.get();
    if (!system) return nullptr;
    // Only step 10 passes create as true; the later stages get null when no loader exists and then
    // skip their work.
    if (!system->animLoader && create) system->animLoader = std::make_shared<AnimationLoader>();
    return system->animLoader.get();
}

} // namespace

void FirstLoading::Update(std::int32_t step) {
    Loading::Update(step);
    switch (step) {
    case 1:
        // The tween service has nothing to warm up yet; its warm-up tween reaches its end at once.
        paramX = 1.f;
        if (auto* effects = EffectPoolManager::instance()) effects->InitAllResource();
        if (auto* sounds = SoundManager::instance()) sounds->InitAllResource();
        break;
    case 5:
        // A configMission already present counts as the tables being loaded, so they are not read
        // a second time.
        if (!ConfigManager::instance().configMission) ConfigManager::instance().Init();
        break;
    case 10:
        if (auto* anim = SharedAnimationLoader(true)) anim->LoadAllVariables();
        break;
    case 11:
        // Animations, states and transitions load in this order; a battle load's first step
        // unloads them in the reverse order and leaves the variables alone.
        if (auto* anim = SharedAnimationLoader(false)) anim->LoadAllAnimation();
        break;
    case 12:
        if (auto* anim = SharedAnimationLoader(false)) anim->LoadAllStates();
        break;
    case 13:
        if (auto* anim = SharedAnimationLoader(false)) anim->LoadAllTransitions();
        break;
    case 20: ZombieModelData::Init(); break;
    case 26: ZombieModelData::InitMaterial(); break;
    case 81: ZombiePartModelData::InitHomeless(); break;
    case 82: ZombiePartModelData::InitMachinist(); break;
    case 83: ZombiePartModelData::InitPoliceman(); break;
    case 91: dg::SceneManager::LoadScene(static_cast<int>(SceneID::Map)); break;
    case 98:
        // This only requests the state: the game machine applies it on its next frame, after the
        // managers below have been initialised.
        if (KelSystem::instance) KelSystem::instance->SwitchState(GameState::GAME_STATE_MAP);
        // The progression managers start on the first entry, in this order.
        if (KelAchievementManager* achievements = KelAchievementManager::instance()) achievements->Init();
        if (QuestManager* quests = QuestManager::instance()) quests->Init();
        if (DailyQuestManager* daily = DailyQuestManager::instance()) daily->Init(false);
        if (EventQuestManager* events = EventQuestManager::instance()) events->Init(false);
        break;
    default: break;
    }
}

} // namespace KelProject
