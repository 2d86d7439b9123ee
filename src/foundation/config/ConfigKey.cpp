/*
 * Binds the id, label and text columns of the key table and indexes the loaded rows by paramId.
 */
#include "foundation/config/ConfigKey.h"

namespace KelProject {

void KeyParam::Describe(VorFramework::RecordLayout<KeyParam>& r) {
    r.Field("paramId", &KeyParam::paramId);
    r.Field("name",    &KeyParam::name);
    r.Field("key",     &KeyParam::key);
    r.AllowComments();
}

void ConfigKey::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("paramId");
}

} // namespace KelProject
