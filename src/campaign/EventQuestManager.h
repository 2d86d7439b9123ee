#pragma once
// The seasonal event quests of the start-up scene, started on the first entry to the map after the daily
// quests. Event quests make no progress through counted deeds; their list comes with the event quests.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class EventQuestManager : public ManualSingletonMono<EventQuestManager> {
public:
    static void Describe(dg::Fields& f);

    // Builds the event quest list (anew with force) and restarts its play-time clock.
    virtual void Init(bool force);

    // Real seconds since start-up at the end of the last Init.
    static inline float StartGameTime = 0.f;
};

} // namespace KelProject
