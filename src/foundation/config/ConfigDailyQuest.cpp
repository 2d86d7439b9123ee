/*
 * Binds the daily quest columns to record fields and prepares the table once its rows are loaded.
 */
#include "foundation/config/ConfigDailyQuest.h"

#include "foundation/config/QuestRateTable.h"

namespace KelProject {

void DailyQuestRecord::Describe(VorFramework::RecordLayout<DailyQuestRecord>& r) {
    r.Field("index",      &DailyQuestRecord::index);
    r.Field("questType",  &DailyQuestRecord::questType);
    r.Field("descId",     &DailyQuestRecord::descId);
    r.Field("objId",      &DailyQuestRecord::objId);
    r.Field("counter",    &DailyQuestRecord::counter);
    r.Field("rate",       &DailyQuestRecord::rate);
    r.Field("useRank",    &DailyQuestRecord::useRank);
    r.Field("money",      &DailyQuestRecord::money);
    r.Field("gold",       &DailyQuestRecord::gold);
    r.Field("moneyBonus", &DailyQuestRecord::moneyBonus);
    r.Field("goldBonus",  &DailyQuestRecord::goldBonus);
}

// Passes the table to ToRunningRates after every load, as that step needs all the rows present;
// the lookups then work on the table it leaves behind.
void ConfigDailyQuest::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
    ToRunningRates(*this);
}

} // namespace KelProject
