#pragma once
// Where environment objects (fuel and liquid-nitrogen tanks) may stand in each battle scene.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/config/VorConfigDataTable.h"
#include "engine/math/Vector.h"
#include "engine/util/SystemRandom.h"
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

    // The scene's rows in table order, in a new list; empty when the scene has none.
    RecordList GetConfigByIDScene(std::int32_t IDScene) const;
    // The number of the scene's rows (the battle record caps its environment objects with it).
    std::int32_t GetMaxNumberEnvironmentInScence(std::int32_t IDScene) const;
    // The next position of the scene's draw without repetition, with the game-state object's generator (passed
    // in). Each scene keeps the rows still to draw; a draw takes one at random, except that the list's last row
    // is only taken when it is alone, so it always ends a cycle. A draw that empties the list refills it, but the
    // scene's very first list is not refilled, so after a first cycle one draw gives nullptr. A scene without
    // rows always gives nullptr.
    RecordPtr GetRadomPosition(std::int32_t IDScene, dg::SystemRandom& random);

    // Scene id -> the rows still to draw in the current cycle; kept for the whole run, emptied by every load.
    std::unordered_map<std::int32_t, RecordList> temp;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
