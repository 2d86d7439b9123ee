#pragma once
// The skull-mission quests of the start-up scene. Their progress comes from the rank and the skulls, not from
// counted deeds: the counter the shell and the economy report to is accepted and has no effect.
#include <cstdint>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class QuestManager : public ManualSingletonMono<QuestManager> {
public:
    static void Describe(dg::Fields& f);

    // Prepares the held quests (the first entry to the map); they come with the skull-mission quests.
    virtual void Init();
    // One deed of a quest type (on an object id, -1 for none): accepted, without effect.
    virtual void Counter(QuestType type, std::int32_t idObject = -1, std::int32_t counter = 1);
};

} // namespace KelProject
