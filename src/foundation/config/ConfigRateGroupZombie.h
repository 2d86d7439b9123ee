/*
 * Declares a table of whole-number rates for three zombie strengths per mode, searched by mode id
 * through an index built after loading.
 */
#pragma once
// Zombie group rates per mode; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RateGroupZombie {
    std::int32_t modeId = 0;
    std::string modeName;
    std::int32_t weakZombie = 0;
    std::int32_t normalZombie = 0;
    std::int32_t strongZombie = 0;

    static void Describe(VorFramework::RecordLayout<RateGroupZombie>& r);
};

class ConfigRateGroupZombie : public VorFramework::VorConfigDataTable<RateGroupZombie> {
public:
    ConfigRateGroupZombie() : VorConfigDataTable("ConfigRateGroupZombie") {}

    // Relies on the "modeId" index from OnDataLoaded, so it is meant for use after the table has
    // loaded.
    RecordPtr GetRateGroupZombie(std::int32_t modeId) const { return FindRecordByIndex<std::int32_t>("modeId", modeId); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
