/*
 * Binds the daily bonus columns to record fields and indexes the rows by day, the key
 * GetConfigByDay searches.
 */
#include "foundation/config/ConfigDailyBonus.h"

namespace KelProject {

void DailyBonusConfig::Describe(VorFramework::RecordLayout<DailyBonusConfig>& r) {
    r.Field("day",  &DailyBonusConfig::day);
    r.Field("type", &DailyBonusConfig::type);
    r.Field("icon", &DailyBonusConfig::icon);
    r.Field("num",  &DailyBonusConfig::num);
}

void ConfigDailyBonus::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("day");
}

} // namespace KelProject
