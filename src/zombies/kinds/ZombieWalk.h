#pragma once
// The ordinary walkers most battles are made of: ZombieWalk (the homeless model) and its two other models, the
// machinist (the same in every rule) and the policeman (a wider agent that the others give way to less).
//
// Each physics step the walker reacts to its state manager's current state: from Idle it waits out a short move
// delay turned toward the player, then resumes its explorer and asks to move; while moving it follows the
// explorer, jumps at its way point, attacks once the explorer reaches the player's circle, and goes idle once
// the explorer has stayed put next to it for half a second (the stop rule's hysteresis keeps a walker from
// flickering between walking and standing in a crowd). Entering, it sizes its collider by the appearance and
// counts as landed once a drop or jump has brought its feet near the ground.
#include <cstdint>
#include <limits>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "zombies/ZombieWalkingBase.h"

namespace dg {
class BoxCollider;
}

namespace KelProject {

class ZombieWalk : public ZombieWalkingBase {
public:
    static void Describe(dg::Fields& f);
    ZombieWalk();

    static constexpr float MOVE_DELAY_PERIOD = 0.5f;
    static constexpr float STOP_DELAY_PERIOD = 0.5f;

    // The zombie model this kind shows.
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Homeless; }
    float AGENT_HEIGHT() const override { return 2.f; }
    // Wider with a shield, or while running fast (above 2.5), so a runner keeps clear of the walkers it passes.
    float AGENT_RADIUS() const override;
    std::int32_t AGENT_PRIORITY() const override { return 50; }
    // The shield bearer's manager while the zombie carries a shield, else the walker's.
    void CacheStateManager() override;
    // The way point while one is set, else the shuffled point round the player.
    void ChooseDestination() override;

    // The decision rules of one physics step.
    void ZombieUpdate(float deltaTime, bool useRigidbody);
    // Starts the jump at a way point: the jump state, its style from the way point, navigation off.
    void JumpDown(dg::Transform* wayPoint);
    // Puts the zombie and its explorer where the jump put its feet, and forgets the way point.
    void JumpEndTransform() override;
    // The stop rule: true once the explorer has stayed within the stopping distance for STOP_DELAY_PERIOD.
    bool IsStopable(float deltaTime, bool useRigidbody);
    // Stands, faces the player and attacks, unless a lock is set.
    void OnPlayerReached(float deltaTime, bool useRigidbody);

    dg::Ref<dg::BoxCollider> floorCollider; // authored: the extra collider of the climb-up and creep-out entries
    bool bLand = true;
    float moveDelay = 0.f;
    float stopDelay = kNotStarted;
    dg::Vector3 stopMarker;
    bool justjumped = false;

protected:
    void KindStart() override;
    void KindLogic() override;
    // The kinds on the walker's step pattern (the throwers, the exploders) share these.
    bool PlayerReached();
    void SetMainCollider(dg::Vector3 center, dg::Vector3 size);
    void EnableFloor(bool on);
    // The first step of a death: navigation off, the ragdoll when due, a body blown apart despawned.
    void DeadStep();
};

class ZombieMachinist : public ZombieWalk {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Machinist; }
};

class ZombiePoliceman : public ZombieWalk {
public:
    static void Describe(dg::Fields& f);
    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Policeman; }
    float AGENT_HEIGHT() const override { return 2.f; }
    float AGENT_RADIUS() const override { return 0.5f; }
    std::int32_t AGENT_PRIORITY() const override { return 30; }
};

} // namespace KelProject
