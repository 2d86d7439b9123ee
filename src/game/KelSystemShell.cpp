// Creation and start of KelSystem, its frame loop, and the game machine with the entry action of each state.
#include <cmath>

#include "battle/PlayerController.h"
#include "battle/KelEnvironment.h"
#include "battle_view/SoundManager.h"
#include "campaign/DailyQuestManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/OSBridge.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "engine/xr/XRSettings.h"
#include "foundation/DeviceProbe.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/LoadingManager.h"
#include "front_end/LogoController.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "game/DataPlayerDefault.h"
#include "game/FastLogin.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"
#include "game/SceneManager.h"
#include "services/ABTestingManager.h"
#include "services/AdsController.h"
#include "services/AutoDetectCountry.h"
#include "zombie_body/AnimationLoader.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

namespace {

using dg::PlayerPrefs;
using EventBus::GameEvent;

constexpr std::int32_t kLowMemoryMb = 900;  // devices at or below this wait before the save check
constexpr float kLowMemoryWait = 5.f;       // game seconds
constexpr std::size_t kBoostKinds = 8;

// A probe set on KelSystem takes precedence and is asked on each call; the Linux probe is built
// once, on the first call that finds none set.
std::int32_t DeviceMemoryMb() {
    if (KelSystem::deviceProbe) return KelSystem::deviceProbe->systemMemorySize();
    static const LinuxDeviceProbe probe;
    return probe.systemMemorySize();
}

// A negative stored id counts as missing, while 0 counts as present.
bool SessionIdMissing() { return !PlayerPrefs::HasKey("SessionId") || PlayerPrefs::GetInt("SessionId") < 0; }

// This is a range test on the order of SceneID, both ends included, so an enumerator added between
// Hospital and Biolab becomes a battle scene without any change here.
bool IsBattleScene(std::int32_t index) {
    return index >= static_cast<std::int32_t>(SceneID::Hospital) && index <= static_cast<std::int32_t>(SceneID::Biolab);
}

LoadingManager* Loader() { return LoadingManager::instance(); }

} // namespace

void KelSystem::Awake() {
    if (!instance) instance = this;
    // A second copy (a stray duplicate of the splash object) must not run a second start-up.
    if (instance.get() != this) return;

    // Number and date texts are en-US everywhere already: every formatter of the engine is culture-free.
    dicBattleConfig.clear();
    VRButton::eventBus = eventBus;
    UserData& u = *userData;
    // The mask keeps the low 16 bits of the clock, so the seed lies between 0 and 65535.
    random = dg::SystemRandom(static_cast<std::int32_t>(dg::Clock::Current()->NowLocal().Ticks() & 0xFFFF));
    dg::Ref<KelSystem> self(this);
    u.lives = 0;
    // Whole seconds, by integer division. This and the lives are set ahead of the defaults and the
    // save, so whatever those write afterwards stands.
    u.last_time_life = dg::Clock::Current()->NowLocal().Ticks() / dg::TimeSpan::TicksPerSecond;
    maxHeapSize = DeviceMemoryMb();
    if (SessionIdMissing()) isRequestWaitIntroVideo = true;
    // Both states start equal, so Update sees no pending change until Start or the developer
    // request below sets another next state.
    gameCurState = gameNextState = GameState::GAME_STATE_SPLASH;
    dg::Debug::Log("Game state: " + GameStateName(gameCurState));
    curBoostItemUsed.assign(kBoostKinds, false);

    InitDataPlayerDefault();
    if (isLoadData) {
        // Asked before the load, so the log line tells what was stored at start, whatever the load
        // itself may write.
        bool saved = PlayerPrefs::HasKey("svvs");
        isDataLoadOK = LoadGameLocal();
        dg::Debug::Log(saved ? (isDataLoadOK ? "Local save loaded" : "Local save loaded with errors")
                             : "No local save: a new profile");
        // Zero in both fields marks a profile that has not been given a version yet. The key is
        // stored at once and does not wait for the full save on the map.
        if (u.sessionId == 0 && u.newUserVersion == 0) {
            u.newUserVersion = DataPlayerDefault::CUR_NEW_USER_VERSION;
            PlayerPrefs::SetInt("NewUserVersion", u.newUserVersion);
        }
        if (u.firstStartTime == 0) {
            u.firstStartTime = dg::Clock::Current()->NowLocal().Ticks();
            PlayerPrefs::SetString("firstStartTime", std::to_string(u.firstStartTime));
        }
    } else {
        // With loading switched off nothing is read, and the version is set in memory without
        // being stored.
        isDataLoadOK = true;
        u.newUserVersion = DataPlayerDefault::CUR_NEW_USER_VERSION;
    }

    advertisingId = dg::OSBridge::AdvertisingId();
    if (!HasInternetStatus()) CDebug::Log("No internet signal! Skip init Ads");
    else if (AdsController* ads = AdsController::Find()) ads->InitSdk();
    animLoader = std::make_shared<AnimationLoader>();
    // Set here so that Start finds the request and leaves it alone; the first Update that gets
    // past its quit and pause checks then enters the state.
    if (FastLogin::RequestsBattle()) gameNextState = GameState::GAME_STATE_FASTLOGIN;

    // The token is kept for OnDestroy, which needs it to take this handler off again. The handler
    // tests its reference before it calls into the object.
    loadingEndToken_ = Loader()->LoadingSceneEnd.Add([self] {
        if (self) self->OnLoadingSceneEnd();
    });
    realTimeStartPlayingGame = dg::Time::realtimeSinceStartup();
    ++playingSession;
    if (auto lines = LoadVersion("version"); !lines.empty()) dataControlVersion = lines.front();
}

void KelSystem::Start() {
    if (instance.get() != this) return;
    if (SessionIdMissing()) {
        CDebug::Log("Intro movie control mode: CancelOnInput");
        CDebug::Log("System info = Linux");
    }
    // A developer start keeps its request; every other start walks the requirement and save checks.
    if (gameNextState != GameState::GAME_STATE_FASTLOGIN) SwitchState(GameState::GAME_STATE_CHECK_REQUIREMENT);
    ConfigManager& config = ConfigManager::instance();
    if (!config.configQuestMission) config.Init();
    // The rank is the highest when no record exists for the next level: at level 12 record 13 is
    // looked up. A missing table also gives true. The level has to be loaded first, which Awake
    // has done.
    isMaxRank = !config.configQuestMission || !config.configQuestMission->GetMissionRecord(userData->levelQuestMission + 1);
    AutoDetectCountry::instance()->StartGetCountryCode();
    // A screen without height has no aspect to ask for, so 0 is stored instead.
    orginalAspect = dg::Screen::height() > 0 ? dg::Screen::aspect() : 0.f;
    CheckQuality();
    DetectLangToCountryCode();
}

// The order of the steps matters. The VR delay and the observers run even while quitting or
// paused, Escape works during a pause, and everything below the pause check, state changes
// included, waits until the pause is over.
void KelSystem::Update() {
    if (instance.get() != this) return;
    if (delay_enable_vr > 0.f) {
        // Unscaled time lets this delay run out even when game time stands still; pauseTime below
        // counts scaled time and would not.
        delay_enable_vr -= dg::Time::unscaledDeltaTime();
        if (delay_enable_vr <= 0.f) dg::XRSettings::set_enabled(true);
    }
    if (userData->observable.hasChanged()) {
        // The skulls are recalculated before the observers are told, so that they read the new
        // figures.
        calculateSkulls();
        userData->observable.notifyObservers();
    }
    if (isQuitting) return;
    if (dg::Input::GetKeyDown(dg::KeyCode::Escape)) {
        DoPreApplicationQuit();
        return;
    }
    if (pauseTime > 0.f) {
        pauseTime -= dg::Time::deltaTime();
        return;
    }
    // The start-up logos stand in front of the camera that the map's loading view takes away: the map waits
    // for them.
    if (gameCurState == GameState::GAME_STATE_CHECK_SAVEGAME && isDataSync && !LogoController::Showing()) SuperMenuPlay();
    UpdateLastHit();
    // At most one change is made per frame. EnterState may call SwitchState, but that sets only
    // the next state, which a later Update picks up. The current state is already the new one when
    // the event is posted, and the entry action follows the listeners.
    if (gameCurState != gameNextState) {
        gameOldState = gameCurState;
        gameCurState = gameNextState;
        dg::Debug::Log("Game state: " + GameStateName(gameCurState));
        EventBus::GameStateEvent changed(gameCurState, gameOldState);
        eventBus->Post(changed);
        EnterState(gameCurState, gameOldState);
    }
    if (gameCurState == GameState::GAME_STATE_CHECK_SAVEGAME) StepCheckLoadData();
    if (DailyQuestManager* daily = DailyQuestManager::instance()) {
        // The quest gets the running total of whole minutes, not an increment: 150 seconds give
        // 2.5 and are passed as 2.
        const double minutes = (dg::Time::realtimeSinceStartupAsDouble() - DailyQuestManager::StartGameTime) / 60.0;
        daily->Counter(DailyQuestType::PlayGame, dg::FloatToIntTrunc(minutes));
    }
    CheckUpdateTimePlayingGame();
}

void KelSystem::OnDestroy() {
    // The manager may be gone before this object at shutdown, so its validity is asked before it
    // is used. A token of 0 means that no handler is registered.
    if (loadingEndToken_ != 0 && LoadingManager::IsInstanceValid())
        LoadingManager::instance()->LoadingSceneEnd.Remove(loadingEndToken_);
    loadingEndToken_ = 0;
    // Only the owner clears the shared instance; a destroyed duplicate must leave the running one
    // in place.
    if (instance.get() != this) return;
    instance = nullptr;
}

// This records a request that Update carries out; a later call before then replaces it.
// StartLoading is posted at the request, ahead of the change, and a repeat of the pending state
// posts nothing.
void KelSystem::SwitchState(GameState next) {
    if (next != gameNextState) {
        if (next == GameState::GAME_STATE_LOADING_MAP) {
            GameEvent start(GameEvent::State::StartLoading, SceneID::Map);
            eventBus->Post(start);
        } else if (next == GameState::GAME_STATE_LOADING_SENCE) {
            // The scene comes from selectedMissionId, so the mission must be chosen before this
            // state is requested, as PlayMap does.
            auto scene = static_cast<SceneID>(MisssionInfo(selectedMissionId).idPosition);
            GameEvent start(GameEvent::State::StartLoading, scene);
            eventBus->Post(start);
        }
    }
    gameNextState = next;
}

void KelSystem::EnterState(GameState state, GameState old) {
    switch (state) {
    case GameState::GAME_STATE_SPLASH:
    case GameState::GAME_STATE_IGM: break;
    case GameState::GAME_STATE_CHECK_REQUIREMENT:
        // The next state is requested straight away, but Update returns while pauseTime runs, so a
        // 900 MB device enters the save check about five game seconds later and a 901 MB one
        // without the wait.
        if (maxHeapSize <= kLowMemoryMb) pauseTime = kLowMemoryWait;
        SwitchState(GameState::GAME_STATE_CHECK_SAVEGAME);
        break;
    case GameState::GAME_STATE_CHECK_SAVEGAME:
        checkingLoadDataState = SubCheckLoadDataState::CHECKLOADDATA_STATE_NONE;
        if (sceneManager) sceneManager->HideSplash();
        if (PlayerPrefs::HasKey("isLoginGoogle")) userData->isLoginGoogle = PlayerPrefs::GetInt("isLoginGoogle") == 1;
        if (PlayerPrefs::HasKey("isSynchonized")) userData->isSynchonized = PlayerPrefs::GetInt("isSynchonized") == 1;
        // A battle time other than 0 outranks the stored answer: with playBatleTime at 3 the flag
        // is true even if isAskedLoadData is stored as 0. If neither key exists, the flag keeps
        // its value.
        if (PlayerPrefs::HasKey("playBatleTime") && PlayerPrefs::GetInt("playBatleTime") != 0) isAskedLoadData = true;
        else if (PlayerPrefs::HasKey("isAskedLoadData")) isAskedLoadData = PlayerPrefs::GetInt("isAskedLoadData") == 1;
        break;
    case GameState::GAME_STATE_LOADING_MAP:
        if (old == GameState::GAME_STATE_IGM) {
            ResumeGame();
            isGamePaused = false;
        }
        if (old == GameState::GAME_STATE_SPLASH && sceneManager) sceneManager->HideSplash();
        Loader()->LoadToScene(SceneID::Map);
        break;
    case GameState::GAME_STATE_MAP:
        subMapState = SubMapState::MAP_STATE_NONE;
        if (KelEnvironment* environment = KelEnvironment::Find()) environment->DespawnAll();
        // The whole profile is written once per start, so that the next start finds every key of it.
        if (!mapSaved_) {
            mapSaved_ = true;
            SaveGameLocal();
            dg::Debug::Log("Profile saved");
        }
        if (auto battle = FastLogin::TakeDeveloperBattle()) {
            dg::Debug::Log("Developer battle: location " + std::to_string(*battle));
            PlayMap(*battle);
        }
        break;
    case GameState::GAME_STATE_LOADING_SENCE: LoadSceneOfMission(); break;
    case GameState::GAME_STATE_FASTLOGIN: {
        if (sceneManager) sceneManager->HideSplash();
        curMissionSelect = 1;
        SceneID wanted = FastLogin::DeveloperScene();
        switch (wanted) {
        case SceneID::Hospital:
        case SceneID::Bridge:
        case SceneID::Subway_Station:
        case SceneID::City_Corner:
        case SceneID::Slum:
        case SceneID::Biolab: break;
        // Any scene outside the list, Prison among them, falls back to Hospital, so a developer
        // start has a scene to load whatever was asked for.
        default: wanted = SceneID::Hospital; break;
        }
        Loader()->LoadToScene(wanted);
        break;
    }
    case GameState::GAME_STATE_ACTION_PHRASE:
        // The player is set up only on arrival from a scene load. Coming back from another state,
        // such as IGM, must not reset a battle in progress.
        if (old == GameState::GAME_STATE_LOADING_SENCE || old == GameState::GAME_STATE_FASTLOGIN) {
            isGameStarted = false;
            if (player) player->Init();
        }
        break;
    // A state without a case of its own unloads the player, so a new state that should keep the
    // player needs its own case above.
    default:
        if (player) player->UnLoad();
        break;
    }
}

void KelSystem::LoadSceneOfMission() {
    SceneID scene = SceneID::RailRoad;
    if (missiontype != MissionType::Endless) {
        MisssionInfo mission(selectedMissionId);
        // Battle id 0 goes to Hospital before the position is looked at; other missions must name
        // a scene within the battle range. Endless play skips the lookup and keeps RailRoad.
        if (mission.battleInfoID == 0) {
            scene = SceneID::Hospital;
        } else if (IsBattleScene(mission.idPosition)) {
            scene = static_cast<SceneID>(mission.idPosition);
        } else {
            // Waiting here would leave the game loading for ever; the map is the one safe place to go back to.
            dg::Debug::LogError("Mission " + std::to_string(selectedMissionId) + " names scene " +
                                std::to_string(mission.idPosition) + ", which is no battle scene; back to the map");
            SwitchState(GameState::GAME_STATE_LOADING_MAP);
            return;
        }
    }
    Loader()->LoadToScene(scene);
}

// Update takes one step per frame in the save check. LOGIN moves to OPENCOMPAREDATA, which has no
// case and so returns to NONE on the next frame; LOADFAILED ends the same way.
void KelSystem::StepCheckLoadData() {
    using S = SubCheckLoadDataState;
    switch (checkingLoadDataState) {
    case S::CHECKLOADDATA_STATE_NONE: break;
    case S::CHECKLOADDATA_STATE_LOGIN: checkingLoadDataState = S::CHECKLOADDATA_STATE_OPENCOMPAREDATA; break;
    case S::CHECKLOADDATA_STATE_LOADDATA:
        checkingLoadDataState = S::CHECKLOADDATA_STATE_NONE;
        // The cloud client has no server: both requests answer "failed" at once.
        CDebug::Log(isConfirmedLoadData ? "[FAILED] Load UserData By Google." : "[FAILED] Save UserData By Google.");
        checkingLoadDataState = S::CHECKLOADDATA_STATE_LOADFAILED;
        break;
    case S::CHECKLOADDATA_STATE_LOADSUCCESS:
        checkingLoadDataState = S::CHECKLOADDATA_STATE_NONE;
        if (isConfirmedLoadData) PlayerPrefs::SetInt("isAskedLoadData", 1);
        break;
    default: checkingLoadDataState = S::CHECKLOADDATA_STATE_NONE; break;
    }
}

void KelSystem::PlayMap(std::int32_t id) {
    missiontype = MissionType::Normal;
    // Set before SwitchState, which builds the mission from this id to name the scene in its
    // event.
    selectedMissionId = id;
    if (auto* sounds = SoundManager::instance()) sounds->StopSoundBack();
    SwitchState(GameState::GAME_STATE_LOADING_SENCE);
    if (VRController* vr = VRController::instance.get()) {
        for (const dg::Ref<dg::Transform>& rig : {vr->viewer, vr->controller}) {
            if (rig) rig->set_position(rig->position() + rig->forward() * 1000.f);
        }
        if (OvrRaycastSystem* ray = vr->raycast.get()) ray->ResetCamera();
    }
}

void KelSystem::SuperMenuPlay() {
    // Update does not get this far during a pause, so this guards calls from elsewhere.
    if (pauseTime > 0.f) return;
    SwitchState(GameState::GAME_STATE_LOADING_MAP);
    isClickPlay = true;
    EnterGameTrigger();
}

void KelSystem::EnterGameTrigger() {
    UserData& u = *userData;
    if (!u.abTestingManager) u.abTestingManager = std::make_shared<ABTestingManager>();
    // Creation and set-up are tested apart, so a manager that exists but is not initialised is
    // still set up, and later calls do not repeat it.
    if (!u.abTestingManager->isInit) u.abTestingManager->Init(true);
    FixedWrongEquipWeapon();
}

std::string KelSystem::getSceneName(std::int32_t id) {
    switch (static_cast<SceneID>(id)) {
    case SceneID::Hospital: return "Hospital";
    case SceneID::Bridge: return "Bridge";
    case SceneID::Prison: return "Prison";
    case SceneID::Subway_Station: return "Subway_Station";
    case SceneID::City_Corner: return "City_Corner";
    case SceneID::Slum: return "Slum";
    case SceneID::Biolab: return "Biolab";
    default: return "NULL";
    }
}

std::vector<std::string> KelSystem::LoadVersion(std::string_view name) {
    std::vector<std::string> lines;
    auto text = dg::Resources::LoadText("Utils/" + std::string(name));
    if (!text) return lines;
    std::string line;
    for (char c : *text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            // The moved-from string has no specified content, so it is cleared before the next
            // line is gathered.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // The text after the last newline is kept even when empty: "1.2\r\n" gives "1.2" and an empty
    // line. An empty resource gives one empty line, a missing one gives none.
    lines.push_back(std::move(line));
    return lines;
}

bool KelSystem::HasInternetStatus() const { return dg::OSBridge::InternetReachable(); }

void KelSystem::Init() {
    if (auto playerTemplate = dg::Template::Load("Prefab/Player/Player")) {
        dg::GameObject* made = dg::Instantiate(playerTemplate);
        player = made ? made->GetComponent<PlayerController>() : nullptr;
        if (!player) dg::Debug::LogError("Prefab/Player/Player holds no PlayerController");
    }
    explorerPrefab = dg::Template::Load("Prefab/Zombie/Explorer");
    if (player) {
        if (dg::GameObject* target = dg::GameObject::Find("TargetPositionZombie")) {
            dg::Vector3 at = target->transform()->position();
            // Only x and z are taken from the target; the height is set to 0.
            player->transform()->set_position(dg::Vector3{at.x, 0.f, at.z});
        }
    }
    if (!zombilePool) zombilePool = ZombiePoolManager::FindInScene();
}

} // namespace KelProject
