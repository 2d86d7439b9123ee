#pragma once
// Left, middle and right yaw angles of the turn buttons per map.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct SwitchDirectionConfig {
    std::int32_t IDMap = 0;
    float L = 0;            // degrees
    float M = 0;
    float R = 0;

    static void Describe(VorFramework::RecordLayout<SwitchDirectionConfig>& r);
};

class ConfigSwitchDirection : public VorFramework::VorConfigDataTable<SwitchDirectionConfig> {
public:
    ConfigSwitchDirection() : VorConfigDataTable("ConfigSwitchDirection") {}

    RecordPtr GetConfigByMapID(std::int32_t IDMap) const { return FindRecordByIndex<std::int32_t>("IDMap", IDMap); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
