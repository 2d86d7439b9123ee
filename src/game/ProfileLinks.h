#pragma once
// What the profile and its currencies ask of objects that belong to later subsystems: the VR root's map level
// count, the city map's item rebuild, and the quest counters. Each owner installs its link when it starts and
// clears it when it is destroyed; an empty link reads as "that object does not exist", which is the case the
// profile already handles (no VR root: the reach-cash list does not grow; no quest manager: nothing is counted).
// A link must capture a dg::Ref to its owner and check it, never a raw pointer.
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/KelEnums.h"

namespace KelProject {

struct ProfileLinks {
    // VRController::GetTotalLevel() while the VR root exists; nullopt (or an empty link) when it does not.
    static inline std::function<std::optional<std::int32_t>()> totalMapLevels;
    // CityMapView::ReInitItemsOnMap: rebuilds the map's location items after a game reset.
    static inline std::function<void()> reInitItemsOnMap;
    // QuestManager::Counter(type, objectId, value): one step of a skull quest.
    static inline std::function<void(QuestType type, std::int32_t objectId, std::int32_t value)> questCounter;
    // DailyQuestManager::Counter(type, value): one step of a daily quest.
    static inline std::function<void(DailyQuestType type, std::int32_t value)> dailyQuestCounter;

    // The map level count, or nullopt without a VR root.
    static std::optional<std::int32_t> TotalMapLevels() { return totalMapLevels ? totalMapLevels() : std::nullopt; }
    // Forgets every link (a game reset, tests).
    static void Clear() {
        totalMapLevels = nullptr;
        reInitItemsOnMap = nullptr;
        questCounter = nullptr;
        dailyQuestCounter = nullptr;
    }
};

} // namespace KelProject
