#pragma once
// The butcher boss fights in the arena its scene lays out (ButcherPositionManager). It walks the navigation mesh
// through the walking base but picks every destination itself: it jumps in, throws poison flasks from one attack
// position, moves to a neighbouring one, and so on. Its armour swallows hits; each break staggers it (far from
// the player it doubles over, near it is knocked back and walks back out to a safe distance). After two breaks it
// goes to the middle of the arena, howls and charges the player with its knife, killing the ordinary zombies in
// its way, until it is staggered again. Its death fires the player's special area fire at it, wins the battle and
// drops its knife. Its decisions run in the physics step.
//
// The body follows the navigation point (the explorer) at a speed of its own that accelerates towards 4.5 and
// slows towards 1.5 near its target, so the boss looks heavy rather than glued to its agent.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "zombies/ZombieWalkingBase.h"
#include "zombies/BossArmor.h"

namespace dg {
class Collider;
}

namespace KelProject {

class SC_EF_LoadEF_01;
class TargetPositionZombie;

class ZombieBossButcher : public ZombieWalkingBase {
public:
    static void Describe(dg::Fields& f);

    static constexpr float NORMAL_SPEED = 4.5f;   // top follow speed and the speed given at start
    static constexpr float MIN_SPEED = 1.5f;
    static constexpr int NUMBER_OF_POISON = 3;
    static constexpr float DREW_BACK_SPEED = 2.f; // starting knock-back speed
    static constexpr float SAFE_DISTANCE = 17.f;  // it walks back until this far from the player
    static constexpr float FAR_STAGGER = 10.f;    // beyond this a break knocks it down instead of back
    static constexpr float FIRST_STEP_TIME = 0.1f, SECOND_STEP_TIME = 0.4f; // footstep timing
    static constexpr float STOP_DELAY_PERIOD = 0.5f;
    static constexpr float WALK_BACK_SPEED = 1.25f;
    static constexpr int kPlayerTarget = 5;        // target index of the player
    static constexpr int kWayPointBase = 10;       // target indexes from 10 name MovingCheckPoint[index - 10]
    static constexpr int kMiddle = 11;             // the middle of the arena

    bool IsBoss() const override { return true; }
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Butcher; }
    float ANGULARSPEED() const override { return 120.f; }
    float AGENT_RADIUS() const override { return 1.25f; }
    float AGENT_HEIGHT() const override { return 2.75f; }
    std::int32_t AGENT_PRIORITY() const override { return 0; }
    // Empty: the butcher never picks a destination on its own.
    void ChooseDestination() override {}
    void UpdateNavigation(bool forceUpdate, float deltaTime, bool useRigidbody) override;
    void RotateTowardsPlayer(float deltaTime, bool useRigidbody) override;

    void Update() override;
    void AttackDone() override;  // clip event: a flask flies or the knife lands
    void Despawn() override;
    void SetSlowMotion(float animSp) override;
    void ResumeSlowMotion() override;
    void FreezeZombie() override;
    void UnfreezeZombie() override;
    // The death clip's notice: the dissolve ends with the 8-s despawn, after the fire and the knife.
    void DeadDone(float timeLength) override;

    // ---- callbacks of its state manager ----
    void AttackStateDone();
    void DamageDownDone();
    void DamageStepBackDone();
    void AppearDone() {}
    void MoveAttack(); // no caller but a clip event by name
    // A zombie entered the butcher's trigger: killed when the butcher runs into it.
    void OnEnterZombie(ZombieBase* zombie);
    bool CanKillZombieCreep(const ZombieBase* zombie) const;

    // ---- targets ----
    dg::Vector3 GetTargetPos() const;
    bool IsReachTarget(dg::Vector3 target) const;
    void ChooseTarget();
    void ChangeTarget();
    void OnReachTarget();
    void MoveBack();
    void MoveBackDone();
    bool isNeedMoveBack() const;
    bool IsStopable(float h);
    // Shots do nothing while it moves (but for the charge), jumps in or howls.
    bool ProtectedNow() const;
    // One step of the armour cycle with the butcher's stagger.
    void UpdateBossState(float h);
    // Hits go through the boss armour (ignored while protected).
    void BeHit(std::int32_t damage, ZombiePart beHitPart, dg::Vector3 pointHit, dg::Vector3 dir, bool isCrit,
               bool byFlameThrower) override;
    void BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool isCrit, dg::Vector3 pointHit,
                    dg::Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame) override;

    // ---- data ----
    BossArmor bossArmor; // the armour phase, the armour left and the debt of hits not paid off
    dg::Ref<dg::GameObject> leftHand; // authored
    std::vector<dg::Ref<dg::GameObject>> goPoisons;
    std::int32_t indexPoison = 0;
    bool hasPoison = false;
    std::int32_t CurTargetIndex = -1;
    dg::Ref<SC_EF_LoadEF_01> animDead;
    bool playedAnimDead = false;
    float moveDelay = 0.f;
    AnimAttackType curAttackType = AnimAttackType::Gun1;
    bool firstChooseTarget = true;
    std::int32_t damageCount = 0;
    std::int32_t shootNormalCount = 0;
    bool forceMid = false;
    bool isDrewBack = false;
    float deltaDrewBack = DREW_BACK_SPEED;
    dg::Vector3 drewBack;
    bool beBoom = false;
    float currentTimeBoom = 0.f;
    float TimeBoom = 1.5f;
    dg::Ref<dg::GameObject> Knife; // authored
    float curSpeed = MIN_SPEED;
    float Accuration = 9.f;
    bool isSpeedUp = false;
    float nexttimeruneffect = 0.f;
    bool willHowl = false;
    bool isMoveBack = false;
    float stopDelay = kNotStarted;
    dg::Vector3 stopMarker;

protected:
    void KindInitStep() override;
    void KindStart() override;
    void KindLogic() override;

private:
    TargetPositionZombie* PlayerPoint() const;
    void ButcherUpdate(float h);
    void OnReachGunAttackPos(float h);
    void OnPlayerReached(float h);
    void FaceAndAttack(float h, AnimAttackType type);
    void UpdateMovingEffect();
    void HowlSounds();
    void RequestMoveType(std::int32_t moveType);
    void RotateTo(dg::Vector3 point, float deltaTime, bool useRigidbody);
    void ThrowFlask();
    void DeadStep();
    dg::Routine StartRun();
    dg::Routine DespawnAfter(float seconds);
    dg::Routine DropKnife(float seconds);
};

// On a trigger volume of the butcher: every object tagged "Zombie" that enters it is passed to the butcher.
class ButcherColliderTrigger : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void OnTriggerEnter(dg::Collider* other) override;

    dg::Ref<ZombieBossButcher> butcher; // authored
};

} // namespace KelProject
