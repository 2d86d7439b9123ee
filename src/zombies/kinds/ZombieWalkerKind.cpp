/*
 * Runs the walker's set-up step and, after INIT_STEP_SUB_1, puts back the earlier move speed for
 * kinds that keep it.
 */
#include "zombies/kinds/ZombieWalkerKind.h"

namespace KelProject {

void ZombieWalkerKind::KindInitStep() {
    const bool speedStep = initZombieState == InitState::INIT_STEP_SUB_1;
    const float speed = moveSpeed;
    ZombieWalk::KindInitStep();
    if (speedStep && KeepsMoveSpeedAtSetUp()) moveSpeed = speed;
}

} // namespace KelProject
