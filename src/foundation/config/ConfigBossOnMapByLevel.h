#pragma once
// Boss icons by map level; loaded, read by nothing.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct BossOnMapByLevelConfig {
    std::uint8_t level = 0;
    std::uint8_t levelPlayer = 0;
    std::uint8_t battleInfoID = 0;

    static void Describe(VorFramework::RecordLayout<BossOnMapByLevelConfig>& r);
};

class ConfigBossOnMapByLevel : public VorFramework::VorConfigDataTable<BossOnMapByLevelConfig> {
public:
    ConfigBossOnMapByLevel() : VorConfigDataTable("ConfigMapIconByXP") {}

    // The row of the map level (index lookup); null when there is none.
    RecordPtr GetConfigByLevel(std::int32_t level) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
