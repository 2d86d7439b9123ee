#pragma once
// The four-legged zombie dog: a walking kind on its own graph and state manager, low and wide, falling with the
// dog's ragdoll. It enters without an appearance, runs at a point near the player and bites once it is there.
// Its steps follow the walker's pattern without way points, jumps, floor collider or landing: from Idle it waits
// out its move delay turned toward the player and then runs; running, it follows its explorer until it has
// reached the player (a bigger dog bites from farther off) or the stop rule says it stands still.
#include <cstdint>
#include <limits>

#include "engine/math/Vector.h"
#include "zombies/ZombieWalkingBase.h"

namespace KelProject {

class ZombieDog : public ZombieWalkingBase {
public:
    static void Describe(dg::Fields& f);
    ZombieDog();

    static constexpr float MOVE_DELAY_PERIOD = 0.5f;
    static constexpr float STOP_DELAY_PERIOD = 0.5f;

    ZombieModel ZOMBIE_TYPE() const override { return ZombieModel::Dog; }
    void CacheStateManager() override;
    float AGENT_HEIGHT() const override { return 0.5f; }
    float AGENT_RADIUS() const override { return 0.4f; }
    std::int32_t AGENT_PRIORITY() const override { return 40; }
    // Always the shuffled point round the player.
    void ChooseDestination() override;

    // The decision rules of one physics step.
    void ZombieUpdate(float deltaTime, bool useRigidbody);
    // The walker's stop rule: true once the explorer has stayed within the stopping distance for
    // STOP_DELAY_PERIOD.
    bool IsStopable(float deltaTime);
    // Stands, jumps onto its explorer, faces the player and bites, unless a lock is set.
    void OnPlayerReached(float deltaTime);
    // Within the target's radius plus the dog's own x scale of the player's ground point.
    bool PlayerReached();

    float moveDelay = 0.f;
    float stopDelay = kNotStarted;
    dg::Vector3 stopMarker;

protected:
    void KindStart() override;
    void KindLogic() override;

private:
    void DeadStep(bool first);
};

} // namespace KelProject
