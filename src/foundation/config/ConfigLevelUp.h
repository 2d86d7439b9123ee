#pragma once
// The reward of each player level; the row with level 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

    // A member-wise copy, as a new record.
    std::shared_ptr<LevelUpConfig> CloneMe() const { return std::make_shared<LevelUpConfig>(*this); }

    static void Describe(VorFramework::RecordLayout<LevelUpConfig>& r);
};

class ConfigLevelUp : public VorFramework::VorConfigDataTable<LevelUpConfig> {
public:
    ConfigLevelUp() : VorConfigDataTable("ConfigLevelUp") {}

    // The loop row (level 0), taken out of the records at load; null when the file has none.
    std::shared_ptr<LevelUpConfig> configLoop;
    std::uint8_t maxLevelConfig = 0; // rows left after the loop row is taken out
    // Levels past the table, made once each from the last level and the loop row, kept for the run.
    std::unordered_map<std::int32_t, std::shared_ptr<LevelUpConfig>> dicConfigLoop;

    // The level's row; past the table, a copy of the last level with the loop row's cash added once per level
    // beyond it (2147483647 when the sum would leave the positive int range) and its level field set to the
    // level (wrapping at 8 bits, as the field does). The same object on every call. Null, with an error line,
    // when the table does not hold its last level (its rows are not 1 to maxLevelConfig).
    RecordPtr GetConfigByLevel(std::int32_t level);

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
