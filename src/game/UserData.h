#pragma once
// The player profile: everything the game remembers about the player. KelSystem owns the one record for the whole
// run; every other part reads and writes it through KelSystem::userData, and KelSystem's operations apply the
// bounds, saves and notifications of the values that have them. Which fields persist, and how, is the local save
// (KelSystemSave.cpp). Field defaults are the values after construction; KelSystem::InitDataPlayerDefault then
// fills the new profile.
//
// The offer state, the A/B-test holder and the quest records of the daily, event and skull quests join this
// record with the subsystems that define them.
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/KelEnums.h"
#include "foundation/SimpleObservable.h"
#include "game/InfoArmor.h"
#include "game/Language.h"
#include "game/MisssionInfo.h"
#include "game/OrderedMap.h"
#include "game/SkinData.h"

namespace KelProject {

class ABTestingManager;

class UserData {
public:
    template <class V>
    using IntMap = OrderedMap<std::int32_t, V>;

    // ---- identities and currencies ----
    std::string udid;                     // device id, set at every start
    std::string fbid;                     // social-network ids: only saved and loaded
    std::string twid;
    std::string ggid;                     // play-games player id
    float purchasedmoney = 0;             // real money bought
    std::int32_t userType = 0;            // user segment; trigger offers only when not 1
    bool isLoginGoogle = false;
    bool isSynchonized = false;
    std::int64_t gameMoneyLong = 0;       // cash; the bounded operations keep it at 0 or more
    std::optional<std::int32_t> gameMoney; // the legacy cash key's value, while the store still has that key
    std::int32_t payMoney = 0;            // coins
    std::int32_t halloweenPumpkin2016 = 0; // seasonal currency, never saved
    std::int32_t tapjoyMoney = 0;
    std::int32_t level = 1;
    std::int32_t XP = 0;
    std::int32_t grenadesCount = 0;
    std::int32_t aidKitCount = 0;
    std::int32_t curLevelBossMission = 1;
    std::int32_t curIndexMission = 0;
    std::int32_t countBattleInit = 1;
    std::int32_t lives = 0;               // free gold, 0..1000
    std::int32_t livesPlus = 0;           // bought gold
    bool usedM1911MaxLevel = false;
    std::int32_t purchaseCount = 0;

    // ---- settings and timers ----
    std::int32_t qualityGraphic = -1;     // -1: not chosen, detect it
    float adjustmentAcceleration = 10;    // touch-look acceleration
    std::int64_t last_time_life = 0;      // life timer, whole seconds of the local clock
    std::int64_t lastTimeGetTimeSystem = 0;
    std::vector<bool> receiveRewardedReachSkull; // one claimed flag per skull-reward row
    std::vector<std::int32_t> reachCashLoc;      // one reach-cash flag per map level
    bool onVibrate = true;
    bool tutorialReloadGun = false;
    bool IsAutoDetectCoutryDone = false;
    LANGUAGE LangCurrent = LANGUAGE::EN;
    std::int32_t DayVideoAds = 0;         // day of month the four counters below were last reset
    std::int32_t GoldVideoRewardCount = 0;
    std::int32_t CashVideoRewardCount = 0;
    std::int32_t GrenadeVideoRewardCount = 0;
    std::int32_t MekitVideoRewardCount = 0;
    std::int32_t CurrentCity = 0;         // city map shown, 0 or 1
    bool RightHand = true;
    bool AutoFire = true;
    std::int64_t firstStartTime = 0;      // local ticks of the first start; 0 = not yet
    std::int32_t food = 0;

    // ---- map progress ----
    IntMap<std::int32_t> battles{{4, 0}}; // location -> battle value (absent: locked)
    IntMap<std::int64_t> battlesCooldown; // location -> cooldown end, whole seconds of the local clock
    float mapAngle = 0;                   // city-map rotation, degrees
    std::int64_t dialogues = 0;           // bit i: tutorial dialogue i was opened
    SimpleObservable observable; // raised when map progress changes; the skull count follows it
    std::array<std::int32_t, 3> numOfFreeSpin{2, 2, 2};
    std::array<std::int64_t, 3> lastTimeFreeSpin{0, 0, 0};
    std::optional<std::vector<float>> remainFreeSpinTime;
    std::int64_t lastTimeOpenPromoPack = 0; // offer timers, ticks
    std::int64_t lastTimeWaitPromoPack = 0;

    // ---- guns and armour ----
    std::int32_t curArmor = 0;
    IntMap<InfoArmor> armor;              // armour id -> owned armour
    IntMap<std::int32_t> inventory;       // gun id -> upgrade level (0 = as bought)
    IntMap<std::string> inventoryOverHeat;
    IntMap<std::int32_t> unlockinventory; // gun id -> player level at which it unlocked
    IntMap<std::int32_t> ammoInventory;   // gun id -> reserve bullets
    IntMap<std::int32_t> equipedItems;    // equipment slot -> gun id
    std::vector<std::int32_t> listBattleWaitInit;
    IntMap<MisssionInfo> dicMission;      // battle position -> mission
    float sensitivity = 1;
    bool isEnableSoundBG = true;
    bool isEnableSoundEffect = true;
    bool isAutoBuyAmmo = true;
    std::int32_t showDamageType = 0;
    bool isUseNotification = true;
    bool isNotifyGunRepaired = true;
    bool isNotifyPromoPack = true;
    bool isNotifyDailyQuest = true;
    bool isNotifyDaily = true;
    bool isNotifyEvent = true;
    std::int32_t DailyRecallRewardLevel = -1;
    bool isGet3DayOffReward = false;
    bool isGet7DayOffReward = false;
    bool isGet14DayOffReward = false;
    std::int64_t lastLocalTimePlaying = 0;
    std::string dataEvent;
    OrderedMap<std::string, std::int32_t> eventItems;
    IntMap<std::int32_t> inventoryBoostItem;            // boost kind -> count
    IntMap<std::int64_t> inventoryBoostItemTrialTime;
    IntMap<std::int32_t> inventoryBoostItemTrialReason;
    IntMap<std::int32_t> inventoryBoostItemTimeOfPlay;

    // ---- achievements and quests ----
    std::optional<std::vector<std::int32_t>> listAchievedId;
    std::optional<OrderedMap<AchievementType, std::int32_t>> currAchievementData;
    std::optional<OrderedMap<AchievementType, bool>> currAchievementActive;
    std::int32_t levelQuestMission = 0;
    std::vector<std::int32_t> skippedQuest;
    std::int32_t currSkull = 0;
    IntMap<bool> questReceivedStatus;
    IntMap<std::int32_t> questLoopCount;
    IntMap<std::int32_t> achievementLoopCount;
    bool dailyQuestClaimedBigReward = false;
    bool dailyQuestNewFeature = true;
    bool eventQuestClaimedBigReward = false;
    bool eventQuestNewFeature = true;
    std::int32_t tutorialStep = 1;
    std::int32_t dayHaveBonusMission = 0;
    std::int32_t idGunSale = 0;           // gun on sale, 0 = none

    // ---- trial and endless missions ----
    std::int32_t HaveTrialMissionInDay = 0;
    std::vector<std::int32_t> MissionTriggerTrial;
    std::int32_t MissionTrialId = 0;
    std::int64_t DateTriggerMission = 0;
    bool FirstTimeGunTrial = true;
    bool FirstTimeEndlessMission = true;
    std::int32_t RemainTimeOfPlayEndless = 1;
    std::int32_t CurrentEndlessWave = 0;
    std::int32_t CurrentEndlessZombieKilled = 0;
    std::int32_t CurrentBonusEndlessWave = 0;
    std::int32_t CurrentBoxBonusEndlessWave = 0;
    std::int64_t TimeRefreshRewardEndless = 0;       // ticks
    std::int64_t TimeServerRefreshRewardEndless = 0; // ticks
    IntMap<std::int32_t> EndlessGunUsed;
    std::vector<std::int32_t> CutSceneMapPlayed;
    std::int64_t timeSaleEnd = 0;         // seconds since 2011-01-01 local time

    // ---- counters, offers and the rest ----
    std::int32_t playBatleTime = 0;       // battles finished
    std::int32_t playFreeSpinTime = 0;
    std::int32_t playGoldSpinTime = 0;
    bool isShowingPromoPack = false;
    std::int32_t curPromo_ = -1;          // read through curPromo()
    std::shared_ptr<ABTestingManager> abTestingManager; // the A/B-test groups, made on entering the game
    std::int32_t watchedVideoCount = 0;
    std::vector<std::int32_t> boughtPromoPack;
    std::vector<std::int32_t> boughtMoneyCount;
    IntMap<std::int32_t> boughtLimitedPacks;
    IntMap<std::int64_t> serverTimeStartDailyPacks;
    IntMap<std::int64_t> localTimeStartDailyPacks;
    IntMap<std::int64_t> localTimeLastDailyPacks;
    OrderedMap<std::string, std::int32_t> gunSkinInfo;
    OrderedMap<std::string, SkinData> gunSkinData; // gun picture name -> skin progress
    std::int32_t SilverBoxOpened = 0;
    std::int32_t GoldenBoxOpened = 0;
    bool hadGetLoginReward = false;
    bool isFirstPurchase = false;
    std::int32_t langUse = 1;             // table-text language chosen from the country
    std::string countryCode;              // empty until detected
    std::int32_t dayFirstGetGift = 0;
    std::int32_t countLastDayGift = 0;
    bool isRate5OK = false;
    std::string dataPreviewZombie;
    std::string dataPreviewZombieTemp;
    bool isReceiveGoldLiked = false;
    bool isFirstInvited = false;
    bool isReceiveGoldInvited = false;
    std::int32_t numPeopleInvited = 0;
    std::int32_t dayGetFreeFB = 0;
    std::vector<std::string> usedGiftCode; // at most 100, oldest first
    std::int32_t sessionId = 0;
    bool isFirstIAPSession = true;
    std::int32_t numberOf100Pack = 0;
    std::int32_t numberOf50Pack = 0;
    bool skipTracking = false;
    std::int32_t newUserVersion = 0;
    std::int32_t moneyGameRewardLimit = 0; // cash cap of synthesized battle rows
    bool isNewAdsWordMap = true;
    bool isTriggerBannerAdsStart = false;
    bool IsGetRewards5FriendsFB = false;
    bool IsGetRewards10FriendsFB = false;
    bool isEventHalloween16PaidUser = false;
    std::int32_t challengeMode_playableCounter = -1; // -1: challenge mode not started
    std::int64_t challengeMode_timeRechargeMarker = 0; // ticks
    std::optional<IntMap<std::int32_t>> challengeMode_gunPieces;

    // ---- operations ----
    float purchasedMoney() const { return purchasedmoney; }
    void set_purchasedMoney(float value) { purchasedmoney = value; }

    // The battle value of a location, -1 when it has none (locked).
    std::int32_t getBattleValue(std::int32_t locationId) const;
    // A negative value removes the entry, any other adds or replaces it; each change raises the change flag.
    void setBattleValue(std::int32_t locationId, std::int32_t value);
    const IntMap<std::int32_t>& getBattleData() const { return battles; }
    // Replaces the battle values; location 128 opens with the end of the first city (110).
    void setBattleData(IntMap<std::int32_t> data);
    const IntMap<std::int64_t>& getCooldownBattles() const { return battlesCooldown; }
    void setCooldownBattles(IntMap<std::int64_t> data) { battlesCooldown = std::move(data); }
    // Seconds left of a location's cooldown (negative once it ran out); 0 when it has none.
    std::int64_t getBattleCoolDown(std::int32_t locationId) const;
    void setBattleCoolDown(std::int32_t locationId, std::int32_t seconds);
    // Zeroes every cooldown that has run out and saves the cooldown key when there was one.
    void ResetBattleCooldown();

    // The reach-cash flag of a map level; the list grows with zeros up to the map's level count. -1 beyond it.
    std::int32_t GetReachCashLoc(std::int32_t levelIndex);
    // Stores a flag inside the list; beyond it only logs.
    void SetReachCashLoc(std::int32_t levelIndex, std::int32_t value);

    // The current starter offer, never beyond the last row of the starter-offer table.
    std::int32_t curPromo() const;
    void set_curPromo(std::int32_t value) { curPromo_ = value; }

    nlohmann::json ToJsonClass() const { return nlohmann::json::object(); }
    void ToThis(const nlohmann::json&) {}
    static void ToUserData(const nlohmann::json&, UserData&) {}
};

} // namespace KelProject
