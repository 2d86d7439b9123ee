#pragma once
// A reward per kill-combo threshold with its sound; rows in ascending order of from.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

// One row of the table.
struct ConfigComboRecord {
    std::uint8_t ID = 0;
    std::uint8_t from = 0;   // combo count from which the row applies
    std::string Description;
    std::uint16_t gold = 0;
    std::uint16_t sound = 0; // an EffectID value
    EffectID eSound{};               // no column: set from sound after loading

    // eSound := sound.
    void ParseData() { eSound = static_cast<EffectID>(sound); }
    static void Describe(VorFramework::RecordLayout<ConfigComboRecord>& r);
};

class ConfigCombo : public VorFramework::VorConfigDataTable<ConfigComboRecord> {
public:
    ConfigCombo() : VorConfigDataTable("ConfigCombo") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
