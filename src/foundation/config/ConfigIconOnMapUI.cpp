/*
 * Binds the icon columns to their fields and indexes the loaded rows by iconID.
 */
#include "foundation/config/ConfigIconOnMapUI.h"

namespace KelProject {

void IconOnMapUIConfig::Describe(VorFramework::RecordLayout<IconOnMapUIConfig>& r) {
    r.Field("iconID",     &IconOnMapUIConfig::iconID);
    r.Field("funcAction", &IconOnMapUIConfig::funcAction);
    r.Field("type",       &IconOnMapUIConfig::type);
    r.Field("iconName",   &IconOnMapUIConfig::iconName);
}

void ConfigIconOnMapUI::OnDataLoaded() {
    // The key type matches the iconID field and the one GetConfigByID looks up with.
    RebuildIndexField<std::uint8_t>("iconID");
}

} // namespace KelProject
