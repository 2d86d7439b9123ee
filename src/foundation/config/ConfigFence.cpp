/*
 * Describes the fence columns and indexes the rows by idFence, the key that GetFenceBygId looks
 * up.
 */
#include "foundation/config/ConfigFence.h"

namespace KelProject {

void FenceConfig::Describe(VorFramework::RecordLayout<FenceConfig>& r) {
    r.Field("idFence", &FenceConfig::idFence);
    r.Field("HP",      &FenceConfig::HP);
}

void ConfigFence::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("idFence");
}

} // namespace KelProject
