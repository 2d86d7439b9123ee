#pragma once
// The gun list: one row per gun.
#include <cstdint>
#include <string>

#include "foundation/config/EquippedSkin.h"
#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One gun of the gun list. No null values: every number cell must be filled.
struct ItemConfig {
    std::int32_t idItem = 0;              // gun id; the upgrade rows use the same id
    std::uint16_t idName = 0;
    std::uint8_t levelUnlock = 0;         // player level from which the gun counts as unlocked
    std::string picName;                  // picture and model name; keys the skins and the animation set
    std::uint16_t maxDMG = 0;
    std::uint16_t maxACC = 0;
    std::uint16_t maxCLIP = 0;            // base clip size
    std::int32_t price = 0;               // cash price shown on the shop panel
    std::uint8_t priceType = 0;
    std::uint16_t priceSale = 0;
    std::uint8_t isDefault = 0;           // non-zero: a new profile starts with this gun
    std::uint16_t idDes = 0;
    std::uint16_t priceUnlock = 0;
    std::uint8_t priceTypeUnlock = 0;
    std::int32_t timeReload = 0;          // reload time, milliseconds
    std::int32_t powerRate = 0;           // power factor, thousandths
    std::int32_t goldSkinTotalPieces = 0; // gold-skin pieces that complete the gun in challenge mode

    // maxCLIP plus the extra bullets of the skin equipped on this gun (found through the gun list by idItem);
    // computed on every read.
    std::uint16_t clipSize(const EquippedSkinOf& equippedSkin) const;
    void set_clipSize(std::uint16_t value) { maxCLIP = value; }

    static void Describe(VorFramework::RecordLayout<ItemConfig>& r);
};

class ConfigWeapon : public VorFramework::VorConfigDataTable<ItemConfig> {
public:
    ConfigWeapon() : VorConfigDataTable("ConfigItem") {}

    RecordPtr GetConfigByID(std::int32_t idItem) const;              // nullptr when absent
    RecordPtr GetConfigByName(const std::string& name) const;        // by picName; nullptr when absent
    const RecordList& GetAllConfig() const { return records(); }
    // The guns a new profile starts with (isDefault non-zero), in table order.
    RecordList GetAllConfigDefault() const;
    std::int32_t GetMaxLevelUnlock() const;                          // 0 for an empty table
    // The first gun that unlocks exactly at level + 1 (its id in idGunRecommend); "" and 0 when none does.
    std::string GetNextNameGunpicGunUnlock(std::int32_t level, std::int32_t& idGunRecommend) const;
    // The first gun with the smallest unlock level above `level`; above the highest unlock level, the first gun
    // of that highest level, or "" when that level is 1 or less. "" and 0 for a level of 0 or less.
    std::string GetNextNameGunpicGunRecommend(std::int32_t level, std::int32_t& idGunRecommend) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
