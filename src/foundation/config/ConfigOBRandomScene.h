#pragma once
// Scene names to draw from; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct OBRandomSceneConfig {
    std::int32_t tt = 0;
    std::string name;

    static void Describe(VorFramework::RecordLayout<OBRandomSceneConfig>& r);
};

class ConfigOBRandomScene : public VorFramework::VorConfigDataTable<OBRandomSceneConfig> {
public:
    ConfigOBRandomScene() : VorConfigDataTable("ConfigOBRandomScene") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
