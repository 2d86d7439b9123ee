#pragma once
// The damage and armour scheme every boss shares in place of the zombie base's hit handlers. The armour swallows
// whole hits while it lasts, then pays each hit off over the following steps (armour and debt shrink at the
// same rate, so the armour loses about the full damage), so a steady stream of fire wears it through; the step
// after it breaks the boss staggers (each boss its own way) and goes on to its next phase, for most the regrowth.
// A boss holds one of these as a member, calls its hit handlers from its own BeHit and BeHitSkill overrides with
// its own protection test, and runs Update once per physics step.
//
// A boss shows no damage number for a gun hit, queues no hit reaction, counts no head shot and never shatters
// frozen: it reacts visibly only through the stagger.
#include <cstdint>

#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombies/state_managers/ZombieStates.h"

namespace KelProject {

class Flame;
class ZombieBase;

class BossArmor {
public:
    eBossState currentBossState = eBossState::HaveArmor;
    float currentArmor = 0.f;  // armour left
    float reducedamage = 0.f;  // damage taken while armoured that the armour has not yet paid off

    // A new life: full armour from the zombie's record (its `armor`), the armoured phase, no debt.
    void Reset(const ZombieBase& boss);

    // The absorption rule: records the hit as debt while armoured and returns what reaches the boss (the whole
    // damage in any other phase). A negative damage counts as none.
    std::int32_t ReduceDamage(std::int32_t damage);

    // A gun hit. Ignored while `isProtected`. A head without a hat loses twice what passes the armour; a hat or
    // shield takes the hit in the body's place.
    void BeHit(ZombieBase& boss, bool isProtected, std::int32_t damage, ZombiePart part, dg::Vector3 pointHit,
               dg::Vector3 dir, bool byFlameThrower);
    // A skill, grenade, burn or area hit; a fire skill costs a fifth of the spawn HP whatever its damage.
    // A protected boss ignores it, except the burn that has already taken its last HP: burn ticks bypass
    // protection and armour alike, and the burn kill must land or the boss would stand at 0 HP for ever.
    void BeHitSkill(ZombieBase& boss, bool isProtected, ZombiePart part, AnimSkill skill, std::int32_t damage,
                    dg::Vector3 pointHit, dg::Vector3 dir, Skill_Type type, bool isRagdoll, Flame* flame);

    // One step of the armour cycle of length h. True when the armour is broken and the boss must stagger now;
    // the boss staggers and calls AfterStagger with the phase it goes on to. The regrowth waits while the
    // player's rage mode is on.
    bool Update(const ZombieBase& boss, float h);
    void AfterStagger(eBossState next) { currentBossState = next; }

    static constexpr std::int32_t kFireSkillPercent = 20;  // of the spawn HP, for a fire skill hit
    static constexpr float kNormalDeathPush = 3000.f;      // the push of a gun kill without a shotgun
    static constexpr float kSkillDeathPush = 1500.f;
    static constexpr float kSkillDeathBlast = 8000.f;
    static constexpr float kSkillDeathBlastRadius = 100.f;
};

} // namespace KelProject
