#pragma once
// Where environment objects (fuel and liquid-nitrogen tanks) may stand in each battle scene.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// One row of the table.
struct ConfigEnvironmentPositionRecord {
    std::uint16_t ID = 0;
    std::uint16_t IDScene = 0;        // a SceneID value
    float pX = 0;
    float pY = 0;
    float pZ = 0;
    std::int32_t iTypeEnviroment = 0; // 0 fuel tank, 1 liquid nitrogen
    dg::Vector3 position;                                // no column: (pX, pY, pZ)
    eEnvironment typeEnviroment = eEnvironment::FuelTank; // no column: from iTypeEnviroment

    // Fills position and typeEnviroment; a kind number other than 0 and 1 keeps FuelTank.
    void ParseData();
    static void Describe(VorFramework::RecordLayout<ConfigEnvironmentPositionRecord>& r);
};

class ConfigEnvironmentPosition : public VorFramework::VorConfigDataTable<ConfigEnvironmentPositionRecord> {
public:
    ConfigEnvironmentPosition() : VorConfigDataTable("ConfigEnvironmentPosition") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
