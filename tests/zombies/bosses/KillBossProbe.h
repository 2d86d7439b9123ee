#pragma once
// The achievements a boss kill reaches: a real achievement manager on the test's profile, started as the first
// map entry starts it, and a count of the completions it announces.
#include <cstdint>

#include "campaign/KelAchievementManager.h"
#include "engine/core/GameObject.h"
#include "foundation/KelEnums.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace zombie_test {

struct KillBossProbe {
    KelProject::KelAchievementManager* manager = nullptr;
    int announced = 0;

    // Needs the tables loaded (ConfigManager) and a game-state object with a profile.
    KillBossProbe() {
        manager = dg::GameObject::Create("Achievements")->AddComponent<KelProject::KelAchievementManager>();
        manager->Init();
        if (KelProject::KelSystem* system = KelProject::KelSystem::instance.get())
            system->AchievementComplete.Add([this] { ++announced; });
    }
    std::int32_t Count() const {
        const KelProject::UserData* profile = KelProject::KelSystem::Profile();
        const std::int32_t* n = profile && profile->currAchievementData
                                    ? profile->currAchievementData->get(KelProject::AchievementType::KillBoss)
                                    : nullptr;
        return n ? *n : -1;
    }
};

} // namespace zombie_test
