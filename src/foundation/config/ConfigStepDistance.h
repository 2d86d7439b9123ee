#pragma once
// Walking step lengths; never loaded. Two header lines.
#include <cstdint>
#include <optional>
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

    RecordPtr GetStepDistance(std::int32_t id) const { return FindRecordByIndex<std::int32_t>("id", id); }
    // The row of id zombieType x 100 + animType x 10 + speedType; nullptr when there is none.
    RecordPtr GetStepDistancebyTypes(std::int32_t zombieType, std::int32_t animType, std::int32_t speedType) const;
    // distance / time of that row (0 for a time of 0); nothing, with an error line, when the row is missing.
    std::optional<float> GetSpeed(std::int32_t zombieType, std::int32_t animType, std::int32_t speedType) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
