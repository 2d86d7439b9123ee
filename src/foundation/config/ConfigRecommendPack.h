#pragma once
// Offer packs with their price labels and view layout.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RecommendPackRecord {
    std::uint8_t index = 0;           // row key
    std::uint8_t promoType = 0;       // the offer (pack) id this row describes
    float posX = 0;
    float posY = 0;
    std::int32_t sizeX = 0;
    std::int32_t sizeY = 0;
    std::uint8_t purchaseId = 0;
    std::string name;
    std::int32_t balanceUserType = 0;
    float price = 0;                  // the pack's price
    std::string fakePrice;
    float fPosX = 0;
    float fPosY = 0;
    std::string fColor;
    std::int32_t fSize = 0;
    bool hasArrow = false;
    float aPosX = 0;
    float aPosY = 0;
    float aScale = 0;
    std::string label1;
    float posX1 = 0;
    float posY1 = 0;
    std::string color1;
    std::int32_t size1 = 0;
    std::string label2;
    float posX2 = 0;
    float posY2 = 0;
    std::string color2;
    std::int32_t size2 = 0;

    static void Describe(VorFramework::RecordLayout<RecommendPackRecord>& r);
};

class ConfigRecommendPack : public VorFramework::VorConfigDataTable<RecommendPackRecord> {
public:
    ConfigRecommendPack() : VorConfigDataTable("ConfigRecommendPack") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
