#pragma once
// Skull milestones with their gold rewards.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigSkullRecord {
    std::int32_t index = 0;        // milestone number
    std::int32_t reachedSkull = 0; // skulls needed
    std::int32_t rewardGold = 0;   // gold paid

    // The three fields under a rule of 44 "+", as one text to the engine log.
    void PrintDebug() const;
    std::string DebugText() const;

    static void Describe(VorFramework::RecordLayout<ConfigSkullRecord>& r);
};

class ConfigSkullReward : public VorFramework::VorConfigDataTable<ConfigSkullRecord> {
public:
    ConfigSkullReward() : VorConfigDataTable("ConfigSkullReward") {}

    // The milestone's row (index lookup); null when there is none.
    RecordPtr GetRecordByIndex(std::int32_t index) const;
    std::int32_t GetRecordCount() const { return static_cast<std::int32_t>(count()); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
