/*
 * Loads the event quests, indexes them by their index column and then replaces the weights from
 * the file with running sums.
 */
#include "foundation/config/ConfigEventQuest.h"

#include "foundation/config/QuestRateTable.h"

namespace KelProject {

void EventQuestRecord::Describe(VorFramework::RecordLayout<EventQuestRecord>& r) {
    r.Field("index",      &EventQuestRecord::index);
    r.Field("questType",  &EventQuestRecord::questType);
    r.Field("descId",     &EventQuestRecord::descId);
    r.Field("objId",      &EventQuestRecord::objId);
    r.Field("counter",    &EventQuestRecord::counter);
    r.Field("rate",       &EventQuestRecord::rate);
    r.Field("useRank",    &EventQuestRecord::useRank);
    r.Field("money",      &EventQuestRecord::money);
    r.Field("gold",       &EventQuestRecord::gold);
    r.Field("moneyBonus", &EventQuestRecord::moneyBonus);
    r.Field("goldBonus",  &EventQuestRecord::goldBonus);
}

void ConfigEventQuest::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
    // Weights 10, 0, 30 become 10, 10, 40, the form CountAvailableQuest relies on. The total has
    // to fit the 16-bit rate field.
    ToRunningRates(*this);
}

} // namespace KelProject
