#pragma once
// Gifts that travel along routes and their rewards; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// One row of the table.
struct ConfigGiftRouteRecord {
    std::int32_t index = 0;
    float speed = 0;
    float alphaSpeed = 0;
    float timeSpawn = 0;
    float alphaTimeSpawn = 0;

    static void Describe(VorFramework::RecordLayout<ConfigGiftRouteRecord>& r);
};

// One row of the table.
struct ConfigGiftRouteRewardRecord {
    std::int32_t ID = 0;
    std::int32_t Type = 0;  // an eTypeGiftReward number
    std::int32_t value = 0;
    float percent = 0;
    eTypeGiftReward typeGiftReward = eTypeGiftReward::GameMoney; // no column: from Type
    dg::Vector3 position;                                       // no column, not set by the table

    void ParseData() { typeGiftReward = static_cast<eTypeGiftReward>(Type); }
    static void Describe(VorFramework::RecordLayout<ConfigGiftRouteRewardRecord>& r);
};

class ConfigGiftRoute : public VorFramework::VorConfigDataTable<ConfigGiftRouteRecord> {
public:
    ConfigGiftRoute() : VorConfigDataTable("ConfigGiftRoute") {}

protected:
    void OnDataLoaded() override;
};

class ConfigGiftRouteReward : public VorFramework::VorConfigDataTable<ConfigGiftRouteRewardRecord> {
public:
    ConfigGiftRouteReward() : VorConfigDataTable("ConfigGiftRouteReward") {}

    float sumPercent = 0; // the sum of every row's percent, added up at load

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
