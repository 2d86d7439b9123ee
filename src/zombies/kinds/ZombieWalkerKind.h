#pragma once
// A kind on the normal walker's step pattern that runs a state manager of its own: the zombie's own set-up steps,
// whose step 6 binds the kind's manager (CacheStateManager, which every such kind gives) and whose step 7 shows
// the kind's model.
#include "zombies/kinds/ZombieWalk.h"

namespace KelProject {

class ZombieWalkerKind : public ZombieWalk {
public:
    static void Describe(dg::Fields& f) { ZombieWalk::Describe(f); }
    // The kind's own manager (never the walker's or the shield bearer's a plain walker binds).
    void CacheStateManager() override = 0;

protected:
    void KindInitStep() override;
    // Step 5 sets the move speed to 1 as the walker does, unless the kind keeps it.
    virtual bool KeepsMoveSpeedAtSetUp() const { return false; }
};

} // namespace KelProject
