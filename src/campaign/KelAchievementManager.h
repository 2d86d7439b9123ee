#pragma once
// The achievements of the start-up scene. The first entry to the map starts it, first of the progression
// managers. Each objective type counts in the profile; the type's current achievement is its first row the
// player has not collected, and it completes (once a run) when the count reaches the row's target. Counts live
// for the run only, and a count reported before Init, or of a type the table does not use, is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"
#include "foundation/ManualSingletonMono.h"
#include "foundation/config/ConfigAchievement.h"

namespace KelProject {

class KelAchievementManager : public ManualSingletonMono<KelAchievementManager> {
public:
    static void Describe(dg::Fields& f);

    // Prepares the achievement counts (the first entry to the map): a zero count and a cleared flag for every
    // type of the table, and rows already reached marked complete without an announcement.
    virtual void Init();

    // The first row of the type, in table order, that the player has not collected; null when there is none.
    static ConfigAchievement::RecordPtr GetCurrAchievementByType(AchievementType type);
    // A reported count: adds to the type's count, marks the type counted, then the completion check.
    void _Counter(AchievementType type, std::int32_t countAdd = 1);
    // The same without marking the type counted.
    void Counter(AchievementType type, std::int32_t countAdd = 1);
    // The type's current row when it is still open and its count has reached the row's target; else null.
    ConfigAchievement::RecordPtr GetCompleteAchi(AchievementType type) const;
    // Records the row complete for this run and announces it (KelSystem's AchievementComplete).
    void CompleteAchi(AchievementType type, const AchievementRecord& row);
    // Neither collected nor completed in this run.
    bool IsActivedAchie(std::int32_t achievementId) const;

    std::shared_ptr<ConfigAchievement> configAchie;  // the table; ConfigManager's when not set
    std::vector<std::int32_t> achieveComplete;        // ids completed in this run

private:
    // Adds to the count of a type the profile counts; false when it does not (before Init).
    bool Add(AchievementType type, std::int32_t countAdd);
    void CheckComplete(AchievementType type);
};

} // namespace KelProject
