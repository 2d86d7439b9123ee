/*
 * Applies the shared quest helpers to the event quest table: debug text, a row by list position,
 * and the count of weighted rows.
 */
#include "foundation/config/ConfigEventQuest.h"

#include "foundation/CDebug.h"
#include "foundation/config/QuestRateTable.h"

namespace KelProject {

std::string EventQuestRecord::DebugText() const { return QuestDebugText("EventQuestRecord", *this); }

void EventQuestRecord::PrintDebug() const { CDebug::Log(DebugText()); }

ConfigEventQuest::RecordPtr ConfigEventQuest::GetQuest(std::int32_t index) const {
    return QuestAtPosition(*this, index, "ConfigEventQuest");
}

// Needs the running sums made at load: 10, 10, 40 counts as 2.
std::int32_t ConfigEventQuest::CountAvailableQuest() const { return CountWeightedQuests(*this); }

} // namespace KelProject
