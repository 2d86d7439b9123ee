#pragma once
// The draw without repetition that the environment and gift position tables share. Internal to those tables.
#include <cstdint>
#include <unordered_map>

#include "engine/util/SystemRandom.h"

namespace KelProject::detail {

// `sceneRows(scene)` gives a new list of the scene's rows. The index is drawn in [0, count - 1) (upper bound
// excluded), so the list's last row waits until it is the only one left.
template <class RecordList, class SceneRows>
typename RecordList::value_type DrawScenePosition(std::unordered_map<std::int32_t, RecordList>& lists,
                                                  std::int32_t scene, dg::SystemRandom& random, SceneRows sceneRows) {
    auto takeOne = [&random](RecordList& list) {
        const std::int32_t count = static_cast<std::int32_t>(list.size());
        const std::int32_t i = random.Next(0, count - 1);
        auto row = list[static_cast<std::size_t>(i)];
        list.erase(list.begin() + i);
        return row;
    };
    auto found = lists.find(scene);
    if (found != lists.end()) {
        RecordList& list = found->second;
        typename RecordList::value_type row{};
        if (!list.empty()) row = takeOne(list);
        if (list.empty()) list = sceneRows(scene);
        return row;
    }
    RecordList list = sceneRows(scene);
    if (list.empty()) return {};
    auto row = takeOne(list);
    lists.emplace(scene, std::move(list));
    return row;
}

} // namespace KelProject::detail
