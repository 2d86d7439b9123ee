#pragma once
// Hit points of fences; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct FenceConfig {
    std::int32_t idFence = 0;
    std::int32_t HP = 0;

    static void Describe(VorFramework::RecordLayout<FenceConfig>& r);
};

class ConfigFence : public VorFramework::VorConfigDataTable<FenceConfig> {
public:
    ConfigFence() : VorConfigDataTable("ConfigFence") {}

    RecordPtr GetFenceBygId(std::int32_t idFence) const { return FindRecordByIndex<std::int32_t>("idFence", idFence); }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
