#pragma once
// The achievements of the start-up scene. The first entry to the map starts it, first of the progression
// managers; the counts it prepares come with the achievements themselves.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class KelAchievementManager : public ManualSingletonMono<KelAchievementManager> {
public:
    static void Describe(dg::Fields& f);

    // Prepares the achievement counts (the first entry to the map).
    virtual void Init();
};

} // namespace KelProject
