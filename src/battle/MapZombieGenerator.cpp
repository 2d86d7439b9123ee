#include "battle/MapZombieGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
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
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigZombie.h"
#include "game/KelSystem.h"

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
float Factor(const TimetableCurve& curve, float progress) {
    const float v = curve.Evaluate(progress);
    if (std::isnan(v)) return 1.f;
    return std::clamp(v, 0.1f, 10.f);
}

// One interval and one travel speed from a draw `r`; the draw order is the caller's.
float SpawnInterval(const ZombieInfo& group, float r, float factor, float lowResScale) {
    float rate = (group.density + (r - 0.5f) * 2.f * group.densityRandom) * factor;
    rate *= lowResScale;
    if (!(rate >= 6.f)) return 10.f; // also a NaN rate: the slowest interval, never a non-finite one
    return 60.f / std::min(rate, 1000.f);
}

float TravelSpeed(const ZombieInfo& group, float r, float lowResScale) {
    return (group.speed + (r - 0.5f) * group.speedRandom) * lowResScale;
}

// std::fmod(x, 360) to the bit without libm's general remainder and its division, which together took a
// third of an endless refill. Below 2^24 the quotient of a float by 360, even taken through the rounded
// reciprocal in double, is never rounded across an integer, so the remainder taken in double is the exact
// one; fmod's sign of a zero remainder is kept. (Checked against std::fmod for every float.)
float Mod360(float x) {
    if (!(std::fabs(x) < 16777216.f)) return std::fmod(x, 360.f);
    const auto q = static_cast<double>(static_cast<std::int32_t>(static_cast<double>(x) * (1.0 / 360.0)));
    const auto r = static_cast<float>(static_cast<double>(x) - q * 360.0);
    return r == 0.f ? std::copysign(0.f, x) : r;
}

// An endless location turns its doors every draw, while an attack's bearing from it is fixed for the battle:
// these two halves of MapZombieLocation::getDoorIndexAt let the bearing, two arc cosines, be measured once.
// They must read exactly as that lookup does; the timetable tests compare the two.
float BearingFrom(const MapZombieLocation& target, dg::Vector3 position) {
    const dg::Vector3 v = position - target.mapPosition();
    float bearing = dg::Vector3::Angle(v, dg::Vector3::forward());
    if (dg::Vector3::Angle(v, dg::Vector3::right()) > 90.f) bearing = 360.f - bearing;
    return bearing;
}

// `doorWidth` is 360 / doors, as a float.
std::int32_t DoorFacing(float bearing, float orientation, std::int32_t doors, float doorWidth) {
    if (!std::isfinite(orientation)) orientation = 0.f;
    // As MapZombieLocation::getDoorIndexAt: the 360 is added before the remainder, not after.
    float turned = Mod360(bearing - orientation + 360.f);
    if (turned < 0.f) turned += 360.f;
    // turned is in [0, 360] or NaN (a bearing that is not a number), so the floor is the truncation and a
    // NaN lands on the first door, as FloorToInt has it.
    const float slot = turned / doorWidth;
    const std::int32_t door = std::isnan(slot) ? 0 : static_cast<std::int32_t>(slot);
    return std::clamp(door, 0, doors - 1);
}

// An arrival as an unsigned key in the order of the float comparison, so a stable sort of the keys is the
// stable, NaN-safe sort of the arrivals: -0 joins +0 and every NaN goes last.
std::uint32_t ArrivalKey(float t) {
    if (std::isnan(t)) return 0xFFFFFFFFu;
    const auto bits = std::bit_cast<std::uint32_t>(t + 0.f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// A stable sort by the high 32 bits: a radix sort in three passes of 11 bits, which for a few thousand
// arrivals costs a fraction of a comparison sort. A pass whose digit is the same everywhere is skipped.
void SortByHighWord(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare) {
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    constexpr int kPasses = 3;
    const std::size_t n = items.size();
    if (n < 2) return;
    std::array<std::array<std::uint32_t, kBuckets>, kPasses> counts{};
    auto digit = [](std::uint64_t v, int pass) {
        return static_cast<std::size_t>((v >> (32 + kBits * pass)) & (kBuckets - 1));
    };
    for (const std::uint64_t v : items)
        for (int pass = 0; pass < kPasses; ++pass) ++counts[static_cast<std::size_t>(pass)][digit(v, pass)];
    spare.resize(n);
    for (int pass = 0; pass < kPasses; ++pass) {
        auto& count = counts[static_cast<std::size_t>(pass)];
        if (count[digit(items.front(), pass)] == n) continue;
        std::uint32_t offset = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t size = c;
            c = offset;
            offset += size;
        }
        for (const std::uint64_t v : items) spare[count[digit(v, pass)]++] = v;
        items.swap(spare);
    }
}

} // namespace

TimetableCurve::TimetableCurve(const dg::AnimationCurve& curve) : curve_(&curve) {
    const std::vector<dg::Keyframe>& keys = curve.keys();
    if (keys.size() < 2) return;
    const bool finite =
        std::all_of(keys.begin(), keys.end(), [](const dg::Keyframe& k) { return std::isfinite(k.time); });
    const bool sorted = std::is_sorted(keys.begin(), keys.end(),
                                       [](const dg::Keyframe& a, const dg::Keyframe& b) { return a.time < b.time; });
    if (!finite || !sorted) return;
    keys_ = keys.data();
    first_ = keys.front().time;
    last_ = keys.back().time;
    inline_ = true;
}

void MapZombieGenerator::Awake() { RegisterLevels(); }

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
    if (!KelSystem::useLowResScale || !defendLocation || scales.empty()) return 1.f;
    const auto last = static_cast<std::int32_t>(scales.size()) - 1;
    return scales[static_cast<std::size_t>(std::clamp(defendLocation->zoneId - 1, 0, last))];
}

float MapZombieGenerator::getSpawnTime(const AttackingLocation& attack, float factor) {
    const auto r = static_cast<float>(battleRandom.NextDouble());
    return SpawnInterval(attack.zombie, r, factor, LowResScale(lowResDensityScale));
}

float MapZombieGenerator::getSpeed(const AttackingLocation& attack) {
    const auto r = static_cast<float>(battleRandom.NextDouble());
    return TravelSpeed(attack.zombie, r, LowResScale(lowResSpeedScale));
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
    DrawArrivals(schedule);
    SortAndThin(schedule);
    PooledZombie.clear();
    // The kept travellers take this generation's strength; the growth below is for the next refill.
    FillTimetable();

    rotateTime += schedule;
    hpTimes *= endlessHpGrowPerWave;
    if (!std::isfinite(hpTimes)) hpTimes = std::numeric_limits<float>::max();
    speedTimes = std::clamp(speedTimes * endlessSpeedGrowPerWave, 1.f, kMaxSpeedTimes);
}

void MapZombieGenerator::DrawArrivals(float schedule) {
    drafts_.clear();
    MapZombieLocation& target = *defendLocation;
    const bool endless = target.isEndless();
    const auto doors = static_cast<std::int32_t>(target.doorInfos.size());
    const ZombieMultiplier& m = target.multiplier;
    const float travelRatio = travelSpeedRatio > 0.f ? travelSpeedRatio : 1.f;
    const float densityScale = LowResScale(lowResDensityScale);
    const float speedScale = LowResScale(lowResSpeedScale);
    const TimetableCurve densityCurve(m.densityCurve);
    const TimetableCurve speedCurve(m.speedCurve);

    for (std::size_t a = 0; a < nestAttacks.size(); ++a) {
        AttackingLocation& attack = nestAttacks[a];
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
        const float doorWidth = 360.f / static_cast<float>(doors);
        const bool important = attack.self && group.quantity > 0;
        const bool turning = !attack.self && endless;
        const float bearing = turning ? BearingFrom(target, attack.position) : 0.f;
        if (turning) {
            // Whether the group may come through each door does not change while it is drawn.
            doorOk_.resize(target.doorInfos.size());
            for (std::int32_t i = 0; i < doors; ++i)
                doorOk_[static_cast<std::size_t>(i)] =
                    target.doorInfos[static_cast<std::size_t>(i)].open && target.isOkToSpawn(group, i);
        }
        do {
            const float progress = schedule > 0.f ? t0 / schedule : 0.f;
            const float densityFactor = attack.self ? 1.f : Factor(densityCurve, progress);
            const float before = t0;
            t0 += SpawnInterval(group, static_cast<float>(battleRandom.NextDouble()), densityFactor, densityScale);
            if (!(t0 > before)) {
                // So far from the schedule's start that a float no longer moves by one interval: the group would
                // be drawn for ever.
                dg::Debug::LogError("Map location " + std::to_string(target.id) + ": a " +
                                    std::to_string(static_cast<int>(group.type)) +
                                    " group's arrivals stop advancing (it starts too far before the battle); "
                                    "its generation stops there");
                break;
            }
            std::int32_t door = attack.doorIndex;
            if (turning) {
                const float facing = Mod360(target.scene.orientation + turn * (t0 + rotateTime));
                door = DoorFacing(bearing, facing, doors, doorWidth);
                if (!doorOk_[static_cast<std::size_t>(door)]) continue;
            }
            // The first speed draw is spent unused: the draw order fixes every timetable, so it stays.
            battleRandom.NextDouble();
            Draft& d = drafts_.emplace_back();
            d.index = zindex++;
            d.attack = static_cast<std::int32_t>(a);
            d.door = door;
            d.type = group.type;
            d.important = important;
            d.progress = progress;
            ++attack.count;
            const float speed = TravelSpeed(group, static_cast<float>(battleRandom.NextDouble()), speedScale);
            d.speed = speed * (attack.self ? 1.f : Factor(speedCurve, progress)) * speedTimes;
            if (!(d.speed > kMinSpeed)) d.speed = kMinSpeed;
            d.timeReach = t0 + attack.distance / (d.speed * travelRatio);
            if (group.quantity > 0 && attack.count >= group.quantity) break;
        } while (t0 <= schedule);
    }
}

void MapZombieGenerator::SortAndThin(float schedule) {
    order_.clear();
    // Sorted, the first arrival is the earliest that is a number; a timetable of NaNs keeps nobody.
    float first = std::numeric_limits<float>::quiet_NaN();
    for (const Draft& d : drafts_)
        if (d.timeReach < first || std::isnan(first)) first = d.timeReach;
    const float last = first + schedule;
    // Cut before sorting: sorted, everything past the first arrival beyond `last` is beyond it too (or NaN).
    for (std::size_t i = 0; i < drafts_.size(); ++i)
        if (drafts_[i].timeReach <= last)
            order_.push_back(static_cast<std::uint64_t>(ArrivalKey(drafts_[i].timeReach)) << 32 | i);
    SortByHighWord(order_, orderSpare_);

    const MapZombieLocation& target = *defendLocation;
    // Door indexes are clamped to the doors when drawn, so a flat table serves.
    doorGaps_.assign(target.doorInfos.size(), DoorGap{});
    std::size_t keptCount = 0;
    for (const std::uint64_t entry : order_) {
        const Draft& d = drafts_[static_cast<std::uint32_t>(entry)];
        const auto door = static_cast<std::size_t>(d.door);
        DoorGap& gap = doorGaps_[door];
        if (gap.seen && !d.important) {
            const bool slow = d.type == ZombieModel::Desmodus || IsClimbDoor(target.doorInfos[door].type);
            if (d.timeReach < gap.last + (slow ? DoorDelayTimeSlow : DoorDelayTimeNormal)) continue;
        }
        gap.seen = true;
        gap.last = d.timeReach;
        order_[keptCount++] = entry;
    }
    order_.resize(keptCount);
}

void MapZombieGenerator::FillTimetable() {
    if (order_.empty()) return;
    const MapZombieLocation& target = *defendLocation;
    const ZombieMultiplier& m = target.multiplier;
    const TimetableCurve damageCurve(m.damageCurve);
    const TimetableCurve healthCurve(m.healthCurve);
    const TimetableCurve sizeCurve(m.sizeCurve);
    // One allocation for the generation; every traveller handed out shares it, so the block lives while the
    // battle controller or a zombie still holds one of them, and a refill never writes over a held traveller.
    const auto block = std::make_shared<ZombieTraveler[]>(order_.size());
    std::array<std::int32_t, static_cast<std::size_t>(ZombieModel::Count)> perModel{};
    zombies.reserve(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Draft& d = drafts_[static_cast<std::uint32_t>(order_[i])];
        const AttackingLocation& attack = nestAttacks[static_cast<std::size_t>(d.attack)];
        const ZombieInfo& group = attack.zombie;
        const float progress = d.progress;
        ZombieTraveler& z = block[i];
        z.index = d.index;
        z.id = getZombieId(attack);
        z.spawnPoint = target.doorInfos[static_cast<std::size_t>(d.door)].gameplaySpawnPoint;
        z.doorIndex = d.door;
        z.type = d.type;
        z.pos = attack.position;
        z.important = d.important;
        z.speed = d.speed;
        z.damage = dg::FloatToIntTrunc(Factor(damageCurve, progress) * static_cast<float>(group.damage));
        float h = healthCurve.Evaluate(progress);
        if (!(h >= 0.1f)) h = 0.1f;
        // Grown over many endless refills this leaves the int range; the truncation saturates.
        const float strength = hpTimes * h;
        z.hp = dg::FloatToIntTrunc(strength * static_cast<float>(group.health));
        z.shield = target.isOkForShield(group, d.door)
                       ? dg::FloatToIntTrunc(strength * static_cast<float>(group.ammorShield))
                       : 0;
        z.hat = dg::FloatToIntTrunc(strength * static_cast<float>(group.ammorHat));
        z.size = group.size / 100.f * (attack.self ? 1.f : Factor(sizeCurve, progress));
        const DoorInfo& ownDoor = target.doorInfos[static_cast<std::size_t>(attack.doorIndex)];
        if (MapZombieLocation::hasAnimAppear(group.type) && IsJumpDoor(ownDoor.type)) z.size = 1.2f;
        z.fat = group.fat / 100.f;
        z.appear = false;
        z.timeReach = d.timeReach;
        zombies.emplace_back(block, &z);
        const auto model = static_cast<std::size_t>(z.type);
        if (model < perModel.size()) ++perModel[model];
        else ++PooledZombie[z.type];
    }
    for (std::size_t model = 0; model < perModel.size(); ++model)
        if (perModel[model] > 0) PooledZombie[static_cast<ZombieModel>(model)] += perModel[model];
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
    // Through the guarded loader: a zombie table that does not load is one error line and weighs nothing, never an
    // exception out of the timetable build.
    VorFramework::ConfigLoader::LoadDataConfig(configZombie_, {"Config/Zombie/ConfigZombieVR"});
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
