#pragma once
// The persistent mission timetable and map progression of one city. Before a battle it turns the defended
// location's authored data, and its neighbours', into a seeded timetable of arrivals, then releases one arrival
// a frame on the bus; after a battle it stores the result on the map and opens what the win unlocks. The
// start-up scene holds one per city so that it survives every load.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/LocationZone.h"
#include "battle/MapZombieLocation.h"
#include "battle/ZombieTravelEvent.h"
#include "battle/ZombieTraveler.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/util/SystemRandom.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {

class ConfigZombie;

// A timetable curve read as dg::AnimationCurve::Evaluate reads it, to the bit, with the segment search and the
// Hermite step inline: a large location reads two curves a draw, and the engine's chain of calls for each was a
// third of its generation. Whatever the inline path does not cover (the end keys and beyond, wrap modes, keys
// whose times are not finite and sorted) goes to Evaluate itself. The curve must outlive the reader unchanged.
class TimetableCurve {
public:
    explicit TimetableCurve(const dg::AnimationCurve& curve);
    // The reader points into the curve's keys, so a temporary curve would leave it dangling at once.
    explicit TimetableCurve(dg::AnimationCurve&&) = delete;

    float Evaluate(float t) const {
        if (!(inline_ && t > first_ && t < last_)) return curve_->Evaluate(t);
        const dg::Keyframe* a = keys_;
        while (a[1].time <= t) ++a; // stops before the last key, which is later than t
        return dg::AnimationCurve::HermiteSegment(a[0], a[1], t);
    }

private:
    const dg::AnimationCurve* curve_;
    const dg::Keyframe* keys_ = nullptr;
    float first_ = 0.f;
    float last_ = 0.f;
    bool inline_ = false;
};

class MapZombieGenerator : public dg::Component {
public:
    using TravelerPtr = std::shared_ptr<ZombieTraveler>;

    static void Describe(dg::Fields& f);

    // Becomes the instance and registers its city's locations.
    void Awake() override;
    // Keeps the scheduler across scene loads while the game runs.
    void Start() override;
    // Releases at most one arrival a frame while a battle runs.
    void Update() override;
    void OnDestroy() override;

    // The current city's scheduler; a scheduler whose frame finds it empty takes it over.
    static inline dg::Ref<MapZombieGenerator> instance;

    // ---- authored ----
    std::vector<dg::Ref<MapZombieLocation>> levels; // every location of this city
    std::int32_t city = 0;
    float mapRatio = 0.2f;                          // map distance / mapRatio = travel distance
    float travelSpeedRatio = 1.f;                   // travel time = distance / (speed x travelSpeedRatio)
    float endlessHpGrowPerWave = 1.5f;
    float endlessSpeedGrowPerWave = 1.5f;
    std::vector<float> lowResSpeedScale;            // by zone id - 1, head-mounted-viewer mode only
    std::vector<float> lowResDensityScale;
    float DoorDelayTimeNormal = 0.5f;               // least gap between two arrivals at one door
    float DoorDelayTimeSlow = 1.f;                  // the gap at slow doors and for Desmodus
    float REACH_RATIO_NORMAL = 100.f;               // cash-target weights
    float REACH_RATIO_FROG = 7.f;
    float REACH_RATIO_ANIMAL = 100.f;
    float REACH_RATIO_HOLE = 20.f;
    float hpWeight = 1.f, damageWeight = 1.f, densityWeight = 1.f, speedWeight = 1.f, gateDurationWeight = 1.f;
    dg::Ref<dg::Transform> centerTest;              // optional marker moved to a zone's conquered centre
    std::int32_t seedLevel = 0;                     // editor values
    std::int32_t levelCount = 0;                    // the city's locations, as authored

    // ---- run-time ----
    dg::Ref<MapZombieLocation> defendLocation;
    std::vector<AttackingLocation> nestAttacks;
    std::vector<TravelerPtr> zombies;       // the timetable, by arrival
    std::int32_t zindex = 0;                // next traveller index
    std::int32_t zombieIndex = 0;           // travellers released so far
    float timer = 0.f;                      // the scheduler clock, game seconds
    bool isRunning = false;                 // a battle is armed
    bool RealRUN = false;                   // the player is ready: the clock runs
    bool allSpawned = false;
    std::shared_ptr<EventBus::EventBus> eventBus;
    dg::SystemRandom battleRandom{0};
    float rotateTime = 0.f;                 // endless growth state
    float hpTimes = 1.f;
    float speedTimes = 1.f;
    bool hasShield = false;                 // a traveller has a shield or a hat
    std::map<ZombieModel, std::int32_t> zombieModels; // models in the timetable (value 0)
    std::map<ZombieModel, std::int32_t> PooledZombie; // travellers per model, sizes the zombie pool

    // ---- timetable ----
    // Clears the timetable; with `run`, selects the location of that id and builds its attacks and timetable.
    void setLevel(std::int32_t missionId, bool run);
    void attachEvent(std::shared_ptr<EventBus::EventBus> bus);
    void detachEvent() {}
    dg::Ref<MapZombieLocation> getDefendLocation() const { return defendLocation; }
    // Every arrival of a normal battle has been released.
    bool isReachEnd() const;
    bool hasZombieModel(ZombieModel model) const { return zombieModels.count(model) != 0; }
    // The base of the battle's cash target; the argument is not used.
    std::int32_t getMaxMoney(float times) const;
    std::int32_t pooledCount(ZombieModel model) const;
    // Generation steps: the next spawn interval, a travel speed, the zombie-table id, and which locations
    // attack each other.
    float getSpawnTime(const AttackingLocation& attack, float factor);
    float getSpeed(const AttackingLocation& attack);
    static std::int32_t getZombieId(const AttackingLocation& attack);
    static bool isLinked(const MapZombieLocation& target, const MapZombieLocation& other);
    const std::vector<TravelerPtr>& getZombies() const { return zombies; }
    std::int32_t getZombieSpawned() const { return zombieIndex; }
    const std::vector<dg::Ref<MapZombieLocation>>& getLocations() const { return levels; }
    bool zombieInterval(float elapsed, AttackingLocation& attack);
    float caclWeight(float density, std::int32_t zombieId, float gateDuration);
    static float EvaluateCurve(ZombieInfo::Strength strength, ZombieInfo::Path path, float time, float from,
                               float to, float duration);
    static std::string getGameplayFromSceneId(SceneID sceneId);
    void EditorUpdate() {}
    // Builds the attacks on the defended location and its first timetable.
    void BuildAttacks();
    // One generation of the timetable from the seed, with the current endless growth.
    void GenerateZombieList();

    // ---- registry and progression ----
    static inline std::unordered_map<std::int32_t, dg::Ref<MapZombieLocation>> levelsDict; // every city
    std::unordered_map<std::string, dg::Ref<MapZombieLocation>> levelNameIndexing;
    std::map<std::int32_t, LocationZone> zones;
    std::unordered_map<std::int32_t, dg::Ref<MapZombieLocation>> gunLocations;
    // The location count of the scheduler registered last (the game keeps it with the game state).
    static inline std::int32_t numOfLevels = 0;

    // Registers `levels` into the tables and becomes the instance (done by Awake; again after authoring).
    void RegisterLevels();
    static MapZombieLocation* GetLevel(std::int32_t id);
    // The zone of that id; an unknown zone logs and answers an empty zone.
    const LocationZone& getZone(std::int32_t zoneId) const;
    MapZombieLocation* FindGunLocation(std::int32_t gunId) const;
    MapZombieLocation* FindMapByName(const std::string& name) const;
    bool isBridge(const MapZombieLocation& location) const;
    std::int32_t countZoneFinished(std::int32_t zoneId) const;
    std::int32_t indexInZone(const MapZombieLocation& location) const;
    dg::Vector3 GetCenterShelter(const LocationZone& zone) const;
    std::int32_t GetFinishedLevels() const;
    std::int32_t GetFinishedPercent() const;
    // Minutes: one per 50000 cash the battle earned (times its multiplier), at least one.
    float getCoolDownTime() const;
    // Stores a battle's result on the map: flags, cooldown, relock, the zone's next openings, bridges.
    void SaveBattle(std::int32_t battleId, bool countDown = true);

private:
    // One draw of a generation: what the sort and the thinning read. A battle keeps about a third of its
    // draws, so the rest of a traveller (its curves, hit points, shield) is only worked out for those kept.
    struct Draft {
        float timeReach = 0.f;
        float speed = 0.f;
        float progress = 0.f;     // of the schedule when drawn, for the remaining curves
        std::int32_t attack = 0;  // into nestAttacks
        std::int32_t door = 0;
        std::int32_t index = 0;
        ZombieModel type = ZombieModel::None;
        bool important = false;
    };
    struct DoorGap {
        float last = 0.f;
        bool seen = false;
    };

    // The draws of one generation, in draw order, into drafts_.
    void DrawArrivals(float scheduleSeconds);
    // order_ becomes the draws kept, by arrival: those beyond one schedule after the first and those
    // closer than their door's gap go.
    void SortAndThin(float scheduleSeconds);
    // The kept draws become the timetable, all in one block.
    void FillTimetable();
    float LowResScale(const std::vector<float>& scales) const;
    // Scratch of the generation, kept so that refills allocate nothing but the timetable's block.
    std::vector<Draft> drafts_;
    std::vector<std::uint64_t> order_;      // arrival key << 32 | draft
    std::vector<std::uint64_t> orderSpare_;
    std::vector<DoorGap> doorGaps_;
    std::vector<bool> doorOk_;              // by door, for the attack being drawn at an endless location
    // At an endless location whose attacks can yield nobody, refilling every frame would only burn time.
    bool cannotRefill_ = false;
    std::unique_ptr<ZombieTravelEvent> targetEvent_ = std::make_unique<ZombieTravelEvent>(ZombieTravelEvent::Reason::ReachTarget);
    std::shared_ptr<ConfigZombie> configZombie_; // the zombie table, loaded on first caclWeight
};

} // namespace KelProject
