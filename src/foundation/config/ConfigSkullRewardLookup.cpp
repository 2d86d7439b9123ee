/*
 * Formats a skull reward row as labelled text, sends that text to the debug log, and looks rows up
 * by index.
 */
#include "foundation/config/ConfigSkullReward.h"

#include "engine/core/Log.h"
#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

// The index field appears under the label idReward, so search the log for that name.
std::string ConfigSkullRecord::DebugText() const {
    return std::string(44, '+') + " ConfigSkullRecord:\n" + "--- idReward:" + std::to_string(index) + "\n" +
           "--- reachedSkull:" + std::to_string(reachedSkull) + "\n" + "--- rewardGold:" +
           std::to_string(rewardGold) + "\n";
}

void ConfigSkullRecord::PrintDebug() const { dg::Debug::Log(DebugText()); }

ConfigSkullReward::RecordPtr ConfigSkullReward::GetRecordByIndex(std::int32_t index) const {
    return FindByIndexOrNull<std::int32_t>(*this, "index", index);
}

} // namespace KelProject
