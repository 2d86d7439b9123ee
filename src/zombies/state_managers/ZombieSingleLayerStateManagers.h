#pragma once
// The state managers of the kinds whose graph keeps idle, move and attack on one layer named after the kind,
// with a hit-reaction layer and a death layer beside it: the boomer, the dog, the toad, the ceiling crawler, the
// Desmodus and the stone-throwing boss. Every request is the common form; they differ only in their state
// names, their kind, and a few details: the toad never reacts to a hit by request and has two states of its
// own that only its graph enters, the boss also throws, and the ceiling crawler's hit and death layers have the
// three burning reactions the Desmodus (which shares their names) lacks.
#include <string>

#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieSingleLayerStateManager : public ZombieStateManager {
public:
    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;

    // The kind's graph state names.
    struct Layers {
        const char* idle;
        const char* move;
        const char* attack;  // the one attack state (the boss has its own set)
        const char* hit;     // the hit-reaction layer, "BeHitDog"
        const char* dead;    // the death layer, "DeadDog"
        int endings;         // 14, or 17 with the burning reactions
    };
    const Layers& layers() const { return layers_; }

protected:
    explicit ZombieSingleLayerStateManager(Layers layers) : layers_(layers) {}
    // The zombie state an attack state of the kind stands for; None for any other name.
    virtual ZombieState AttackStateOf(const std::string& name) const;
    // The kind's own extra states, tested after move and before the attacks; true when `current` was one.
    virtual bool EnterExtraState(const AnimationInfo&) { return false; }

private:
    bool IsHit(const std::string& name) const { return IsLayerState(name, layers_.hit, layers_.endings); }
    bool IsDeath(const std::string& name) const { return IsLayerState(name, layers_.dead, layers_.endings); }
    Layers layers_;
};

// The exploding walker.
class ZombieBoomerStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieBoomerStateManager();
    StateManagerID Kind() const override { return StateManagerID::Boomer; }
};

// The four-legged dog.
class ZombieDogStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieDogStateManager();
    StateManagerID Kind() const override { return StateManagerID::Dog; }
};

// The exploding toad: no hit reaction by request; "Toad.Stand" and "Toad.ToEarth" come only from its graph.
class ZombieToadStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieToadStateManager();
    StateManagerID Kind() const override { return StateManagerID::Toad; }
    void BeHit(ZombiePart, AnimSkill, bool) override {}

protected:
    bool EnterExtraState(const AnimationInfo& current) override;
};

// The ceiling crawler, which burns: its layers have all 17 endings.
class ZombieCeilingStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieCeilingStateManager();
    StateManagerID Kind() const override { return StateManagerID::CrawlCeiling; }
};

// The flying Desmodus, on the ceiling crawler's hit and death layer names without the burning ones.
class ZombieDesmodusStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieDesmodusStateManager();
    StateManagerID Kind() const override { return StateManagerID::Desmodus; }
};

// The stone-throwing boss: two hand attacks and a throw.
class ZombieBossStateManager final : public ZombieSingleLayerStateManager {
public:
    ZombieBossStateManager();
    StateManagerID Kind() const override { return StateManagerID::Boss; }
    // Refused on any lock; the mask becomes exactly Attacking until the attack interval after the throw.
    void Throw(AnimAttackType atType) override { AttackRequest(ZombieState::Throw, atType); }

protected:
    ZombieState AttackStateOf(const std::string& name) const override;
};

} // namespace KelProject
