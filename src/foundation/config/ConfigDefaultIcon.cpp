/*
 * Binds the default icon columns to record fields and, after loading, indexes the rows by id as an
 * 8-bit key for GetConfigByID.
 */
#include "foundation/config/ConfigDefaultIcon.h"

namespace KelProject {

void DefaultIconConfig::Describe(VorFramework::RecordLayout<DefaultIconConfig>& r) {
    r.Field("id",         &DefaultIconConfig::id);
    r.Field("iconID",     &DefaultIconConfig::iconID);
    r.Field("nameMapID",  &DefaultIconConfig::nameMapID);
    r.Field("idPosition", &DefaultIconConfig::idPosition);
}

void ConfigDefaultIcon::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("id");
}

} // namespace KelProject
