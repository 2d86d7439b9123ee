/*
 * Declares a table of four float rates per mode, searched by mode id through an index that is
 * built after loading.
 */
#pragma once
// Competency rates per mode; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RateCompetency {
    std::int32_t modeId = 0;
    std::string modeName;
    float X = 0;
    float Y = 0;
    float Z = 0;
    float T = 0;

    static void Describe(VorFramework::RecordLayout<RateCompetency>& r);
};

class ConfigRateCompetency : public VorFramework::VorConfigDataTable<RateCompetency> {
public:
    ConfigRateCompetency() : VorConfigDataTable("ConfigRateCompetency") {}

    // Relies on the "modeId" index from OnDataLoaded, so it is meant for use after the table has
    // loaded.
    RecordPtr GetRateCompetency(std::int32_t modeId) const { return FindRecordByIndex<std::int32_t>("modeId", modeId); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
