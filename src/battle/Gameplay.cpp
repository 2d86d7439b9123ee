/*
 * Runs the zombie side of a battle, from its set-up through spawning and fog to a few cheats. The
 * loading steps depend on their order: InitBattleData settles the mission and opens its timetable,
 * and InitZombieWaves then looks up waves by that mission. Once the game has started, a traveller
 * that reaches its target is queued at its spawn point, the point's coroutine takes one entry a
 * frame, SpawnZombie gets a body from the pool, and StartZombieType places it and sets it going.
 * The queues in spawnPoints link the events to the coroutines, and the alive and active counts
 * follow the zombies as they join.
 */
#include "battle/Gameplay.h"

#include <algorithm>
#include <cmath>

#include "battle/MapZombieGenerator.h"
#include "battle/PlayerController.h"
#include "battle/ZombiePlacement.h"
#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/Build.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "zombies/routes/ButcherPositionManager.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieWalkingBase.h"
#include "zombies/ZombieBosses.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

namespace {

// The cash target's share by zone: the outer districts ask less of the player than their timetable is worth.
float ZoneCashShare(std::int32_t zoneId) {
    switch (zoneId) {
    case 1: return 0.75f;
    case 2: return 0.8f;
    case 3: return 0.85f;
    // The one share here above 1: zone 4 asks for more than the timetable's money.
    case 4: return 1.05f;
    case 5: return 0.8f;
    default: return 1.f;
    }
}

} // namespace

// The cast picks the ExitBattle overload without arguments, since the name alone would be
// ambiguous.
void Gameplay::Describe(dg::Fields& f) {
    f.Field("zombieSpawnPoints", &Gameplay::zombieSpawnPoints)
        .Field("zombieWayPoints", &Gameplay::zombieWayPoints)
        .Field("bgClip", &Gameplay::bgClip)
        .Message("ExitBattle", static_cast<void (Gameplay::*)()>(&Gameplay::ExitBattle));
}

DG_REGISTER_COMPONENT(Gameplay);

// Gives both tables an entry for each kind from 1 to 22. Homeless gets 2, CrawlCeiling, Rocky and
// the kinds numbered 13 to 20 get 1, and the rest get 0.
Gameplay::Gameplay() {
    for (int m = 1; m <= 22; ++m) {
        auto model = static_cast<ZombieModel>(m);
        std::int32_t most = 0;
        if (model == ZombieModel::Homeless) most = 2;
        else if (model == ZombieModel::CrawlCeiling || model == ZombieModel::Rocky || (m >= 13 && m <= 20)) most = 1;
        maxSpawnZombie[model] = most;
        curSpawnedZombie[model] = 0;
    }
}

// The scene search only tells whether a Gameplay exists. The pointer handed back then comes from
// instance(), not from the search result.
Gameplay* Gameplay::Find() {
    if (IsInstanceValid()) return instance();
    Gameplay* found = dg::FindObjectOfType<Gameplay>();
    return found ? instance() : nullptr;
}

void Gameplay::Awake() {
    if (KelSystem* system = KelSystem::instance.get()) system->Init();
}

void Gameplay::Start() {
    KelSystem* system = KelSystem::instance.get();
    // The bus is kept in a member so that OnDestroy unregisters from the very bus used here, even
    // if the system is gone by then.
    if (system) eventBus = system->eventBus;
    if (eventBus) {
        eventBus->Register(this, &Gameplay::onPlayerEvent);
        eventBus->Register(this, &Gameplay::OnZombieEvent);
        eventBus->Register(this, &Gameplay::OnZombieTravelEvent);
    }
    // These counters are static, so they would carry over from the last battle. They are cleared
    // before the check for a system because they need none.
    KelSystem::zombieKilled = 0;
    KelSystem::headShots = 0;
    KelSystem::comboKillBonus = 0;
    KelSystem::headShotContinuously = 0;
    KelSystem::zombieFade = 0.f;
    if (!system) return;
    system->flagAchievement = 7;
    system->CashMultiplier = 1.f;
    system->dam_received = 0;
    // Keeps the value stored for this mission before the battle adds anything to it.
    system->flagAchievementOld = system->userData->getBattleValue(system->selectedMissionId);
    MapZombieLocation* location = MapZombieGenerator::GetLevel(system->selectedMissionId);
    VRSoundManager* sounds = VRSoundManager::instance();
    if (location && sounds) sounds->loopBG = location->isEndless();
    // Clips authored in the scene win; the player's lists are only a fallback for an empty one.
    if (bgClip.empty() && system->player) {
        const PlayerController& p = *system->player;
        if (system->selectedMissionId == KelDefine::END_LEVEL_ID ||
            system->selectedMissionId == KelDefine::END_LEVEL_ID_CITY_2) {
            // The end levels are tested before the zone, so an end level that also has a valid
            // zone still gets the end-game clips.
            bgClip = p.clipEndGame;
        } else if (location && location->zoneId >= 1 &&
                   static_cast<std::size_t>(location->zoneId) <= p.clipZone.size()) {
            // Zone ids start at 1 and the list at 0, so zone 3 reads entry 2. The range check
            // above keeps a zone without an entry from reading past the list.
            bgClip = p.clipZone[static_cast<std::size_t>(location->zoneId - 1)].clips;
        }
    }
    if (sounds) sounds->bgClip = bgClip;
    system->zomebie_in_levels = 0;
    system->head_shot = 0;
}

// Each registration made in Start is undone here, or the bus would go on calling a destroyed
// object. Setting level 0 comes last and is skipped when the generator is already gone.
void Gameplay::OnDestroy() {
    if (eventBus) {
        eventBus->Unregister(this, &Gameplay::onPlayerEvent);
        eventBus->Unregister(this, &Gameplay::OnZombieEvent);
        eventBus->Unregister(this, &Gameplay::OnZombieTravelEvent);
    }
    if (KelSystem::instance) applyAllGift();
    if (MapZombieGenerator* g = generator.get()) g->setLevel(0, false);
}

// Reacts to the pause only, so coming back does not resume the game from here. It asks the
// scheduler's own instance rather than the member, which is empty until StartZombieGenerator has
// run.
void Gameplay::OnApplicationPause(bool paused) {
    if (!paused) return;
    MapZombieGenerator* g = MapZombieGenerator::instance.get();
    if (!g || !g->getDefendLocation() || g->getDefendLocation()->levelName.empty()) return;
    // The pause panel of the battle comes with the battle's interface; the shell's pause covers the rest.
    if (KelSystem* system = KelSystem::instance.get()) system->PauseGame();
}

// ---- battle loading steps ------------------------------------------------------------------------------------

void Gameplay::InitBattleData() {
    CDebug::LogG("1.Init Battle Data");
    listZombieBattle.clear();
    listZombieMoveSpeed.clear();
    KelSystem* system = KelSystem::instance.get();
    if (system) {
        currMission = system->GetCurMissionSelect();
        currBattle = KelSystem::GetConfigByID(currMission.battleInfoID);
        if (currBattle) system->userData->countBattleInit = currBattle->minbattleonmap;
    }
    missionID = currBattle ? currBattle->missionID : 0;
    // Reached with no battle record as well as with a record whose mission is 0. The choice has to
    // be made before InitZombieWaves, which looks up the waves by missionID.
    if (missionID == 0)
        missionID = dg::Random::Range(KelDefine::MIN_IDMISSION_DAILY_BONUS, KelDefine::MAX_IDMISSION_DAILY_BONUS);
    StartZombieGenerator();
}

void Gameplay::StartZombieGenerator() {
    generator = MapZombieGenerator::instance;
    MapZombieGenerator* g = generator.get();
    KelSystem* system = KelSystem::instance.get();
    if (g) {
        // The bus is attached before the level is opened. The system's bus stands in when Start
        // has not stored one yet.
        g->attachEvent(eventBus ? eventBus : (system ? system->eventBus : nullptr));
        g->setLevel(currMission.battleInfoID, true);
    } else {
        // Loading goes on without a scheduler: queues and spawn loops are still made, and the cash
        // target is worked out from 0.
        dg::Debug::LogError("Battle " + std::to_string(currMission.battleInfoID) +
                            ": no mission timetable scheduler; no zombie will come");
    }
    spawnPoints.clear();
    if (system) system->mapPlayingTime = 0.f;
    MapZombieLocation* location = g ? g->getDefendLocation().get() : nullptr;
    // A mismatch between the scene's points and the timetable's doors is only logged. The queues
    // follow the scene's count, and OnZombieTravelEvent drops a traveller whose index lies outside
    // it.
    if (location && zombieSpawnPoints.size() != location->doorInfos.size()) CDebug::Log("Pause , Debug");
    fogOn = false;
    // Only quality levels 0 and 1 get this fog, and a fog colour with zero alpha switches it off
    // there too.
    if (location && dg::QualitySettings::GetQualityLevel() < 2) {
        const SceneInfo& s = location->scene;
        fogOn = s.fogColor.a > 0.f;
        if (fogOn) {
            // The curve blends from fog.x at 0 to fog.y at 1. With fog 0.01 to 0.05 and a curve
            // value of 0.25 the density is 0.02. Time 0 is used because mapPlayingTime was just
            // reset, so UpdateFog carries on without a jump.
            fogDensity = s.fog.x + s.curveFog.Evaluate(0.f) * (s.fog.y - s.fog.x);
            dg::RenderSettings::fogColor = s.fogColor;
        }
    }
    // Written when fog is off too, so that a setting left by an earlier scene does not stay on.
    dg::RenderSettings::fog = fogOn;
    if (fogOn) dg::RenderSettings::fogDensity = fogDensity;
    // An empty spawn point still gets a queue. Skipping it would shift the later ones, and a
    // traveller's spawnPoint is used directly as the index into this list.
    for (std::size_t i = 0; i < zombieSpawnPoints.size(); ++i) {
        SpawnPointQueue queue(static_cast<std::int32_t>(i));
        if (dg::Transform* t = zombieSpawnPoints[i].get()) queue.place = t->gameObject()->GetComponent<ZombiePlacement>();
        spawnPoints.push_back(std::move(queue));
    }
    // Loops of an earlier call are stopped first; otherwise two coroutines would serve the same
    // queue and take two zombies a frame from it.
    StopAllSpawnLoops();
    for (std::size_t i = 0; i < spawnPoints.size(); ++i)
        spawnLoops.push_back(StartCoroutine(SpawnLoop(static_cast<std::int32_t>(i))));
    std::int64_t base = g ? g->getMaxMoney(system ? system->cashReachRatio : 1.f) : 0;
    KelSystem::cashToReach = CashTarget(base, location ? location->zoneId : 0, location && location->isEndless());
}

std::int32_t Gameplay::CashTarget(std::int64_t base, std::int32_t zoneId, bool endless) {
    if (endless) return 0;
    // Zones outside 1 to 5 keep the base as it is, without a trip through floating point. A base
    // of 1000 in zone 1 becomes 750 before the rounding below.
    if (zoneId >= 1 && zoneId <= 5)
        base = dg::FloatToIntTrunc(static_cast<double>(base) * static_cast<double>(ZoneCashShare(zoneId)));
    // Rounding is done on the 64-bit value and the clamp comes last, so a huge target ends at the
    // 32-bit limit instead of wrapping.
    return dg::ClampToInt32(KelUtil::RoundCashForTarget(base));
}

void Gameplay::InitZombieWaves() {
    CDebug::LogG("2.Init Zombie Wave");
    KelSystem* system = KelSystem::instance.get();
    ConfigManager& tables = ConfigManager::instance();
    if (system && system->missiontype == MissionType::Endless) {
        std::int32_t drawn = 0;
        // The table reports through drawn which mission it picked, and the health bias below is
        // looked up by that id. Without the table drawn stays 0.
        if (tables.configEndlessMission) listConfigMissionRecord = tables.configEndlessMission->GetConfigEndlessMission(1, 5, drawn);
        CurrEndlessBiasHealth = tables.configEndlessMissionBiasHealth
                                    ? tables.configEndlessMissionBiasHealth->GetBiasHealhByMissionId(drawn)
                                    : 1.f;
        numberWaveBattle = 5;
    } else if (tables.configMission) {
        // Relies on the missionID that InitBattleData settled.
        listConfigMissionRecord = tables.configMission->GetConfigByMission(missionID);
        numberWaveBattle = tables.configMission->GetNumberWaveByMission(missionID);
    }
    currZombieActive = 0;
    currZombieAlive = 0;
    indexPositions.clear();
    // Starts as the identity, entry i holding i. getPositionComing fills it the same way if it is
    // asked before this step.
    for (std::size_t i = 0; i < zombieSpawnPoints.size(); ++i) indexPositions.push_back(static_cast<std::int32_t>(i));
    currWaveBattle = -1;
}

std::int32_t Gameplay::MaxZombieSpawnInBattle(std::int32_t zombieType) const {
    MapZombieGenerator* g = generator ? generator.get() : MapZombieGenerator::instance.get();
    return g ? g->pooledCount(static_cast<ZombieModel>(zombieType)) : 0;
}

void Gameplay::StartInitBattle() {
    CDebug::LogG("3.Start Init Battle");
    KelSystem* system = KelSystem::instance.get();
    // The result is cleared before the check for a battle record, so it is reset even when the
    // rest of the step is skipped.
    if (system) system->set_BattleResult(0);
    if (!currBattle) return;
    StartEnvironment();
    totalReward.clear();
    itemDrops.clear();
    waveRewards.clear();
}

// ---- spawning ------------------------------------------------------------------------------------------------

void Gameplay::OnZombieTravelEvent(ZombieTravelEvent& message) {
    KelSystem* system = KelSystem::instance.get();
    // Arrivals after the end are ignored, since the spawn loops have stopped or are about to and
    // would not take them.
    if (system && system->isGameFinished()) return;
    if (message.reason != ZombieTravelEvent::Reason::ReachTarget || !message.zombie) return;
    const std::shared_ptr<ZombieTraveler>& traveller = message.zombie;
    if (traveller->spawnPoint < 0 || static_cast<std::size_t>(traveller->spawnPoint) >= spawnPoints.size()) {
        // A zombie the scene has no door for would keep the battle from ever ending; it is not sent at all.
        CDebug::Log("PAUSE PLEASE");
        dg::Debug::LogError("Traveller " + std::to_string(traveller->index) + " names spawn point " +
                            std::to_string(traveller->spawnPoint) + ", which the scene does not have; dropped");
        return;
    }
    SpawnPointQueue& queue = spawnPoints[static_cast<std::size_t>(traveller->spawnPoint)];
    // A zombie that jumps in is sized from its door: a door with a y scale of 1.5 gives 1.8.
    // CrawlCeiling and Desmodus are left out because StartZombieType sends them along a route with
    // the normal appearance, not through the door.
    if (traveller->type != ZombieModel::CrawlCeiling && traveller->type != ZombieModel::Desmodus && queue.place &&
        ZombieWalkingBase::IsJumpingAppearance(queue.place->appearanceType)) {
        traveller->size = queue.place->transform()->localScale().y * 1.2f;
    }
    // The record has no body yet; SpawnZombie fills in the transform and the zombie when the queue
    // reaches it.
    auto record = std::make_shared<ZombieSpawned>();
    record->zombieConfig = traveller;
    queue.zombies.push_back(std::move(record));
}

// One coroutine per spawn point, so several arrivals at one point appear on successive frames
// while different points can spawn in the same frame. The queue is looked up again by index after
// each wait, so no reference into spawnPoints is held across a suspension.
dg::Routine Gameplay::SpawnLoop(std::int32_t index) {
    while (!KelSystem::instance || !KelSystem::instance->isGameStarted) co_await dg::NextFrame{};
    for (;;) {
        KelSystem* system = KelSystem::instance.get();
        if (!system || system->isGameFinished()) co_return;
        PlayerController* player = system->player.get();
        // Waits without taking an entry. SpawnZombie returns at once for a dead player, so an
        // entry taken now would be lost instead of spawning after a revival.
        if (player && player->isDead()) {
            co_await dg::NextFrame{};
            continue;
        }
        SpawnPointQueue& queue = spawnPoints[static_cast<std::size_t>(index)];
        if (queue.head < queue.zombies.size()) {
            // The record is moved out before the list can be cleared, so next keeps it alive for
            // SpawnZombie. With three entries head goes 1, 2, 3, and at 3 it equals the size and
            // the list is emptied.
            std::shared_ptr<ZombieSpawned> next = std::move(queue.zombies[queue.head]);
            ++queue.head;
            // Taken entries are dropped in one go once the queue has drained, so the loop never shifts the list.
            if (queue.head == queue.zombies.size()) {
                queue.zombies.clear();
                queue.head = 0;
            }
            SpawnZombie(next);
        }
        co_await dg::NextFrame{};
    }
}

void Gameplay::SpawnZombie(const std::shared_ptr<ZombieSpawned>& record) {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->player && system->player->isDead()) return;
    if (!record || !record->zombieConfig) return;
    ZombieTraveler& traveller = *record->zombieConfig;
    ++currZombieAlive;
    // A record that already has a body skips the pool and goes straight to being started.
    if (!record->zombieTrans) {
        ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
        float bias = system && system->missiontype == MissionType::Endless
                         ? CurrEndlessBiasHealth
                         : (currBattle ? currBattle->biasHealthZombie : 1.f);
        dg::Transform* made = pool ? pool->SpawnZombieType(traveller.type, record, ZOMBIE_HIDDEN_PLACE, true, bias)
                                   : nullptr;
        if (made) {
            record->zombieTrans = made;
            record->zombieBase = made->gameObject()->GetComponent<ZombieBase>();
            ++curSpawnedZombie[traveller.type];
        }
        // Covers both a pool that gave nothing and a pooled object without a ZombieBase.
        if (!record->zombieBase) {
            dg::Debug::LogError("Error: No zombie " + std::to_string(static_cast<int>(traveller.type)));
            // The live count was raised for a zombie that will never die; undo it so the battle can still end.
            --currZombieAlive;
            // If the failed zombie was the last one awaited, no death will follow to end the
            // battle, so the win is checked here.
            if (willWinThisMatch() && !(system && system->isGameFinished())) SetExitBattle(1, 1.f);
            return;
        }
    }
    ZombieBase& zombie = *record->zombieBase;
    // The link to the record, the active count and the list entry are all set before
    // StartZombieType, because a zombie with no route leaves the battle inside that call and must
    // already have been counted.
    zombie.zombieInfo = record;
    traveller.appear = true;
    ++currZombieActive;
    zombies.push_back(record->zombieBase);
    StartZombieType(zombie, traveller.type, traveller.spawnPoint, traveller.speed);
}

void Gameplay::StartZombieType(ZombieBase& zombie, ZombieModel model, std::int32_t index, float moveSpeed) {
    // Keeps the body out of sight until StartAction gives it its real place.
    zombie.transform()->set_position(ZOMBIE_HIDDEN_PLACE);
    switch (model) {
    // These kinds also take a way point from the door; the next group starts at the door in the
    // same way but is given none.
    case ZombieModel::Homeless:
    case ZombieModel::Machinist:
    case ZombieModel::Policeman: {
        Coming c = getPositionComing(index);
        zombie.originalSpeed = moveSpeed;
        zombie.curWayPoint = c.wayPoint;
        zombie.StartAction(c.appearance, c.position, c.yaw);
        break;
    }
    case ZombieModel::Rocky:
    case ZombieModel::Dog:
    case ZombieModel::Venom:
    case ZombieModel::Boomer:
    case ZombieModel::Toad:
    case ZombieModel::Scientist: {
        Coming c = getPositionComing(index);
        zombie.originalSpeed = moveSpeed;
        zombie.StartAction(c.appearance, c.position, c.yaw);
        break;
    }
    case ZombieModel::CrawlCeiling:
    case ZombieModel::Desmodus: {
        // The route starting nearest the door is taken; the zombie starts at the origin and its route carries
        // it from there.
        const Coming c = getPositionComing(index);
        const bool crawls = model == ZombieModel::CrawlCeiling;
        const std::int32_t route = crawls ? CrawlRouteManager::instance()->findNearestRoot(c.position)
                                          : FlyRouteManager::instance()->findNearestRoot(c.position);
        // No route near enough (-1), an empty set or a route of no length leaves the zombie nothing to follow:
        // it leaves the battle at once and counts as gone, or the battle would wait for it for ever.
        if (!(crawls ? CrawlRouteManager::instance()->GetRoute(route) : FlyRouteManager::instance()->GetRoute(route))) {
            dg::Debug::LogError("Gameplay: zombie " + zombie.gameObject()->name() + " has no route to follow (index " +
                                std::to_string(route) + "); despawned");
            // The early return also skips the slow motion and startZombieOnMap below, which are
            // for zombies that stay in the battle.
            ReallyDead(zombie);
            zombie.Despawn();
            return;
        }
        zombie.SetRoute(route);
        zombie.originalSpeed = moveSpeed;
        zombie.StartAction(AppearanceType::Normal, dg::Vector3{}, 0.f);
        break;
    }
    case ZombieModel::Troll:
        zombie.originalSpeed = moveSpeed;
        zombie.StartAction(AppearanceType::Normal, dg::Vector3{}, 0.f);
        break;
    case ZombieModel::Butcher: {
        if (auto* butcher = dynamic_cast<ZombieBossButcher*>(&zombie)) butcher->CurTargetIndex = 2;
        // The butcher walks at a fixed speed; the timetable's moveSpeed is not used for it.
        zombie.originalSpeed = 4.5f;
        // A scene without the arena (a fault of the scene) starts the butcher at the origin with an error line.
        const ButcherPositionManager* arena = ButcherPositionManager::instance();
        const dg::Transform* appear = arena ? arena->AppearPos.get() : nullptr;
        if (!appear) dg::Debug::LogError("Gameplay: no butcher arena with an AppearPos in this scene");
        zombie.StartAction(AppearanceType::Normal, appear ? appear->position() : dg::Vector3{}, 53.f);
        break;
    }
    default: return;
    }
    // A zombie joining during slow motion gets the same 0.02 that SlowMotionZombie gives those
    // already present.
    if (zombiesState == eZombiesState::SlowMotion) zombie.SetSlowMotion(0.02f);
    zombie.startZombieOnMap();
    // The views that track every zombie (direction markers, compass skulls, head-shot hints) are told by the
    // zombie itself when its action starts (at once, or once its set-up steps are done), and never for one that
    // left the battle at once: a second word from here gave each zombie two marks.
}

Gameplay::Coming Gameplay::getPositionComing(std::int32_t index) {
    Coming c;
    if (indexPositions.empty())
        for (std::size_t i = 0; i < zombieSpawnPoints.size(); ++i) indexPositions.push_back(static_cast<std::int32_t>(i));
    // An index out of range falls back to the first entry rather than failing.
    if (index < 0 || static_cast<std::size_t>(index) >= indexPositions.size()) index = 0;
    if (static_cast<std::size_t>(index) >= zombieSpawnPoints.size() || !zombieSpawnPoints[static_cast<std::size_t>(index)])
        return c;
    dg::Transform* point = zombieSpawnPoints[static_cast<std::size_t>(index)].get();
    c.position = point->position();
    ZombiePlacement* place = point->gameObject()->GetComponent<ZombiePlacement>();
    if (!place) return c;
    c.appearance = place->appearanceType;
    c.yaw = place->zombieRotate;
    // A draw below 50 swaps the first window jump for the fourth, so that one door shows two
    // different entries.
    if (c.appearance == AppearanceType::Jump_Window_1 && dg::Random::Range(0, 100) < 50)
        c.appearance = AppearanceType::Jump_Window_4;
    c.wayPoint = place->GetTargetShouldBeGo();
    float hw = place->GetHalfWidth(), hl = place->GetHalfLength();
    float u = dg::Random::Range(-hw, hw);
    float w = dg::Random::Range(-hl, hl);
    // Scatters arrivals over the placement's rectangle along the point's own axes, so the area
    // turns with the door. With u = -0.5 and w = 1 the zombie stands half a unit to the left and
    // one unit forward.
    c.position = c.position + point->right() * u + point->forward() * w;
    return c;
}

// ---- each frame ----------------------------------------------------------------------------------------------

void Gameplay::Update() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || !system->isGameStarted) return;
    UpdateFog();
    UpdateCheats();
    // Advanced after the fog, so the first frame of the battle still shows the density for time 0.
    // Frames before the game starts do not count.
    system->mapPlayingTime += dg::Time::deltaTime();
}

float Gameplay::FogDensity() const { return fogDensity; }

void Gameplay::UpdateFog() {
    MapZombieGenerator* g = generator.get();
    MapZombieLocation* location = g ? g->getDefendLocation().get() : nullptr;
    KelSystem* system = KelSystem::instance.get();
    // A stopped clock leaves the fog as it is, and this check also keeps the division by timeScale
    // below from dividing by zero.
    if (!fogOn || !location || !system || dg::Time::timeScale() <= 0.f) return;
    const SceneInfo& s = location->scene;
    if (system->BattleResult() <= 0) {
        // The duration is in minutes. With a duration of 2, 30 seconds of play give p = 0.25.
        float seconds = s.duration * 60.f;
        float p = seconds > 0.f ? system->mapPlayingTime / seconds : 1.f;
        // An endless battle runs the curve again and again: p = 1.25 becomes 0.25. A timed battle
        // stays at the end of the curve instead.
        if (location->isEndless()) p -= std::floor(p);
        p = std::clamp(p, 0.f, 1.f);
        fogDensity = s.fog.x + s.curveFog.Evaluate(p) * (s.fog.y - s.fog.x);
    } else {
        // Dividing by the time scale turns the step back into real seconds, so the four-second
        // fade to 0.01 takes as long in slow motion as at full speed.
        fogTime += dg::Time::deltaTime() / dg::Time::timeScale();
        float eased = KelUtil::easeOutExpo(std::clamp(fogTime, 0.f, 4.f), 0.f, 1.f, 4.f);
        fogDensity = lastFog + (0.01f - lastFog) * std::clamp(eased, 0.f, 1.f);
    }
    dg::RenderSettings::fogDensity = fogDensity;
}

// Takes a touch in 0 to 1 with y growing downwards, and the longer distance from the centre
// decides. (0.9, 0.6) is 0.4 and 0.1 away, so Right; (0.65, 0.5) is only 0.15 away, so None. An
// exact diagonal is None too.
Gameplay::PAD_DIR Gameplay::getTouchDir(dg::Vector2 touch) {
    float x = touch.x - 0.5f, y = touch.y - 0.5f;
    float ax = std::fabs(x), ay = std::fabs(y);
    if (ax > ay) return ax < 0.2f ? PAD_DIR::None : (x < 0.f ? PAD_DIR::Left : PAD_DIR::Right);
    if (ay > ax) return ay < 0.2f ? PAD_DIR::None : (y < 0.f ? PAD_DIR::Up : PAD_DIR::Down);
    return PAD_DIR::None;
}

void Gameplay::KillAllZombiesCheat() {
    if (!dg::Build::IsDevelopment()) return;
    std::vector<dg::Ref<ZombieBase>> alive = zombies; // deaths take themselves out of the list
    for (const auto& z : alive)
        if (ZombieBase* zombie = z.get(); zombie && !zombie->isDead()) zombie->Kill(ZombiePart::Head);
}

void Gameplay::UpdateCheats() {
    if (!KelSystem::useNewCheat || !dg::Build::IsDevelopment()) return;
    if (dg::Input::GetKeyDown(dg::KeyCode::K)) KillAllZombiesCheat();
    if (!dg::Input::GetMouseButtonDown(0)) return;
    dg::Vector3 mouse = dg::Input::mousePosition();
    // At least 1, so that a screen with no size yet does not cause a division by zero.
    float w = static_cast<float>(std::max(1, dg::Screen::width()));
    float h = static_cast<float>(std::max(1, dg::Screen::height()));
    // Screen rows count from the top, as a touch does.
    PAD_DIR dir = getTouchDir(dg::Vector2{mouse.x / w, 1.f - mouse.y / h});
    auto step = [dir](const std::array<PAD_DIR, 3>& sequence, std::int32_t& at) {
        // A wrong press starts the sequence over, but counts as its first step when it matches
        // that step. Both sequences are fed each click and keep their own progress.
        if (sequence[static_cast<std::size_t>(at)] == dir) ++at;
        else at = sequence[0] == dir ? 1 : 0;
        if (at < static_cast<std::int32_t>(sequence.size())) return false;
        // Must go back to 0 on completion, or the next click would read past the end of the
        // sequence.
        at = 0;
        return true;
    };
    if (step(cheatWin, cheatWinStep)) setWinCheat();
    if (step(cheatInvi, cheatInviStep)) isCheatInvisble = true;
}

// ---- operations nothing in the game calls ---------------------------------------------------------------------

float Gameplay::GetMovingTimeZombie() const {
    return KelUtil::GetMovingTimeZombie(currBattle ? currBattle->difficultInfo : 0);
}

// The angle is measured from the direction to either side, so 30 covers a cone 60 wide. Distance
// does not matter, and dead zombies still in the list are included.
std::vector<ZombieBase*> Gameplay::GetZombieInRange(dg::Vector3 direction, float angle) const {
    std::vector<ZombieBase*> found;
    dg::Camera* camera = dg::Camera::main();
    if (!camera) return found;
    dg::Vector3 eye = camera->transform()->position();
    for (const auto& z : zombies)
        if (ZombieBase* zombie = z.get(); zombie && dg::Vector3::Angle(zombie->transform()->position() - eye, direction) < angle)
            found.push_back(zombie);
    return found;
}

// Only requests slow motion, and only from None, so a repeated call cannot restart one under way.
void Gameplay::SlowMotionZombies() {
    if (zombiesState == eZombiesState::None) zombiesState = eZombiesState::BeginSlow;
}

// Slows the zombies present now and leaves zombiesState alone, so later arrivals are not slowed by
// this call.
void Gameplay::SlowMotionZombie() {
    for (const auto& z : zombies)
        if (ZombieBase* zombie = z.get()) zombie->SetSlowMotion(0.02f);
}

void Gameplay::RemoveZombie() {
    KelSystem* system = KelSystem::instance.get();
    ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
    if (!pool || pool->Zombies().empty()) return;
    if (ZombieBase* first = pool->Zombies().front().get()) first->Despawn();
}

void Gameplay::ClearCurSpawnedZombie() {
    for (int m = 1; m <= 22; ++m) curSpawnedZombie[static_cast<ZombieModel>(m)] = 0;
    // Has to follow the loop, which sets Troll to 0 along with the others.
    curSpawnedZombie[ZombieModel::Troll] = 1;
}

void Gameplay::StopAllSpawnLoops() {
    for (const auto& loop : spawnLoops) StopCoroutine(loop);
    spawnLoops.clear();
}

// Moves at most one state per call, so it has to be called each frame for timeDead to measure
// time. The wait ends on the first call that takes the sum above 2 seconds, and the spawn state
// lasts one call before returning to None.
void Gameplay::UpdateZombieServant() {
    switch (currentZombieServantState) {
    case ZombieServant::KillAllZombieServant:
        currentZombieServantState = ZombieServant::WaitingForZombieServantDead;
        timeDead = 0.f;
        break;
    case ZombieServant::WaitingForZombieServantDead:
        timeDead += dg::Time::deltaTime();
        if (timeDead > 2.f) currentZombieServantState = ZombieServant::SpawnZombieServant;
        break;
    case ZombieServant::SpawnZombieServant: currentZombieServantState = ZombieServant::None; break;
    default: break;
    }
}

} // namespace KelProject
