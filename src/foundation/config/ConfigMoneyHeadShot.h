#pragma once
// Gold per head shot by player level; rows in ascending order of fromRank.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigMoneyHeadShotRecord {
    std::uint8_t ID = 0;
    std::uint8_t fromRank = 0; // player level from which the row applies
    std::uint8_t gold = 0;

    static void Describe(VorFramework::RecordLayout<ConfigMoneyHeadShotRecord>& r);
};

class ConfigMoneyHeadShot : public VorFramework::VorConfigDataTable<ConfigMoneyHeadShotRecord> {
public:
    ConfigMoneyHeadShot() : VorConfigDataTable("ConfigMoneyHeadShot") {}

    // Gold per head shot at the player level: the last row (table order) whose fromRank is at most the level;
    // 1 when none is. The rows stand in ascending order of fromRank.
    std::uint8_t GetGoldAtCombo(std::int32_t rank) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
