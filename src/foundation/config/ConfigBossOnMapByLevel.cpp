/*
 * Binds the boss table's columns to record fields and, after loading, indexes level under the
 * 8-bit key type that GetConfigByLevel searches with.
 */
#include "foundation/config/ConfigBossOnMapByLevel.h"

namespace KelProject {

void BossOnMapByLevelConfig::Describe(VorFramework::RecordLayout<BossOnMapByLevelConfig>& r) {
    r.Field("level",        &BossOnMapByLevelConfig::level);
    r.Field("levelPlayer",  &BossOnMapByLevelConfig::levelPlayer);
    r.Field("battleInfoID", &BossOnMapByLevelConfig::battleInfoID);
}

void ConfigBossOnMapByLevel::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("level");
}

} // namespace KelProject
