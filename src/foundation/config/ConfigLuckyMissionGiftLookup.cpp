/*
 * Draws the lucky gifts in one pass over the table, so earlier rows have first claim on the four
 * places and on their gift type.
 */
#include "foundation/config/ConfigLuckyMissionGift.h"

#include <algorithm>
#include <vector>

#include "engine/util/SystemRandom.h"
#include "game/KelSystem.h"

namespace KelProject {

ConfigLuckyMissionGift::RecordList ConfigLuckyMissionGift::GetRandomListLuckyMissionGift() const {
    RecordList result;
    std::vector<eTypeLuckyGift> taken;
    for (const RecordPtr& row : records()) {
        if (result.size() >= 4) break;
        // A percent of 25 passes for r from 0 to 24 and fails from 25. The draw comes before the
        // type check, so a row whose type is taken still uses up a number.
        const std::int32_t r = KelSystem::SharedRandom().Next() % 100;
        if (row->percent > static_cast<float>(r) &&
            std::find(taken.begin(), taken.end(), row->typeGift) == taken.end()) {
            result.push_back(row);
            taken.push_back(row->typeGift);
        }
    }
    return result;
}

} // namespace KelProject
