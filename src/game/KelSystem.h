#pragma once
// The persistent game-state object: a scene object of the splash scene that lives for the whole run and owns the
// event bus, the player profile and the economy. Its parts are implemented in one source file each:
//   KelSystem.cpp          registration, construction, the instance
//   KelSystemProfile.cpp   the new profile, gun skins, the battle-record cache, small profile queries
//   KelSystemLevel.cpp     level, experience and the unlocks that follow the level
//   KelSystemSave.cpp      the whole save and load, the single-value savers, clear and reset, JSON export
//   KelSystemSaveForms.cpp the further save forms of profile collections
//   KelSystemCurrency.cpp  cash, coins, gold, pumpkins, grenades, aid kits, gift codes and the callback lists
//   KelSystemShell.cpp     creation and start, the frame loop, the game machine and its entry actions
//   KelSystemPause.cpp     pause and focus, the back key and the sub-menu stack, quitting, the reset, cursor flags
//   KelSystemBattle.cpp    the battle result, the last-hit slow motion, play counters and small queries
//   KelSystemServer.cpp    the downloaded data bundle, the server common config and the network probes
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/time/Clock.h"
#include "engine/util/SystemRandom.h"
#include "foundation/KelEnums.h"
#include "foundation/bus/EventBus.h"
#include "foundation/config/ConfigBattle.h"
#include "game/BattleLogic.h"
#include "game/BoostItems.h"
#include "game/CallbackList.h"
#include "game/DialogEvent.h"
#include "game/EconomyTables.h"
#include "game/GameState.h"
#include "game/GoldExchange.h"
#include "game/MisssionInfo.h"
#include "game/OrderedMap.h"
#include "game/SettingsDevice.h"
#include "game/SkinData.h"
#include "game/UserData.h"

namespace dg {
class Template;
}

namespace KelProject {

class AnimationLoader;
class DeviceProbe;
class GameplayEvent;
class LocationModelView;
class PlayerController;
class ResetGame;
class SceneManager;
class SpawnPool;
class ZombiePoolManager;
struct SkillSpAbConfig;

class KelSystem : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    KelSystem();
    ~KelSystem() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The game-state object of the run; null before the splash scene made it and after a reset destroyed it.
    static inline dg::Ref<KelSystem> instance;
    // What the shared helpers, tables and scene parts read of the game state. Without a game-state object each
    // answers as the state before the player did anything: no profile, play not pressed, a normal mission.
    static UserData* Profile();
    static bool IsClickPlay();
    static MissionType MissionTypeNow();
    // The profile's table-text language; None without a game-state object.
    static Country_Use_Lang LangUseNow();
    // The game-state object's own generator; without one, a spare seeded once from the clock.
    static dg::SystemRandom& SharedRandom();

    // ---- what KelSystem owns ------------------------------------------------------------------------------
    std::unique_ptr<UserData> userData;           // the profile, made with KelSystem
    std::shared_ptr<EventBus::EventBus> eventBus; // the game's one bus, made with KelSystem
    CraftMachine craftMachine;
    BattleLogic battleLogic;
    std::vector<GoldToCash> goldToCash;           // exchange packs of the home menu, authored in the scene
    std::vector<GoldToGrenade> goldToGrenade;
    std::vector<GoldToMekit> goldToMekit;

    // ---- save state ----------------------------------------------------------------------------------------
    std::int32_t gameMoneyTotal = 0;    // cash earned over the profile's life, saturating at the int32 maximum
    std::int32_t realCashTotalUSD = 0;  // real money spent
    std::int32_t talkingDialog = 0;     // narrator dialogue being shown
    std::int32_t lastedShowDialog = -1; // narrator dialogue last shown
    std::int32_t silentCount = 0;       // after-battle checks without a dialogue
    std::int32_t totalGoldUsed = 0;     // gold spent, as the callers track it
    std::int32_t purchasedCount = 0;    // purchases of this session
    bool isGameResourceChanged = false; // the profile has resource changes the store has not seen
    bool isAskedLoadData = false;       // the player was asked whether to load cloud data
    static inline bool needSyncToServer = false; // set after every whole save; nothing reads it yet

    // ---- start-up and the game machine (KelSystemShell.cpp) ------------------------------------------------
    GameState gameCurState = GameState::GAME_STATE_NONE;  // the applied state
    GameState gameNextState = GameState::GAME_STATE_NONE; // the requested one, applied by the next state step
    GameState gameOldState = GameState::GAME_STATE_NONE;  // the state applied before the current one
    SceneID curSceneID = SceneID::Splash;                 // the scene being loaded or shown
    std::int32_t selectedMissionId = 0;
    MissionType missiontype = MissionType::Normal;
    std::int32_t curMissionSelect = 0;
    SubMapState subMapState = SubMapState::MAP_STATE_NONE;
    SubCheckLoadDataState checkingLoadDataState = SubCheckLoadDataState::CHECKLOADDATA_STATE_NONE;
    float pauseTime = 0.f;          // game seconds during which the frame loop does nothing else
    std::int32_t maxHeapSize = 0;   // device memory, MB
    bool isLoadData = false;        // scene setting: read the local save at creation (the splash scene says yes)
    bool isDataLoadOK = false;
    bool isClickPlay = false;       // the player has left the save check
    bool isGameStarted = false;
    bool isMaxRank = false;
    bool isRequestWaitIntroVideo = false; // a first launch: the logos wait
    bool isConfirmedLoadData = true;
    bool haveCloudData = false;
    bool isQuitting = false;        // scene setting: the frame loop stops after its first two steps
    float delay_enable_vr = 0.f;    // scene setting: real seconds until stereo rendering is switched on
    float orginalAspect = 0.f;
    std::string dataControlVersion; // first line of Utils/version
    std::string advertisingId;
    std::int32_t playingSession = 0;
    float realTimeStartPlayingGame = 0.f;
    std::int64_t playingTimeInMin = 0;
    std::vector<bool> curBoostItemUsed;  // one flag per boost kind, for the running battle
    dg::Ref<SceneManager> sceneManager;  // scene setting
    dg::Ref<::KelProject::ResetGame> resetGame; // scene setting
    dg::Ref<PlayerController> player;    // the battle's player, while a battle scene runs
    dg::Ref<ZombiePoolManager> zombilePool; // the battle scene's zombie pool
    std::shared_ptr<AnimationLoader> animLoader; // the zombie animation graphs, shared by the loaders
    float crossFadeDuration = 0.5f; // seconds before a clip's end in which the zombie graphs evaluate by time
    dg::SystemRandom random;             // the game-state object's own generator
    // Raised by the data-sync component of the splash scene (and the city map); the gate out of the save check.
    static inline bool isDataSync = false;
    // Where the device memory is read (tests install their own); null: this machine.
    static inline std::shared_ptr<const DeviceProbe> deviceProbe;

    // Requests a state; it is applied at the next state step. A new request announces its load (StartLoading).
    void SwitchState(GameState next);
    // Starts a normal mission from the map: selects it and requests its battle scene.
    void PlayMap(std::int32_t id);
    // Leaves the save check for the map (nothing while pauseTime runs).
    void SuperMenuPlay();
    void EnterGameTrigger();
    MisssionInfo GetCurMissionSelect() const { return MisssionInfo(selectedMissionId); }
    static std::string getSceneName(std::int32_t id);
    bool IsPlayLongRangeMap() const { return curSceneID == SceneID::RailRoad || curSceneID == SceneID::Slum; }
    // The lines of the text resource "Utils/<name>"; empty when it is missing.
    static std::vector<std::string> LoadVersion(std::string_view name);
    bool HasInternetStatus() const;
    bool LoadGame() { return LoadGameLocal(); }
    // The battle scene's start, called by the battle controller: makes the player from its template, puts it
    // below the zombies' target point and finds the scene's zombie pool.
    void Init();
    std::shared_ptr<dg::Template> explorerPrefab; // "Prefab/Zombie/Explorer"
    // The walkers' navigation explorers (explorerPrefab instances): a pool on an object "ExplorerPool" kept
    // across loads, made on first use and emptied at each battle load, so that no explorer outlives the nav
    // mesh it stood on.
    dg::Ref<SpawnPool> explorerPool;
    SpawnPool* ExplorerPool();
    // Destroys every explorer the pool built (the loaders' step); nothing when there is no pool yet.
    void ClearExplorerPool();

    // ---- pause, back key, quitting and reset (KelSystemPause.cpp) ------------------------------------------
    enum class ColorIndex : std::int32_t { OPTION_MAIN = 0, OPTION_SECONDARY, CONFIRMATION, CASH_ARMOR, CASH_REACH };
    bool isGamePaused = false;     // the application is in the background
    bool pauseMenuOpened = false;  // the in-battle pause menu is open (it sets and clears this)
    bool isSoftPauseGame = false;
    bool backkeyExit = false;      // an exit request of the back key, waiting for the home menu
    bool isCursorControl = true;
    bool isCursorDisplay = true;
    bool hasHandController = true;
    bool isManualGun = true;       // the trigger follows a held touch unless auto fire is on (nothing clears it)
    float delayGunShoot = 0.f;     // game seconds during which no shot may start (set by a pause)
    bool isLoading = false;        // the VR root sets it while a scene loads
    bool dialogueShowing = false;
    bool isShowAds = false;        // an advert is on screen; the map menu ignores the pointer meanwhile
    bool useHideZombieWhenPause = false;
    std::vector<dg::Ref<dg::GameObject>> subMenuEnter; // the map's open panels; the last is the top
    std::vector<dg::Ref<dg::GameObject>> listBtnBack;  // the back buttons, kept by BackHWMine
    std::vector<dg::Color> colorPalletes;               // scene setting
    static inline std::int32_t excludePhysicCast = 0; // layers the pointer ray leaves out
    static inline float zombieFade = 0.f;
    // Desktop builds quit on the back key when nothing is open; the phone build asks the home menu instead.
    static inline bool backKeyAsksHomeMenu = false;

    void PauseGame();
    void ResumeGame();
    void ShowGamePausedBox();
    void HideGamePausedBox();
    void hideZombies();
    void showZombies();
    void AddSubMenuEnter(dg::GameObject* obj);
    bool CheckSubMenuActive() const;
    void DoPreApplicationQuit(); // the back key
    bool RequestExitGame();      // the exit request, cleared by reading it
    // Saves the whole profile, then asks the engine to stop after this frame.
    void QuitGame();
    // Waits `waitingTime` game seconds, forgets the kept objects and runs the reset object's forced reset.
    void RestartGame(float waitingTime);
    bool CursorControl() const;
    void set_CursorControl(bool value);
    bool CursorDisplay() const;
    void set_CursorDisplay(bool value);
    std::int32_t CurrentTalking() const { return talkingDialog; }
    bool IsOpenDialogue(std::int32_t i) const;
    bool CheckDialog(std::int32_t id, bool forceShow);
    void OpenDialog(std::int32_t i);
    dg::Color getColor(std::int32_t i) const;

    // ---- battle result and slow motion (KelSystemBattle.cpp) -----------------------------------------------
    enum class eLastHit : std::int32_t { Start = 0, Run = 1, End = 2 };
    std::int32_t iBattleResult = 0;
    bool isGameEnded = false;
    bool isHoldPauseButton = false;
    eLastHit lastHit = eLastHit::End;
    float timeLastHit = 0.f;       // real seconds of the running slow motion
    float currentMapDuration = 0.f;
    float mapPlayingTime = 0.f;
    std::int32_t ratingValue = -1;
    std::int32_t locShowedRating = 0;
    static inline bool skipLastHit = false;

    // The running battle's counters and figures, written by the battle controller; the map's progression reads
    // the result flags and the cash multiplier when it stores the battle.
    // The result bits of the running or last battle (1 won, 2 untouched, 4 cash target reached), 7 at its start.
    std::int32_t flagAchievement = 0;
    std::int32_t flagAchievementOld = 0;   // the location's stored value from before the battle
    float CashMultiplier = 1.f;            // an endless battle's seconds survived / 20, else 1
    // Head-mounted-viewer mode (the VR root sets it): the timetable takes the per-zone low-resolution scales.
    static inline bool useLowResScale = false;
    static inline std::int32_t cashToReach = 0; // the battle's cash target
    float cashReachRatio = 1.f;            // handed to the target and not used
    std::int32_t moneyWillGet = 0;         // cash of a won battle, shown by the result screen
    std::int32_t lastBattlePlayed = 0;
    bool isNewBattle = false;              // the battle was a location's first win
    std::int32_t dam_received = 0;
    std::int32_t zomebie_in_levels = 0;    // kills of the battle
    std::int32_t head_shot = 0;            // head-shot kills of the battle
    float percentLoseReward = 30.f;        // share of coins paid after a loss
    static inline std::int32_t zombieKilled = 0;
    static inline std::int32_t headShots = 0;
    static inline std::int32_t comboKillBonus = 0;
    static inline std::int32_t headShotContinuously = 0;
    // The developer shortcuts of the battle (pointer gestures, the kill key); they work only in development builds.
    static inline bool useNewCheat = true;

    // ---- the map and the tutorial -----------------------------------------------------------------------
    // The tutorial's forced upgrade of gun 2 and forced purchase of gun 1 are running (the narrator's hints).
    bool forceUpgradeGun = false;
    bool forceBuyGun = false;
    // The location model whose battle was last started from the map.
    std::shared_ptr<LocationModelView> lastLocationView;
    // Every location of the city but the bases and the endless ones is won; the map's end-scene check writes it.
    bool walked_through = false;
    bool isGameLogoShowing = true; // the start-up logos are on screen
    // The skull colours of the location card, which the result screen shows too.
    static inline std::vector<dg::Color> cAlbedo;
    static inline std::vector<dg::Color> cEmis;
    static inline bool useMapEffect_Cloud = false; // the map's drifting clouds; nothing turns them on
    // The battle scene's shot resolution, while a battle scene runs.
    dg::Ref<GameplayEvent> mainUIEvent;

    // ---- Special-skill sums (KelSystemSkills.cpp) ----------------------------------------------------------
    // The summed skill rows by branch, made on first use and kept for the run. Every skill of a branch holds the
    // very object kept here, so a write through one (the battle's fuel damage) is seen by all: that sharing is
    // meant, and a sum is never copied.
    std::map<std::int32_t, std::shared_ptr<SkillSpAbConfig>> dicSkillConfig;
    bool cameraAnim = true; // the player's camera animations play (on from the start)
    // The sum of a branch: branch 0 adds every row, any other the rows of tree 1 and that branch. Never null.
    std::shared_ptr<SkillSpAbConfig> GetTotalSkillByBranch(std::int32_t branch);
    std::shared_ptr<SkillSpAbConfig> GetTotalSkill() { return GetTotalSkillByBranch(0); }
    std::shared_ptr<SkillSpAbConfig> GetTotalFireSkill() { return GetTotalSkillByBranch(1); }
    std::shared_ptr<SkillSpAbConfig> GetTotalIceSkill() { return GetTotalSkillByBranch(2); }
    std::shared_ptr<SkillSpAbConfig> GetTotalLightningSkill() { return GetTotalSkillByBranch(3); }
    std::shared_ptr<SkillSpAbConfig> GetTotalFireEnvirSkill() { return GetTotalSkillByBranch(4); }
    std::shared_ptr<SkillSpAbConfig> GetTotalFireMiniGrenadeSkill() { return GetTotalSkillByBranch(5); }
    std::shared_ptr<SkillSpAbConfig> GetTotalFireSpecialSkill() { return GetTotalSkillByBranch(6); }
    // Adds one row into a sum, each figure wrapping at its own width as the row's type does (a byte at 256).
    static void AddConfig(SkillSpAbConfig& total, const SkillSpAbConfig& row);
    enum class StepTutorialDNA : std::int32_t {
        GAME_LOADING_START = 1, TXT_INTRO = 2, CONTINUE_4 = 3, SELECT_M1 = 4, PLAY_M1 = 5, LOADING_MISSION_1 = 6,
        START_M1 = 7, END_M1 = 8, LOADING_HOME = 9, TXT_UPGRADE = 10, CONTINUE_12 = 11, CONTINUE_14 = 13,
        SELECT_M2 = 14, PLAY_M2 = 15
    };
    // A tutorial tracking hook: nothing is sent anywhere.
    void TrackStepTutorial(StepTutorialDNA, std::int32_t starOfWeapon = 0) const { (void)starOfWeapon; }

    std::int32_t BattleResult() const { return iBattleResult; }
    // A win (above 0) starts the last-hit slow motion once.
    void set_BattleResult(std::int32_t value);
    void CheatSetResult(std::int32_t value) { iBattleResult = value; }
    bool isGameFinished() const { return isGameEnded || iBattleResult != 0; }
    void SetLastHit();
    void UpdateLastHit();
    bool IsRunLastHit() const { return lastHit != eLastHit::End; }
    float getRemainMapDuration() const;
    std::int32_t getClipDamage() const;
    float getCurrentDPS() const;
    std::int32_t InstallDay() const;
    void RatingGame(std::int32_t value);
    std::int32_t GetRatingValue();
    void SetLocShowedRating(std::int32_t value);
    std::int32_t GetLocShowedRating();
    // The feedback mail link; f_Public_SendMail opens it.
    std::string FeedbackMailLink() const;
    void f_Public_SendMail();
    // The level name with its scene word in the current language; empty when no scene word is in it.
    std::string GetLevelNameLoc(const std::string& levelName) const;
    static float TimePlayZombieAppear(AppearanceType type);
    std::int32_t GetLevelItem(std::int32_t idItem) const;
    void SetFreeVideoWatched(std::int32_t value) { userData->watchedVideoCount = value; }
    void CheckUpdateTimePlayingGame();

    // ---- downloaded data and server config (KelSystemServer.cpp) -------------------------------------------
    bool isDownloadConfig = false;
    std::int32_t serverVersion = 0;
    bool isHasPopup = false;
    std::string imageURL;
    std::string destURL;
    std::int32_t buildVersion = 0;
    bool isNetworkAvailable = false; // only the network probes set it

    // Applies the server's common config for this platform and reads the build version. Text that does not
    // parse (or short arrays, or a non-integer version) leaves the four values at their defaults.
    void SetCommonConfig(std::string_view strData);
    // Handles a finished common-config download (empty text: the download failed); marks it done either way.
    void OnConfigDownloaded(std::string_view replyText);
    // Installs a downloaded table bundle whose SHA-256 matches; anything else keeps the built-in tables.
    bool ApplyDataBundle(const std::filesystem::path& zipFile, std::string_view expectedSha256);
    // Whether a deployment setting turns the bundle download or the network probes on (both off by default).
    static bool BundleDownloadEnabled();
    static bool NetworkProbesEnabled();
    bool CheckInternetConnectionUnity() const { return HasInternetStatus(); }
    void CheckBackupDataBoostProblem() {}
    void HandlePushLogToServer_BoostItemMonitor() {}

    // ---- the profile (KelSystemProfile.cpp) ----------------------------------------------------------------
    // Fills the new-profile values. Runs at creation before the save is read, and from ClearDataLocal.
    void InitDataPlayerDefault();
    // One skin record per gun picture name, with zero parts toward each of the gun's skins.
    static OrderedMap<std::string, SkinData> InitDefaultGunSkin();
    void InitGameData() { InitDataPlayerDefault(); }
    bool isFistTimePlay() const;   // the first base was never won
    bool IsFreeUser() const;       // no real money recorded
    std::int32_t GetRealCashTotal() const { return realCashTotalUSD; }
    // Records real money (added, or overwriting the total) and stores it at once.
    void AddRealCashPurchase(std::int32_t value, bool overwrite);
    bool isPaidUser() const;
    void CalculatorUserType() {}
    void ChangeUserType(std::int32_t current, std::int32_t next);
    // The battle records the map locations cached at their start, by battle id; emptied with each KelSystem.
    static inline std::unordered_map<std::int32_t, std::shared_ptr<BattleConfig>> dicBattleConfig;
    static std::shared_ptr<BattleConfig> GetConfigByID(std::int32_t battleId);
    // Battle-clock texts from seconds: "01" minutes, "05" seconds, hundredths ("50", "6", "00"), "01:05:50".
    static std::string ParseMinute(float seconds);
    static std::string ParseSecond(float seconds);
    static std::string ParseMilisecond(float seconds);
    static std::string ParseToMSMS(float seconds);

    // ---- level and experience (KelSystemLevel.cpp) ---------------------------------------------------------
    std::int32_t level() const { return userData->level; }
    // Stores the level, applies what follows from it (gun unlocks among them) and raises LevelChange.
    void set_level(std::int32_t value);
    std::int32_t XP() const { return userData->XP; }
    void set_XP(std::int32_t value);
    std::int32_t currSkull() const { return userData->currSkull; }
    void set_currSkull(std::int32_t value);
    // Records the current level for every gun whose unlock level it reaches and that is not unlocked yet.
    void AutoUnlockInventory();

    // ---- the local save (KelSystemSave.cpp) ----------------------------------------------------------------
    // The whole save when the profile has unsaved resource changes.
    void SaveGame();
    // Writes every key of the whole save, in its order, and commits them in one transaction.
    void SaveGameLocal();
    // Reads the whole save key by key. A key that does not read (text that breaks its form, or a value of another
    // kind than the key keeps) keeps its value, is copied aside as "<key>.bad" and makes the result false; every
    // other key still loads. Equipment slots are left holding owned guns only.
    bool LoadGameLocal();
    void SaveGameMoney();       // the enciphered cash key, committed
    void SaveGrenades();        // "grenadesCount", committed
    void SaveAidKit();          // "aidKitCount", committed
    void SaveBattleCooldowns(); // "BattleCooldowns", committed
    void SetCurrentCity(std::int32_t city);
    void SaveLangeCurrent();    // "langCurrent" by member name, committed
    void ChangeAndSaveVibrate();
    void SaveLastedShowDialog();
    void SaveSystemTimeAndroid();
    void LoadSystemTimeAndroid();
    void SaveWatchVideoReward();
    // The narrator dialogue being shown; a change posts a DialogEvent (new and previous id).
    void set_CurrentTalking(std::int32_t dialog);

    // Dictionary forms under a key (no commit); an absent map writes nothing.
    void SaveDictionaryIntInt(std::string_view name, const OrderedMap<std::int32_t, std::int32_t>* map);
    void SaveDictionaryIntLong(std::string_view name, const OrderedMap<std::int32_t, std::int64_t>* map);
    // An absent key or an empty text gives an empty map. Throws SaveFormatError for text that does not read.
    OrderedMap<std::int32_t, std::int32_t> LoadDictionaryIntInt(std::string_view name);
    // An absent key gives no map, an empty text an empty one. Throws SaveFormatError for text that does not read.
    std::optional<OrderedMap<std::int32_t, std::int64_t>> LoadDictionaryIntLong(std::string_view name);

    // The cash cipher under this deployment's pass phrase. Encypt gives an empty text only if the crypto library
    // fails; Decypt gives nullopt for text that does not decipher.
    static std::string Encypt(std::string_view text);
    static std::optional<std::string> Decypt(std::string_view text);

    // Deletes the profile keys (not the cash, coins, gold or settings) and fills the new profile; no commit.
    void ClearDataLocal();
    void ClearData() { ClearDataLocal(); }
    // The player's fresh start: map progress, dialogues, cash, guns and settings back to a new player's, saved.
    void ResetGame();
    // The home menu's reset: keeps the bought gold and the real-money total, deletes every key, writes those two
    // back and runs ResetGame, all in one commit. The caller restarts the game afterwards.
    void ResetGameFromHomeMenu();
    // JSON export of the stored identity, inventory and map keys, and its import (which reloads the profile).
    std::string getSaveData() const;
    void SyncToLocal(std::string_view text);

    // Holds back the commits of the savers while it lives, then commits once: several savers in one transaction.
    class CommitBatch {
    public:
        explicit CommitBatch(KelSystem& system);
        ~CommitBatch();
        CommitBatch(const CommitBatch&) = delete;
        CommitBatch& operator=(const CommitBatch&) = delete;

    private:
        KelSystem& system_;
    };

    // ---- further save forms (KelSystemSaveForms.cpp) -------------------------------------------------------
    // Each saver writes only a collection that exists and never commits; the readers follow SaveText.h.
    void SaveIntArrayData(std::string_view name, const std::vector<std::int32_t>* values);
    std::optional<std::vector<std::int32_t>> LoadIntArrayData(std::string_view name);
    void SaveLongArrayData(std::string_view name, const std::vector<std::int64_t>* values);
    std::optional<std::vector<std::int64_t>> LoadLongArrayData(std::string_view name);
    void SaveFloatArrayData(std::string_view name, const std::vector<float>* values);
    std::optional<std::vector<float>> LoadFloatArrayData(std::string_view name);
    void SaveBoolArrayData(std::string_view name, const std::vector<bool>* values);
    std::optional<std::vector<bool>> LoadBoolArrayData(std::string_view name);
    void SaveDictionaryIntInfoArmor(std::string_view name, const OrderedMap<std::int32_t, InfoArmor>* map);
    std::optional<OrderedMap<std::int32_t, InfoArmor>> LoadDictionaryIntInfoArmor(std::string_view name);
    // Reads boost counts into `map`, replacing its entries; a missing, empty or too short text leaves it alone.
    void LoadDictionaryBoost(OrderedMap<std::int32_t, std::int32_t>& map, std::string_view name);
    void SaveDictionaryIntString(std::string_view name, const OrderedMap<std::int32_t, std::string>* map);
    std::optional<OrderedMap<std::int32_t, std::string>> LoadDictionaryIntString(std::string_view name);
    void SaveDictionaryStringInt(std::string_view name, const OrderedMap<std::string, std::int32_t>* map);
    std::optional<OrderedMap<std::string, std::int32_t>> LoadDictionaryStringInt(std::string_view name);
    void SaveDictionaryStringSkinData(std::string_view name, const OrderedMap<std::string, SkinData>* map);
    // The default skins with the stored ones laid over them.
    OrderedMap<std::string, SkinData> LoadDictionaryStringSkinData(std::string_view name);
    void SaveMission(std::string_view name, const OrderedMap<std::int32_t, MisssionInfo>* map);
    std::optional<OrderedMap<std::int32_t, MisssionInfo>> LoadMission(std::string_view name);
    void SaveListInt(std::string_view name, const std::vector<std::int32_t>* list);
    std::vector<std::int32_t> LoadListInt(std::string_view name);
    void SaveListString(std::string_view name, const std::vector<std::string>* list);
    std::vector<std::string> LoadListString(std::string_view name);
    void SaveAchievementData(std::string_view name, const OrderedMap<AchievementType, std::int32_t>* map);
    OrderedMap<AchievementType, std::int32_t> LoadAchievementData(std::string_view name);
    void SaveAchievementActive(std::string_view name, const OrderedMap<AchievementType, bool>* map);
    OrderedMap<AchievementType, bool> LoadAchievementActive(std::string_view name);
    void SaveQuestReceivedStatus(std::string_view name, const OrderedMap<std::int32_t, bool>* map);
    OrderedMap<std::int32_t, bool> LoadQuestReceivedStatus(std::string_view name);

    // ---- currencies (KelSystemCurrency.cpp) ----------------------------------------------------------------
    std::int64_t gameMoney() const { return userData->gameMoneyLong; }
    // Keeps the cash unless the value is negative; raises GamemoneyChange either way. Does not save.
    void set_gameMoney(std::int64_t value);
    // The bounded cash change: a gain, or a spend the balance covers, changes the cash (with GamemoneyChange and a
    // DataChangedEvent); anything else changes nothing. Always ends by storing the enciphered cash key.
    void AddGameMoney(std::int64_t value);
    // The quiet cash change: no bound, no bus message, no save; raises GamemoneyChangeInvi.
    void AddGameMoneyInvi(std::int64_t value);
    std::int32_t payMoney() const { return userData->payMoney; }
    void set_payMoney(std::int32_t value);
    void AddPayMoney(std::int32_t) {} // coin rewards that go through here change nothing, as they never did
    void AddPayMoneyInvi(std::int32_t value);
    // Free gold, clamped to 0..1000 and stored at once. The second argument is not used.
    void AddLives(std::int32_t value, std::int32_t buyMissingSkull = 0);
    // Bought gold, kept at 0 or more (or overwritten); a positive tracking amount adds to the gold spent. Both
    // are stored at once.
    void AddLivesPlus(std::int32_t value, bool overwrite, std::int32_t goldSpentTracking);
    void SaveLives();
    void SaveLivePlus();
    // The stored gold spent when the key exists (also kept in totalGoldUsed), else totalGoldUsed.
    std::int32_t GetTotalGoldUsed();
    std::int32_t halloweenPumpkin2016() const { return userData->halloweenPumpkin2016; }
    void set_halloweenPumpkin2016(std::int32_t value);
    // Adds pumpkins; a spend below 0 and an amount of 0 change nothing.
    void AddHalloweenPumpkin2016(std::int32_t value);
    std::int32_t grenadesCount() const { return userData->grenadesCount; }
    void set_grenadesCount(std::int32_t value);
    void UpdateGrenades(std::int32_t value); // adds, marks the change and stores the count
    std::int32_t aidKitCount() const { return userData->aidKitCount; }
    void set_aidKitCount(std::int32_t value);
    void UpdateAidKit(std::int32_t value);
    void OnChangeAllData();
    // Remembers a used gift code, forgetting the oldest beyond 100.
    void AddUsedGiftCode(const std::string& code);
    bool CheckUsedGiftCode(std::string_view code) const;

    // ---- Guns, ammunition and armour (KelSystemEconomy.cpp, KelSystemArmor.cpp) ---------------------------
    float lowResScaleMoney = 1.f; // multiplies every cash price of the gun tables

    bool HasGun(std::int32_t id) const;
    bool CheckHaveGun(std::int32_t id) const { return HasGun(id); }
    std::int32_t get_gun_level(std::int32_t id) const; // -1 when not owned
    std::int32_t GunCount() const;
    // Cash prices of the row at the owned level, at the next level, and of buying (0 when owned); 0 without a row.
    std::int32_t getCurrentCost(std::int32_t id) const;
    std::int32_t getUpgradeCost(std::int32_t id) const;
    std::int32_t getBuyCost(std::int32_t id) const;
    // Owned, a next level exists, and the cash reaches its price unless noNeedCash.
    bool canUpgradeGun(std::int32_t id, bool noNeedCash) const;
    // Pays the next level in cash and moves the gun to it; false (and nothing changes) when it cannot.
    bool UpgradeGun(std::int32_t id);
    // Writes the gun's level, raises InventoryChange and marks the profile changed.
    void InventoryUpdate(std::int32_t id, std::int32_t level);
    // One level down, with no refund; false at level 0 or without the lower row.
    bool DowngradeGun(std::int32_t id);
    // Not owned, has a level-0 row, and the gold (free + bought) or the cash reaches its price.
    bool canBuyGun(std::int32_t id, bool byGold) const;
    // Buys at level 0 with ten clips of reserve bullets; gold is taken from the free balance first.
    bool BuyGun(std::int32_t id, bool byGold);
    void AddBulletGun(std::int32_t id, std::int32_t bullets); // raises AmmoChange
    std::int32_t GetCurBulletGun(std::int32_t id) const;      // 0 when the gun has no reserve
    // A reload fills the clip and takes nothing from the reserve.
    static std::int32_t ReloadAmmo(std::int32_t, std::int32_t clipSize, std::int32_t) { return clipSize; }
    // One free clip (of the owned level's row, or level 1's) into the reserve, when that row exists.
    void BuySomeBullet(std::int32_t id);
    bool CheckCanBuySomeBullet(std::int32_t id) const;
    // The row's clip with the extra bullets of the skin the gun wears.
    std::int32_t ClipSizeOf(const UpgradeWeaponRecord& row) const;
    void EquipGun(std::int32_t id); // owned guns only, into slot 0; raises nothing
    void EquipedItems(std::int32_t slot, std::int32_t id);
    void SwitchItemsEquiped();
    // The row of the slot's gun at its owned level; null for an empty slot, an unknown or an unowned gun.
    EconomyTables::UpgradePtr GetCurEquipedGun(std::int32_t slot) const { return GetCurEquipedGunBattle(slot); }
    EconomyTables::UpgradePtr GetCurEquipedGunBattle(std::int32_t slot) const;
    static EconomyTables::UpgradePtr GetDefaultGun(); // gun 1 at level 1
    std::string GetGunNameById(std::int32_t id) const; // the localised level-0 name; empty without the row
    static std::string GetGunPicName(std::int32_t id);
    static std::int32_t GetGunID(std::string_view picName); // -1 when no gun has that picture
    void UnlockItemGun(std::int32_t id);
    // An event's gun: owned at level 0 with ten clips when it was not, and with `skin` its first skin put on.
    void UnlockGunByEvent(std::int32_t id, bool skin);
    std::int32_t idGunSale() const { return userData->idGunSale; }
    void set_idGunSale(std::int32_t id); // raises idGunSaleChange
    // The gun is the one on sale, not owned, and the sale has not run out (a run-out sale is cleared).
    bool IsGunSale(std::int32_t id);
    // Slots holding guns the player does not own get gun 2 (first slot) or 1; no slots at all get {0: 2, 1: 1}.
    // The worn armour becomes the first one owned.
    void FixedWrongEquipWeapon();
    // The gun part of FixedWrongEquipWeapon for slots that exist: a slot holding a gun not owned gets gun 2 (the
    // first such slot) or 1, or the first gun owned when that one is not owned either, or is emptied when the
    // player owns no gun. Returns the slots it changed.
    std::vector<std::int32_t> KeepEquipedGunsOwned();
    // The first armour, once the level reaches 5 and none is owned; raises ArmorItemChange.
    void AddArmor();
    // The upgrade price of the worn armour and its currency; Unknown and 0 without a worn armour or its row.
    std::int32_t GetCurArmorPriceUpgrade(PriceType& priceType);
    // One level up, paid in cash or in coins as the level's price type says, and repaired to the new full value.
    void UpgradeCurrentArmorOK();
    // Back to full durability for cash.
    void RepairCurrentArmorOK();
    std::int32_t GetCurArmorPriceRepair();
    // The worn armour's state: "durability/full" and a colour from red (empty) to white (full); white and an
    // empty text without a worn armour.
    dg::Color32 GetColorArmor(std::string& hpShow);

    // ---- Skulls, level quest and head-shot chance (KelSystemLevel.cpp) -------------------------------------
    std::int32_t numOfSkulls = 0; // the last skull count

    // One skull per result bit (0 to 2) of every won location that is neither a base nor endless.
    void calculateSkulls();
    std::int32_t getSkulls() const { return numOfSkulls; }
    static std::int32_t bitCount(std::int64_t v); // set bits among the three lowest
    std::int32_t levelQuestMission() const { return userData->levelQuestMission; }
    // Stores it and sets the level to the same value.
    void set_levelQuestMission(std::int32_t value);
    // The extra head-shot chance of the gun in the player's hands; 0 outside a battle.
    float getPercentHeadShot() const;
    // Guns 5, 7, 9, 13 and 16: their base plus 0.03 per level; 0 for every other gun.
    static float PercentHeadShot(std::int32_t gunId, std::int32_t gunLevel);

    // ---- Boosts and boost trials (KelSystemBoost.cpp) ------------------------------------------------------
    OrderedMap<std::int32_t, std::string> inventoryLoggers; // boost -> its open tracking log

    static std::string BoostName(BoostItems boost);
    // NoLimitBullet, NeverReload, DoubleGold and NeverRepair: owned for good, and the ones that can be tried.
    static bool IsTrialBoost(BoostItems boost);
    void InitDefaultBoost(OrderedMap<std::int32_t, std::int32_t>& table);
    // Receives a boost; any trial of it ends. A permanent boost already owned stays at its amount.
    void AddBoostItems(BoostItems boost, std::int32_t amount);
    void AddBoostItems(std::int32_t itemID, std::int32_t amount); // item ids 10 to 17
    void AddBoostItemTrial(BoostItems boost, std::int32_t amount); // trial plays
    void AddBoostItemTrial(BoostItems boost, std::int32_t day, std::int32_t hour, std::int32_t minute,
                           std::int32_t reason); // a timed trial
    void EndBoostItemTrial(BoostItems boost, const std::string& desc);
    // Uses a boost up: an owned permanent one never runs out; false (and no change) when there is not enough.
    bool SubBoostItems(BoostItems boost, std::int32_t amount);
    bool SubBoostTrial(BoostItems boost, std::int32_t amount);
    std::int32_t GetTimeOfTrialBoost(BoostItems boost) const;
    bool CheckHaveBoostItems(BoostItems boost) const;
    std::int32_t GetRemainBoostItemValue(BoostItems boost) const;
    // The offline monitor records of trial-able boosts.
    void BoostMonitor_Receive(BoostItems boost, const std::string& reason);
    void BoostMonitor_Remove(BoostItems boost, const std::string& reason);
    void LoadBoostItemToTracker(const std::string& origin);
    void SetValueBoostItemToTracker(BoostItems boost, const std::string& feature, std::int32_t value);
    void GetValueBoostItemToTracker(BoostItems boost, const std::string& feature, std::int32_t value);
    std::string GetBoostItemLogFromTracker(BoostItems boost, std::int32_t endValue); // "na" without a log
    void CheckProblemBoostItemWhenLocalSave();
    void ActionWithBoostProblem(BoostItems boost);

    // ---- Challenge mode and the free-gold stamp (KelSystemChallenge.cpp) -----------------------------------
    // Moves the free-gold stamp one hour on when more than an hour has passed.
    void UpdateLives();
    std::int64_t GetLifeTime() const; // seconds to the next hourly mark
    // Run by the level setter: at exactly level 7, a mode never started starts with three plays.
    void ChallengeModeActiveHandler();
    bool CM_IsActive() const;
    std::int32_t CM_GetGunPiece(std::int32_t gunId);
    void CM_AddGunPiece(std::int32_t gunId, std::int32_t pieces); // capped at the gun's gold-skin total
    bool CM_IsFullPieces(std::int32_t gunId);
    bool CM_IncreasePlayableCounter(std::int32_t delta);
    void CM_DecreasePlayableCounter();
    bool CM_IsPlayable();
    std::int32_t CM_GetPlayableCouter() const { return userData->challengeMode_playableCounter; }
    // One play back per eight hours since the marker; a clock set back takes plays away.
    void CM_UpdateTimeCharger();

    // ---- Mission list and endless reward refresh (KelSystemMissionList.cpp) --------------------------------
    std::vector<std::int32_t> listCurPosMission; // map positions that hold a mission
    bool isShowRate = false;
    bool isUseCheat = false; // the developer cheat switch

    std::int32_t GetHighestMissionID() const; // at least 1
    void AddMissionToData(std::int32_t battleInfoID, std::uint8_t iconID, std::uint8_t idPosition);
    void RemoveMission(std::int32_t key);
    void RemoveAfterEndMission(std::int32_t key); // marks it finished (icon 255)
    bool IsBossMission(const MisssionInfo&) const { return false; }
    bool IsBossMissionCur() const { return false; }
    // Reads the text form ("id:icon:position;" per entry) into `table`, keyed by position. Text that does not
    // read logs an error, leaves the table empty and gives false.
    static bool FillDataMissionToDic(std::string_view text, OrderedMap<std::int32_t, MisssionInfo>* table);
    static std::string FillDataMissionToString(const OrderedMap<std::int32_t, MisssionInfo>* table);
    void UnlockEndlessMission();
    void RefreshEndlessWaveReward();
    void RefreshEndlessWaveRewardCheatMode();
    void UpdateRealTimeToRefreshRewardsEndless(dg::DateTime time, bool applyWithCheat);

    // ---- Settings: quality, language, sensitivity, zombie detail (KelSystemSettings.cpp) -------------------
    std::vector<std::string> lowAPIList{"API-23", "API-22", "API-21"};
    float minSensitivity = 0.1f;
    float maxSensitivity = 3.f;
    std::string countryAutoDetect; // the country lookup's code, empty until it answers
    bool isAutoCountry = false;    // the country lookup found a code
    bool isLoadedCountry = false;  // scene setting; without it ResetLang never acts
    std::int32_t targetFrameRate = 30;
    // What the settings read of the device (tests install their own); null: this machine.
    static inline std::shared_ptr<const SettingsDevice> settingsDevice;

    // Chooses the quality (first start: from memory, screen and system) and the frame-rate target.
    void CheckQuality();
    bool CheckLowAPI() const; // the OS description names an entry of lowAPIList
    void SaveQualityGraphic(); // "qualityGraphic", committed
    // The stored language, or the system's mapped and stored; then the texts of that language are loaded.
    void DetectLangToCountryCode();
    void ChangeLang(Country_Use_Lang lang);
    // The country lookup's answer, taken only when the scene allows it and no country is known yet.
    void ResetLang(std::int64_t timeGet);
    Country_Use_Lang langUseByCountry() const { return static_cast<Country_Use_Lang>(userData->langUse); }
    void set_langUseByCountry(Country_Use_Lang lang) { userData->langUse = static_cast<std::int32_t>(lang); }
    // The slider (0 to 1) onto the sensitivity range 0.1 to 3, and back.
    void SetSensitivity(float valueSlider);
    float GetSensitivity() const { return userData->sensitivity; }
    float GetValueSliderSen() const;
    ZombieQuality zombieQuality() const { return zombieQuality_; }
    // Raises OnZombieQualityChanged and reloads the map.
    void set_zombieQuality(ZombieQuality value);
    void LangClick(dg::Object*) {}
    void ChooseLangClick() {}
    void RefreshSuperMenuLang(const std::string&) {}
    void RefreshAllLabelInGuiManager() {}

    // ---- change notifications ------------------------------------------------------------------------------
    CallbackList QuestComplete;
    CallbackList UnlockDailyQuest;
    CallbackList ResetDailyQuest;
    CallbackList ResetEventQuest;
    CallbackList AchievementComplete;
    CallbackList FirstEndlessMission;
    CallbackList DoneToLoadGameData;
    CallbackList CurrSkullChange;
    CallbackList idGunSaleChange;
    CallbackList DicMissionChange;
    CallbackList InventoryBoostItemChange;
    CallbackList EquipedItemsChange;
    CallbackList InventoryChange;
    CallbackList ArmorItemChange;
    CallbackList AmmoChange;
    CallbackList GamemoneyChange;
    CallbackList GamemoneyChangeInvi;
    CallbackList PaymoneyChange;
    CallbackList PaymoneyChangeInvi;
    CallbackList HalloweenPumpkin2016Change;
    CallbackList LevelChange;
    CallbackList XPChange;
    CallbackList GrenadesCountChange;
    CallbackList AidKitCountChange;
    CallbackList OnZombieQualityChanged;

    void CallQuestComplete() { QuestComplete.Raise(); }
    void CallUnlockDailyQuest() { UnlockDailyQuest.Raise(); }
    void CallResetDailyQuest() { ResetDailyQuest.Raise(); }
    void CallResetEventQuest() { ResetEventQuest.Raise(); }
    void CallAchievementComplete() { AchievementComplete.Raise(); }
    void CallDoneToLoadGameData() { DoneToLoadGameData.Raise(); }
    void CallInventoryBoostItemChange() { InventoryBoostItemChange.Raise(); }
    void CallFirstEndlessMissionComplete();

private:
    // ---- Settings (KelSystemSettings.cpp) ----
    SettingsDevice Device() const;
    ZombieQuality zombieQuality_ = ZombieQuality::High;
    // The entry action of a state the machine has just applied.
    void EnterState(GameState state, GameState old);
    void StepCheckLoadData();
    void LoadSceneOfMission();
    void OnLoadingSceneEnd() {}
    dg::Routine DestroyedGame(float waitingTime);
    std::uint64_t loadingEndToken_ = 0; // our subscription to the loader's end list
    bool mapSaved_ = false;             // the whole save written on the first entry to the map
    // Puts the default guns in the inventory, at level 0 with their reserve bullets, and the two marked ones in
    // equipment slots 0 and 1.
    void GiveDefaultGuns();
    // Commits the store now, or at the end of the running CommitBatch.
    void Commit();
    // One key of the load: runs `read`, and on a SaveFormatError keeps the value, copies the stored text aside and
    // logs the key. False when the key failed.
    template <class Read>
    bool LoadKey(std::string_view key, Read&& read);
    // A cash key that did not read and went aside as "gameMoneyLong.bad<n>" (a pass phrase set wrongly, say) is
    // tried again at every load while the cash key itself does not read; the first copy that deciphers becomes the
    // cash again. True when one did.
    bool RestoreCashSetAside();
    // "<key>\n<stored value>" of every load failure logged already: a later load of the same store repeats none.
    std::set<std::string> loggedLoadErrors_;

    int commitHold_ = 0;
    bool commitPending_ = false;
};

} // namespace KelProject
