#pragma once
// A kind on the normal walker's step pattern that runs a state manager of its own: the set-up steps 5-7 bind the
// kind's manager and show the kind's model.
#include "zombies/kinds/ZombieWalk.h"

namespace KelProject {

class ZombieWalkerKind : public ZombieWalk {
public:
    static void Describe(dg::Fields& f) { ZombieWalk::Describe(f); }

protected:
    void KindInitStep() override;
    // Binds the kind's manager (step 6).
    virtual void BindStateManager() = 0;
    // Step 5 sets the move speed to 1 as the walker does, unless the kind keeps it.
    virtual bool KeepsMoveSpeedAtSetUp() const { return false; }
};

} // namespace KelProject
