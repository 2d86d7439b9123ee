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

    // The tip of the id (index lookup); null when there is none.
    RecordPtr GetConfigLoadingTipByID(std::int32_t ID) const;
    // The tip to show: in a gun trial the trial gun's tip; otherwise every tip once in table order, then the
    // first tip whose running sum of weights reaches a draw in [0, 100) of the global generator (drawn on every
    // call). Null when the table is empty or no running sum reaches the draw.
    RecordPtr GetRecord();
    // The first tip about the gun that the profile's trial battle suggests; else the first tip (null when empty).
    RecordPtr GetRecordForGunTrial() const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
