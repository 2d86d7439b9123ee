/*
 * Supplies the boss's layer and state names to the layered state manager, from one table all
 * instances share.
 */
#include "zombies/state_managers/ZombieBossStateManager.h"

namespace KelProject {

const ZombieLayeredStateManager::Layers& ZombieBossStateManager::Names() const {
    static const Layers names{"Boss", "BeHitBoss", "DeadBoss", {"Boss.AttackLeftHand", "Boss.AttackRightHand"},
                              "Boss.Throw", false, false};
    return names;
}

} // namespace KelProject
