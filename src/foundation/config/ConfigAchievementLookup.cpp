/*
 * Answers achievement queries by combining table rows with the player's profile. Targets of
 * looping rows depend on the loop count stored there, and moving past the last goal of a looping
 * type raises that count. Lookups by id use the index, while lookups by type scan the rows in
 * table order.
 */
#include "foundation/config/ConfigAchievement.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigIndexLookup.h"
#include "foundation/config/LoopTarget.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

namespace {

// Without a profile, or without an entry for the id, the count is 0, so targets can be read before
// a profile exists.
std::int32_t AchievementLoops(std::int32_t achievementId) {
    const UserData* data = KelSystem::Profile();
    if (!data) return 0;
    const std::int32_t* loops = data->achievementLoopCount.get(achievementId);
    return loops ? *loops : 0;
}

} // namespace

std::int32_t AchievementRecord::counter() const {
    return loop == 0 ? _counter : LoopTarget(_counter, loop, AchievementLoops(achievementId));
}

std::int32_t AchievementRecord::counterIOS() const {
    return loop == 0 ? _counterIOS : LoopTarget(_counterIOS, loop, AchievementLoops(achievementId));
}

ConfigAchievement::RecordPtr ConfigAchievement::GetAchievement(std::int32_t achievementId) const {
    return FindByIndexOrNull<std::int32_t>(*this, "achievementId", achievementId);
}

// Although const, this can change the profile: every call that reaches the loop branch counts
// another loop, so it is not a harmless query to repeat.
ConfigAchievement::RecordPtr ConfigAchievement::GetNextAchievementById(std::int32_t achievementId) const {
    RecordPtr current = GetAchievement(achievementId);
    if (!current) {
        dg::Debug::LogError("ConfigAchievement: no achievement " + std::to_string(achievementId) +
                            " to follow; no next goal");
        return nullptr;
    }
    // The scan starts at the top each time and does not sort. For rows of one type in the order 3,
    // 7, 5, the answer after 3 is 7, and after 5 it is 7 again.
    for (const RecordPtr& row : records()) {
        if (row->objectiveType == current->objectiveType && row->achievementId > current->achievementId) return row;
    }
    if (current->loop == 0) return nullptr;
    // The last goal of a looping type starts over with a higher target.
    if (UserData* data = KelSystem::Profile()) {
        std::int32_t& loops = data->achievementLoopCount[achievementId];
        loops = dg::SatAdd(loops, 1);
        if (data->listAchievedId) {
            auto& achieved = *data->listAchievedId;
            auto it = std::find(achieved.begin(), achieved.end(), achievementId);
            // Only the first entry with the id is removed; the check is needed because erasing
            // end() is undefined.
            if (it != achieved.end()) achieved.erase(it);
        }
    }
    // The same row is returned, but its counter() now reads the new loop count.
    return current;
}

ConfigAchievement::RecordPtr ConfigAchievement::GetFirsttAchievementByType(AchievementType type) const {
    for (const RecordPtr& row : records()) {
        // The stored byte is compared as a 32-bit number, so a type value outside 0 to 255 matches
        // no row.
        if (row->objectiveType == static_cast<std::int32_t>(type)) return row;
    }
    return nullptr;
}

std::int32_t ConfigAchievement::CountAchievementByType(AchievementType type) const {
    return static_cast<std::int32_t>(std::count_if(records().begin(), records().end(), [type](const RecordPtr& row) {
        return row->objectiveType == static_cast<std::int32_t>(type);
    }));
}

std::vector<AchievementType> ConfigAchievement::ListOfAchievementType() const {
    std::vector<AchievementType> types;
    for (const RecordPtr& row : records()) {
        const auto type = static_cast<AchievementType>(row->objectiveType);
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return types;
}

} // namespace KelProject
