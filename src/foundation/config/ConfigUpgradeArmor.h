#pragma once
// One row per armour upgrade level; the row with level 0 is the loop row for levels past the table.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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

    std::shared_ptr<ConfigUpgradeArmorRecord> CloneMe() const { return std::make_shared<ConfigUpgradeArmorRecord>(*this); }

    static void Describe(VorFramework::RecordLayout<ConfigUpgradeArmorRecord>& r);
};

class ConfigUpgradeArmor : public VorFramework::VorConfigDataTable<ConfigUpgradeArmorRecord> {
public:
    ConfigUpgradeArmor() : VorConfigDataTable("ConfigUpgradeArmor") {}

    // The loop row, taken out of the records at load; null when the file has none.
    std::shared_ptr<ConfigUpgradeArmorRecord> configLoop;
    // Levels past the table, derived from the last level and the loop row: built once per level, emptied by
    // every load.
    std::unordered_map<std::int32_t, RecordPtr> dicConfigLoop;

    // The level's row: the table's own, or a derived copy that is the same object on every later call. A copy
    // is the last level N with valueArmor and price raised by the loop row's per level past N (lowered for levels
    // below N); a sum past 2147483647 or below 0 is 2147483647. nullptr, with an error line, when the table has
    // no row for its last level N (its row count) to derive from.
    RecordPtr GetConfig(std::int32_t level);
    std::int32_t GetMaxLevel() const { return 2147483647; } // nothing calls it
    bool ContainsLevel(std::int32_t) const { return true; } // every level can be derived; nothing calls it

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
