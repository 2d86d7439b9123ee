/*
 * Loads gift positions in three steps: forget the per-scene draw lists, index the rows by ID, then
 * build each row's vector.
 */
#include "foundation/config/ConfigGiftPosition.h"

namespace KelProject {

void ConfigGiftPositionRecord::Describe(VorFramework::RecordLayout<ConfigGiftPositionRecord>& r) {
    r.Field("ID",      &ConfigGiftPositionRecord::ID);
    r.Field("IDScene", &ConfigGiftPositionRecord::IDScene);
    r.Field("pX",      &ConfigGiftPositionRecord::pX);
    r.Field("pY",      &ConfigGiftPositionRecord::pY);
    r.Field("pZ",      &ConfigGiftPositionRecord::pZ);
}

void ConfigGiftPosition::OnDataLoaded() {
    temp.clear(); // the draws hold the previous load's rows
    RebuildIndexField<std::int32_t>("ID");
    // position has no column, so without this pass it would stay at its default.
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject
