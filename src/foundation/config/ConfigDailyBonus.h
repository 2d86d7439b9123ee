#pragma once
// A daily bonus by day; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct DailyBonusConfig {
    std::uint8_t day = 0;
    std::uint8_t type = 0;
    std::string icon;
    std::uint8_t num = 0;

    static void Describe(VorFramework::RecordLayout<DailyBonusConfig>& r);
};

class ConfigDailyBonus : public VorFramework::VorConfigDataTable<DailyBonusConfig> {
public:
    ConfigDailyBonus() : VorConfigDataTable("ConfigDailyBonus") {}

    // The bonus of the day (index lookup); null when there is none.
    RecordPtr GetConfigByDay(std::int32_t day) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
