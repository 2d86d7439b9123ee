/*
 * Runs a boss's hits through its armour and steps the armour's cycle. Both hit handlers first pass
 * the damage to ReduceDamage, which books it as debt and returns what gets through; that rest goes
 * to the hat, shield or HP, and then death or burning is settled. Update later pays the debt out
 * of the armour, reports the break, and regrows the armour once AfterStagger has chosen that
 * phase. The phase, armour and debt are shared by all of these, so Reset must run before a new
 * life takes hits.
 */
#include "zombies/BossArmor.h"

#include <algorithm>
#include <climits>

#include "battle/Flame.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle_view/NewHP.h"
#include "engine/util/Numbers.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieSbApEffControl.h"

namespace KelProject {

using dg::Vector3;

namespace {

PlayerController* Player() {
    const KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}

bool HeldShotGun() {
    const PlayerController* player = Player();
    const GunController* gun = player ? player->gun.get() : nullptr;
    return gun && gun->gunType() == GunType::ShotGun;
}

bool Has(std::int32_t states, RagdollState bit) { return (states & static_cast<std::int32_t>(bit)) != 0; }

bool IsLimbOrBody(ZombiePart p) {
    switch (p) {
    case ZombiePart::BodyUpper: case ZombiePart::BodyBelow: case ZombiePart::LeftArmUpper:
    case ZombiePart::LeftArmBelow: case ZombiePart::RightArmUpper: case ZombiePart::RightArmBelow:
    case ZombiePart::LeftLegUpper: case ZombiePart::LeftLegBelow: case ZombiePart::RightLegUpper:
    case ZombiePart::RightLegBelow: return true;
    default: return false;
    }
}

// The burning a flame leaves: half the damage that reached the boss per tick, rounded half to even.
std::int32_t BurnTick(std::int32_t rest) {
    // With the factor at one half, a rest of 5 gives 2.5 and burns for 2, while 7 gives 3.5 and
    // burns for 4.
    return dg::ClampToInt32(static_cast<std::int64_t>(dg::RoundHalfEven(Flame::DAMAGE_PERCENT_ONFIRE * rest)));
}

} // namespace

void BossArmor::Reset(const ZombieBase& boss) {
    currentBossState = eBossState::HaveArmor;
    currentArmor = static_cast<float>(boss.armor);
    reducedamage = 0.f;
}

std::int32_t BossArmor::ReduceDamage(std::int32_t damage) {
    damage = std::max(damage, 0);
    if (currentBossState != eBossState::HaveArmor) return damage;
    reducedamage += static_cast<float>(damage);
    // The armour itself is not lowered here, only in Update, so hits within one step all meet the
    // same armour: at 100, two hits of 60 are both swallowed and leave a debt of 120. At 30.5
    // armour a hit of 50 has 30 absorbed and 20 returned, yet the whole 50 is owed.
    const std::int32_t absorbed = currentArmor >= static_cast<float>(damage)
                                      ? damage
                                      : dg::ClampToInt32(static_cast<std::int64_t>(std::max(currentArmor, 0.f)));
    return damage - absorbed;
}

void BossArmor::BeHit(ZombieBase& boss, bool isProtected, std::int32_t damage, ZombiePart part, Vector3 pointHit,
                      Vector3 dir, bool byFlameThrower) {
    if (isProtected || boss.isDeadAlready) return;
    // The debt is booked before the part is looked at, so a hit on the hat or shield wears the
    // armour too.
    const std::int32_t rest = ReduceDamage(damage);
    const Vector3 u = Vector3::Normalize(dir);
    const float force = boss.HeldGunRagdollForce();
    ZombieEquipment* worn = boss.zombieEquipment.get();
    if (part == ZombiePart::Head) {
        // The doubling is done in 64 bits because twice a large rest could overflow 32.
        if (worn && worn->hasHat()) worn->BeHit(rest, EquipType::Hat, pointHit, u * force / 100.f);
        else boss.LoseHP(2 * std::int64_t{rest});
    } else if (IsLimbOrBody(part)) {
        boss.LoseHP(rest);
    } else if (part == ZombiePart::Shield) {
        if (Equipment* shield = worn ? worn->ShieldEquip.get() : nullptr) shield->BeHit(rest, pointHit, u * force / 100.f);
    }
    if (boss.isDead()) {
        // A boss with the shotgun bit that dies to another gun falls through to the normal push,
        // if it has that bit; with neither, no new ragdoll effect is made.
        if (Has(boss.myRagdollState, RagdollState::DeadByShortGun) && HeldShotGun()) {
            boss.myRagdollEff = std::make_unique<RagdollEffect>();
            boss.myRagdollEff->SetForceEffect(boss.beingSlow ? u * force / 100.f : u * force, pointHit);
        } else if (Has(boss.myRagdollState, RagdollState::DeadNormally)) {
            boss.myRagdollEff = std::make_unique<RagdollEffect>();
            boss.myRagdollEff->SetForceEffect(u * (boss.beingSlow ? kNormalDeathPush / 100.f : kNormalDeathPush),
                                              pointHit);
        }
        boss.Dead(part, AnimSkill::None, AnimStrength::Normal);
    } else if (byFlameThrower) {
        boss.StartBurning(BurnTick(rest));
        if (ZombieSbApEffControl* fx = boss.zombieSbApEffControl.get()) fx->ActiveEffect(Skill_Type::FireEnvir);
    }
    boss.saveOldHPBulletHit = boss.curTotalHP;
}

void BossArmor::BeHitSkill(ZombieBase& boss, bool isProtected, ZombiePart part, AnimSkill skill,
                           std::int32_t damage, Vector3 pointHit, Vector3 dir, Skill_Type type, bool isRagdoll,
                           Flame* flame) {
    if (boss.isDeadAlready || (isProtected && boss.curTotalHP > 0)) return;
    // The fire share replaces the damage before the armour sees it, so armour can still absorb it.
    // The product is 64-bit and the division truncates: 1999 HP gives 39980 / 100 = 399.
    if (type == Skill_Type::Fire)
        damage = dg::ClampToInt32(std::int64_t{boss.totalHP} * kFireSkillPercent / 100);
    const std::int32_t rest = ReduceDamage(damage);
    const Vector3 u = Vector3::Normalize(dir);
    ZombieEquipment* worn = boss.zombieEquipment.get();
    // Unlike a gun hit to the head, the hat is damaged alongside the boss, not in its place.
    if (worn && worn->hasHat())
        worn->BeHit(rest, EquipType::Hat, pointHit, u * boss.HeldGunRagdollForce() / 100.f);
    boss.SubHP(static_cast<int>(NewHPNumberController::MyType::Normal), rest, true);
    boss.LoseHP(rest);
    if (boss.isDead()) {
        if (isRagdoll && Has(boss.myRagdollState, RagdollState::DeadBySkill)) {
            boss.myRagdollEff = std::make_unique<RagdollEffect>();
            boss.myRagdollEff->SetMixEffect(u * (boss.beingSlow ? kSkillDeathPush / 100.f : kSkillDeathPush),
                                            pointHit, kSkillDeathBlast, pointHit, kSkillDeathBlastRadius);
        }
        boss.Dead(ZombiePart::None, skill, AnimStrength::Normal, type);
    } else if (flame) {
        boss.StartBurning(BurnTick(rest));
        if (ZombieSbApEffControl* fx = boss.zombieSbApEffControl.get()) fx->ActiveEffect(Skill_Type::FireEnvir);
    }
}

bool BossArmor::Update(const ZombieBase& boss, float h) {
    switch (currentBossState) {
    case eBossState::HaveArmor: {
        if (reducedamage > 0.f) {
            // The fixed half-armour term lets the debt run out instead of only shrinking towards
            // zero. With armour 1000, debt 100 and h 0.02, this pays 0.02 * 600 = 12, leaving 988
            // and 88.
            const float paid = h * (reducedamage + static_cast<float>(boss.armor / 2));
            currentArmor -= paid;
            reducedamage -= paid;
        }
        if (currentArmor <= 0.f) {
            currentArmor = 0.f;
            // Debt the armour could not cover is dropped, so regrown armour starts without it.
            reducedamage = 0.f;
            currentBossState = eBossState::NoneArmor;
        }
        return false;
    }
    // Repeats on every step until AfterStagger changes the phase, so the caller must call it.
    case eBossState::NoneArmor: return true;
    case eBossState::RegenArmor: {
        const PlayerController* player = Player();
        // Without a player the regrowth goes on.
        if (player && player->IsPow()) return false;
        // Armour regained so far absorbs nothing: ReduceDamage passes hits whole until the phase
        // is HaveArmor again.
        currentArmor += boss.speedRegenArmor * h;
        if (currentArmor >= static_cast<float>(boss.armor)) {
            currentArmor = static_cast<float>(boss.armor);
            currentBossState = eBossState::HaveArmor;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace KelProject
