#pragma once
// What the daily and the event quest tables share: their rows have the same columns, their weights turn into
// running sums at load, and the quest screens read them by list position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace KelProject {

// Weights become running sums so that a draw of 1 to 100 finds its row by the first sum that reaches it; the sum
// wraps at 16 bits as the field does.
template <class Table>
void ToRunningRates(Table& table) {
    std::int16_t sum = 0;
    for (const auto& record : table.records()) {
        sum = static_cast<std::int16_t>(sum + record->rate);
        record->rate = sum;
    }
}

// The row at a list position; null, with an error line naming the table, outside the list.
template <class Table>
typename Table::RecordPtr QuestAtPosition(const Table& table, std::int32_t index, std::string_view tableName) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.count()) {
        dg::Debug::LogError(std::string(tableName) + ": no quest at position " + std::to_string(index) + " of " +
                            std::to_string(table.count()));
        return nullptr;
    }
    return table.records()[static_cast<std::size_t>(index)];
}

// The rows with a weight above 0. The rates hold running sums since the load: a row weighs what its sum adds to
// the one before.
template <class Table>
std::int32_t CountWeightedQuests(const Table& table) {
    std::int32_t available = 0;
    std::int32_t previous = 0;
    for (const auto& row : table.records()) {
        if (row->rate > previous) ++available;
        previous = row->rate;
    }
    return available;
}

// A quest row's debug text: the title line, then "--- field:value" per field in column order.
template <class Record>
std::string QuestDebugText(std::string_view title, const Record& r) {
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on the concatenated form in optimised builds.
    std::string text(title);
    text += ":\n";
    auto field = [&text](const char* name, std::int64_t value) {
        text += "--- ";
        text += name;
        text += ':';
        text += std::to_string(value);
        text += '\n';
    };
    field("index", r.index);
    field("questType", r.questType);
    field("descId", r.descId);
    field("objId", r.objId);
    field("counter", r.counter);
    field("rate", r.rate);
    field("useRank", r.useRank);
    field("money", r.money);
    field("gold", r.gold);
    field("moneyBonus", r.moneyBonus);
    field("goldBonus", r.goldBonus);
    return text;
}

} // namespace KelProject
