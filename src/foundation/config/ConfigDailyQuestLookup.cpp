/*
 * Forwards quest text, access and counting to the helpers of QuestRateTable.h. GetQuest passes its
 * number on as a position, not as a key of the index column.
 */
#include "foundation/config/ConfigDailyQuest.h"

#include "foundation/CDebug.h"
#include "foundation/config/QuestRateTable.h"

namespace KelProject {

std::string DailyQuestRecord::DebugText() const { return QuestDebugText("DailyQuestRecord", *this); }

void DailyQuestRecord::PrintDebug() const { CDebug::Log(DebugText()); }

ConfigDailyQuest::RecordPtr ConfigDailyQuest::GetQuest(std::int32_t index) const {
    return QuestAtPosition(*this, index, "ConfigDailyQuest");
}

std::int32_t ConfigDailyQuest::CountAvailableQuest() const { return CountWeightedQuests(*this); }

} // namespace KelProject
