/*
 * Binds the combo table's columns to record fields. After each load it indexes the rows by ID and
 * runs ParseData on them, since eSound has no column to fill it.
 */
#include "foundation/config/ConfigCombo.h"

namespace KelProject {

void ConfigComboRecord::Describe(VorFramework::RecordLayout<ConfigComboRecord>& r) {
    r.Field("ID",          &ConfigComboRecord::ID);
    r.Field("from",        &ConfigComboRecord::from);
    r.Field("Description", &ConfigComboRecord::Description);
    r.Field("gold",        &ConfigComboRecord::gold);
    r.Field("sound",       &ConfigComboRecord::sound);
}

void ConfigCombo::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("ID");
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject
