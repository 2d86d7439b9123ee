#pragma once
// How far the player may look around in each battle scene.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct ConfigSceneRotateRecord {
    std::uint16_t IDScene = 0;
    float minX = 0;            // look limits, degrees
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    float PlayerY = 0;

    static void Describe(VorFramework::RecordLayout<ConfigSceneRotateRecord>& r);
};

class ConfigSceneRotate : public VorFramework::VorConfigDataTable<ConfigSceneRotateRecord> {
public:
    ConfigSceneRotate() : VorConfigDataTable("ConfigSceneRotate") {}

    // The scene's look limits; nullptr when absent.
    RecordPtr GetConfigSceneRotateRecordByIDScene(std::uint16_t IDScene) const {
        return FindRecordByIndex<std::uint16_t>("IDScene", IDScene);
    }

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
