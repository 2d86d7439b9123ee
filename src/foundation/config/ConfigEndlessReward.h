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

    // The row of the wave (index lookup); null when there is none.
    RecordPtr GetConfigByWave(std::int32_t wave) const;
    // The gold and cash of the wave; waves above the last bonus wave (45) pay as wave 45. False, and both left
    // as they were, when no row has the wave.
    bool GetRewardByWave(std::int32_t wave, std::int32_t& gold, std::int32_t& cash) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
