#pragma once
// What each offer pack contains.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RecommendPackItemRecord {
    std::uint8_t index = 0;     // row key
    std::uint8_t packID = 0;    // 0-based row position of the pack in its family's pack table
    std::string item;           // for boosts: NOLIMITBULLET, NEVERRELOAD, DOUBLECASH or NEVERREPAIR
    std::string type;           // "GUN", "BOOST" ...
    std::string icon;           // for a gun: the gun's picName
    std::int32_t amount = 0;
    std::int32_t totalGold = 0;
    float scale = 0;
    float posX = 0;
    float posY = 0;
    std::string label1;
    float posX1 = 0;
    float posY1 = 0;
    std::string color1;
    std::int32_t size1 = 0;
    std::int32_t depth1 = 0;
    std::string label2;
    float posX2 = 0;
    float posY2 = 0;
    std::string color2;
    std::int32_t size2 = 0;
    std::int32_t depth2 = 0;
    bool hasExclusive = false;
    std::string exImage;
    float exScale = 0;
    float exPosX = 0;
    float exPosY = 0;
    std::int32_t exDimW = 0;
    std::int32_t exDimH = 0;
    std::int32_t exDepth = 0;
    std::string labelDes;
    float desScale = 0;
    float desPosX = 0;
    float desPosY = 0;
    float desRotX = 0;
    float desRotY = 0;
    float desRotZ = 0;
    std::int32_t desAlign = 0;
    std::string desColor;
    std::int32_t desSize = 0;
    float desArrowPosX = 0;
    float desArrowPosY = 0;
    bool hasEventLabel = false;
    std::string eventName;

    static void Describe(VorFramework::RecordLayout<RecommendPackItemRecord>& r);
};

class ConfigRecommendPackItem : public VorFramework::VorConfigDataTable<RecommendPackItemRecord> {
public:
    ConfigRecommendPackItem() : VorConfigDataTable("ConfigRecommendPackItem") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
