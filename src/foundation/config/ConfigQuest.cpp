/*
 * Binds the quest columns to the record and indexes the loaded rows by quest id, the index
 * GetQuest searches.
 */
#include "foundation/config/ConfigQuest.h"

namespace KelProject {

void QuestRecord::Describe(VorFramework::RecordLayout<QuestRecord>& r) {
    r.Field("questId",      &QuestRecord::questId);
    r.Field("descId",       &QuestRecord::descId,       0);
    r.Field("questType",    &QuestRecord::questType);
    r.Field("_counter",     &QuestRecord::_counter);
    // The third argument is -1 although the member starts at 0, so the two are not
    // interchangeable; skull likewise passes 1 against a member initialiser of 0.
    r.Field("idObject",     &QuestRecord::idObject,     -1);
    r.Field("idObjectName", &QuestRecord::idObjectName, 0);
    r.Field("skull",        &QuestRecord::skull,        1);
    r.Field("loop",         &QuestRecord::loop,         0);
    r.Field("battleSkip",   &QuestRecord::battleSkip);
    r.Field("costSkip",     &QuestRecord::costSkip);
    r.Field("idBoost",      &QuestRecord::idBoost,      0);
    r.Field("iconBoost",    &QuestRecord::iconBoost,    "");
    r.Field("numBoost",     &QuestRecord::numBoost,     0);
}

void ConfigQuest::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("questId");
}

} // namespace KelProject
