#pragma once
// The skull-quest type list; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct QuestTypeRecord {
    std::uint8_t questType = 0;
    std::string typeName;
    std::string desc;
    std::uint8_t questHintIDString = 0;

    static void Describe(VorFramework::RecordLayout<QuestTypeRecord>& r);
};

class ConfigQuestType : public VorFramework::VorConfigDataTable<QuestTypeRecord> {
public:
    ConfigQuestType() : VorConfigDataTable("ConfigQuestType") {}

    // The row of the type (index lookup); null when there is none.
    RecordPtr GetQuest(std::int32_t questType) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
