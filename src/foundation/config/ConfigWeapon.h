#pragma once
// The gun list: one row per gun.
#include <cstdint>
#include <string>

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

    static void Describe(VorFramework::RecordLayout<ItemConfig>& r);
};

class ConfigWeapon : public VorFramework::VorConfigDataTable<ItemConfig> {
public:
    ConfigWeapon() : VorConfigDataTable("ConfigItem") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
