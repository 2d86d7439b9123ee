#pragma once
// The controller of one battle scene. The battle loader calls its three set-up steps; it arms the timetable,
// keeps one spawn queue per spawn point and brings out at most one zombie per point a frame, moves the fog along
// the location's curve, pays cash for kills and armour, decides the win and the loss, ends the battle and pays
// the collected rewards into the profile when the scene goes.
//   Gameplay.cpp        set-up, spawning, fog, the developer shortcuts
//   GameplayRewards.cpp kill and armour rewards, the win test, the exit, the payment
#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ZombieSpawned.h"
#include "battle/ZombieTravelEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "foundation/KelEnums.h"
#include "foundation/SingletonMono.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/EventBus.h"
#include "foundation/config/ConfigBattle.h"
#include "foundation/config/ConfigLuckyMissionGift.h"
#include "foundation/config/ConfigMission.h"
#include "game/MisssionInfo.h"

namespace KelProject {

class MapZombieGenerator;
class ZombieBase;
class ZombieEvent;
class ZombiePlacement;

// The zombies waiting at one spawn point, first in first out.
struct SpawnPointQueue {
    explicit SpawnPointQueue(std::int32_t id) : spawnPointId(id) {}
    std::size_t Count() const { return zombies.size() - head; }

    std::int32_t spawnPointId = 0;
    std::vector<std::shared_ptr<ZombieSpawned>> zombies; // front is next
    std::size_t head = 0;                                // entries before it are taken
    float delay = 0.f;                                   // not read
    dg::Ref<ZombiePlacement> place;
};

class Gameplay : public SingletonMono<Gameplay> {
public:
    using Reward = ConfigLuckyMissionGiftRecord;
    using RewardPtr = std::shared_ptr<Reward>;

    enum class eZombiesState : std::int32_t { None = 0, Nomal = 1, BeginSlow = 2, SlowMotion = 3 };
    enum class ZombieServant : std::int32_t {
        None = 0,
        KillAllZombieServant = 1,
        WaitingForZombieServantDead = 2,
        SpawnZombieServant = 3,
    };
    enum class PAD_DIR : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    static constexpr std::int32_t COMBO_HEAD_EXP_COUNT = 3;
    static constexpr std::int32_t MAX_ZOMBIE_ALIVE = 10000;
    static constexpr std::int32_t TIME_DROP = 60;
    // Where zombies taken from the pool wait before they start.
    static constexpr dg::Vector3 ZOMBIE_HIDDEN_PLACE{1000.f, 1000.f, 1000.f};

    static void Describe(dg::Fields& f);

    Gameplay();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The battle scene's controller, never created on the fly; null outside a battle scene.
    static Gameplay* Find();

    // ---- battle loading steps ----
    void InitBattleData();   // step 60
    void InitZombieWaves();  // step 61
    void StartInitBattle();  // step 91
    // The fuel tank's damage into the fire-environment sum, and the battle's environment objects.
    void StartEnvironment();
    // Travellers of a model in the timetable: sizes the pool and decides which models load.
    std::int32_t MaxZombieSpawnInBattle(std::int32_t zombieType) const;
    void StartZombieGenerator();

    // ---- spawning ----
    void OnZombieTravelEvent(ZombieTravelEvent& message);
    void SpawnZombie(const std::shared_ptr<ZombieSpawned>& record);
    void StartZombieType(ZombieBase& zombie, ZombieModel model, std::int32_t index, float moveSpeed);
    struct Coming {
        dg::Vector3 position;
        AppearanceType appearance = AppearanceType::Normal;
        float yaw = 0.f;
        dg::Ref<dg::Transform> wayPoint;
    };
    Coming getPositionComing(std::int32_t index);
    // The fog density now (the scene's, which the renderer reads).
    float FogDensity() const;
    static PAD_DIR getTouchDir(dg::Vector2 touch01);
    // The battle's cash target from the timetable's worth: a share by zone, cut to two leading digits; none at
    // an endless location.
    static std::int32_t CashTarget(std::int64_t base, std::int32_t zoneId, bool endless);
    // Development builds: every zombie on the scene dies of a head shot (the K key).
    void KillAllZombiesCheat();

    // ---- kills, rewards and the end ----
    void OnZombieEvent(ZombieEvent& message);
    void onPlayerEvent(EventBus::PlayerEvent& message);
    void ReallyDead(ZombieBase& zombie);
    void ZombieDestroyed(ZombieBase& zombie);
    bool willWinThisMatch() const;
    void SetExitBattle(std::int32_t result, float delay);
    void ExitBattle(); // the scheduled end: the current result, announced
    void ExitBattle(std::int32_t result, bool raiseEvent);
    void Save();
    void clearGift() { totalReward.clear(); }
    RewardPtr getReward(eTypeLuckyGift typeGift, std::int32_t value) const;
    void AddTotalReward(const RewardPtr& row);
    void AddWaveReward(const RewardPtr& row);
    void AddItemDrop(const RewardPtr& row);
    std::int32_t GetWaveRewardPermanentBoost(std::int32_t kind) const;
    void DoubleTotalReward();
    void applyAllGift();
    void setWinCheat();

    // ---- small queries ----
    std::int32_t GetHealthStone() const { return currBattle ? currBattle->HealthStone : 0; }
    void TrollCallServant() { currentZombieServantState = ZombieServant::KillAllZombieServant; }
    void UpdateZombieServant();
    std::shared_ptr<BattleConfig> GetBattleConfig() const { return currBattle; }
    std::int32_t GetCurrentWave() const { return currWaveBattle; }
    std::int32_t GetBiasReward() const { return currBattle ? currBattle->biasReward : 0; }
    float GetMovingTimeZombie() const;
    std::int32_t GetPowDamageReceived() const { return currBattle ? currBattle->powDamageReceived : 0; }
    std::uint16_t CountZBDeadAtOneShot() const { return countZBDeadAtOneShot; }
    void set_CountZBDeadAtOneShot(std::uint16_t v) { countZBDeadAtOneShot = v; }
    std::uint16_t CountZBDeadAtOneSkill() const { return countZBDeadAtOneSkill; }
    void set_CountZBDeadAtOneSkill(std::uint16_t v) { countZBDeadAtOneSkill = v; }
    std::uint16_t CountZBHeadShotAtOneShot() const { return countZBHeadShotAtOneShot; }
    void set_CountZBHeadShotAtOneShot(std::uint16_t v) { countZBHeadShotAtOneShot = v; }
    std::vector<ZombieBase*> GetZombieInRange(dg::Vector3 direction, float angle) const;
    void SlowMotionZombies();
    void SlowMotionZombie();
    void RemoveZombie();
    void ClearCurSpawnedZombie();
    void StopAllSpawnLoops();
    void Win() {}

    // ---- authored ----
    std::vector<dg::Ref<dg::Transform>> zombieSpawnPoints; // their order is the spawn point index
    std::vector<dg::Ref<dg::Transform>> zombieWayPoints;   // not read
    std::vector<std::string> bgClip;                        // background music; chosen at start when empty

    // ---- battle state ----
    std::vector<std::int32_t> indexPositions;
    std::vector<SpawnPointQueue> spawnPoints;
    std::vector<dg::Ref<ZombieBase>> zombies; // spawned and not yet dead
    std::int32_t currZombieActive = 0;        // on the scene, not yet removed
    std::int32_t currZombieAlive = 0;         // spawned, not yet dead
    MisssionInfo currMission;
    std::shared_ptr<BattleConfig> currBattle;
    ConfigMission::RecordList listConfigMissionRecord;
    std::int32_t numberWaveBattle = 0;
    std::int32_t currWaveBattle = -1;
    float CurrEndlessBiasHealth = 1.f;
    std::vector<std::int32_t> listZombieBattle;
    std::vector<float> listZombieMoveSpeed;
    std::vector<dg::Coroutine> spawnLoops;
    bool isKilledBoss = false;
    bool IsFullAccuracy = true;
    bool IsShoted = false;
    float timePow = 5.f;
    float currentTimePow = 0.f;
    std::int32_t numberOfShootedAmmo = 0;
    bool isAttacked = false;
    std::int32_t CountPlayerBehit = 0;
    std::string zombieLastHit;
    std::int32_t deadByShotBody = 0;
    std::int32_t countZombieHeadShotKillCombo = 0;
    std::uint16_t countZBDeadAtOneShot = 0;
    std::uint16_t countZBDeadAtOneSkill = 0;
    std::uint16_t countZBHeadShotAtOneShot = 0;
    std::int32_t CountZBDeadAtOneReload = 0;
    std::vector<std::int32_t> listGunFireInBattle;
    std::vector<RewardPtr> totalReward;
    std::vector<RewardPtr> waveRewards;
    std::vector<RewardPtr> itemDrops;
    EventBus::PlayerEvent peGift{EventBus::PlayerEvent::Reason::GiftGot};
    RewardPtr giftHelper;
    std::int32_t recordGolds = 0;
    std::int32_t recordCashes = 0;
    eZombiesState zombiesState = eZombiesState::None;
    std::shared_ptr<EventBus::EventBus> eventBus;
    dg::Ref<MapZombieGenerator> generator;
    std::int32_t missionID = 0;
    bool isCheatInvisble = false;
    std::int32_t cheatWinStep = 0;
    std::int32_t cheatInviStep = 0;
    // The developer shortcuts: three pointer clicks toward these screen edges in a row.
    static constexpr std::array<PAD_DIR, 3> cheatWin{PAD_DIR::Up, PAD_DIR::Up, PAD_DIR::Down};
    static constexpr std::array<PAD_DIR, 3> cheatInvi{PAD_DIR::Left, PAD_DIR::Left, PAD_DIR::Right};
    float lastFog = 0.f;
    float fogTime = 0.f;
    bool fogOn = false;
    float fogDensity = 0.f;
    std::map<ZombieModel, std::int32_t> maxSpawnZombie;
    std::map<ZombieModel, std::int32_t> curSpawnedZombie;
    ZombieServant currentZombieServantState = ZombieServant::None;
    float timeDead = 0.f;

    // ---- statics ----
    static inline std::int32_t curZombieID = 0;
    static inline bool isFirstSession = true;
    static inline std::int32_t currentZombieDestroyed = 0;
    static inline std::int32_t totalZombie = 0;

private:
    dg::Routine SpawnLoop(std::int32_t index);
    void UpdateFog();
    void UpdateCheats();
};

} // namespace KelProject
