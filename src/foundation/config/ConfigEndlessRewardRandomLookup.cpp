/*
 * Builds a gun's option list, rolls one row from such a list, and shifts rates for a cheat. The
 * lists hold the table's own row pointers, so a rate changed by the cheat also changes in lists
 * built earlier.
 */
#include "foundation/config/ConfigEndlessRewardRandom.h"

#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"

namespace KelProject {

ConfigEndlessRewardRandom::RecordList ConfigEndlessRewardRandom::GetRewardRandomByGunId(std::int32_t gunid) const {
    // The three starter guns have no rows of their own.
    if (gunid == 1 || gunid == 2 || gunid == 9) gunid = 4;
    RecordList result;
    std::int32_t option = 1;
    for (const RecordPtr& row : records()) {
        // The option number moves on only after a match, so table order matters: rows with options
        // 1, 3, 2 give the list 1, 2, and a missing option 2 keeps out every later one.
        if (row->Option == option && (row->GunId == 0 || row->GunId == gunid)) {
            result.push_back(row);
            ++option;
        }
    }
    return result;
}

ConfigEndlessRewardRandom::RecordPtr ConfigEndlessRewardRandom::GetRandomRewardInList(const RecordList& rewardlist) {
    if (rewardlist.empty()) {
        dg::Debug::LogError("ConfigEndlessRewardRandom: no reward to roll from an empty option list");
        return nullptr;
    }
    std::int32_t pool = 100;
    for (const RecordPtr& row : rewardlist) {
        // With rates 30, 50, 20 the first row wins on 0 to 29 out of 100 and the second on 0 to 49
        // out of 70, a chance of 0.7 * 50 / 70 = 50 percent.
        const std::int32_t r = dg::Random::Range(0, pool); // 0 once the pool is spent
        pool -= row->Rate;
        if (r < row->Rate) return row;
    }
    CDebug::LogY("caculate random reward failed, return item 0");
    return rewardlist.front();
}

void ConfigEndlessRewardRandom::CheatBoostReward() {
    for (const RecordPtr& row : records()) {
        // The cast keeps the low 8 bits: 10 - 25 is stored as 241, and the + 25 of
        // UnCheatBoostReward wraps that back to 10.
        if (row->Option == 1 || row->Option == 2) row->Rate = static_cast<std::uint8_t>(row->Rate - 25);
        else if (row->Option == 8 || row->Option == 9) row->Rate = static_cast<std::uint8_t>(row->Rate + 25);
    }
}

// Undoes exactly one CheatBoostReward. No flag records the boost, so the calls have to be paired.
void ConfigEndlessRewardRandom::UnCheatBoostReward() {
    for (const RecordPtr& row : records()) {
        if (row->Option == 1 || row->Option == 2) row->Rate = static_cast<std::uint8_t>(row->Rate + 25);
        else if (row->Option == 8 || row->Option == 9) row->Rate = static_cast<std::uint8_t>(row->Rate - 25);
    }
}

} // namespace KelProject
