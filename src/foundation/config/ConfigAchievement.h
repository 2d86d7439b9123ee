#pragma once
// Achievements: goals with a target count, some looping with a raised target.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct AchievementRecord {
    std::int32_t achievementId = 0;
    std::uint16_t nameId = 0;        // text id of the name
    std::uint16_t descId = 0;        // text id of the description
    std::uint8_t objectiveType = 0;  // an AchievementType number
    std::int32_t _counter = 0;       // target count
    std::int32_t _counterIOS = 0;
    std::uint8_t IdObject = 0;
    std::int32_t IdObjectName = 0;
    std::string IdGoogleAchi;        // play-games achievement id
    std::uint8_t rewardGold = 0;
    std::string iconName;
    std::uint8_t skull = 0;
    bool isFeedFB = false;
    std::int32_t feedFBPayMoney = 0;
    std::int32_t loop = 0;           // target step per loop; 0: no loop

    static void Describe(VorFramework::RecordLayout<AchievementRecord>& r);
};

class ConfigAchievement : public VorFramework::VorConfigDataTable<AchievementRecord> {
public:
    ConfigAchievement() : VorConfigDataTable("ConfigAchievement") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
