/*
 * Pairs the parameter columns with their members and builds the paramId index that GetValue
 * searches after loading.
 */
#include "foundation/config/ConfigParam.h"

namespace KelProject {

void Param::Describe(VorFramework::RecordLayout<Param>& r) {
    r.Field("paramId", &Param::paramId);
    r.Field("name",    &Param::name);
    r.Field("value",   &Param::value);
    r.AllowComments();
}

void ConfigParam::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("paramId");
}

} // namespace KelProject
