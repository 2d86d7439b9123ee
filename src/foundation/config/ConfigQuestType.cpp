/*
 * Binds the quest type columns and indexes the loaded rows by "questType", with the same one-byte
 * key type that the field and GetQuest use.
 */
#include "foundation/config/ConfigQuestType.h"

namespace KelProject {

void QuestTypeRecord::Describe(VorFramework::RecordLayout<QuestTypeRecord>& r) {
    r.Field("questType",         &QuestTypeRecord::questType);
    r.Field("typeName",          &QuestTypeRecord::typeName);
    r.Field("desc",              &QuestTypeRecord::desc);
    r.Field("questHintIDString", &QuestTypeRecord::questHintIDString);
}

void ConfigQuestType::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("questType");
}

} // namespace KelProject
