#pragma once
// What the troll and the butcher share beyond the boss armour: their flat sounds (effect-table rows played through
// the battle's sound manager at the usual flat volume, now or after a delay; nothing plays without a manager or a
// row), the log line of each turn of their fight and the count of a boss kill.
#include <string_view>

#include "foundation/config/ConfigEff.h"

namespace KelProject {

class ZombieBase;

void PlayBossSound(EffectID id, float delay = 0.f);
// "Boss <name> <what> at frame N at (x, z)".
void LogBoss(const ZombieBase& boss, std::string_view name, std::string_view what);
// A boss finished off: the achievements' KillBoss count grows by one (dropped before the achievements start).
void CountBossKill();

} // namespace KelProject
