#pragma once
// Achievements: goals with a target count, some looping with a raised target.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KelEnums.h"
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

    // The target: _counter, raised by loop for every loop the profile has done of this achievement, and never
    // below 1 for a looping row. The setter stores _counter.
    std::int32_t counter() const;
    void set_counter(std::int32_t value) { _counter = value; }
    // The same over the other platform's target.
    std::int32_t counterIOS() const;
    void set_counterIOS(std::int32_t value) { _counterIOS = value; }

    static void Describe(VorFramework::RecordLayout<AchievementRecord>& r);
};

class ConfigAchievement : public VorFramework::VorConfigDataTable<AchievementRecord> {
public:
    ConfigAchievement() : VorConfigDataTable("ConfigAchievement") {}

    // The row of the id (index lookup); null when there is none.
    RecordPtr GetAchievement(std::int32_t achievementId) const;
    // The next goal after an achievement: the first row in table order of the same type with a greater id.
    // Past the last one, a looping achievement starts over: its loop count in the profile grows by 1, it leaves
    // the profile's completed list, and the row itself is the answer. Null for the last of a non-looping type,
    // and (with an error line) for an id the table does not hold.
    RecordPtr GetNextAchievementById(std::int32_t achievementId) const;
    // The first row in table order with the type; null when there is none.
    RecordPtr GetFirsttAchievementByType(AchievementType type) const;
    std::int32_t CountAchievementByType(AchievementType type) const;
    // The distinct types, in the order of their first row.
    std::vector<AchievementType> ListOfAchievementType() const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
