#pragma once
// One row per armour with its base armour value.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/ConfigUpgradeArmor.h"
#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigPlayerArmorRecord {
    std::int32_t ID = 0;          // armour id; the key of the profile's armour entries
    std::string name;
    std::int32_t price = 0;
    std::int32_t iTypePrice = 0;
    std::int32_t armor = 0;       // base armour value
    std::string image;
    std::int32_t treeUpgrade = 0;

    // Repair price per missing armour point, in cash (the profile default GOLD_REPAIR_ARMOR).
    static constexpr std::int32_t GOLD_REPAIR_ARMOR = 50;

    // The catalogue's upgrade row for the level; nullptr (with an error line) when the upgrade table is missing
    // or cannot derive the level.
    std::shared_ptr<ConfigUpgradeArmorRecord> GetConfig(std::int32_t level) const;
    std::shared_ptr<ConfigUpgradeArmorRecord> GetInfoUpgradeArmor(std::int32_t level) const { return GetConfig(level); }
    // armor plus the level's valueArmor (saturating); just armor when the level has no upgrade row. A full repair
    // restores the durability to this value.
    std::int32_t GetTotalArmor(std::int32_t level) const;
    // GOLD_REPAIR_ARMOR x (GetTotalArmor(level) - currentDurability), saturating; the caller pays it in cash.
    std::int32_t GoldRepair(std::int32_t currentDurability, std::int32_t level) const;
    // Armour upgrades have no upper bound. Nothing calls it.
    std::int32_t GetMaxLevelUpgrade() const { return 2147483647; }
    void ParseData() {}

    static void Describe(VorFramework::RecordLayout<ConfigPlayerArmorRecord>& r);
};

class ConfigPlayerArmor : public VorFramework::VorConfigDataTable<ConfigPlayerArmorRecord> {
public:
    ConfigPlayerArmor() : VorConfigDataTable("ConfigPlayerArmor") {}

    RecordPtr GetConfigPlayerRecordByID(std::int32_t ID) const { return FindRecordByIndex<std::int32_t>("ID", ID); }
    // The table's own rows; the profile grants the first armour of this list that it does not own yet.
    const RecordList& GetAllConfigRecord() const { return records(); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
