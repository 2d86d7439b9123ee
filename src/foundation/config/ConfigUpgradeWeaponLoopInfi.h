#pragma once
// Endless upgrade figures per gun; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct UpgradeWeaponLoopInfiRecord {
    std::uint8_t idItem = 0;
    std::int32_t price = 0;
    std::int32_t damage = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    std::uint8_t param3 = 0;
    std::uint8_t param4 = 0;
    std::int32_t SoLuongDanTangOH100 = 0;
    std::int32_t GiaSuaSungOH100 = 0;

    static void Describe(VorFramework::RecordLayout<UpgradeWeaponLoopInfiRecord>& r);
};

class ConfigUpgradeWeaponLoopInfi : public VorFramework::VorConfigDataTable<UpgradeWeaponLoopInfiRecord> {
public:
    ConfigUpgradeWeaponLoopInfi() : VorConfigDataTable("ConfigUpgradeWeaponLoopInfi") {}

    // nullptr when absent. Nothing calls it.
    RecordPtr GetConfigByID(std::uint8_t idItem) const { return FindRecordByIndex<std::uint8_t>("idItem", idItem); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
