#pragma once
// Random wave-bonus rewards: options with a chance in percent, some tied to a gun.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigEndlessRewardRandomRecord {
    std::uint8_t Id = 0;
    std::uint8_t Option = 0; // option number, 1, 2, 3 ... in table order
    std::uint8_t Rate = 0;   // chance in percent
    std::uint8_t IdItem = 0; // reward kind; 0 shows Number as an amount, 5 and 6 the permanent boosts
    std::string ItemName;
    std::uint8_t GunId = 0;  // 0: any gun
    std::int32_t Number = 0; // amount

    static void Describe(VorFramework::RecordLayout<ConfigEndlessRewardRandomRecord>& r);
};

class ConfigEndlessRewardRandom : public VorFramework::VorConfigDataTable<ConfigEndlessRewardRandomRecord> {
public:
    ConfigEndlessRewardRandom() : VorConfigDataTable("ConfigEndlessRewardRandom") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
