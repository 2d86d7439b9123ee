/*
 * Binds the hint columns to their fields and, once the rows are in, indexes them by id for Get.
 */
#include "foundation/config/ConfigHints.h"

namespace KelProject {

void HintConfig::Describe(VorFramework::RecordLayout<HintConfig>& r) {
    r.Field("id",         &HintConfig::id);
    r.Field("strHint",    &HintConfig::strHint);
    r.Field("strHintLoc", &HintConfig::strHintLoc);
}

void ConfigHints::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
}

} // namespace KelProject
