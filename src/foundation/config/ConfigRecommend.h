#pragma once
// Offer rows: which offers exist, for which user type, in what order and for how long.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct RecommendRecord {
    std::int32_t id = 0;          // offer id
    std::int32_t curUserType = 0; // the UserType this row belongs to
    std::string name;
    std::string title1;
    float posX1 = 0;
    float posY1 = 0;
    std::string color1;
    std::int32_t size1 = 0;
    std::string title2;
    float posX2 = 0;
    float posY2 = 0;
    std::string color2;
    std::int32_t size2 = 0;
    std::string title3;
    float posX3 = 0;
    float posY3 = 0;
    std::string color3;
    std::int32_t size3 = 0;
    std::string title4;
    float posX4 = 0;
    float posY4 = 0;
    std::string color4;
    std::int32_t size4 = 0;
    std::int32_t nextPromo = 0;   // the offer that follows for the same user type
    std::int32_t userType1 = 0;
    std::int32_t userType2 = 0;
    std::int64_t lifeTime = 0;    // seconds the offer stays open once shown
    std::int64_t alertTime = 0;
    std::int64_t delayTime = 0;   // seconds of pause after the offer

    static void Describe(VorFramework::RecordLayout<RecommendRecord>& r);
};

class ConfigRecommend : public VorFramework::VorConfigDataTable<RecommendRecord> {
public:
    ConfigRecommend() : VorConfigDataTable("ConfigRecommed") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
