#include "foundation/config/ConfigEventQuest.h"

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
    // Weights become running sums so that a draw of 1 to 100 finds its row by the first sum that reaches it;
    // the sum wraps at 16 bits as the field does.
    std::int16_t sum = 0;
    for (const auto& record : records()) {
        sum = static_cast<std::int16_t>(sum + record->rate);
        record->rate = sum;
    }
}

} // namespace KelProject
