#include "battle/MapZombieGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/Ease.h"
#include "foundation/config/ConfigZombie.h"
#include "game/KelSystem.h"
#include "battle/MapBattleLinks.h"
#include "game/EconomyLinks.h"

namespace KelProject {

void MapZombieGenerator::Describe(dg::Fields& f) {
    f.Field("levels", &MapZombieGenerator::levels)
        .Field("city", &MapZombieGenerator::city)
        .Field("mapRatio", &MapZombieGenerator::mapRatio)
        .Field("travelSpeedRatio", &MapZombieGenerator::travelSpeedRatio)
        .Field("endlessHpGrowPerWave", &MapZombieGenerator::endlessHpGrowPerWave)
        .Field("endlessSpeedGrowPerWave", &MapZombieGenerator::endlessSpeedGrowPerWave)
        .Field("lowResSpeedScale", &MapZombieGenerator::lowResSpeedScale)
        .Field("lowResDensityScale", &MapZombieGenerator::lowResDensityScale)
        .Field("DoorDelayTimeNormal", &MapZombieGenerator::DoorDelayTimeNormal)
        .Field("DoorDelayTimeSlow", &MapZombieGenerator::DoorDelayTimeSlow)
        .Field("REACH_RATIO_NORMAL", &MapZombieGenerator::REACH_RATIO_NORMAL)
        .Field("REACH_RATIO_FROG", &MapZombieGenerator::REACH_RATIO_FROG)
        .Field("REACH_RATIO_ANIMAL", &MapZombieGenerator::REACH_RATIO_ANIMAL)
        .Field("REACH_RATIO_HOLE", &MapZombieGenerator::REACH_RATIO_HOLE)
        .Field("hpWeight", &MapZombieGenerator::hpWeight)
        .Field("damageWeight", &MapZombieGenerator::damageWeight)
        .Field("densityWeight", &MapZombieGenerator::densityWeight)
        .Field("speedWeight", &MapZombieGenerator::speedWeight)
        .Field("gateDurationWeight", &MapZombieGenerator::gateDurationWeight)
        .Field("centerTest", &MapZombieGenerator::centerTest)
        .Field("seedLevel", &MapZombieGenerator::seedLevel)
        .Field("levelCount", &MapZombieGenerator::levelCount);
}

DG_REGISTER_COMPONENT(MapZombieGenerator);

namespace {

// Travel time divides by the speed: a speed at or below this would give an infinite or negative arrival.
constexpr float kMinSpeed = 0.01f;
constexpr float kMaxSpeedTimes = 4.f;

bool IsClimbDoor(AppearanceType t) {
    return t == AppearanceType::ClimbUp || t == AppearanceType::Falldown || t == AppearanceType::CreepOut;
}

bool IsJumpDoor(AppearanceType t) {
    return t == AppearanceType::Jump || (t >= AppearanceType::Jump_Window_1 && t <= AppearanceType::Jump_Window_4);
}

// The multiplier curves: outside a self attack each factor is held to 0.1..10.
float Factor(const dg::AnimationCurve& curve, float progress) {
    const float v = curve.Evaluate(progress);
    if (std::isnan(v)) return 1.f;
    return std::clamp(v, 0.1f, 10.f);
}

} // namespace

void MapZombieGenerator::Awake() {
    RegisterLevels();
    // The skull count asks the registry, which outlives any one generator, so the link holds no object.
    EconomyLinks::location = [](std::int32_t id) -> std::optional<EconomyLinks::LocationKind> {
        const MapZombieLocation* level = GetLevel(id);
        if (!level) return std::nullopt;
        return EconomyLinks::LocationKind{level->isBase(), level->isEndless()};
    };
}

void MapZombieGenerator::Start() {
    dg::DontDestroyOnLoad(gameObject());
    zindex = 0;
}

void MapZombieGenerator::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void MapZombieGenerator::attachEvent(std::shared_ptr<EventBus::EventBus> bus) {
    eventBus = std::move(bus);
    timer = 0.f;
}

// ---- selection and attacks -----------------------------------------------------------------------------

void MapZombieGenerator::setLevel(std::int32_t missionId, bool run) {
    RealRUN = false;
    isRunning = run;
    timer = 0.f;
    zombieIndex = 0;
    zombies.clear();
    nestAttacks.clear();
    defendLocation = nullptr;
    cannotRefill_ = false;
    if (!run) return;
    for (const auto& level : levels) {
        if (level && level->id == missionId) defendLocation = level;
    }
    if (!defendLocation) return;
    defendLocation->isBossOut = false;
    // The endless locations turn their doors anew at every selection, so no two endless battles look alike.
    if (defendLocation->isEndless()) defendLocation->scene.orientation = dg::Random::Range(0.f, 360.f);
    BuildAttacks();
}

bool MapZombieGenerator::isLinked(const MapZombieLocation& target, const MapZombieLocation& other) {
    if (&target == &other) return false;
    const std::int32_t z = other.zoneId;
    if (target.scene.type == SceneID::RailRoad && (z == 3 || z == 4 || z == 5)) return true;
    if (target.scene.type == SceneID::Biolab && (z == 1 || z == 2 || z == 3)) return true;
    const bool targetBridge = target.IsBridge();
    const bool otherBridge = other.IsBridge();
    if (targetBridge && otherBridge) return true;
    if (targetBridge) return z == target.zoneId || z == target.zoneId - 1;
    if (otherBridge) return target.zoneId == z || target.zoneId == z - 1;
    return target.zoneId == z;
}

void MapZombieGenerator::BuildAttacks() {
    MapZombieLocation& target = *defendLocation;
    nestAttacks.clear();
    float nearest = 1000.f;
    const dg::Vector3 targetPos = target.mapPosition();
    const float ratio = mapRatio > 0.f ? mapRatio : 1.f;
    for (const auto& ref : levels) {
        if (!ref) continue;
        MapZombieLocation& other = *ref;
        if (!isLinked(target, other)) continue;
        other.distance = dg::Vector3::Distance(other.mapPosition(), targetPos) / ratio;
        if (!(other.distance <= target.scene.attractingRadius)) continue;
        if (other.zombies.empty() || !other.isValidAttack(other.zombies[0], false, false)) continue;
        AttackingLocation attack;
        attack.zombie = other.zombies[0];
        attack.position = other.mapPosition();
        attack.doorIndex = target.getDoorIndexAt(attack.position);
        attack.distance = other.distance;
        nestAttacks.push_back(attack);
        nearest = std::min(nearest, other.distance);
    }
    for (auto& attack : nestAttacks) attack.distance -= nearest;
    for (const ZombieInfo& group : target.zombies) {
        if (group.selfSpawn <= 0 || !target.isValidAttack(group, true, false)) continue;
        AttackingLocation attack;
        attack.zombie = group;
        attack.doorIndex = group.selfSpawn - 1;
        attack.self = true;
        attack.position = targetPos;
        nestAttacks.push_back(attack);
    }
    rotateTime = 0.f;
    hpTimes = 1.f;
    speedTimes = 1.f;
    GenerateZombieList();
    if (zombies.empty()) {
        dg::Debug::LogError("Map location " + std::to_string(target.id) +
                            ": its attacks yield no zombie; the battle has nothing to release");
        cannotRefill_ = true;
        timer = 0.f;
    } else {
        timer = zombies.front()->timeReach;
    }
    if (auto* system = KelSystem::instance.get()) system->currentMapDuration = target.scene.duration * 60.f;
    allSpawned = false;
    hasShield = false;
    zombieModels.clear();
    for (const auto& z : zombies) {
        if (z->shield > 0 || z->hat > 0) hasShield = true;
        zombieModels[z->type] = 0;
    }
}

// ---- generation ----------------------------------------------------------------------------------------

float MapZombieGenerator::LowResScale(const std::vector<float>& scales) const {
    if (!MapBattleLinks::useLowResScale || !defendLocation || scales.empty()) return 1.f;
    const auto last = static_cast<std::int32_t>(scales.size()) - 1;
    return scales[static_cast<std::size_t>(std::clamp(defendLocation->zoneId - 1, 0, last))];
}

float MapZombieGenerator::getSpawnTime(const AttackingLocation& attack, float factor) {
    const auto r = static_cast<float>(battleRandom.NextDouble());
    float rate = (attack.zombie.density + (r - 0.5f) * 2.f * attack.zombie.densityRandom) * factor;
    rate *= LowResScale(lowResDensityScale);
    if (!(rate >= 6.f)) return 10.f; // also a NaN rate: the slowest interval, never a non-finite one
    return 60.f / std::min(rate, 1000.f);
}

float MapZombieGenerator::getSpeed(const AttackingLocation& attack) {
    const auto r = static_cast<float>(battleRandom.NextDouble());
    return (attack.zombie.speed + (r - 0.5f) * attack.zombie.speedRandom) * LowResScale(lowResSpeedScale);
}

std::int32_t MapZombieGenerator::getZombieId(const AttackingLocation& attack) {
    return static_cast<std::int32_t>(attack.zombie.type) * 100;
}

void MapZombieGenerator::GenerateZombieList() {
    zombies.clear();
    zindex = 1;
    if (!defendLocation) return;
    MapZombieLocation& target = *defendLocation;
    const auto seed = static_cast<std::int64_t>(target.scene.seed) + static_cast<std::int64_t>(target.id) * 1000;
    battleRandom = dg::SystemRandom(dg::ClampToInt32(seed));
    const float schedule = target.scene.duration * 60.f;
    const bool endless = target.isEndless();
    const auto doors = static_cast<std::int32_t>(target.doorInfos.size());
    const ZombieMultiplier& m = target.multiplier;
    const float travelRatio = travelSpeedRatio > 0.f ? travelSpeedRatio : 1.f;

    for (AttackingLocation& attack : nestAttacks) {
        const ZombieInfo& group = attack.zombie;
        if (doors == 0) break;
        attack.doorIndex = std::clamp(attack.doorIndex, 0, doors - 1);
        const DoorInfo& ownDoor = target.doorInfos[static_cast<std::size_t>(attack.doorIndex)];
        if (!endless && (!(ownDoor.open || attack.self) || !target.isOkToSpawn(group, attack.doorIndex))) continue;
        // The count outlives endless refills, so a limited group stays spent.
        if (group.quantity > 0 && attack.count >= group.quantity) continue;
        float t0 = group.start * 60.f;
        if (!(t0 <= schedule)) continue;
        const float turn = 90.f / static_cast<float>(doors);
        do {
            const float progress = schedule > 0.f ? t0 / schedule : 0.f;
            const float densityFactor = attack.self ? 1.f : Factor(m.densityCurve, progress);
            t0 += getSpawnTime(attack, densityFactor);
            std::int32_t door = attack.doorIndex;
            if (!attack.self && endless) {
                door = target.getDoorIndexAt(attack.position,
                                             std::fmod(target.scene.orientation + turn * (t0 + rotateTime), 360.f));
                if (door < 0 || !target.doorInfos[static_cast<std::size_t>(door)].open ||
                    !target.isOkToSpawn(group, door))
                    continue;
            }
            // The first speed draw is spent unused: the draw order fixes every timetable, so it stays.
            getSpeed(attack);
            auto z = std::make_shared<ZombieTraveler>();
            z->index = zindex++;
            z->id = getZombieId(attack);
            z->spawnPoint = target.doorInfos[static_cast<std::size_t>(door)].gameplaySpawnPoint;
            z->doorIndex = door;
            z->type = group.type;
            z->pos = attack.position;
            z->important = attack.self && group.quantity > 0;
            ++attack.count;
            z->speed = getSpeed(attack) * (attack.self ? 1.f : Factor(m.speedCurve, progress)) * speedTimes;
            if (!(z->speed > kMinSpeed)) z->speed = kMinSpeed;
            z->damage = dg::FloatToIntTrunc(Factor(m.damageCurve, progress) * static_cast<float>(group.damage));
            float h = m.healthCurve.Evaluate(progress);
            if (!(h >= 0.1f)) h = 0.1f;
            // Grown over many endless refills this leaves the int range; the truncation saturates.
            const float strength = hpTimes * h;
            z->hp = dg::FloatToIntTrunc(strength * static_cast<float>(group.health));
            z->shield = target.isOkForShield(group, door)
                            ? dg::FloatToIntTrunc(strength * static_cast<float>(group.ammorShield))
                            : 0;
            z->hat = dg::FloatToIntTrunc(strength * static_cast<float>(group.ammorHat));
            z->size = group.size / 100.f * (attack.self ? 1.f : Factor(m.sizeCurve, progress));
            if (MapZombieLocation::hasAnimAppear(group.type) && IsJumpDoor(ownDoor.type)) z->size = 1.2f;
            z->fat = group.fat / 100.f;
            z->appear = false;
            z->timeReach = t0 + attack.distance / (z->speed * travelRatio);
            zombies.push_back(std::move(z));
            if (group.quantity > 0 && attack.count >= group.quantity) break;
        } while (t0 <= schedule);
    }

    // Stable, and NaN-safe: an arrival that is not a number sorts last instead of breaking the order.
    std::stable_sort(zombies.begin(), zombies.end(), [](const TravelerPtr& a, const TravelerPtr& b) {
        const bool an = std::isnan(a->timeReach), bn = std::isnan(b->timeReach);
        if (an || bn) return !an && bn;
        return a->timeReach < b->timeReach;
    });

    rotateTime += schedule;
    hpTimes *= endlessHpGrowPerWave;
    if (!std::isfinite(hpTimes)) hpTimes = std::numeric_limits<float>::max();
    speedTimes = std::clamp(speedTimes * endlessSpeedGrowPerWave, 1.f, kMaxSpeedTimes);

    PooledZombie.clear();
    if (zombies.empty()) return;
    ThinTimetable(schedule);
    for (const auto& z : zombies) ++PooledZombie[z->type];
}

void MapZombieGenerator::ThinTimetable(float scheduleSeconds) {
    const MapZombieLocation& target = *defendLocation;
    const float last = zombies.front()->timeReach + scheduleSeconds;
    // Door indexes are clamped to the doors at generation, so a flat table serves.
    std::vector<float> lastAtDoor(target.doorInfos.size(), 0.f);
    std::vector<bool> seen(target.doorInfos.size(), false);
    std::size_t keptCount = 0;
    for (auto& z : zombies) {
        if (!(z->timeReach <= last)) break;
        const auto door = static_cast<std::size_t>(z->doorIndex);
        if (seen[door] && !z->important) {
            const bool slow = z->type == ZombieModel::Desmodus || IsClimbDoor(target.doorInfos[door].type);
            const float gap = slow ? DoorDelayTimeSlow : DoorDelayTimeNormal;
            if (z->timeReach < lastAtDoor[door] + gap) continue;
        }
        seen[door] = true;
        lastAtDoor[door] = z->timeReach;
        zombies[keptCount++] = std::move(z);
    }
    zombies.resize(keptCount);
}

// ---- release -------------------------------------------------------------------------------------------

void MapZombieGenerator::Update() {
    if (!instance) {
        instance = this;
        return;
    }
    if (!isRunning || !defendLocation || !RealRUN) return;
    timer += dg::Time::deltaTime();
    const auto count = static_cast<std::int32_t>(zombies.size());
    if (zombieIndex >= count) {
        if (defendLocation->isEndless() && !cannotRefill_) {
            GenerateZombieList();
            zombieIndex = 0;
            if (zombies.empty()) {
                dg::Debug::LogError("Map location " + std::to_string(defendLocation->id) +
                                    ": an endless refill yields no zombie; refills stop");
                cannotRefill_ = true;
            } else {
                timer = zombies.front()->timeReach;
            }
        }
        return;
    }
    if (!defendLocation->isEndless() && !allSpawned && timer >= zombies.back()->timeReach - 2.f) {
        allSpawned = true;
        if (eventBus) {
            ZombieTravelEvent done(ZombieTravelEvent::Reason::AllSpawned);
            eventBus->Post(done);
        }
    }
    const TravelerPtr& next = zombies[static_cast<std::size_t>(zombieIndex)];
    if (timer >= next->timeReach) {
        targetEvent_->zombie = next;
        ++zombieIndex;
        if (eventBus) eventBus->Post(*targetEvent_);
    }
}

bool MapZombieGenerator::isReachEnd() const {
    return defendLocation && !defendLocation->isEndless() && zombieIndex >= static_cast<std::int32_t>(zombies.size());
}

std::int32_t MapZombieGenerator::pooledCount(ZombieModel model) const {
    auto it = PooledZombie.find(model);
    return it == PooledZombie.end() ? 0 : it->second;
}

std::int32_t MapZombieGenerator::getMaxMoney(float /*times*/) const {
    std::int64_t sum = 0;
    for (const auto& z : zombies) {
        float ratio = REACH_RATIO_NORMAL;
        if (z->type == ZombieModel::Dog || z->type == ZombieModel::Desmodus) ratio = REACH_RATIO_ANIMAL;
        else if (z->type == ZombieModel::Toad) ratio = REACH_RATIO_FROG;
        else if (MapZombieLocation::hasAnimAppear(z->type) && defendLocation && z->doorIndex >= 0 &&
                 z->doorIndex < static_cast<std::int32_t>(defendLocation->doorInfos.size()) &&
                 IsClimbDoor(defendLocation->doorInfos[static_cast<std::size_t>(z->doorIndex)].type))
            ratio = REACH_RATIO_HOLE;
        sum = dg::SatAdd(sum, static_cast<std::int64_t>(dg::FloatToIntTrunc(ratio * static_cast<float>(z->hp))));
    }
    return dg::ClampToInt32(sum);
}

// ---- operations nothing calls --------------------------------------------------------------------------

bool MapZombieGenerator::zombieInterval(float elapsed, AttackingLocation& attack) {
    if (attack.nextInterval == 0.f) {
        const auto r = static_cast<float>(battleRandom.NextDouble());
        const float rate = attack.zombie.density + (r - 0.5f) * 2.f * attack.zombie.densityRandom;
        attack.nextInterval = rate > 0.f ? 60.f / rate : std::numeric_limits<float>::max();
    }
    attack.interval += elapsed;
    if (attack.interval >= attack.nextInterval) {
        attack.interval = 0.f;
        attack.nextInterval = 0.f;
        return true;
    }
    return false;
}

float MapZombieGenerator::caclWeight(float density, std::int32_t zombieId, float gateDuration) {
    if (!configZombie_) {
        configZombie_ = std::make_shared<ConfigZombie>();
        configZombie_->LoadFromAssetPath("Config/Zombie/ConfigZombieVR");
    }
    auto record = configZombie_->GetZombieRecord(zombieId);
    const float hp = record ? static_cast<float>(record->totalHP) : 0.f;
    const float damage = record ? static_cast<float>(record->damage) : 0.f;
    return (densityWeight * density + hpWeight * hp + damageWeight * damage) * gateDuration;
}

float MapZombieGenerator::EvaluateCurve(ZombieInfo::Strength strength, ZombieInfo::Path path, float time, float from,
                                        float to, float duration) {
    using S = ZombieInfo::Strength;
    using P = ZombieInfo::Path;
    const float span = to - from;
    const float u = duration != 0.f ? time / (duration / 2.f) : 0.f;
    auto shape = [&]() -> float {
        switch (path) {
        case P::Up: return u < 1.f ? u : u - 1.f;
        case P::Down: return u < 1.f ? 1.f - u : 2.f - u;
        case P::UpDown: return u < 1.f ? u : 2.f - u;
        case P::DownUp: return u < 1.f ? 1.f - u : u - 1.f;
        }
        return -1.f;
    };
    const bool knownPath = path >= P::Up && path <= P::DownUp;
    if (!knownPath) return 1.f;
    switch (strength) {
    case S::Linear: return from + span * shape();
    case S::Sine: return from + span * (1.f - std::cos(3.14159265358979f * shape())) / 2.f;
    case S::Cubic:
        switch (path) {
        case P::Up: return Ease::easeUpCubic(time, from, span, duration);
        case P::Down: return Ease::easeDownCubic(time, from, span, duration);
        case P::UpDown: return Ease::easeUpDownCubic(time, from, span, duration);
        case P::DownUp: return Ease::easeDownUpCubic(time, from, span, duration);
        }
        break;
    case S::Expo:
        switch (path) {
        case P::Up: return Ease::easeUpExpo(time, from, span, duration);
        case P::Down: return Ease::easeDownExpo(time, from, span, duration);
        case P::UpDown: return Ease::easeUpDownExpo(time, from, span, duration);
        case P::DownUp: return Ease::easeDownUpExpo(time, from, span, duration);
        }
        break;
    }
    return 1.f;
}

std::string MapZombieGenerator::getGameplayFromSceneId(SceneID sceneId) {
    switch (sceneId) {
    case SceneID::Hospital: return "Prefab/Gameplay/GameplayHospital";
    case SceneID::Bridge: return "Prefab/Gameplay/GameplayBridge";
    case SceneID::Prison: return "Prefab/Gameplay/GameplayPrison";
    case SceneID::Subway_Station: return "Prefab/Gameplay/GameplaySubway";
    case SceneID::City_Corner: return "Prefab/Gameplay/GameplayAlley";
    case SceneID::RailRoad: return "Prefab/Gameplay/GameplayHarbor";
    case SceneID::Slum: return "Prefab/Gameplay/GameplaySlum";
    case SceneID::Biolab: return "Prefab/Gameplay/GameplayLab";
    default: return {};
    }
}

} // namespace KelProject
