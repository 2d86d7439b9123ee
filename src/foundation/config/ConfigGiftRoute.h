#pragma once
// Gifts that travel along routes and their rewards; never loaded.
#include <cstdint>
#include <map>
#include <optional>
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

    // A new map from index to row (a repeated index keeps the later row); nullopt for an empty table.
    std::optional<std::map<std::int32_t, RecordPtr>> GetDicRecord() const;

protected:
    void OnDataLoaded() override;
};

class ConfigGiftRouteReward : public VorFramework::VorConfigDataTable<ConfigGiftRouteRewardRecord> {
public:
    ConfigGiftRouteReward() : VorConfigDataTable("ConfigGiftRouteReward") {}

    float sumPercent = 0; // the sum of every row's percent, added up at load

    // As ConfigGiftReward: a weighted draw in [0, sumPercent without its fraction); null for an empty table.
    RecordPtr GetRadomReward() const;
    RecordPtr GetRewardByDraw(std::int32_t r) const;
    // A reward with the chance percent in 100: a draw r in [0, 100), nothing when percent < r, else a weighted draw.
    RecordPtr GetRadomZombieGiftReward(float percent) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
