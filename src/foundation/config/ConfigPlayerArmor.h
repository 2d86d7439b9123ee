#pragma once
// One row per armour with its base armour value.
#include <cstdint>
#include <string>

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

    static void Describe(VorFramework::RecordLayout<ConfigPlayerArmorRecord>& r);
};

class ConfigPlayerArmor : public VorFramework::VorConfigDataTable<ConfigPlayerArmorRecord> {
public:
    ConfigPlayerArmor() : VorConfigDataTable("ConfigPlayerArmor") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
