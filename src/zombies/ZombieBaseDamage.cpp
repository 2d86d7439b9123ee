// How a zombie takes damage: gun hits with the reaction a frame later, skill hits, per-second skill damage and
// burning. HP drops at once; the graph sees the hit parts in one batch on the resolution frame.
#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/Flame.h"
#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle/ShockWave.h"
#include "battle_view/NewHP.h"
#include "campaign/DailyQuestManager.h"
#include "campaign/QuestManager.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieSbApEffControl.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

using Kind = NewHPNumberController::MyType;

constexpr float kRagdollPushFromForce = 3000.f; // a gun this strong knocks a killed zombie over as a ragdoll
// Divides the push on a slowed zombie: a force of 3000 becomes 30.
constexpr float kSlowedPushDivisor = 100.f;
constexpr float kSkillPush = 50000.f;
constexpr float kBurnSeconds = 5.f;
constexpr float kBurnTick = 0.2f;
// Each burn tick deals half of the hit that lit the fire, rounded half to even: 25 gives 12.5 and
// so 12, while 27 gives 13.5 and so 14.
constexpr double kDamagePercentOnFire = 0.5;

// Accepts exactly one part within the range. v & (v - 1) clears the lowest set bit, so it is 0 for
// a single bit (8 & 7) but not for a combined mask (6 & 5 is 4).
bool IsBodyPart(ZombiePart p) {
    const int v = static_cast<int>(p);
    return v >= static_cast<int>(ZombiePart::BodyUpper) && v <= static_cast<int>(ZombiePart::RightLegBelow) &&
           (v & (v - 1)) == 0;
}

// A random body part from BodyUpper up to RightLegBelow.
ZombiePart RandomBodyPart() { return static_cast<ZombiePart>(1 << dg::Random::Range(1, 11)); }

KelSystem* System() { return KelSystem::instance.get(); }

} // namespace

// The three fire skills share one animation. Every other value is cast by number, so both enums
// must keep the same numbering for the skills they share.
AnimSkill ZombieBase::ToAnimSkill(Skill_Type t) {
    switch (t) {
    case Skill_Type::FireEnvir:
    case Skill_Type::FireMiniGrenade:
    case Skill_Type::FireSpecal: return AnimSkill::Fire;
    default: return static_cast<AnimSkill>(static_cast<int>(t));
    }
}

// Returns 0 when the system, player, gun or its config is absent, which gives a zero push and
// stays below the ragdoll threshold.
float ZombieBase::HeldGunRagdollForce() const {
    KelSystem* system = System();
    PlayerController* player = system ? system->player.get() : nullptr;
    GunController* gun = player ? player->gun.get() : nullptr;
    return gun && gun->gunConfig ? static_cast<float>(gun->gunConfig->ragdollForce()) : 0.f;
}

// Works in 64 bits and keeps the result at 0 or above: 30 hit points minus 50 leaves 0. A negative
// loss counts as 0, so damage can never heal.
void ZombieBase::LoseHP(std::int64_t loss) {
    curTotalHP = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{curTotalHP} - std::max<std::int64_t>(loss, 0), 0, INT32_MAX));
}

// ---- gun hits ----------------------------------------------------------------------------------------------

void ZombieBase::BeHit(std::int32_t amount, ZombiePart part, Vector3 pointHit, Vector3 dir, bool, bool byFlameThrower) {
    if (isDead()) return;
    const Vector3 u = Vector3::Normalize(dir);
    const float force = HeldGunRagdollForce();
    KelSystem* system = System();
    PlayerController* player = system ? system->player.get() : nullptr;
    const bool grenade = player && player->lastAct == LastAction::FireMGL;
    // Negative damage counts as 0 for the body, the damage number and the limb rule.
    const std::int64_t hit = std::max<std::int64_t>(amount, 0);
    switch (part) {
    case ZombiePart::Head: {
        // Twice the damage in 64 bits: a large damage must not overflow into a heal.
        const std::int64_t doubled = 2 * hit;
        LoseHP(doubled);
        SubHP(static_cast<int>(Kind::HeadShot), std::min<std::int64_t>(doubled, INT32_MAX), true);
        break;
    }
    // The shield takes the damage and the zombie's own hit points stay as they are.
    case ZombiePart::Shield: {
        KelSystem::headShotContinuously = 0;
        ZombieEquipment* worn = zombieEquipment.get();
        if (Equipment* shield = worn ? worn->ShieldEquip.get() : nullptr) {
            shield->BeHit(amount, pointHit, u * force / 100.f);
            // The slot is tested before curHp, since the hit may have emptied it. Either an empty
            // slot or a piece at 0 counts as shot off, except when the player's last act was the
            // grenade launcher.
            if (!grenade && (!worn->ShieldEquip || shield->curHp <= 0))
                if (QuestManager* quests = QuestManager::instance()) quests->Counter(QuestType::ShotOffShield);
        }
        break;
    }
    case ZombiePart::Hat: {
        ZombieEquipment* worn = zombieEquipment.get();
        // The hat is fetched before the hit so that the test afterwards can tell a hat just lost
        // from one never worn.
        Equipment* hat = worn ? worn->HatEquip.get() : nullptr;
        if (worn) worn->BeHit(amount, EquipType::Hat, pointHit, u * force / 100.f);
        if (hat && !grenade && (!worn->HatEquip || hat->curHp <= 0))
            if (QuestManager* quests = QuestManager::instance()) quests->Counter(QuestType::ShotOffHat);
        break;
    }
    // Combined masks and None fall through here without taking any hit points.
    default:
        if (IsBodyPart(part)) {
            KelSystem::headShotContinuously = 0;
            LoseHP(hit);
            SubHP(static_cast<int>(Kind::Normal), hit, true);
        }
        break;
    }
    _pointHit = pointHit;
    _dir = dir;
    // Only head and body hits by ordinary shots wait for a reaction; shield, hat and flame-thrower
    // hits are not queued.
    if (part != ZombiePart::Shield && part != ZombiePart::Hat && !byFlameThrower) _beHitPart.push_back(part);
    // OnFrame resolves the queue when the frame count equals this value: a hit on frame 100 is due
    // on 101, or on 102 while IsRunLastHit holds. A later hit overwrites the date, so one call
    // handles the whole batch.
    countFrameCheckDead = dg::Time::frameCount() + 1 + (system && system->IsRunLastHit() ? 1 : 0);
    if (isDead()) {
        if (beingFrozen) {
            // A frozen zombie shatters at once.
            isDeadByIceExplosion = true;
            if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
            Dead(_beHitPart.empty() ? ZombiePart::None : _beHitPart.back(), AnimSkill::None, AnimStrength::Normal,
                 Skill_Type::None);
        }
        if (!isHeadshot)
            if (DailyQuestManager* daily = DailyQuestManager::instance())
                daily->Counter(DailyQuestType::KillZombieNoHeadshot);
        // A killing hit stops here, so it neither lights the zombie nor takes off an arm.
        return;
    }
    if (byFlameThrower) {
        StartBurning(dg::ClampToInt32(static_cast<std::int64_t>(dg::RoundHalfEven(kDamagePercentOnFire * amount))));
        if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->ActiveEffect(Skill_Type::FireEnvir);
    }
    // A surviving zombie shot hard in an arm loses it (the body's rule).
    SeverLimb(part, hit, pointHit, dir);
}

// OnFrame calls this on the resolution frame. A dead zombie gets its death from the last part
// queued, while a living one plays a reaction for each part in the order they were hit.
void ZombieBase::BeHitDelay(Vector3 pointHit, Vector3& dir, std::vector<ZombiePart>& queue) {
    if (isDead()) {
        if (!isDeadByIceExplosion) {
            if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
            // Dropping the old push first means that a weak gun in an ordinary state leaves none,
            // and ApplyRagdoll then does nothing.
            myRagdollEff.reset();
            const float force = HeldGunRagdollForce();
            // Special states and the ceiling crawler get a ragdoll whatever the gun's force, even
            // 0.
            if (force >= kRagdollPushFromForce || isSpecicalState() || model == ZombieModel::CrawlCeiling) {
                const Vector3 u = Vector3::Normalize(dir);
                myRagdollEff = std::make_unique<RagdollEffect>();
                myRagdollEff->SetForceEffect(beingSlow ? u * (force / kSlowedPushDivisor) : u * force, pointHit);
            }
            // This overload of Dead does nothing once the death has been handled, so a repeated
            // resolution cannot play it twice.
            Dead(queue.empty() ? ZombiePart::None : queue.back(), AnimSkill::None, AnimStrength::Normal);
            queue.clear();
        }
    } else if (!beingFrozen) {
        // A frozen zombie keeps its parts queued: they play once it thaws, with the hits of that frame.
        if (stateManager)
            for (ZombiePart p : queue) stateManager->BeHit(p, AnimSkill::None, isExplore(p));
        queue.clear();
    }
    saveOldHPBulletHit = curTotalHP;
}

// True while the zombie is changing state, appearing, climbing a fence or reacting to fire. The
// death code then picks a ragdoll. Without a state manager the answer is false.
bool ZombieBase::isSpecicalState() const {
    const ZombieStateManager* m = stateManager.get();
    if (!m) return false;
    return m->currentState == ZombieState::ChangeState || m->currentState == ZombieState::Appear ||
           m->currentState == ZombieState::StepUpFenceAndJump || m->IsLock(AnimLock::ChangingState) ||
           m->IsLock(AnimLock::Appear) || m->BeHitByFire;
}

bool ZombieBase::isExplore(ZombiePart part) const {
    const ZombieEquipment* worn = zombieEquipment.get();
    return part == ZombiePart::Shield && (!worn || !worn->hasShield());
}

// ---- skill hits --------------------------------------------------------------------------------------------

void ZombieBase::BeHitSkill(ZombiePart part, Skill_Type skill, std::int32_t amount, bool isCrit, Vector3 pointHit,
                            Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame) {
    // Only the animation is folded here. skillType travels on unchanged, so the main overload can
    // still tell the fire kinds apart.
    BeHitSkill(part, ToAnimSkill(skill), amount, isCrit, pointHit, dir, skillType, isRagdoll, shockWave, flame);
}

void ZombieBase::BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t amount, bool isCrit, Vector3 pointHit,
                            Vector3, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame) {
    if (shockWave) isCrit = shockWave->isCrit;
    // When both sources are given, the flame's critical flag wins over the shock wave's.
    if (flame) isCrit = flame->isCrit;
    // Kept so that Burning can credit a later burn death to this flame. A hit without a flame
    // clears it.
    currentflame = flame;
    if (flame) flame->isCrit = false; // a flame counts as critical once
    // A zombie already dead still loses HP (clamped at 0), but its death, and the kill a projectile counts for
    // it, were handled by the first hit that killed it.
    const bool deathHandledBefore = isDeadAlready;
    // This chooses only the look of the number. Unlike a gun hit, a skill hit on the head is not
    // doubled.
    const Kind kind = part == ZombiePart::Head ? (isCrit ? Kind::HeadShotCrit : Kind::HeadShot)
                                               : (isCrit ? Kind::Crit : Kind::Normal);
    SubHP(static_cast<int>(kind), amount, true);
    LoseHP(amount);
    if (isDead()) {
        if (!flame)
            if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
        const auto& states = myRagdollState;
        const StateManagerID managerKind = stateManager ? stateManager->Kind() : StateManagerID::None;
        // A death in a special state becomes a ragdoll with zero force, so the body drops where it
        // is.
        if ((states & static_cast<int>(RagdollState::DeadSpecialState)) != 0 && isSpecicalState()) {
            myRagdollEff = std::make_unique<RagdollEffect>();
            myRagdollEff->SetForceEffect(Vector3(), pointHit);
        } else if ((states & static_cast<int>(RagdollState::DeadBySkill)) != 0 &&
                   (isRagdoll || managerKind == StateManagerID::CrawlCeiling || managerKind == StateManagerID::Dog ||
                    managerKind == StateManagerID::Desmodus)) {
            const Vector3 body = bodyPart ? bodyPart->transform()->position() : transform()->position();
            myRagdollEff = std::make_unique<RagdollEffect>();
            // The push points from the hit towards the body. A body at (0, 1, 2) hit from (0, 1,
            // 0) gives the direction (0, 0, 1) and a push of (0, 0, 50000).
            myRagdollEff->SetForceEffect(Vector3::Normalize(body - pointHit) * kSkillPush, pointHit);
        }
        KelSystem* system = System();
        const float r = dg::Random::Range(0.f, 1.f);
        const float h = system ? system->getPercentHeadShot() : 0.f;
        // Head is the default and also the result when r <= h. With h at 0.3 and r at 0.5, a
        // ragdoll death uses None with the skill's animation, a flame death uses a random body
        // part, and any other death still uses Head.
        ZombiePart deathPart = ZombiePart::Head;
        AnimSkill deathSkill = AnimSkill::None;
        if (isRagdoll) {
            if (!(r <= h)) {
                deathPart = ZombiePart::None;
                deathSkill = skill;
            }
        } else if (!(r <= h) && flame) {
            deathPart = RandomBodyPart();
        }
        Dead(deathPart, deathSkill, AnimStrength::Normal, skillType);
        if (skillType == Skill_Type::FireEnvir) {
            // A dead body goes on burning for show: Burning runs its timer down but deals no
            // damage to the dead.
            StartBurning(dg::ClampToInt32(static_cast<std::int64_t>(dg::RoundHalfEven(kDamagePercentOnFire * amount))));
            if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->ActiveEffect(Skill_Type::FireEnvir);
        }
        if (!deathHandledBefore) {
            if (shockWave) shockWave->AddKill();
            if (flame) flame->AddKill();
        }
        return;
    }
    // A frozen survivor loses its hit points but neither reacts nor catches fire.
    if (beingFrozen || !stateManager) return;
    if (skillType == Skill_Type::FireEnvir) {
        StartBurning(dg::ClampToInt32(static_cast<std::int64_t>(dg::RoundHalfEven(kDamagePercentOnFire * amount))));
        if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->ActiveEffect(Skill_Type::FireEnvir);
        stateManager->BeHit(part, skill, false);
    } else if (skillType == Skill_Type::FireMiniGrenade) {
        // A mini grenade ignores the part it was given and plays a plain reaction on a random body
        // part.
        stateManager->BeHit(RandomBodyPart(), AnimSkill::None, false);
    } else {
        stateManager->BeHit(part, skill, false);
    }
}

// The hat and the zombie each take the full amount; the hat does not absorb any of it. A survivor
// plays no reaction.
void ZombieBase::ReduceHPBySkill(AnimSkill skill, std::int32_t amount) {
    if (ZombieEquipment* worn = zombieEquipment.get(); worn && worn->hasHat())
        worn->BeHit(amount, EquipType::Hat, Vector3(), Vector3());
    LoseHP(amount);
    if (!isDead()) return;
    if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
    if ((myRagdollState & static_cast<int>(RagdollState::DeadSpecialState)) != 0 && isSpecicalState()) {
        myRagdollEff = std::make_unique<RagdollEffect>();
        myRagdollEff->SetForceEffect(Vector3(), transform()->position());
    } else if (myRagdollState != 0) {
        // Outside the special states any stored push is dropped, so the death plays as the skill's
        // animation instead of a ragdoll.
        myRagdollEff.reset();
    }
    Dead(ZombiePart::None, skill, AnimStrength::Normal);
}

void ZombieBase::Kill(ZombiePart part, Skill_Type hitType) {
    if (isDeadAlready || isDespawned) return;
    // The number must be sent before the hit points are cleared, because it shows what was left:
    // 120 remaining shows as 120.
    SubHP(static_cast<int>(part == ZombiePart::Head ? Kind::HeadShot : Kind::Normal), curTotalHP, true);
    curTotalHP = 0;
    Dead(part, ToAnimSkill(hitType), AnimStrength::Normal, hitType);
}

// Bypasses Dead, so the state manager plays no death and OnZombieDie is not raised. The point and
// part are stored, and the dying state is set before the battle is told.
void ZombieBase::DeadImmediate(Vector3 point, ZombiePart part) {
    posEffexplore = point;
    livingState = ZombieLivingState::ZOMBIE_DYING;
    isDeadImmediate = true;
    partDead = part;
    if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
    if (Gameplay* battle = Gameplay::Find()) battle->ReallyDead(*this);
}

// ---- burning -----------------------------------------------------------------------------------------------

void ZombieBase::StartBurning(std::int32_t tickDamage) {
    // A new fire hit restarts the full time and replaces the tick damage instead of adding to it.
    // The delay to the next tick is left alone, so repeated hits do not bring it forward.
    beingFire = true;
    onFireTime = kBurnSeconds;
    onFireDamage = tickDamage;
}

void ZombieBase::Burning() {
    // Only a living zombie goes out here. On a dead one the fire lasts until DestroyedMe clears
    // beingFire.
    if (onFireTime <= 0.f && !isDead()) {
        beingFire = false;
        if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
        return;
    }
    const float dt = dg::Time::deltaTime();
    onFireTime -= dt;
    if (isDead()) return;
    // A tick needs a frame that starts with no delay left. With frames of 0.1 s, a tick is
    // followed by two waiting frames and the next comes on the third, so the real gap is longer
    // than kBurnTick.
    if (onFireTakeDamageDelay > 0.f) {
        onFireTakeDamageDelay -= dt;
        return;
    }
    onFireTakeDamageDelay = kBurnTick;
    curTotalHP = dg::SatSub(curTotalHP, onFireDamage);
    SubHP(static_cast<int>(Kind::Crit), onFireDamage, true);
    if (curTotalHP <= 0) {
        curTotalHP = 0;
        const Vector3 at = transform()->position();
        // Hit points are already 0, so this call serves to run the death and credit the kill to
        // the stored flame, if there is one. Passing Skill_Type::None keeps it from lighting the
        // fire again.
        BeHitSkill(ZombiePart::None, AnimSkill::Fire, onFireDamage, false, at, at, Skill_Type::None, false, nullptr,
                   currentflame.get());
    }
}

} // namespace KelProject
