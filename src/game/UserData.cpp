/*
 * Implements the profile operations that need more than plain field access: battle values,
 * cooldowns, reach-cash flags and the current offer. Cooldowns are stored as end times and become
 * seconds left only when read against CurrentTimeSec. setBattleValue raises the change flag on
 * observable, while setBattleData and the cooldown setters do not.
 */
#include "game/UserData.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/VRController.h"
#include "game/KelSystem.h"
#include "game/ProfileTime.h"
#include "game/SaveText.h"

namespace KelProject {

std::int32_t UserData::getBattleValue(std::int32_t locationId) const {
    const std::int32_t* value = battles.get(locationId);
    return value ? *value : -1;
}

void UserData::setBattleValue(std::int32_t locationId, std::int32_t value) {
    bool present = battles.contains(locationId);
    // Removing an absent entry changes nothing, so it returns before the change flag is raised.
    if (!present && value < 0) return;
    if (value < 0) battles.erase(locationId);
    else battles.insert_or_assign(locationId, value);
    observable.setChanged();
}

void UserData::setBattleData(IntMap<std::int32_t> data) {
    // The new values go in first so the check below looks at them; a 128 entry already among them
    // keeps its value.
    battles = std::move(data);
    // Winning the end of the first city (110) opens the second city's entry (128).
    if (battles.contains(110) && !battles.contains(128)) battles.insert_or_assign(128, 0);
}

std::int64_t UserData::getBattleCoolDown(std::int32_t locationId) const {
    const std::int64_t* end = battlesCooldown.get(locationId);
    // With an end of 1000 and a clock at 940 this gives 60; at 1010 it gives -10.
    return end ? dg::SatSub(*end, CurrentTimeSec()) : 0;
}

void UserData::setBattleCoolDown(std::int32_t locationId, std::int32_t seconds) {
    battlesCooldown.insert_or_assign(locationId, dg::SatAdd(CurrentTimeSec(), static_cast<std::int64_t>(seconds)));
}

void UserData::ResetBattleCooldown() {
    // Expired locations are gathered first so the map is not written while it is being iterated.
    std::vector<std::int32_t> expired;
    for (const auto& [location, end] : battlesCooldown)
        if (getBattleCoolDown(location) <= 0) expired.push_back(location);
    if (expired.empty()) return;
    for (std::int32_t location : expired) battlesCooldown.insert_or_assign(location, std::int64_t{0});
    KelSystem* system = KelSystem::instance.get();
    // Only the record KelSystem owns is saved through it; for another record, or with no
    // KelSystem, the key is written directly from this object's map.
    if (system && system->userData.get() == this) {
        system->SaveBattleCooldowns();
    } else {
        dg::PlayerPrefs::SetString("BattleCooldowns", SaveText::DictionaryText(battlesCooldown));
        dg::PlayerPrefs::Save();
    }
}

std::int32_t UserData::GetReachCashLoc(std::int32_t levelIndex) {
    if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < reachCashLoc.size())
        return reachCashLoc[static_cast<std::size_t>(levelIndex)];
    // Without a level total the list is left as it is. With a total of 5 and two stored flags,
    // three zeros are appended, and index 5 still gives -1. The max keeps a negative total from
    // turning into a huge size.
    auto total = VRController::TotalLevels();
    if (!total) return -1;
    while (reachCashLoc.size() < static_cast<std::size_t>(std::max(*total, 0))) reachCashLoc.push_back(0);
    if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < reachCashLoc.size())
        return reachCashLoc[static_cast<std::size_t>(levelIndex)];
    return -1;
}

void UserData::SetReachCashLoc(std::int32_t levelIndex, std::int32_t value) {
    // Does not grow the list as GetReachCashLoc does, so a level past the end needs a read first
    // to get its slot.
    if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < reachCashLoc.size()) {
        reachCashLoc[static_cast<std::size_t>(levelIndex)] = value;
        return;
    }
    dg::Debug::LogError(" ***ZQT*** +++++++ Key " + std::to_string(levelIndex) + " > this.reachCashLoc.Count " +
                        std::to_string(reachCashLoc.size()));
}

std::int32_t UserData::curPromo() const {
    const auto& starter = ConfigManager::instance().configRecommend_Starter;
    // A missing table counts as 0 rows and gives at most -1. With 3 rows and a stored 5 the result
    // is 2, and curPromo_ itself stays 5.
    auto rows = static_cast<std::int64_t>(starter ? starter->count() : 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(curPromo_, rows - 1));
}

} // namespace KelProject
