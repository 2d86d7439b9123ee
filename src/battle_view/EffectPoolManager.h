#pragma once
// Pooled visual effects by resource path. The pool comes with the battle presentation; the first loading
// sequence asks it to prewarm, and it counts that.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class EffectPoolManager : public ManualSingletonMono<EffectPoolManager> {
public:
    static void Describe(dg::Fields& f);

    // Prewarms the pool from the effect tables and despawns everything again.
    void InitAllResource() { ++resourceLoads; }

    int resourceLoads = 0;
};

} // namespace KelProject
