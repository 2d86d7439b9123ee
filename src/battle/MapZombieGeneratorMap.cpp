// The registry of a city's locations and the map's progression after a battle.
#include <algorithm>
#include <cmath>

#include "battle/Gameplay.h"
#include "battle/MapZombieGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "foundation/KelDefine.h"
#include "foundation/bus/BusMessages.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

// Locations that never count as finished and are never relocked: bridges and the endless locations.
bool IsOrdinary(const MapZombieLocation& l) { return !l.IsBridge() && !l.isEndless(); }

// Answers null while the system or its user data is missing. The pointer is borrowed, so callers
// fetch it again on each call and test it before use.
UserData* Profile() {
    KelSystem* system = KelSystem::instance.get();
    return system && system->userData ? system->userData.get() : nullptr;
}

} // namespace

// Rebuilds this city's tables from the authored list, so it can run again after the list changes.
// The static levelsDict is shared between cities and is therefore added to, not cleared.
void MapZombieGenerator::RegisterLevels() {
    instance = this;
    PooledZombie.clear();
    levelNameIndexing.clear();
    zones.clear();
    gunLocations.clear();
    for (const auto& ref : levels) {
        if (!ref) continue;
        MapZombieLocation& l = *ref;
        l.ValidateAuthored();
        // The registry outlives the locations: a game reset destroys them and the new start registers new
        // ones under the same ids, which must take the place of the dead.
        if (auto [at, fresh] = levelsDict.try_emplace(l.id, ref); !fresh && !at->second) at->second = ref;
        // Plain assignment, so of two objects with one name the later wins, while levelsDict keeps
        // the first living location of an id.
        levelNameIndexing[l.gameObject()->name()] = ref;
        // The zone is created when its first location arrives. Its list keeps the authored order,
        // which indexInZone reports and which settles ties in SaveBattle's sort.
        LocationZone& zone = zones[l.zoneId];
        zone.zoneId = l.zoneId;
        zone.locations.push_back(ref);
        if (l.IsBridge()) zone.bridge = ref;
        if (const std::int32_t gun = l.getGunDrop(); gun > 0) gunLocations[gun] = ref;
    }
    numOfLevels = static_cast<std::int32_t>(levels.size());
}

// Uses find rather than the index operator, so asking for an unknown id answers null and adds no
// entry.
MapZombieLocation* MapZombieGenerator::GetLevel(std::int32_t id) {
    auto it = levelsDict.find(id);
    return it == levelsDict.end() ? nullptr : it->second.get();
}

// The fallback is static because the caller gets a reference, which must stay valid after the
// return.
const LocationZone& MapZombieGenerator::getZone(std::int32_t zoneId) const {
    auto it = zones.find(zoneId);
    if (it != zones.end()) return it->second;
    static const LocationZone kNone;
    dg::Debug::LogError("Map zone " + std::to_string(zoneId) + " is not registered; an empty zone is used");
    return kNone;
}

MapZombieLocation* MapZombieGenerator::FindGunLocation(std::int32_t gunId) const {
    auto it = gunLocations.find(gunId);
    return it == gunLocations.end() ? nullptr : it->second.get();
}

// The key is the game object's name as RegisterLevels stored it, not the authored levelName.
MapZombieLocation* MapZombieGenerator::FindMapByName(const std::string& name) const {
    auto it = levelNameIndexing.find(name);
    return it == levelNameIndexing.end() ? nullptr : it->second.get();
}

// Compares addresses with the one bridge the zone holds. If two bridges shared a zone, the one
// registered last would answer true.
bool MapZombieGenerator::isBridge(const MapZombieLocation& location) const {
    auto it = zones.find(location.zoneId);
    return it != zones.end() && it->second.bridge.get() == &location;
}

// A stored battle value above 0 means won, 0 open and below 0 locked. Won bridges and endless
// locations count here, unlike in GetFinishedLevels.
std::int32_t MapZombieGenerator::countZoneFinished(std::int32_t zoneId) const {
    const UserData* profile = Profile();
    auto it = zones.find(zoneId);
    if (!profile || it == zones.end()) return 0;
    std::int32_t n = 0;
    for (const auto& l : it->second.locations)
        if (l && profile->getBattleValue(l->id) > 0) ++n;
    return n;
}

// An unregistered location answers 0, the same as the first of its zone, so 0 does not prove
// membership.
std::int32_t MapZombieGenerator::indexInZone(const MapZombieLocation& location) const {
    auto it = zones.find(location.zoneId);
    if (it == zones.end()) return 0;
    const auto& list = it->second.locations;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &location) return static_cast<std::int32_t>(i);
    return 0;
}

// The mean map position of the zone's bridge, won or not, and its won locations. A bridge at x = 0
// with wins at x = 3 and x = 6 gives x = 3. With nothing to average, the untouched sum is
// returned, which avoids a division by zero.
dg::Vector3 MapZombieGenerator::GetCenterShelter(const LocationZone& zone) const {
    const UserData* profile = Profile();
    dg::Vector3 sum;
    std::int32_t n = 0;
    if (zone.bridge) {
        sum = sum + zone.bridge->mapPosition();
        ++n;
    }
    for (const auto& l : zone.locations) {
        // The bridge was added before the loop; a won bridge would otherwise weigh twice.
        if (!l || l.get() == zone.bridge.get()) continue;
        if (profile && profile->getBattleValue(l->id) > 0) {
            sum = sum + l->mapPosition();
            ++n;
        }
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

// Walks the saved battles rather than one city's list, so wins of each registered city count. The
// two bases, bridges, endless locations and ids without a registered location are left out.
std::int32_t MapZombieGenerator::GetFinishedLevels() const {
    const UserData* profile = Profile();
    if (!profile) return 0;
    std::int32_t n = 0;
    for (const auto& [id, value] : profile->getBattleData()) {
        if (value <= 0 || id == KelDefine::BASE_LEVEL_ID || id == KelDefine::BASE_LEVEL_ID_City2) continue;
        const MapZombieLocation* l = GetLevel(id);
        if (l && IsOrdinary(*l)) ++n;
    }
    return n;
}

std::int32_t MapZombieGenerator::GetFinishedPercent() const {
    // Multiplies before dividing, since whole-number division would otherwise drop the fraction:
    // 12 wins of 50 give 1200 / 50 = 24.
    return dg::SafeDiv(dg::SatMul(GetFinishedLevels(), 100), numOfLevels, 0);
}

float MapZombieGenerator::getCoolDownTime() const {
    const KelSystem* system = KelSystem::instance.get();
    // The battle's cash row, while its controller lives and the game state has a player.
    const Gameplay* battle = system && system->player ? Gameplay::Find() : nullptr;
    const Gameplay::RewardPtr row = battle ? battle->getReward(eTypeLuckyGift::GameMoney, 0) : nullptr;
    const float cash = row ? static_cast<float>(row->number) : 0.f;
    const float minutes = cash * (system ? system->CashMultiplier : 1.f) / 50000.f;
    // std::max with a NaN first argument would return the NaN, so that case is caught first.
    // 150000 cash at multiplier 2 gives 6 minutes; 20000 at 1 gives 0.4, raised to 1.
    return std::isnan(minutes) ? 1.f : std::max(minutes, 1.f);
}

// The order matters: the win is stored first, because both the zone's centre and the finished
// count below read it back from the profile.
void MapZombieGenerator::SaveBattle(std::int32_t battleId, bool countDown) {
    KelSystem* system = KelSystem::instance.get();
    UserData* profile = Profile();
    MapZombieLocation* location = GetLevel(battleId);
    if (!system || !profile || !location) {
        dg::Debug::LogError("SaveBattle: battle " + std::to_string(battleId) +
                            (location ? " has no profile to store into" : " is not a registered location"));
        return;
    }
    const auto cooldownSeconds = [this] { return dg::FloatToIntTrunc(getCoolDownTime() * 60.f); };
    // Only the cooled-down store of an endless location stops at its cooldown; the developer shortcut's store
    // without one goes on to the flags like any other location's.
    if (location->isEndless() && countDown) {
        profile->setBattleCoolDown(battleId, cooldownSeconds());
        return;
    }
    // Without a win nothing is stored, not even a cooldown. The endless case has already returned,
    // so its cooldown does not depend on the result.
    if (system->iBattleResult <= 0) return;
    const std::int32_t old = profile->getBattleValue(battleId);
    if (countDown) profile->setBattleCoolDown(battleId, cooldownSeconds());
    // A repeat win merges its flags with the earlier ones, 1 and 4 making 5, and leaves the map's
    // progression alone.
    if (old > 0) {
        profile->setBattleValue(battleId, old | system->flagAchievement);
        return;
    }
    // The first win overwrites instead of merging: a locked location holds -1, and -1 with further
    // bits set is still -1.
    profile->setBattleValue(battleId, system->flagAchievement);
    // What a first win opens, for the log: the map's progression is the one thing a player cannot undo.
    std::string opened;
    const auto open = [&](std::int32_t id) {
        profile->setBattleValue(id, 0);
        opened += (opened.empty() ? "" : ", ") + std::to_string(id);
    };
    if (battleId == KelDefine::END_LEVEL_ID) {
        // The second city's base is stored as already won, not opened, so it bypasses the lambda
        // and stays out of the log line.
        profile->setBattleValue(KelDefine::BASE_LEVEL_ID_City2, 7);
        open(KelDefine::BEGIN_CITY_2_LEVEL_ID);
    }

    auto zoneIt = zones.find(location->zoneId);
    if (zoneIt != zones.end()) {
        LocationZone& zone = zoneIt->second;
        const dg::Vector3 centre = GetCenterShelter(zone);
        if (centerTest) centerTest->set_position(centre);
        std::vector<MapZombieLocation*> nearest;
        for (const auto& l : zone.locations)
            if (l) nearest.push_back(l.get());
        // Squared distances order the same as real ones without the root. The stable sort keeps
        // equally distant locations in authored order.
        std::stable_sort(nearest.begin(), nearest.end(), [&](const MapZombieLocation* a, const MapZombieLocation* b) {
            return dg::Vector3::SqrDistance(a->mapPosition(), centre) < dg::Vector3::SqrDistance(b->mapPosition(), centre);
        });
        // Only the few locations nearest the conquered centre stay open: the front line moves with each win.
        for (MapZombieLocation* l : nearest)
            if (profile->getBattleValue(l->id) == 0 && IsOrdinary(*l)) profile->setBattleValue(l->id, -1);
        // The quota grows with the zone: a win in zone 3 opens up to 4 locations.
        const std::int32_t toOpen = zone.zoneId + 1;
        std::int32_t openedInZone = 0;
        for (MapZombieLocation* l : nearest) {
            if (openedInZone >= toOpen) break;
            // The cities' end locations are not opened by nearness; the zone 5 case below handles
            // them.
            if (l->id == KelDefine::END_LEVEL_ID || l->id == KelDefine::END_LEVEL_ID_CITY_2) continue;
            // The relock above put open ordinary locations back to -1, so they compete by distance
            // with those that were locked before.
            if (profile->getBattleValue(l->id) < 0) {
                open(l->id);
                ++openedInZone;
            }
        }
        // The end location waits until zone 5 has no other locked location left to open. It must
        // also be registered and still locked, so a stored win is not reset.
        if (openedInZone == 0 && zone.zoneId == 5) {
            const std::int32_t finalId =
                profile->CurrentCity == 1 ? KelDefine::END_LEVEL_ID_CITY_2 : KelDefine::END_LEVEL_ID;
            if (GetLevel(finalId) && profile->getBattleValue(finalId) < 0) open(finalId);
        }
    } else {
        dg::Debug::LogError("SaveBattle: location " + std::to_string(battleId) + " is in no registered zone");
    }

    // Counted after the win is stored, so this battle can be the one that meets a bridge's
    // condition: with a condition of 10, the tenth ordinary win opens it.
    const std::int32_t finished = GetFinishedLevels();
    for (auto& [zoneId, zone] : zones) {
        if (!zone.bridge) continue;
        if (profile->getBattleValue(zone.bridge->id) < 0 && zone.bridge->scene.unlockCondition <= finished)
            open(zone.bridge->id);
    }
    dg::Debug::Log("Location " + std::to_string(battleId) + " won (" + std::to_string(system->flagAchievement) +
                   "); opened: " + (opened.empty() ? "none" : opened));
    // Posted last, so that listeners read the map with the openings already stored.
    if (system->eventBus)
        system->eventBus->Post(EventBus::DataChangedEvent(EventBus::DataChangedEvent::ChangedReason::MapUpdated));
}

} // namespace KelProject
