#pragma once
// The troll boss never leaves its two routes (the prison's troll route set). It walks in along one, howls and
// calls its servants 40 % of the way, runs the rest at three times its speed, fights the player at the end
// (blows, then a charge that ends in a power hit of twice its damage or fails), backs down the route at three
// times its speed howling once more, waits 3 s at the start and comes in again along the other route with its
// armour whole. It derives from the zombie base directly and does all its work in the per-frame hook; each
// physics step runs only the base's physics-step work.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "zombies/ZombieBase.h"
#include "zombies/BossArmor.h"

namespace dg {
class AudioSource;
class ParticleSystem;
} // namespace dg

namespace KelProject {

class KelRoute;
class SC_EF_LoadEF_01;

class ZombieTroll : public ZombieBase {
public:
    enum class TrollState : std::int32_t { Normal = 0, Start = 1, Howl = 2 };

    static void Describe(dg::Fields& f);

    static constexpr float kHowlFactor = 0.4f;       // route share at which it howls (both ways)
    static constexpr float kRunFactor = 3.f;         // run and walk-back speed over the walk
    static constexpr float kHitPushFactor = 2.f;     // a hit reaction pushes it back at twice its speed
    static constexpr float kChargeSeconds = 4.f;     // a charge ends in the power hit after this long
    static constexpr float kResetWaitSeconds = 3.f;  // wait at the route's start before coming in again
    static constexpr float kDespawnSeconds = 8.f;

    bool IsBoss() const override { return true; }
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Troll; }

    void FixedUpdate() override;
    void Update() override;
    void UpdateInit() override;
    void AttackDone() override;  // clip event: the blow lands with the attack effect
    void PowHitDone() override;  // clip event: twice the damage
    // The death clip's notice: the dissolve waits for the death fire and ends with the despawn routine.
    void DeadDone(float timeLength) override;

    // Takes route `index` of the troll route set (none outside the prison).
    void SetRoute(std::int32_t index);
    // The next run: the other route, armour whole, the howl on the way back and the charge flags cleared.
    void ResetRoute();
    void PlayEffectIncrease();
    void StopEffectIncrease();
    // Turns towards the player's ground point when more than 15 degrees off it.
    void RotateTowardsPlayer(float step, bool useRigidbody);
    // Shots do nothing while it walks in, howls and runs.
    bool ProtectedNow() const;
    // One step of the armour cycle, time step h; the break staggers it once per run.
    void UpdateBossState(float h);
    // Hits go through the boss armour (ignored while protected).
    void BeHit(std::int32_t damage, ZombiePart beHitPart, dg::Vector3 pointHit, dg::Vector3 dir, bool isCrit,
               bool byFlameThrower) override;
    void BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool isCrit, dg::Vector3 pointHit,
                    dg::Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame) override;

    // ---- data ----
    BossArmor bossArmor; // the armour phase, the armour left and the debt of hits not paid off
    dg::Ref<KelRoute> route;
    float routeFactor = 0.f;
    bool targetReached = false;
    std::string boomExplore;                            // authored, not read
    dg::Ref<dg::Transform> positionBossTrollAttack;     // authored: where the attack and howl effects show
    dg::Ref<SC_EF_LoadEF_01> animDead;                  // authored: the death effect script
    bool playedAnimDead = false;
    dg::Ref<dg::ParticleSystem> effectIncrease, effectIncreaseEnd; // authored
    std::int32_t currentRoute = 0;
    TrollState trollState = TrollState::Normal;
    float trollTime = 0.f;
    bool beBoom = false;
    float currentTimeBoom = 0.f;
    float TimeBoom = 3.5f;
    bool howlBack = false;
    float timeResetRoute = 0.f;
    float damageAimTake = 0.f;
    float timeIncrease = 0.f;
    dg::Ref<dg::AudioSource> trollIncrease;
    bool playSoundIncrease = false, playEffectIncrease = false;

protected:
    // After the base start: placed at its route's start, walking in.
    void KindStart() override;

private:
    void TrollLogic(float t);
    void Place();
    // The howl at 40 % either way: camera, effect, servants, sound.
    void HowlEffects();
    void OnPlayerReached();
    void StopChargeSound();
    dg::Vector3 EffectPoint() const;
    dg::Routine DespawnAfter(float seconds);
};

} // namespace KelProject
