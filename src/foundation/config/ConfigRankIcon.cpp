/*
 * Binds the rank picture columns and indexes the loaded rows by "ID", which GetConfigByLevel
 * searches up to twice.
 */
#include "foundation/config/ConfigRankIcon.h"

namespace KelProject {

void RankIconConfig::Describe(VorFramework::RecordLayout<RankIconConfig>& r) {
    r.Field("ID",         &RankIconConfig::ID);
    // The seven picture columns pass "E" as third argument, while the members themselves start as
    // empty strings.
    r.Field("back1",      &RankIconConfig::back1,      "E");
    r.Field("back2",      &RankIconConfig::back2,      "E");
    r.Field("icon1",      &RankIconConfig::icon1,      "E");
    r.Field("icon2",      &RankIconConfig::icon2,      "E");
    r.Field("icon3",      &RankIconConfig::icon3,      "E");
    r.Field("icon4",      &RankIconConfig::icon4,      "E");
    r.Field("icon5",      &RankIconConfig::icon5,      "E");
    r.Field("obIndexNeo", &RankIconConfig::obIndexNeo, 0);
    r.Field("adjustY",    &RankIconConfig::adjustY,    0);
}

void ConfigRankIcon::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
}

} // namespace KelProject
