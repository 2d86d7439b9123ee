#include "foundation/config/ConfigQuestMission.h"

#include <algorithm>

namespace KelProject {

void QuestMissionRecord::Describe(VorFramework::RecordLayout<QuestMissionRecord>& r) {
    r.Field("missionId",     &QuestMissionRecord::missionId);
    r.Field("numberOfSkull", &QuestMissionRecord::numberOfSkull);
    r.Field("totalReward",   &QuestMissionRecord::totalReward);
}

void ConfigQuestMission::OnDataLoaded() {
    // The loop row derives the levels past the table; it is not a level of its own.
    auto& rows = records();
    auto loop = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r->missionId == 0; });
    if (loop != rows.end()) {
        configLoop = *loop;
        rows.erase(loop);
    }
    RebuildIndexField<std::int32_t>("missionId");
}

} // namespace KelProject
