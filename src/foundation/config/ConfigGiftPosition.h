#pragma once
// Where gifts may stand in each battle scene; never loaded.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"
#include "engine/util/SystemRandom.h"

namespace KelProject {

// One row of the table.
struct ConfigGiftPositionRecord {
    std::int32_t ID = 0;
    std::int32_t IDScene = 0;
    float pX = 0;
    float pY = 0;
    float pZ = 0;
    dg::Vector3 position; // no column: (pX, pY, pZ)

    void ParseData() { position = dg::Vector3(pX, pY, pZ); }
    static void Describe(VorFramework::RecordLayout<ConfigGiftPositionRecord>& r);
};

class ConfigGiftPosition : public VorFramework::VorConfigDataTable<ConfigGiftPositionRecord> {
public:
    ConfigGiftPosition() : VorConfigDataTable("ConfigGiftPosition") {}

    // As the environment table's lookups (ConfigEnvironmentPosition.h). Nothing calls them.
    RecordList GetConfigByIDScene(std::int32_t iDScene) const;
    RecordPtr GetRadomPosition(std::int32_t iDScene, dg::SystemRandom& random);

    std::unordered_map<std::int32_t, RecordList> temp;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
