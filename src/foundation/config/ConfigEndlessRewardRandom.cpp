/*
 * Binds the columns of the random reward table to record fields and indexes the rows by Id after a
 * load. The option lists and the roll walk rows in order and do not use this index.
 */
#include "foundation/config/ConfigEndlessRewardRandom.h"

namespace KelProject {

void ConfigEndlessRewardRandomRecord::Describe(VorFramework::RecordLayout<ConfigEndlessRewardRandomRecord>& r) {
    r.Field("Id",       &ConfigEndlessRewardRandomRecord::Id);
    r.Field("Option",   &ConfigEndlessRewardRandomRecord::Option);
    r.Field("Rate",     &ConfigEndlessRewardRandomRecord::Rate);
    r.Field("IdItem",   &ConfigEndlessRewardRandomRecord::IdItem);
    r.Field("ItemName", &ConfigEndlessRewardRandomRecord::ItemName);
    r.Field("GunId",    &ConfigEndlessRewardRandomRecord::GunId);
    r.Field("Number",   &ConfigEndlessRewardRandomRecord::Number);
}

void ConfigEndlessRewardRandom::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("Id");
}

} // namespace KelProject
