#pragma once
// Loading tips; loaded, read by nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigLoadingTipRecord {
    std::uint8_t ID = 0;
    std::uint8_t Percent = 0; // weight
    std::uint8_t GunId = 0;   // gun the tip is about

    static void Describe(VorFramework::RecordLayout<ConfigLoadingTipRecord>& r);
};

class ConfigLoadingTip : public VorFramework::VorConfigDataTable<ConfigLoadingTipRecord> {
public:
    ConfigLoadingTip() : VorConfigDataTable("ConfigLoadingTip") {}

    int sumPercent = 0;                // the sum of every row's Percent, added up at load
    std::vector<std::uint8_t> view;   // tip ids already shown, emptied at each load

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
