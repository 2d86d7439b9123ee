#pragma once
// Wave competency per level; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct WaveBattle {
    std::int32_t level = 0;
    std::int32_t wave = 0;
    float competency = 0;

    static void Describe(VorFramework::RecordLayout<WaveBattle>& r);
};

class ConfigWaveBattle : public VorFramework::VorConfigDataTable<WaveBattle> {
public:
    ConfigWaveBattle() : VorConfigDataTable("ConfigWaveBattle") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
