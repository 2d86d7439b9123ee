// Level, experience, the skull count of the map, and what follows a level change: the first armour, the gun
// unlocks and the start of challenge mode. Also the extra head-shot chance that a few guns gain per level.
#include <array>
#include <bit>

#include "battle/GunController.h"
#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle/PlayerController.h"
#include "foundation/config/ConfigManager.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
struct HeadShotBase {
    std::int32_t gunId;
    float chance;
};
constexpr std::array<HeadShotBase, 5> kHeadShotBases{{{5, 0.7f}, {7, 0.5f}, {9, 0.3f}, {13, 0.7f}, {16, 0.7f}}};
constexpr float kHeadShotPerLevel = 0.03f;
} // namespace

void KelSystem::set_level(std::int32_t value) {
    userData->level = value;
    // Nothing checks that the level rises: a lower level runs the same rules.
    AddArmor();
    AutoUnlockInventory();
    ChallengeModeActiveHandler();
    LevelChange.Raise();
}

void KelSystem::set_levelQuestMission(std::int32_t value) {
    userData->levelQuestMission = value;
    set_level(value);
}

void KelSystem::set_XP(std::int32_t value) {
    userData->XP = value;
    XPChange.Raise();
}

void KelSystem::set_currSkull(std::int32_t value) {
    userData->currSkull = value;
    CurrSkullChange.Raise();
}

void KelSystem::AutoUnlockInventory() {
    if (!ConfigManager::instance().configItem) ConfigManager::instance().Init();
    UserData& u = *userData;
    // The level recorded is the one at which the unlock was noticed, not the row's unlock level.
    for (const auto& gun : GunTables::AllGuns())
        if (gun->levelUnlock <= u.level && !u.unlockinventory.contains(gun->idItem))
            u.unlockinventory.insert_or_assign(gun->idItem, u.level);
}

std::int32_t KelSystem::bitCount(std::int64_t v) { return std::popcount(static_cast<std::uint64_t>(v) & 7u); }

void KelSystem::calculateSkulls() {
    numOfSkulls = 0;
    for (const auto& [locationId, value] : userData->battles) {
        // Without a registered location the id counts for nothing; bases and endless fights give no skulls.
        const MapZombieLocation* location = MapZombieGenerator::GetLevel(locationId);
        if (!location || location->isBase() || location->isEndless() || value <= 0) continue;
        numOfSkulls += bitCount(value);
    }
}

float KelSystem::PercentHeadShot(std::int32_t gunId, std::int32_t gunLevel) {
    for (const HeadShotBase& base : kHeadShotBases)
        if (base.gunId == gunId) return static_cast<float>(gunLevel) * kHeadShotPerLevel + base.chance;
    return 0.f;
}

float KelSystem::getPercentHeadShot() const {
    // Only the battle's player holds a gun; outside a battle there is no extra chance.
    const PlayerController* hands = player.get();
    const GunController* gun = hands ? hands->gun.get() : nullptr;
    return gun ? PercentHeadShot(gun->gunID, gun->level) : 0.f;
}

} // namespace KelProject
