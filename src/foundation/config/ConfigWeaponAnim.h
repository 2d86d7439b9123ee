#pragma once
// The "GunConfig" table: the model, clips, poses and sounds of each gun. "None" marks a missing clip.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace KelProject {

// One row of the table.
struct GunConfigRecord {
    std::int32_t id = 0;               // gun id (idItem of the weapon tables)
    std::string modelName;             // resource path of the gun model template
    std::string handIdle;
    std::string handShootStart;
    std::string handShootIdle;
    std::string handShootEnd;
    std::string handReload;
    std::string handThrowGrenadeStart;
    std::string handThrowGrenadeIdle;
    std::string handThrowGrenadeEnd;
    std::string handChangeGunUp;
    std::string handChangeGunDown;
    float hpX = 0;
    float hpY = 0;
    float hpZ = 0;
    float hrX = 0;
    float hrY = 0;
    float hrZ = 0;
    float hsX = 0;
    float hsY = 0;
    float hsZ = 0;
    std::string gunIdle;
    std::string gunShootStart;
    std::string gunShootIdle;
    std::string gunShootEnd;
    std::string gunReload;
    std::string gunChangeGunUp;
    std::string gunChangeGunDown;
    float gpX = 0;
    float gpY = 0;
    float gpZ = 0;
    float grX = 0;
    float grY = 0;
    float grZ = 0;
    float gsX = 0;
    float gsY = 0;
    float gsZ = 0;
    std::int32_t soundShootStart = 0;  // effect id; -1: none
    std::int32_t soundShoot = 0;
    std::int32_t soundShootEnd = 0;    // effect id; -1: none
    std::int32_t soundReload = 0;
    std::string FlashEffect;           // "ef1" to "ef4"
    float bulletSpeed = 0;             // tracer speed
    std::uint8_t FlashEffectColor = 0;
    std::string AnimCamShotStart;
    std::string AnimCamShot;
    std::string AnimCamShotEnd;
    // No columns: the hand poses built from the columns after loading.
    dg::Vector3 hlocalPosition;
    dg::Quaternion hlocalRotation;
    dg::Vector3 hlocalScale;
    dg::Vector3 glocalPosition;
    dg::Quaternion glocalRotation;
    dg::Vector3 glocalScale;

    // Builds the hand poses from their columns.
    void ParseData();
    static void Describe(VorFramework::RecordLayout<GunConfigRecord>& r);
};

class ConfigWeaponAnim : public VorFramework::VorConfigDataTable<GunConfigRecord> {
public:
    ConfigWeaponAnim() : VorConfigDataTable("GunConfig") {}

    // The row of that gun id, or null.
    RecordPtr GetConfigGunByID(std::int32_t id) const { return FindRecordByIndex<std::int32_t>("id", id); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
