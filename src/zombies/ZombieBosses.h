#pragma once
// The three bosses: the stone thrower (Rocky), the troll and the butcher; the death of any of them wins the battle.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "zombies/BossArmor.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieWalkingBase.h"
#include "zombies/kinds/ZombieBossButcher.h"
#include "zombies/kinds/ZombieTroll.h"

namespace KelProject {

class OBThrowByZombie;
class SC_EF_LoadEF_01;

// Rocky, the stone-throwing boss: a giant walker that heads straight for the player, strikes with either hand
// there, and between walks stops to throw one of its two stones, which the player can shoot down. It wears the
// bosses' armour: when the armour breaks it staggers and slides back along the player's view, and the armour
// grows back. Its death plays its death effect and the camera's boss shot, and 3.5 s later the player's area
// fire goes off where it fell and the battle is won.
class ZombieBoss1 : public ZombieWalkingBase {
public:
    static void Describe(dg::Fields& f);
    ZombieBoss1();

    static constexpr float MOVE_DELAY_PERIOD = 1.0f;
    static constexpr float STOP_DELAY_PERIOD = 0.5f;
    // Our own rule for when it throws (its graph throws only when asked): after this long walking, while the
    // player is still farther than the throw distance, it stops and throws.
    static constexpr float kWalkBeforeThrow = 4.f;
    static constexpr float kThrowDistance = 6.f;
    static constexpr int kStones = 2;
    static constexpr const char* kStonePath = "Prefab/ObjectThrow/Zombie@Z_Boss_0001_Attack_ThowStone_0001";
    static constexpr const char* kHandPath =
        "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 R Clavicle/"
        "Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand";

    bool IsBoss() const override { return true; }
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Rocky; }
    float AGENT_HEIGHT() const override { return 3.3f; }
    float AGENT_RADIUS() const override { return 2.5f; }
    std::int32_t AGENT_PRIORITY() const override { return 0; }
    void ChooseDestination() override; // the player's own ground point

    // Gift drops off, then the base's hand-out.
    void Init(std::shared_ptr<ZombieSpawned> record, float biasHealth) override;
    // Clip event: the stone in hand flies at the player (nothing before the battle starts or after it ends).
    void ThrowDone() override;
    // The death clip's end waits for the death blast: the body dissolves after it, never before.
    void DeadDone(float timeLength) override;
    // The walking base's despawn; a boss that died is counted as a boss kill (KillBoss) as it leaves.
    void Despawn() override;
    void BeHit(std::int32_t damage, ZombiePart part, dg::Vector3 pointHit, dg::Vector3 dir, bool isCrit,
               bool byFlameThrower) override;
    void BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool isCrit, dg::Vector3 pointHit,
                    dg::Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame) override;
    // Skill effects' damage over time never reaches this boss (only while isThrow, which nothing sets).
    void ReduceHPBySkill(AnimSkill skill, std::int32_t damage) override;
    // The slide back slows with the boss (and is not restored); the stones' flights follow its speed.
    void SetSlowMotion(float speed) override;
    void ResumeSlowMotion() override;
    void FreezeZombie() override;
    void UnfreezeZombie() override; // also ends a slow motion
    // The absorption rule alone (the hit handlers apply it through the armour).
    std::int32_t ReduceDamage(std::int32_t damage) { return armour.ReduceDamage(damage); }
    // One step of the armour cycle: the stagger when it has broken, then the regrowth.
    void UpdateBossState();
    void OnPlayerReached();

    void OnTriggerEnter(dg::Collider* other) override;
    void OnTriggerExit(dg::Collider* other) override;
    bool EnterCollider() const { return enterCollider; }
    void EnterCollider(bool on) { enterCollider = on; }

    bool isThrow = false;
    dg::Ref<SC_EF_LoadEF_01> animDead;
    bool playedAnimDead = false;
    dg::Ref<dg::Transform> rHand;
    std::vector<dg::Ref<dg::GameObject>> stones; // the stones it throws; the flying ones are auto-aim targets
    std::int32_t indexStone = 0;
    BossArmor armour;                            // currentBossState, currentArmor, reducedamage
    float deltaDrewBack = 2.f;
    dg::Vector3 drewBack;
    bool hasStone = false;
    bool enterCollider = false;
    bool beBoom = false;
    float currentTimeBoom = 0.f;
    float TimeBoom = 3.5f;
    float moveDelay = 0.f;
    float stopDelay = -1000.f;
    dg::Vector3 stopMarker;
    float walkTime = 0.f;   // seconds walked since the last throw
    bool wantThrow = false; // stopped to throw; throws from idle

protected:
    void KindInitStep() override;
    void KindStart() override;
    void KindLogic() override;

private:
    bool PlayerReached() const;
    bool IsStopable(float deltaTime);
    void DeadStep();
    void SlideBack(float deltaTime);
    void TakeStone();
    OBThrowByZombie* Stone(std::int32_t i) const;
    dg::Routine DestroyedObject();
};

} // namespace KelProject
