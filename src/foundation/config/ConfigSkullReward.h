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

    static void Describe(VorFramework::RecordLayout<ConfigSkullRecord>& r);
};

class ConfigSkullReward : public VorFramework::VorConfigDataTable<ConfigSkullRecord> {
public:
    ConfigSkullReward() : VorConfigDataTable("ConfigSkullReward") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
