#pragma once
// The upgrade and armour rows the economy reads, through the catalogue with the guards a table that never loaded
// needs (asking such a table for an index would throw). Each answer is the table's own row.
#include <cstdint>
#include <memory>

#include "foundation/config/ConfigPlayerArmor.h"
#include "foundation/config/ConfigUpgradeArmor.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject::EconomyTables {

using UpgradePtr = std::shared_ptr<UpgradeWeaponRecord>;
using ArmorPtr = std::shared_ptr<ConfigPlayerArmorRecord>;
using ArmorLevelPtr = std::shared_ptr<ConfigUpgradeArmorRecord>;

// The gun's row at that level; nullptr for a missing level or without the table.
UpgradePtr UpgradeRow(std::int32_t gunId, std::int32_t level);
// The armour's row by id; nullptr when absent or without the table.
ArmorPtr ArmorRow(std::int32_t armorId);
// The upgrade row of a level, derived past the table from its loop row; nullptr without the table.
ArmorLevelPtr ArmorLevel(std::int32_t level);

} // namespace KelProject::EconomyTables
