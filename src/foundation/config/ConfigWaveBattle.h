#pragma once
// Wave competency per level; never loaded.
#include <cstdint>
#include <memory>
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

    // Every row of the level in table order (the index's list); nullptr when the level has none.
    std::shared_ptr<RecordList> GetWaveBattle(std::int32_t level) const {
        return FindRecordsByIndex<std::int32_t>("level", level);
    }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
