#pragma once
// Gifts found in battle, drawn by weight; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// One row of the table.
struct ConfigGiftRewardRecord {
    std::uint8_t ID = 0;
    std::uint8_t Type = 0;   // an eTypeGiftReward number
    std::uint16_t value = 0; // amount
    float percent = 0;       // weight
    eTypeGiftReward typeGiftReward = eTypeGiftReward::GameMoney; // no column: from Type
    dg::Vector3 position;                                       // no column, not set by the table

    void ParseData() { typeGiftReward = static_cast<eTypeGiftReward>(Type); }
    static void Describe(VorFramework::RecordLayout<ConfigGiftRewardRecord>& r);
};

class ConfigGiftReward : public VorFramework::VorConfigDataTable<ConfigGiftRewardRecord> {
public:
    ConfigGiftReward() : VorConfigDataTable("ConfigGiftReward") {}

    float sumPercent = 0; // the sum of every row's percent, added up at load

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
