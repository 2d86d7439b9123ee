/*
 * Pairs the scene name columns with their members and indexes the rows by tt; the random draw goes
 * by row position instead.
 */
#include "foundation/config/ConfigOBRandomScene.h"

namespace KelProject {

void OBRandomSceneConfig::Describe(VorFramework::RecordLayout<OBRandomSceneConfig>& r) {
    r.Field("tt",   &OBRandomSceneConfig::tt);
    r.Field("name", &OBRandomSceneConfig::name);
    r.AllowComments();
}

void ConfigOBRandomScene::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("tt");
}

} // namespace KelProject
