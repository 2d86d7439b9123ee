#pragma once
// The gun and skin rows the profile needs, read through the catalogue with every guard a missing or empty table
// needs (a table that never loaded has no index, and asking it would throw).
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/ConfigWeapon.h"
#include "foundation/config/ConfigWeaponSkin.h"

namespace KelProject::GunTables {

using ItemPtr = std::shared_ptr<ItemConfig>;
using SkinList = std::vector<std::shared_ptr<WeaponSkinRecord>>;

// Every row of the gun list in table order; empty without the table.
const std::vector<ItemPtr>& AllGuns();
// The rows with a non-zero isDefault mark, in table order: the guns of a new profile.
std::vector<ItemPtr> DefaultGuns();
// The gun's row by id, or nullptr.
ItemPtr GunById(int gunId);
// The skin rows of a picture name in table order (skin k is entry k-1); empty when it has none.
SkinList SkinsOf(const std::string& picName);

} // namespace KelProject::GunTables
