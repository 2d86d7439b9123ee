/*
 * Slider changes only raise `checkSliding`; Update then counts game time and plays the click once
 * the interval has passed.
 */
#include "front_end/SoundProcssBar.h"

#include "battle_view/SoundManager.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"

namespace KelProject {

void SoundProcssBar::Describe(dg::Fields& f) {
    f.Field("soundLenghtTime", &SoundProcssBar::soundLenghtTime);
    f.Field("soundName", &SoundProcssBar::soundName);
    f.Message("OnSliderChange", &SoundProcssBar::OnSliderChange);
}

DG_REGISTER_COMPONENT(SoundProcssBar);

void SoundProcssBar::Update() {
    if (!checkSliding) return;
    // Counting needs a pending change, and further changes do not restart it, so a long drag still
    // clicks.
    countTime += dg::Time::deltaTime();
    if (countTime <= soundLenghtTime) return;
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayAudio2D(KelUtil::GetPathEffByID(soundName));
    countTime = 0.f;
    checkSliding = false;
}

} // namespace KelProject
