#pragma once
// The flat sounds of the troll and the butcher: effect-table rows played through the battle's sound manager at
// the usual flat volume, now or after a delay. Nothing plays without a sound manager or a row.
#include "foundation/config/ConfigEff.h"

namespace KelProject {

void PlayBossSound(EffectID id, float delay = 0.f);

} // namespace KelProject
