/*
 * Loads the worn armour from the profile and the armour tables, then lets it absorb part of each
 * hit. Init must run before ReduceDame, which works on the figures Init stored. currentArmor is a
 * working copy of the profile's durability, and ReduceDame writes each new value back to keep the
 * two equal.
 */
#include "battle/ArmorController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

void ArmorController::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(ArmorController);

void ArmorController::Init() {
    // Cleared first, so the early returns below leave totalArmor at 0, which makes ReduceDame
    // absorb nothing.
    configPlayerArmorRecord.reset();
    upgradeArmorInfo.reset();
    baseArmor = totalArmor = currentArmor = 0;
    KelSystem* system = KelSystem::instance.get();
    IDArmor = system && system->userData ? system->userData->curArmor : 0;
    if (IDArmor == 0) return;
    const auto& table = ConfigManager::instance().configPlayerArmor;
    configPlayerArmorRecord = table ? table->GetConfigPlayerRecordByID(IDArmor) : nullptr;
    if (!configPlayerArmorRecord) return;
    // userData is not null here: a nonzero IDArmor can only have come from it.
    const InfoArmor* owned = system->userData->armor.get(IDArmor);
    // An armour the profile has no entry for counts as level 1, but gets durability 0 below.
    const std::int32_t armorLevel = owned ? owned->level : 1;
    baseArmor = configPlayerArmorRecord->armor;
    upgradeArmorInfo = configPlayerArmorRecord->GetInfoUpgradeArmor(armorLevel);
    totalArmor = dg::SatAdd(baseArmor, upgradeArmorInfo ? upgradeArmorInfo->valueArmor : 0);
    currentArmor = owned ? owned->durability : 0;
}

std::int32_t ArmorController::ReduceDame(std::int32_t dame) {
    if (totalArmor <= 0) return 0;
    const std::int64_t percent = upgradeArmorInfo ? upgradeArmorInfo->percentReduce : 0;
    // Wide: a hit can be any int and the percentage any table value.
    const auto absorbed = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{dame} * percent / 100,
                                                                             INT32_MIN, INT32_MAX));
    KelSystem* system = KelSystem::instance.get();
    auto write = [&](std::int32_t durability) {
        if (!system || !system->userData) return;
        if (InfoArmor* owned = system->userData->armor.get(IDArmor)) owned->durability = durability;
    };
    // With 30 percent, a hit of 50 gives 15: durability 40 drops to 25 and 15 is returned, but
    // durability 15 drops to 0 and 0 is returned.
    if (absorbed < currentArmor) {
        currentArmor -= absorbed;
        write(currentArmor);
        return absorbed;
    }
    currentArmor = 0;
    write(0);
    return 0;
}

} // namespace KelProject
