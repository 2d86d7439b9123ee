/*
 * Pairs the armour columns with the record's members and indexes the loaded rows by ID.
 * GetConfigPlayerRecordByID searches that index, so it can find rows only after OnDataLoaded has
 * run.
 */
#include "foundation/config/ConfigPlayerArmor.h"

namespace KelProject {

void ConfigPlayerArmorRecord::Describe(VorFramework::RecordLayout<ConfigPlayerArmorRecord>& r) {
    r.Field("ID",          &ConfigPlayerArmorRecord::ID);
    r.Field("name",        &ConfigPlayerArmorRecord::name);
    r.Field("price",       &ConfigPlayerArmorRecord::price);
    r.Field("iTypePrice",  &ConfigPlayerArmorRecord::iTypePrice);
    r.Field("armor",       &ConfigPlayerArmorRecord::armor);
    r.Field("image",       &ConfigPlayerArmorRecord::image);
    r.Field("treeUpgrade", &ConfigPlayerArmorRecord::treeUpgrade);
}

void ConfigPlayerArmor::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("ID");
}

} // namespace KelProject
