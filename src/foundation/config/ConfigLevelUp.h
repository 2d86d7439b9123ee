#pragma once
// The reward of each player level; the row with level 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct LevelUpConfig {
    std::uint8_t level = 0;
    std::uint8_t idNameRank = 0; // rank name id
    std::int32_t gameMoney = 0;  // cash reward
    std::uint8_t payMoney = 0;
    std::uint8_t boostID = 0;
    std::string iconName;
    std::uint8_t boostNum = 0;

    static void Describe(VorFramework::RecordLayout<LevelUpConfig>& r);
};

class ConfigLevelUp : public VorFramework::VorConfigDataTable<LevelUpConfig> {
public:
    ConfigLevelUp() : VorConfigDataTable("ConfigLevelUp") {}

    // The loop row (level 0), taken out of the records at load; null when the file has none.
    std::shared_ptr<LevelUpConfig> configLoop;
    std::uint8_t maxLevelConfig = 0; // rows left after the loop row is taken out

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
