/*
 * Binds the tip columns, then indexes the rows by ID, totals their weights and forgets which tips
 * were shown.
 */
#include "foundation/config/ConfigLoadingTip.h"

namespace KelProject {

void ConfigLoadingTipRecord::Describe(VorFramework::RecordLayout<ConfigLoadingTipRecord>& r) {
    r.Field("ID",      &ConfigLoadingTipRecord::ID);
    r.Field("Percent", &ConfigLoadingTipRecord::Percent);
    r.Field("GunId",   &ConfigLoadingTipRecord::GunId);
}

void ConfigLoadingTip::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
    // Adds onto the member's initial 0; ConfigLoader loads into a new table object each time.
    for (const auto& record : records()) sumPercent += record->Percent;
    view.clear();
}

} // namespace KelProject
