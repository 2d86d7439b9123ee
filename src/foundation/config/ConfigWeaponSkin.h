#pragma once
// Gun skins: several rows per gun; skin number k is the k-th row with the gun's picName.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct WeaponSkinRecord {
    std::string picName;                // the gun's picName, repeated per skin
    std::int32_t nameID = 0;
    std::int32_t hintID = 0;
    std::string detailID;
    std::uint16_t numOfPart = 0;        // pieces to collect before the skin can be used
    std::uint8_t inChallengeMode = 0;
    std::uint16_t clipSizeExt = 0;      // extra bullets per clip while equipped
    float criticalRateBonus = 0;
    std::uint8_t headShotRate = 0;
    std::string flashEffectColor;
    std::string bulletTrailColor;       // colour of the bullet tracer and the muzzle flash
    float fireRateBonus = 0;
    float accuracyRateBonus = 0;
    float iceBulletRate = 0;
    std::int32_t headshotCashBonus = 0;

    static void Describe(VorFramework::RecordLayout<WeaponSkinRecord>& r);
};

class ConfigWeaponSkin : public VorFramework::VorConfigDataTable<WeaponSkinRecord> {
public:
    ConfigWeaponSkin() : VorConfigDataTable("ConfigWeaponSkin") {}

    // The gun's skins in table order (skin k is entry k - 1): the index's own list for two or more skins, a new
    // one-element list for one, nullptr for none.
    std::shared_ptr<RecordList> GetSkinRecords(const std::string& picName) const {
        return FindRecordsByIndex<std::string>("picName", picName);
    }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
