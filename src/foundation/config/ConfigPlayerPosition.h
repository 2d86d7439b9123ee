#pragma once
// Where the player stands in each battle scene and the yaw angles of the turn buttons.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigPlayerPositionRecord {
    std::uint16_t PlayerPosId = 0;
    std::uint16_t SceneId = 0;
    std::uint16_t PosIndex = 0;
    float PosX = 0;
    float PosY = 0;
    float PosZ = 0;
    float RotateMinX = 0;
    float RotateMaxX = 0;
    float RotateMinY = 0;
    float RotateMaxY = 0;
    float PlayerY = 0;
    float SwitchL = 0;
    float SwitchM = 0;
    float SwitchR = 0;

    static void Describe(VorFramework::RecordLayout<ConfigPlayerPositionRecord>& r);
};

class ConfigPlayerPosition : public VorFramework::VorConfigDataTable<ConfigPlayerPositionRecord> {
public:
    ConfigPlayerPosition() : VorConfigDataTable("ConfigPlayerPosition") {}

    RecordPtr GetConfigPlayerPosRecordById(std::uint16_t id) const {
        return FindRecordByIndex<std::uint16_t>("PlayerPosId", id);
    }
    // The first row (table order) standing in that scene at that position index; nullptr when none does.
    RecordPtr GetConfigBySceneId(std::int32_t sceneid, std::int32_t pos) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
