#pragma once
// Walking step lengths; never loaded. Two header lines.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct StepDistance {
    std::int32_t id = 0;         // zombieType * 100 + animType * 10 + speedType
    std::int32_t zombieType = 0;
    std::int32_t animType = 0;   // an AnimMovingType
    std::int32_t speedType = 0;  // a SpeedMovingType
    float distance = 0;
    float time = 0;

    static void Describe(VorFramework::RecordLayout<StepDistance>& r);
};

class ConfigStepDistance : public VorFramework::VorConfigDataTable<StepDistance> {
public:
    ConfigStepDistance() : VorConfigDataTable("ConfigStepDistance") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
