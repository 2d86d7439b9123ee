#pragma once
// Per endless wave: gold paid the first time the wave is reached, and cash otherwise.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigEndlessRewardRecord {
    std::int32_t Wave = 0;
    std::int32_t FirstRewardGold = 0;
    std::int32_t RewardCash = 0;

    static void Describe(VorFramework::RecordLayout<ConfigEndlessRewardRecord>& r);
};

class ConfigEndlessReward : public VorFramework::VorConfigDataTable<ConfigEndlessRewardRecord> {
public:
    ConfigEndlessReward() : VorConfigDataTable("ConfigEndlessReward") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
