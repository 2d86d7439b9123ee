#pragma once
// One-record lookups through a table's index that answer "nothing" rather than raise: a table that loaded no
// rows has no index, and a key outside the index field's range (a level above 255 on a byte key) cannot be in it
// and must not find the record of its truncated value.
#include <concepts>
#include <cstdint>
#include <string_view>
#include <utility>

namespace KelProject {

template <class K, class Table, std::integral V>
typename Table::RecordPtr FindByIndexOrNull(const Table& table, std::string_view indexName, V value) {
    if (!std::in_range<K>(value) || !table.IsFieldIndexed(indexName)) return nullptr;
    return table.template FindRecordByIndex<K>(indexName, static_cast<K>(value));
}

template <class K, class Table>
typename Table::RecordPtr FindByIndexOrNull(const Table& table, std::string_view indexName, const K& value)
    requires(!std::integral<K>)
{
    if (!table.IsFieldIndexed(indexName)) return nullptr;
    return table.template FindRecordByIndex<K>(indexName, value);
}

} // namespace KelProject
