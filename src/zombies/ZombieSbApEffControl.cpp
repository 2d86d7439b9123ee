/*
 * Puts a timed skill effect on one zombie: an opening hit, a freeze or a slowdown, then damage
 * about once a second until the time runs out. Start finds the zombie, listens to its init and
 * destroyed events and gives its bones the parts that show effects. InitializeSpAb begins an
 * effect in place of the previous one and raises IsUpdateSpab; Update ticks only while that flag
 * is up. Both zombie events lower the flag and stop the visuals, so the ticking ends with the
 * zombie's current life.
 */
#include "zombies/ZombieSbApEffControl.h"

#include "battle/EffectSkillOnPart.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle/ZombieBone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ZombieSbApEffControl::Describe(dg::Fields& f) {
    f.Field("zombie",       &ZombieSbApEffControl::zombie)
     .Field("damPerSecond", &ZombieSbApEffControl::damPerSecond)
     .Field("timeAlive",    &ZombieSbApEffControl::timeAlive)
     .Field("specialEff",   &ZombieSbApEffControl::specialEff);
}
DG_REGISTER_COMPONENT(ZombieSbApEffControl);

namespace {

// Null when any link is missing, so callers fall back to zero damage.
GunController* HeldGun() {
    KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->gun.get() : nullptr;
}

} // namespace

void ZombieSbApEffControl::Start() {
    if (!zombie) zombie = GetComponent<ZombieBase>();
    ZombieBase* z = zombie.get();
    if (!z) return;
    Subscribe();
    AddScriptEffectOnZombie(*z);
}

void ZombieSbApEffControl::OnDestroy() { Unsubscribe(); }

// Unsubscribing first keeps a repeated call from leaving a second pair of handlers. The handlers
// capture this, so OnDestroy has to remove them before the component goes.
void ZombieSbApEffControl::Subscribe() {
    Unsubscribe();
    ZombieBase* z = zombie.get();
    if (!z) return;
    subscribed_ = zombie;
    initSub_ = z->OnZombieInit.Add([this] { OnZombieInit(); });
    destroyedSub_ = z->OnZombieDestroyed.Add([this] { OnZombieDestroyed(); });
}

void ZombieSbApEffControl::Unsubscribe() {
    // Works from the zombie that issued the ids, since the zombie field may point elsewhere by
    // now.
    if (ZombieBase* z = subscribed_.get()) {
        z->OnZombieInit.Remove(initSub_);
        z->OnZombieDestroyed.Remove(destroyedSub_);
    }
    subscribed_ = nullptr;
    initSub_ = destroyedSub_ = 0;
}

void ZombieSbApEffControl::AddScriptEffectOnZombie(ZombieBase& z) {
    // One existing part is enough to skip the whole set-up, so a second run adds no duplicates.
    if (z.GetComponentInChildren<EffectSkillOnPart>(true)) return;
    dg::Transform& root = *z.transform();
    for (BonePartName part : {BonePartName::KneeLeft, BonePartName::KneeRight, BonePartName::ForeArmLeft,
                              BonePartName::ForeArmRight, BonePartName::AbdominalCenter}) {
        EffectSkillOnPart* e = AddScriptEffectTo(root, part);
        if (e && part == BonePartName::AbdominalCenter) e->isCanEffIce = true;
    }
    // A skeleton without any of the bones shows the effects on the zombie itself.
    if (!z.GetComponentInChildren<EffectSkillOnPart>(true))
        z.gameObject()->AddComponent<EffectSkillOnPart>()->isCanEffIce = true;
}

// A bone without a path, or one this skeleton lacks, gives null, and the caller moves on to the
// next.
EffectSkillOnPart* ZombieSbApEffControl::AddScriptEffectTo(dg::Transform& root, BonePartName part) {
    const std::string& path = ZombieBone::GetNameByBonePartName(part);
    dg::Transform* bone = path.empty() ? nullptr : root.Find(path);
    return bone ? bone->gameObject()->AddComponent<EffectSkillOnPart>() : nullptr;
}

void ZombieSbApEffControl::InitializeSpAb(const SkillSpAbConfig& config, dg::Vector3 pointHit, Skill_Type type,
                                          bool isRagdoll) {
    // Runs before the new effect is applied, so a zombie still frozen by the last one thaws first.
    DeActiveEffect();
    totalDam = config.totalDam;
    skilltype = type;
    animSkill = ZombieBase::ToAnimSkill(type);
    // Each effect lasts the template's time from its own start: the template value is never spent.
    remainingTime = timeAlive;
    elapsedTime = 0.f;
    if (ZombieBase* z = zombie.get()) {
        ZombiePart part = ZombiePart::None;
        bool crit = false;
        std::int32_t hit = totalDam;
        switch (type) {
        case Skill_Type::Fire: {
            const GunController* gun = HeldGun();
            // Fire replaces the config's totalDam with a hit scaled from the held gun's DPS.
            hit = dg::FloatToIntTrunc(static_cast<float>(gun ? gun->getDPS() : 0) * KelDefine::GrenadeBiasDamage);
            break;
        }
        case Skill_Type::Ice:
            // Ice returns before BeHitSkill: no opening hit, only the freeze and the damage ticks.
            z->FreezeZombie();
            ActiveEffect(skilltype);
            IsUpdateSpab = true;
            return;
        case Skill_Type::Lightning:
            // specialEff is a percentage of normal speed: 40 plays the animations at 0.4. Like
            // ice, lightning deals no opening hit.
            z->SetAnimationSpeed(specialEff / 100.f);
            ActiveEffect(skilltype);
            IsUpdateSpab = true;
            return;
        case Skill_Type::FireMiniGrenade: {
            const GunController* gun = HeldGun();
            hit = gun ? gun->GetDamage(crit) : 0;
            const KelSystem* system = KelSystem::instance.get();
            if (dg::Random::Range(0.f, 1.f) < (system ? system->getPercentHeadShot() : 0.f)) {
                part = ZombiePart::Head;
                // Doubled in 64 bits, then clamped: 1,500,000,000 becomes 2,147,483,647 instead of
                // overflowing.
                hit = dg::ClampToInt32(2 * std::int64_t{hit});
            }
            break;
        }
        default: break;
        }
        z->BeHitSkill(part, animSkill, hit, crit, pointHit, z->transform()->position() - pointHit, type, isRagdoll,
                      nullptr, nullptr);
        ActiveEffect(skilltype);
    }
    IsUpdateSpab = true;
}

void ZombieSbApEffControl::Update() {
    if (!IsUpdateSpab) return;
    elapsedTime += dg::Time::deltaTime();
    if (!(elapsedTime > 1.f)) return;
    // Restarting from zero drops the surplus, so a long frame gives one tick, not several.
    elapsedTime = 0.f;
    ZombieBase* z = zombie.get();
    if (z && z->IsInitialized() && !z->isDeadAlready) z->ReduceHPBySkill(animSkill, damPerSecond);
    // Time is spent in whole steps after the damage: a timeAlive of 2.5 leaves 1.5, 0.5, then
    // -0.5, so three ticks land. Even 0 gives one.
    remainingTime -= 1.f;
    if (remainingTime > 0.f) return;
    if (z) DeActiveEffect(skilltype);
    IsUpdateSpab = false;
}

void ZombieSbApEffControl::ActiveEffect(Skill_Type type) {
    ZombieBase* z = zombie.get();
    if (!z) return;
    const float scale = z->transform()->localScale().x;
    for (EffectSkillOnPart* e : z->GetComponentsInChildren<EffectSkillOnPart>(false)) e->PlayEffect(type, scale);
}

// Stops the effects of every type, and unfreezes only a zombie marked as frozen.
void ZombieSbApEffControl::DeActiveEffect() {
    ZombieBase* z = zombie.get();
    if (!z) return;
    if (z->beingFrozen) z->UnfreezeZombie();
    for (EffectSkillOnPart* e : z->GetComponentsInChildren<EffectSkillOnPart>(true)) e->StopEffect();
}

// The timed end, called from Update: stops one type alone, and for lightning also undoes the
// slowdown InitializeSpAb set.
void ZombieSbApEffControl::DeActiveEffect(Skill_Type type) {
    ZombieBase* z = zombie.get();
    if (!z) return;
    z->UnfreezeZombie();
    if (type == Skill_Type::Lightning) z->SetAnimationSpeed(1.f);
    for (EffectSkillOnPart* e : z->GetComponentsInChildren<EffectSkillOnPart>(true)) e->StopEffect(type);
}

// A pooled zombie is initialised again for each life, so a countdown left from before is cancelled
// here.
void ZombieSbApEffControl::OnZombieInit() {
    IsUpdateSpab = false;
    DeActiveEffect();
}

void ZombieSbApEffControl::OnZombieDestroyed() {
    // Stays subscribed: every later life of the pooled zombie is set up and despawned through these too.
    IsUpdateSpab = false;
    DeActiveEffect();
}

} // namespace KelProject
