#pragma once
// One row per armour upgrade level; the row with level 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigUpgradeArmorRecord {
    std::int32_t level = 0;         // upgrade level; 0 marks the loop row
    std::uint8_t treeUpgrade = 0;
    std::int32_t valueArmor = 0;    // armour added at this level
    std::int32_t percentReduce = 0;
    std::uint8_t priceType = 0;     // 0: the upgrade from this level costs cash, else gold
    std::int32_t price = 0;         // price of upgrading from this level to the next

    static void Describe(VorFramework::RecordLayout<ConfigUpgradeArmorRecord>& r);
};

class ConfigUpgradeArmor : public VorFramework::VorConfigDataTable<ConfigUpgradeArmorRecord> {
public:
    ConfigUpgradeArmor() : VorConfigDataTable("ConfigUpgradeArmor") {}

    // The loop row, taken out of the records at load; null when the file has none.
    std::shared_ptr<ConfigUpgradeArmorRecord> configLoop;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
