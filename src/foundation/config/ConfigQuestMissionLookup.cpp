/*
 * Serves quest levels from the table first, then from the levels already made, and otherwise
 * builds and stores a new one.
 */
#include "foundation/config/ConfigQuestMission.h"

#include <string>

#include "engine/core/Log.h"
#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigQuestMission::RecordPtr ConfigQuestMission::GetMissionRecord(std::int32_t missionId) {
    if (RecordPtr row = FindByIndexOrNull<std::int32_t>(*this, "missionId", missionId)) return row;
    if (auto made = dicConfigLoop.find(missionId); made != dicConfigLoop.end()) return made->second;

    // The count equals the last id only because OnDataLoaded took the loop row out.
    const auto lastLevel = static_cast<std::int32_t>(count());
    RecordPtr last = FindByIndexOrNull<std::int32_t>(*this, "missionId", lastLevel);
    if (!last) {
        dg::Debug::LogError("ConfigQuestMission: no quest level " + std::to_string(missionId) +
                            ": the table does not hold its last level " + std::to_string(lastLevel));
        return nullptr;
    }
    // Cloned so the steps below leave the table's own row unchanged.
    RecordPtr made = last->CloneMe();
    made->missionId = missionId;
    if (configLoop) {
        // With last level 50, level 52 gives k = 2; 250 skulls plus 2 x 5 is 260, stored as 4.
        const std::int64_t k = static_cast<std::int64_t>(missionId) - lastLevel;
        made->numberOfSkull = static_cast<std::uint8_t>(made->numberOfSkull + k * configLoop->numberOfSkull);
        const std::int64_t reward = made->totalReward + k * configLoop->totalReward;
        made->totalReward = reward < 0 || reward > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(reward);
    }
    dicConfigLoop[missionId] = made;
    return made;
}

} // namespace KelProject
