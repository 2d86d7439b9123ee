/*
 * Finds the reward of an endless wave, either as the whole row through the Wave index or as its
 * two amounts through a scan.
 */
#include "foundation/config/ConfigEndlessReward.h"

#include <algorithm>

#include "foundation/KelDefine.h"
#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigEndlessReward::RecordPtr ConfigEndlessReward::GetConfigByWave(std::int32_t wave) const {
    return FindByIndexOrNull<std::int32_t>(*this, "Wave", wave);
}

bool ConfigEndlessReward::GetRewardByWave(std::int32_t wave, std::int32_t& gold, std::int32_t& cash) const {
    // Only the upper end is capped: wave 60 looks for row 45, while 0 or a negative wave is
    // searched as it is. GetConfigByWave does not cap at all.
    const std::int32_t w = std::min(wave, KelDefine::NUM_OF_ENDLESS_WAVE);
    for (const RecordPtr& row : records()) {
        if (row->Wave != w) continue;
        gold = row->FirstRewardGold;
        cash = row->RewardCash;
        return true;
    }
    return false;
}

} // namespace KelProject
