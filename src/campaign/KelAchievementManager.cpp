/*
 * Counts deeds by objective type and completes the current achievement of that type. Init must run
 * first, because it creates the count entries that Add looks up. A report then goes through Add
 * and CheckComplete to CompleteAchi, which remembers the id for this run and announces it.
 * Collected ids are kept apart, in the profile's listAchievedId, and this code only reads them.
 */
#include "campaign/KelAchievementManager.h"

#include <algorithm>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

namespace {

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Accepts null because the static lookup below may run while no manager exists.
const ConfigAchievement* Table(const KelAchievementManager* self) {
    if (self && self->configAchie) return self->configAchie.get();
    return ConfigManager::instance().configAchievement.get();
}

} // namespace

void KelAchievementManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(KelAchievementManager);

void KelAchievementManager::Init() {
    UserData* profile = KelSystem::Profile();
    if (!configAchie) configAchie = ConfigManager::instance().configAchievement;
    if (!profile || !configAchie) return;
    // Containers are created only when absent and entries only when missing, so a second Init
    // keeps the counts.
    if (!profile->currAchievementData) profile->currAchievementData.emplace();
    if (!profile->currAchievementActive) profile->currAchievementActive.emplace();
    if (!profile->listAchievedId) profile->listAchievedId.emplace();
    for (AchievementType type : configAchie->ListOfAchievementType()) {
        const std::int32_t count = profile->currAchievementData->try_emplace(type, 0).first->second;
        profile->currAchievementActive->try_emplace(type, false);
        const auto row = GetCurrAchievementByType(type);
        // A count equal to the target is enough. Recording the id here keeps the next report from
        // announcing a row that was reached earlier, and the IsActivedAchie test avoids
        // duplicates.
        if (row && count >= row->counter() && IsActivedAchie(row->achievementId))
            achieveComplete.push_back(row->achievementId);
    }
}

// A completed row stays current until it is collected. With rows of targets 10 and 50 in that
// order and a count of 60, the second can complete only after the first is in listAchievedId, and
// then at the next report.
ConfigAchievement::RecordPtr KelAchievementManager::GetCurrAchievementByType(AchievementType type) {
    const UserData* profile = KelSystem::Profile();
    const ConfigAchievement* table = Table(instance());
    if (!profile || !profile->listAchievedId || !table) return nullptr;
    for (const auto& row : table->records())
        if (row && row->objectiveType == static_cast<std::int32_t>(type) &&
            !Contains(*profile->listAchievedId, row->achievementId))
            return row;
    return nullptr;
}

// The sum is formed in 64 bits and clamped, so a count near 2147483647 stops there instead of
// wrapping.
bool KelAchievementManager::Add(AchievementType type, std::int32_t countAdd) {
    UserData* profile = KelSystem::Profile();
    std::int32_t* count = profile && profile->currAchievementData ? profile->currAchievementData->get(type) : nullptr;
    if (!count) return false;
    *count = dg::ClampToInt32(std::int64_t{*count} + countAdd);
    return true;
}

void KelAchievementManager::_Counter(AchievementType type, std::int32_t countAdd) {
    if (!Add(type, countAdd)) return;
    // The pointers need no test here, since Add succeeds only when the profile has an entry for
    // this type.
    dg::Debug::Log("Achievement count: type " + std::to_string(static_cast<int>(type)) + " = " +
                   std::to_string(*KelSystem::Profile()->currAchievementData->get(type)));
    if (UserData* profile = KelSystem::Profile(); profile->currAchievementActive)
        (*profile->currAchievementActive)[type] = true;
    CheckComplete(type);
}

void KelAchievementManager::Counter(AchievementType type, std::int32_t countAdd) {
    if (Add(type, countAdd)) CheckComplete(type);
}

ConfigAchievement::RecordPtr KelAchievementManager::GetCompleteAchi(AchievementType type) const {
    const UserData* profile = KelSystem::Profile();
    const std::int32_t* count = profile && profile->currAchievementData ? profile->currAchievementData->get(type) : nullptr;
    auto row = GetCurrAchievementByType(type);
    if (!count || !row || !IsActivedAchie(row->achievementId) || *count < row->counter()) return nullptr;
    return row;
}

void KelAchievementManager::CompleteAchi(AchievementType, const AchievementRecord& row) {
    // The id is stored before the announcement, so a listener that reports another count cannot
    // complete the same row twice.
    achieveComplete.push_back(row.achievementId);
    if (KelSystem* system = KelSystem::instance.get()) system->CallAchievementComplete();
}

void KelAchievementManager::CheckComplete(AchievementType type) {
    if (const auto row = GetCompleteAchi(type)) CompleteAchi(type, *row);
}

bool KelAchievementManager::IsActivedAchie(std::int32_t achievementId) const {
    const UserData* profile = KelSystem::Profile();
    if (profile && profile->listAchievedId && Contains(*profile->listAchievedId, achievementId)) return false;
    return !Contains(achieveComplete, achievementId);
}

} // namespace KelProject
