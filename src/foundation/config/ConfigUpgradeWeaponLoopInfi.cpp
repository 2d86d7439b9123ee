/*
 * Binds the columns of the endless upgrade table to its record and indexes the rows by gun id
 * after each load.
 */
#include "foundation/config/ConfigUpgradeWeaponLoopInfi.h"

namespace KelProject {

void UpgradeWeaponLoopInfiRecord::Describe(VorFramework::RecordLayout<UpgradeWeaponLoopInfiRecord>& r) {
    r.Field("idItem",              &UpgradeWeaponLoopInfiRecord::idItem);
    r.Field("price",               &UpgradeWeaponLoopInfiRecord::price);
    r.Field("damage",              &UpgradeWeaponLoopInfiRecord::damage);
    r.Field("param1",              &UpgradeWeaponLoopInfiRecord::param1);
    r.Field("param2",              &UpgradeWeaponLoopInfiRecord::param2);
    r.Field("param3",              &UpgradeWeaponLoopInfiRecord::param3);
    r.Field("param4",              &UpgradeWeaponLoopInfiRecord::param4);
    r.Field("SoLuongDanTangOH100", &UpgradeWeaponLoopInfiRecord::SoLuongDanTangOH100);
    r.Field("GiaSuaSungOH100",     &UpgradeWeaponLoopInfiRecord::GiaSuaSungOH100);
}

void ConfigUpgradeWeaponLoopInfi::OnDataLoaded() {
    // The key type has to agree with the one GetConfigByID asks with, std::uint8_t, which is also
    // the type of the idItem member; change all three together.
    RebuildIndexField<std::uint8_t>("idItem");
}

} // namespace KelProject
