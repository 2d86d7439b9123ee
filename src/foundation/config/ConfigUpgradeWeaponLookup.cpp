/*
 * Computes a gun's derived figures from its upgrade row and finds rows by gun and level. Both
 * lookups scan all records at the first request for a gun and answer later ones from their caches,
 * which stay valid until the next load. GetWeaponPower combines the row's clip size, fire rate and
 * damage with the reload time and power factor from the gun list.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

std::int32_t UpgradeWeaponRecord::price(float lowResScaleMoney) const {
    // Single precision, as the shop has always shown it: 1000 at scale 0.333 is 333.
    return dg::FloatToIntTrunc(static_cast<float>(_price) * lowResScaleMoney);
}

std::uint16_t UpgradeWeaponRecord::fireRate() const {
    // The division drops the fraction: a bps of 30 gives 333 ms.
    return bps == 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(10000 / bps);
}

std::uint16_t UpgradeWeaponRecord::ragdollForce() const {
    // 2.5 gives 250; the cast keeps the low 16 bits, so 700 gives 70000 and then 4464.
    return static_cast<std::uint16_t>(dg::FloatToIntTrunc(ragdollForcePower * 100.0f));
}

std::uint16_t UpgradeWeaponRecord::clipSize(const EquippedSkinOf& equippedSkin) const {
    return GunClipSize(idItem, maxClip, equippedSkin);
}

ConfigUpgradeWeapon::RecordPtr ConfigUpgradeWeapon::GetConfigByIdLevel(std::int32_t idItem, std::int32_t level) {
    if (idItem <= 0) return nullptr;
    auto found = dicIDItemLevelConfig.find(idItem);
    if (found == dicIDItemLevelConfig.end()) {
        // The map is stored before the scan, so a gun without rows leaves an empty map and isn't
        // scanned for again.
        found = dicIDItemLevelConfig.try_emplace(idItem).first;
        for (const RecordPtr& row : records())
            if (row->idItem == idItem) found->second[row->level] = row;
    }
    auto row = found->second.find(level);
    return row == found->second.end() ? nullptr : row->second;
}

std::int32_t ConfigUpgradeWeapon::GetMaxLevelByIdConfig(std::int32_t idItem) {
    if (auto cached = maxLevelById.find(idItem); cached != maxLevelById.end()) return cached->second;
    std::int32_t highest = 0;
    for (const RecordPtr& row : records())
        if (row->idItem == idItem) highest = std::max(highest, row->level);
    maxLevelById[idItem] = highest;
    return highest;
}

float ConfigUpgradeWeapon::GetWeaponPower(const UpgradeWeaponRecord& gun, const EquippedSkinOf& equippedSkin) const {
    const auto& guns = ConfigManager::instance().configItem;
    // The index is checked first, so a gun list that isn't loaded ends in the same error as an
    // unknown gun.
    auto item = guns && guns->IsFieldIndexed("idItem") ? guns->GetConfigByID(gun.idItem) : nullptr;
    if (!item) {
        dg::Debug::LogError("GetWeaponPower: gun " + std::to_string(gun.idItem) + " is not in the gun list");
        return 0;
    }
    const float clip = gun.clipSize(equippedSkin);
    // Seconds to fire one clip and reload. A reload of 2000 ms, 100 ms between shots and a clip of
    // 30 give 2 + 3 = 5, so 12 clips a minute; at damage 10 and powerRate 1000 the result is 3600.
    const float cycle = static_cast<float>(item->timeReload) / 1000.0f + static_cast<float>(gun.fireRate()) / 1000.0f * clip;
    const float shotsPerMinute = dg::SafeDiv(60.0f, cycle, 0.0f);
    return static_cast<float>(item->powerRate) / 1000.0f * shotsPerMinute * (static_cast<float>(gun.damage) * clip);
}

} // namespace KelProject
