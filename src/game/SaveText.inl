#pragma once
// Template parts of SaveText.h: the colon maps keyed by an id or by an enumeration.
#include <type_traits>

#include "engine/util/Text.h"

namespace KelProject::SaveText {

namespace detail {
template <class K>
std::int64_t KeyNumber(const K& key) {
    if constexpr (std::is_enum_v<K>) return static_cast<std::int64_t>(static_cast<std::underlying_type_t<K>>(key));
    else return static_cast<std::int64_t>(key);
}
template <class K>
K KeyFromText(std::string_view piece) {
    return static_cast<K>(ToInt32(piece));
}
} // namespace detail

template <class K>
std::string ColonMapText(const OrderedMap<K, std::int32_t>& map) {
    std::string out;
    for (const auto& [key, value] : map)
        out += std::to_string(detail::KeyNumber(key)) + ":" + std::to_string(value) + "|";
    return out;
}

template <class K>
std::string ColonMapText(const OrderedMap<K, bool>& map) {
    std::string out;
    for (const auto& [key, value] : map) out += std::to_string(detail::KeyNumber(key)) + ":" + BoolText(value) + "|";
    return out;
}

template <class K>
OrderedMap<K, std::int32_t> ParseColonMapInt(std::string_view text) {
    OrderedMap<K, std::int32_t> out;
    for (const std::string& piece : dg::Split(text, '|')) {
        auto parts = dg::Split(piece, ':');
        if (parts.size() != 2) continue;
        out.insert_or_assign(detail::KeyFromText<K>(parts[0]), ToInt32(parts[1]));
    }
    return out;
}

template <class K>
OrderedMap<K, bool> ParseColonMapBool(std::string_view text) {
    OrderedMap<K, bool> out;
    for (const std::string& piece : dg::Split(text, '|')) {
        auto parts = dg::Split(piece, ':');
        if (parts.size() != 2) continue;
        out.insert_or_assign(detail::KeyFromText<K>(parts[0]), ToBool(parts[1]));
    }
    return out;
}

} // namespace KelProject::SaveText
