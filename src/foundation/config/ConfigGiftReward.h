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

    // A row drawn by weight with KelSystem's generator: a draw in [0, sumPercent without its fraction), so a
    // fractional last half unit is never drawn. Null for an empty table.
    RecordPtr GetRadomReward() const;
    // The row whose band of the running sum of percents holds the draw r (sum <= r < sum + percent), or null.
    RecordPtr GetRewardByDraw(std::int32_t r) const;
    // A new empty list; zombies carry no gift of this table.
    RecordList GetRadomZombieGiftReward(float percent) const;
    // A new event-item reward of one item, not a row of the table.
    static RecordPtr GetEventReward();

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
