#pragma once
// The weighted draw of the two gift reward tables: a random number against the running sum of the rows' percents.
#include <cstdint>

#include "engine/util/Numbers.h"
#include "engine/util/SystemRandom.h"

namespace KelProject {

// The row whose band of the running sum of percents holds r (sum <= r < sum + percent), or null.
template <class Table>
typename Table::RecordPtr GiftRowByDraw(const Table& table, std::int32_t r) {
    float sum = 0;
    for (const auto& row : table.records()) {
        if (sum <= static_cast<float>(r) && static_cast<float>(r) < sum + row->percent) return row;
        sum += row->percent;
    }
    return nullptr;
}

// A draw in [0, sumPercent without its fraction) of the generator (the game state's), so the fraction of a sum
// such as 99.5 is never drawn. Null for an empty table.
template <class Table>
typename Table::RecordPtr DrawGiftRow(const Table& table, float sumPercent, dg::SystemRandom& random) {
    if (table.isEmpty()) return nullptr;
    return GiftRowByDraw(table, random.Next(0, dg::FloatToIntTrunc(sumPercent)));
}

} // namespace KelProject
