/*
 * Resolves a level in three steps: the table's row, a row made earlier, then a new row derived
 * from the last level and the loop row.
 */
#include "foundation/config/ConfigLevelUp.h"

#include <string>

#include "engine/core/Log.h"
#include "foundation/config/ConfigIndexLookup.h"

namespace KelProject {

ConfigLevelUp::RecordPtr ConfigLevelUp::GetConfigByLevel(std::int32_t level) {
    if (RecordPtr row = FindByIndexOrNull<std::uint8_t>(*this, "level", level)) return row;
    if (auto made = dicConfigLoop.find(level); made != dicConfigLoop.end()) return made->second;

    RecordPtr last = FindByIndexOrNull<std::uint8_t>(*this, "level", maxLevelConfig);
    if (!last) {
        dg::Debug::LogError("ConfigLevelUp: no level " + std::to_string(level) +
                            ": the table does not hold its last level " + std::to_string(maxLevelConfig));
        return nullptr;
    }
    // Works on a copy, since writing through last would change the table's own row.
    RecordPtr made = last->CloneMe();
    made->level = static_cast<std::uint8_t>(level);
    if (configLoop) {
        // With last level 50 paying 1000 and a loop row of 200, level 53 pays 1000 + 200 * 3 =
        // 1600. The 64-bit sum cannot overflow before the range test.
        const std::int64_t money = made->gameMoney +
            static_cast<std::int64_t>(configLoop->gameMoney) * (static_cast<std::int64_t>(level) - maxLevelConfig);
        made->gameMoney = money < 0 || money > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(money);
    }
    // Keyed by the full int: level 300 keeps its own entry although its level field reads 44.
    dicConfigLoop[level] = made;
    return made;
}

} // namespace KelProject
