/*
 * Ties the names of the look-limit fields to the record's members, and rebuilds the index on
 * IDScene once data is loaded.
 */
#include "foundation/config/ConfigSceneRotate.h"

namespace KelProject {

void ConfigSceneRotateRecord::Describe(VorFramework::RecordLayout<ConfigSceneRotateRecord>& r) {
    r.Field("IDScene", &ConfigSceneRotateRecord::IDScene);
    r.Field("minX",    &ConfigSceneRotateRecord::minX);
    r.Field("maxX",    &ConfigSceneRotateRecord::maxX);
    r.Field("minY",    &ConfigSceneRotateRecord::minY);
    r.Field("maxY",    &ConfigSceneRotateRecord::maxY);
    r.Field("PlayerY", &ConfigSceneRotateRecord::PlayerY);
}

void ConfigSceneRotate::OnDataLoaded() {
    // Name and key type match the FindRecordByIndex call in GetConfigSceneRotateRecordByIDScene;
    // change them together.
    RebuildIndexField<std::uint16_t>("IDScene");
}

} // namespace KelProject
