#include "foundation/config/ConfigDailyQuest.h"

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

void ConfigDailyQuest::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("index");
    // Weights become running sums so that a draw of 1 to 100 finds its row by the first sum that reaches it;
    // the sum wraps at 16 bits as the field does.
    std::int16_t sum = 0;
    for (const auto& record : records()) {
        sum = static_cast<std::int16_t>(sum + record->rate);
        record->rate = sum;
    }
}

} // namespace KelProject
