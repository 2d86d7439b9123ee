#pragma once
// The walkers that hurt the player from a distance, on the normal walker's step pattern. The scientist carries
// two poison flasks and lobs them from up to 12 units: it stops as soon as it is in range, and its throw clip's
// first "AttackDone" puts a flask in its left hand, the second lets it go. With a part missing it no longer
// throws but walks up, and its close attack is the same throw. It explodes 1.6 s after its death clip starts.
// The venom spitter walks the walker graph and spits a venom ball (fresh from the effect pool each time) from up
// to 4 units at each "ThrowDone"; close up it strikes as a walker does.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "zombies/kinds/ZombieWalkerKind.h"

namespace KelProject {

class OBThrowByZombie;

// The walker's step pattern as the throwers change it: they stop to throw once in range.
class ZombieThrowingWalker : public ZombieWalkerKind {
public:
    static void Describe(dg::Fields& f);

    float AGENT_HEIGHT() const override { return 2.f; }
    float AGENT_RADIUS() const override { return 0.6f; }
    std::int32_t AGENT_PRIORITY() const override { return 25; }
    // The shuffled point round the player.
    void ChooseDestination() override;
    // The walking base's, and the agent's top speed once more.
    void SetMoveSpeed(float newSpeed) override;
    // No part missing and closer to the player than `distance`.
    bool CanThrow() const override;
    // Stands, faces the player and attacks (the scientist's attack is its throw), unless a lock is set.
    void OnPlayerReached(float deltaTime);

    float distance = 12.f; // throwing range

protected:
    static constexpr float MOVE_DELAY_PERIOD = 1.0f;
    bool KeepsMoveSpeedAtSetUp() const override { return true; }
    void KindStart() override;
    void KindLogic() override;
    virtual void RequestThrow() = 0;
    // The graph's entrance for the spawn point's entrance.
    virtual AnimAppearType AppearFor(AppearanceType t) const;
    // The player's ground point plus one: where everything thrown is aimed.
    dg::Vector3 AimPoint();

private:
    void Step(float deltaTime);
};

class ZombieScientist : public ZombieThrowingWalker {
public:
    static void Describe(dg::Fields& f);
    ZombieScientist();
    void Awake() override;

    static constexpr int NUMBER_OF_POISON = 2;
    static constexpr const char* kPoisonPath = "Prefab/ObjectThrow/Z_Scientist_Poison";

    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Scientist; }
    // Clip event: nothing outside a running battle; otherwise the first of a pair takes a flask into the hand,
    // the second throws it. Never hurts the player itself.
    void AttackDone() override;
    void SetSlowMotion(float speed) override;
    void ResumeSlowMotion() override;
    // The graph entered its death: the blast effect 1.6 s later.
    void Explose();
    void PreparePoison();
    void ShootPoison();
    void ThrowPoison();
    // The flask used next (created again when it was lost).
    OBThrowByZombie* Flask(int index);

    dg::Ref<dg::GameObject> leftHand;                 // authored: the hand that holds a flask
    std::string boomExplore;                          // authored: the effect after the death
    std::vector<dg::Ref<dg::GameObject>> goPoisons;   // the flasks
    int indexPoison = 0;
    bool hasPoison = false;
    int attackStep = 0;                               // 0: the next "AttackDone" prepares, 1: it throws
    dg::Vector3 poisonPos{-0.14f, 0.139f, 0.f};      // the flask in the hand
    void CacheStateManager() override;

protected:
    void RequestThrow() override;
    void KindStart() override;

private:
    dg::Routine ExploseLater(std::uint64_t life);
    void SetFlaskSpeed(float speed);
};

class ZombieVenom : public ZombieThrowingWalker {
public:
    static void Describe(dg::Fields& f);
    ZombieVenom();

    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Venom; }
    // Clip event: nothing outside a running battle; otherwise a venom ball from the effect pool flies from the
    // mouth to the player.
    void ThrowDone() override;

    dg::Ref<dg::Transform> mouth;      // authored: where the ball starts
    dg::Ref<dg::GameObject> venom;     // authored, not used
    std::string effectVenom;           // authored: the ball's resource path in the effect pool
    int indexStone = 0;                // not used
    void CacheStateManager() override;

protected:
    void RequestThrow() override;
    AnimAppearType AppearFor(AppearanceType t) const override;
};

} // namespace KelProject
