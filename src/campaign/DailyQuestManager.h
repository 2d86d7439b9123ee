#pragma once
// The daily quests of the start-up scene: the shell and the economy report each deed here, and the play-time
// quest counts real minutes from StartGameTime. The drawn quest list and its progress come with the daily
// quests themselves; until then a report reaches the manager and advances nothing.
#include <cstdint>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class DailyQuestManager : public ManualSingletonMono<DailyQuestManager> {
public:
    static void Describe(dg::Fields& f);

    // Draws the day's quests (anew with force) and restarts the play-time clock.
    virtual void Init(bool force);
    // `counter` deeds of a daily quest type.
    virtual void Counter(DailyQuestType type, std::int32_t counter = 1);

    // Real seconds since start-up at the end of the last Init: the play-time quest counts from here.
    static inline float StartGameTime = 0.f;
};

} // namespace KelProject
