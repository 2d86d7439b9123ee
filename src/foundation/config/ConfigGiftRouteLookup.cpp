/*
 * Gives the routes as a map and draws route rewards by weight, with an optional chance roll before
 * the draw.
 */
#include "foundation/config/ConfigGiftRoute.h"

#include "foundation/config/WeightedGiftDraw.h"
#include "game/KelSystem.h"

namespace KelProject {

std::optional<std::map<std::int32_t, ConfigGiftRoute::RecordPtr>> ConfigGiftRoute::GetDicRecord() const {
    // An empty table gives no map at all, so a caller has to test the result before using it.
    if (isEmpty()) return std::nullopt;
    std::map<std::int32_t, RecordPtr> result;
    for (const RecordPtr& row : records()) result[row->index] = row;
    return result;
}

ConfigGiftRouteReward::RecordPtr ConfigGiftRouteReward::GetRadomReward() const {
    return DrawGiftRow(*this, sumPercent, KelSystem::SharedRandom());
}

ConfigGiftRouteReward::RecordPtr ConfigGiftRouteReward::GetRewardByDraw(std::int32_t r) const {
    return GiftRowByDraw(*this, r);
}

ConfigGiftRouteReward::RecordPtr ConfigGiftRouteReward::GetRadomZombieGiftReward(float percent) const {
    const std::int32_t r = KelSystem::SharedRandom().Next(0, 100);
    // r is a whole number from 0 to 99, so a negative percent never passes and 99 or more always
    // does. A pass can still end in null when the table is empty.
    if (percent < static_cast<float>(r)) return nullptr;
    return GetRadomReward();
}

} // namespace KelProject
