#pragma once
// The walkers that blow up instead of striking: the boomer walks to the player and explodes there, the toad hops
// there along a height curve over a ground shadow. The blast is part of their despawn, so it hurts the player
// whenever the body goes off within rangeExplore of the player's ground point, however the zombie died. One that
// explodes at the player dies without the death message (no kill is paid), though the battle counts it gone.
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "zombies/kinds/ZombieWalkerKind.h"

namespace dg {
class ParticleSystem;
}

namespace KelProject {

class ZombieExploder : public ZombieWalkerKind {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;

    float AGENT_HEIGHT() const override { return 0.5f; }
    float AGENT_RADIUS() const override { return 0.4f; }
    std::int32_t AGENT_PRIORITY() const override { return 40; }
    // Straight at the player's ground point.
    void ChooseDestination() override;
    // The walking base's death with its message, then the blast's start.
    void Dead(ZombiePart part, AnimSkill skill, AnimStrength strength) override;
    // Only while dying: the countdown to the blast (the boomer waits out its death clip, the toad does not).
    void DeadDone(float timeLength) override;
    // The blast effect, the player hurt when within rangeExplore of the ground point, then back to the pools.
    void Despawn() override;
    // Dies at once without the death message: no kill is paid, the battle counts the zombie gone.
    void BoomExplore();
    // Stands and explodes, unless a lock is set; frozen or slowed, it waits.
    void OnPlayerReached(float deltaTime);
    // The distance to the player's ground point less alphaDistance, below the point's radius.
    bool ReachedPlayer();

    float alphaDistance = 0.f;        // authored
    float rangeExplore = 2.f;         // authored: the blast's reach
    std::string boomExplore;          // authored: the blast effect
    dg::Ref<dg::ParticleSystem> EffBeginDead; // authored: played at the start of the countdown

protected:
    static constexpr float MOVE_DELAY_PERIOD = 0.5f;
    void KindStart() override;
    void KindLogic() override;
    dg::Routine AutoDestroy(float time, std::uint64_t life);
    // The rules of the idle state shared by both (true when the step is done).
    bool IdleStep(float deltaTime);
    void DeadStep();
    virtual void StartMoving();
    virtual float CountdownAfterDeathClip(float timeLength) const = 0;
    virtual void Step(float deltaTime) = 0;
};

class ZombieBoomer : public ZombieExploder {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Boomer; }
    void CacheStateManager() override;

protected:
    float CountdownAfterDeathClip(float timeLength) const override;
    void Step(float deltaTime) override;
};

class ZombieToad : public ZombieExploder {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Toad; }
    bool isOnAir() const override { return curHeight >= 0.3f; }
    // Like the walking base's, with the acceleration fixed at 1010 so the hops keep pace.
    bool SetNavigationMaxSpeed(float maxSpeed) override;
    // The ground shadow's alpha.
    void updateShadowAlpha(float a);
    // One hop step: the height from the curve, the shadow kept on the ground.
    void Hop(float deltaTime);

    dg::AnimationCurve curve;          // authored: hop height factor over the hop time
    float timeJump = 0.f;
    float height = 1.f;
    dg::Ref<dg::Transform> myShadow;   // authored: the ground shadow under the toad
    float curHeight = 0.f;
    dg::MaterialPropertyBlock myShadowColor;
    void CacheStateManager() override;

protected:
    void KindStart() override;
    void StartMoving() override;
    float CountdownAfterDeathClip(float) const override { return 0.f; }
    void Step(float deltaTime) override;
};

} // namespace KelProject
