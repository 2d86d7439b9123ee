#include <algorithm>

#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigWeapon.h"
#include "foundation/config/EquippedSkin.h"

namespace KelProject {

std::uint16_t GunClipSize(std::int32_t idItem, std::uint16_t baseClip, const EquippedSkinOf& equippedSkin) {
    const ConfigManager& config = ConfigManager::instance();
    // A gun list or skin table that never loaded has no index to ask; the gun then simply has its own clip.
    if (!config.configItem || !config.configItem->IsFieldIndexed("idItem")) return baseClip;
    auto gun = config.configItem->GetConfigByID(idItem);
    if (!gun || !equippedSkin) return baseClip;
    std::int32_t skin = equippedSkin(gun->picName);
    if (skin <= 0) return baseClip;
    if (!config.configItemSkin || !config.configItemSkin->IsFieldIndexed("picName")) return baseClip;
    auto skins = config.configItemSkin->GetSkinRecords(gun->picName);
    if (!skins || static_cast<std::size_t>(skin) > skins->size()) return baseClip;
    return static_cast<std::uint16_t>(baseClip + (*skins)[static_cast<std::size_t>(skin) - 1]->clipSizeExt);
}

std::uint16_t ItemConfig::clipSize(const EquippedSkinOf& equippedSkin) const {
    return GunClipSize(idItem, maxCLIP, equippedSkin);
}

ConfigWeapon::RecordPtr ConfigWeapon::GetConfigByID(std::int32_t idItem) const {
    return FindRecordByIndex<std::int32_t>("idItem", idItem);
}

ConfigWeapon::RecordPtr ConfigWeapon::GetConfigByName(const std::string& name) const {
    return FindRecordByIndex<std::string>("picName", name);
}

ConfigWeapon::RecordList ConfigWeapon::GetAllConfigDefault() const {
    RecordList out;
    for (const RecordPtr& row : records())
        if (row->isDefault != 0) out.push_back(row);
    return out;
}

std::int32_t ConfigWeapon::GetMaxLevelUnlock() const {
    std::int32_t highest = 0;
    for (const RecordPtr& row : records()) highest = std::max<std::int32_t>(highest, row->levelUnlock);
    return highest;
}

std::string ConfigWeapon::GetNextNameGunpicGunUnlock(std::int32_t level, std::int32_t& idGunRecommend) const {
    idGunRecommend = 0;
    for (const RecordPtr& row : records())
        if (static_cast<std::int64_t>(row->levelUnlock) == static_cast<std::int64_t>(level) + 1) {
            idGunRecommend = row->idItem;
            return row->picName;
        }
    return std::string();
}

std::string ConfigWeapon::GetNextNameGunpicGunRecommend(std::int32_t level, std::int32_t& idGunRecommend) const {
    // The search climbs one level at a time towards the highest unlock level, and from above it falls back to
    // just below that level, so it always ends: either at a gun or at a level of 0 or less.
    idGunRecommend = 0;
    if (records().empty()) return std::string();
    const std::int32_t highest = GetMaxLevelUnlock();
    while (level > 0) {
        for (const RecordPtr& row : records())
            if (static_cast<std::int64_t>(row->levelUnlock) == static_cast<std::int64_t>(level) + 1) {
                idGunRecommend = row->idItem;
                return row->picName;
            }
        level = level < highest ? level + 1 : highest - 1;
    }
    return std::string();
}

} // namespace KelProject
