/*
 * Looks up an effect's sound path by its id and plays it after the given delay.
 */
#include "zombies/kinds/BossSounds.h"

#include "battle_view/SoundManager.h"
#include "foundation/KelUtil.h"

namespace KelProject {

void PlayBossSound(EffectID id, float delay) {
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayAudio2D(KelUtil::GetPathEffByID(id), delay);
}

} // namespace KelProject
