/*
 * Pairs the three head shot gold columns with their members, none with a third argument, and
 * indexes the loaded rows by the 8-bit ID.
 */
#include "foundation/config/ConfigMoneyHeadShot.h"

namespace KelProject {

void ConfigMoneyHeadShotRecord::Describe(VorFramework::RecordLayout<ConfigMoneyHeadShotRecord>& r) {
    r.Field("ID",       &ConfigMoneyHeadShotRecord::ID);
    r.Field("fromRank", &ConfigMoneyHeadShotRecord::fromRank);
    r.Field("gold",     &ConfigMoneyHeadShotRecord::gold);
}

void ConfigMoneyHeadShot::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
}

} // namespace KelProject
