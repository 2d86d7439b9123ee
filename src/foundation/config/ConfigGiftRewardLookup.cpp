/*
 * Draws battle gifts by handing the table, its percent total and the generator shared through
 * KelSystem to the weighted draw helpers, and builds the fixed event reward.
 */
#include "foundation/config/ConfigGiftReward.h"

#include <memory>

#include "foundation/config/WeightedGiftDraw.h"
#include "game/KelSystem.h"

namespace KelProject {

ConfigGiftReward::RecordPtr ConfigGiftReward::GetRadomReward() const { return DrawGiftRow(*this, sumPercent, KelSystem::SharedRandom()); }

ConfigGiftReward::RecordPtr ConfigGiftReward::GetRewardByDraw(std::int32_t r) const { return GiftRowByDraw(*this, r); }

ConfigGiftReward::RecordList ConfigGiftReward::GetRadomZombieGiftReward(float) const { return {}; }

ConfigGiftReward::RecordPtr ConfigGiftReward::GetEventReward() {
    auto reward = std::make_shared<ConfigGiftRewardRecord>();
    // Only the enum is set and the raw Type stays 0, so a caller has to read typeGiftReward to
    // recognise this reward.
    reward->typeGiftReward = eTypeGiftReward::Event;
    reward->value = 1;
    return reward;
}

} // namespace KelProject
