#pragma once
// Scene names to draw from; never loaded.
#include <cstdint>
#include <string>

#include "engine/util/SystemRandom.h"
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

    // The name of a row drawn uniformly with the table's own generator; "", with an error line, for an empty
    // table.
    std::string GetRandomName();

    dg::SystemRandom ran; // the table's own generator, seeded from the clock when the table is made

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
