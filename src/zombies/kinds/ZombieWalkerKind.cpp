#include "zombies/kinds/ZombieWalkerKind.h"

#include "zombie_body/ZombieModelData.h"

namespace KelProject {

void ZombieWalkerKind::KindInitStep() {
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        misspart = 0;
        isDeadImmediate = false;
        if (!KeepsMoveSpeedAtSetUp()) moveSpeed = 1.f;
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        BindStateManager();
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        // A body reused from the pool shows its whole self again.
        InitMeshes();
        ZombieModelData::ActivateModel(ZOMBIE_TYPE(), ModelStatus::Full, this);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        initZombieState = InitState::INIT_END;
        break;
    default: break;
    }
}

} // namespace KelProject
