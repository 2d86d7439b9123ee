#pragma once
// The poison thrower's state manager on graph 12 ("Scientist"): the walker's requests on a small graph of one
// state per action. Its move style follows the speed's band with no random pick, a throw plays as the graph's
// attack (there is no throw state), every ordinary death plays as a head death with a random style, and the
// zombie explodes once the graph enters its death, whatever the cause. Jumps, buffs, climbs and the attack move
// style are the walker's.
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

class ZombieScientistStateManager : public ZombieWalkStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Scientist; }

    void InitCurrentLayer() override;
    // Starts the graph; no entrance is played or waited for (the graph has none).
    void Appear(AnimAppearType apType) override;
    // Refused on any lock; otherwise the graph's attack with that type, locked as an attack.
    void Throw(AnimAttackType atType) override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    // Walk up to 1.1, fast walk up to 2.0, run above: the first style of each band.
    void SetMoveSpeed(float moveSpeed) override;
    // The common form: no change of kind, a lightning hit keeps its part.
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;
};

} // namespace KelProject
