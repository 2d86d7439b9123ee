#pragma once
// An older offer family with the same file format; never loaded.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"
#include "foundation/config/ConfigRecommend.h"
#include "foundation/config/ConfigRecommendPack.h"

namespace KelProject {

// The older family shares the columns of the current offer and pack rows.
using PromosRecord_ = RecommendRecord;
using PromoPackRecord_ = RecommendPackRecord;

// One row of the table.
struct PromoPackItemRecord_ {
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
    std::int32_t exDepth = 0;
    std::string labelDes;
    float desPosX = 0;
    float desPosY = 0;
    std::string desColor;
    std::int32_t desSize = 0;
    float desArrowPosX = 0;
    float desArrowPosY = 0;

    static void Describe(VorFramework::RecordLayout<PromoPackItemRecord_>& r);
};

class ConfigPromos : public VorFramework::VorConfigDataTable<PromosRecord_> {
public:
    ConfigPromos() : VorConfigDataTable("ConfigPromos") {}

protected:
    void OnDataLoaded() override;
};

class ConfigPromoPack : public VorFramework::VorConfigDataTable<PromoPackRecord_> {
public:
    ConfigPromoPack() : VorConfigDataTable("ConfigPromoPack") {}

protected:
    void OnDataLoaded() override;
};

class ConfigPromoPackItem : public VorFramework::VorConfigDataTable<PromoPackItemRecord_> {
public:
    ConfigPromoPackItem() : VorConfigDataTable("ConfigPromoPackItem") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
