/*
 * Stateless helpers for boss fights, which look up the sound or achievement manager at each call
 * and do nothing when there is none.
 */
#include "zombies/kinds/BossShared.h"

#include <cstdio>
#include <string>

#include "battle_view/SoundManager.h"
#include "campaign/KelAchievementManager.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void PlayBossSound(EffectID id, float delay) {
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayAudio2D(KelUtil::GetPathEffByID(id), delay);
}

// Only x and z are written, so the height does not show in the log.
void LogBoss(const ZombieBase& boss, std::string_view name, std::string_view what) {
    const dg::Vector3 at = boss.transform()->position();
    // snprintf cuts a longer text to this size instead of writing past it.
    char where[96];
    std::snprintf(where, sizeof where, " at frame %lld at (%.2f, %.2f)", static_cast<long long>(dg::Time::frameCount()),
                  at.x, at.z);
    dg::Debug::Log("Boss " + std::string(name) + " " + std::string(what) + where);
}

void CountBossKill() {
    if (KelAchievementManager* achievements = KelAchievementManager::instance())
        achievements->_Counter(AchievementType::KillBoss);
}

} // namespace KelProject
