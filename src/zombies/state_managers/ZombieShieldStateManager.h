#pragma once
// The shield bearer's state manager on graph 2 ("BringShield"): a walker carrying a shield. Every state its
// graph enters is mirrored on the shield's own clips. It gives the zombie to the walker manager when an
// exploding hit takes the shield off (or at once when the shield breaks, which the equipment handles), and to
// the crawl manager after an exploding leg hit. A hit on the shield alone gets no reaction: the shield takes it.
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieShieldStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::BringShield; }

    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    // An exploding hit on exactly the shield or one leg asks the graph to change kind; anything else is the
    // common hit, refused on the shield alone.
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;
};

} // namespace KelProject
