/*
 * Defines scoped enumerations on a signed 32-bit base, so a number from a table or scene needs an
 * explicit cast and kinds from two enumerations cannot be mixed by accident. Several lists reuse
 * the same member names with different numbers, which makes a cast from one list to another wrong
 * unless the values agree. The tables at the end pair names with values for SceneID, ZombieModel
 * and AppearanceType; a new member of those three needs a pair there too before it can be named in
 * text.
 */
#pragma once
// Enumerations shared by several subsystems. The numbers appear in table files and scene data, so every
// member keeps its value; names are spelled as the tables and the store spell them.
#include <cstdint>

#include "engine/core/Fields.h"

namespace KelProject {

// Scene build indexes; 3 to 10 are battle scenes; End marks that no load runs.
enum class SceneID : std::int32_t {
    Logo = 0,
    Splash = 1,
    Map = 2,
    // The battle scenes must stay one unbroken run, Hospital to Biolab, for a range check on them
    // to work; that is eight scenes.
    Hospital = 3,
    Bridge = 4,
    Prison = 5,
    Subway_Station = 6,
    City_Corner = 7,
    RailRoad = 8,
    Slum = 9,
    Biolab = 10,
    // One past the last scene, so it also equals the number of real scenes, 11.
    End = 11,
};

// Kind of the selected mission.
enum class MissionType : std::int32_t {
    Normal = 0,
    Trial = 1,
    Endless = 2,
};

// Zombie kinds and models; index of templates, models and meshes.
enum class ZombieModel : std::int32_t {
    None = 0,
    Homeless = 1,
    FatDaddy = 2,
    FatMommy = 3,
    Thief = 4,
    Plumber = 5,
    CrawlCeiling = 6,
    FlyHead = 7,
    Nurse = 8,
    Rocky = 9,
    Devil = 10,
    HomelessJump = 11,
    HomelessFastAppear = 12,
    Dog = 13,
    Machinist = 14,
    Desmodus = 15,
    Venom = 16,
    Policeman = 17,
    Boomer = 18,
    Troll = 19,
    Toad = 20,
    Butcher = 21,
    Scientist = 22,
    // A size, not a model. An array of Count entries can be indexed directly by model: slot 0
    // belongs to None and slots 1 to 22 to the real ones.
    Count = 23,
};

// How a zombie enters the battle at a spawn point.
enum class AppearanceType : std::int32_t {
    Normal = 0,
    ClimbUp = 1,
    Falldown = 2,
    Jump = 3,
    CreepOut = 4,
    // Window n has the value n + 4, so Jump_Window_4 is 8.
    Jump_Window_1 = 5,
    Jump_Window_2 = 6,
    Jump_Window_3 = 7,
    Jump_Window_4 = 8,
    Angry = 9,
    Jump_Tube = 10,
    Jump_Container = 11,
    Jump_Lancan = 12,
};

// The special skills and burn kinds; also what killed a zombie (None for a gun).
enum class Skill_Type : std::int32_t {
    None = 0,
    Fire = 1,
    Ice = 2,
    Lightning = 3,
    // The fire kinds are not one range: Fire is 1, and the others run from 4 to 9 behind Ice and
    // Lightning. A test for fire has to check both places.
    FireEnvir = 4,
    FireMiniGrenade = 5,
    FireSpecal = 6,
    OnFire1 = 7,
    OnFire2 = 8,
    OnFire3 = 9,
};

// Which body parts a zombie model has lost.
enum class ModelStatus : std::int32_t {
    // Not a bit mask, though the first eight values look like one. Up to 7, right leg is 1, left
    // leg 2 and right hand 4, so RightLeg_RightHand is 5. From 8 on this breaks: RightLeg_LeftHand
    // is 8 and LeftHand alone is 11, so statuses must be chosen by name, not built by adding.
    Full = 0,
    RightLeg = 1,
    LeftLeg = 2,
    Legs = 3,
    RightHand = 4,
    RightLeg_RightHand = 5,
    LeftLeg_RightHand = 6,
    Legs_RightHand = 7,
    RightLeg_LeftHand = 8,
    LeftLeg_LeftHand = 9,
    Legs_LeftHand = 10,
    LeftHand = 11,
    RightLeg_Hands = 12,
    LeftLeg_Hands = 13,
    Head = 14,
    RightLeg_Head = 15,
    LeftLeg_Head = 16,
    // Not every loss has a member. Both legs with both hands is absent, and so is both legs with
    // one hand and the head; code that turns lost parts into a status must decide what to use for
    // them.
    Legs_Head = 17,
    RightHand_Head = 18,
    RightLeg_RightHand_Head = 19,
    LeftLeg_RightHand_Head = 20,
    LeftHand_Head = 21,
    RightLeg_LeftHand_Head = 22,
    LeftLeg_LeftHand_Head = 23,
    Hands_Head = 24,
    Hands = 25,
    // One past the last status, so 26 entries cover Full to Hands.
    End = 26,
};

// Named reference points of a zombie skeleton used to build capsule hit shapes and skill effects.
enum class BonePartName : std::int32_t {
    AbdominalCenter = 0,
    BackCenter = 1,
    StockCenter = 2,
    HeadTop = 3,
    Head = 4,
    // From here to ToeTopLeft, 5 to 32, the points come in pairs with the right side first: right
    // is odd and left is the next number. KneeRight is 25, so the left knee is 26.
    UpperArmRight = 5,
    UpperArmLeft = 6,
    ForeArmRight = 7,
    ForeArmLeft = 8,
    FingerthumbRightHand = 9,
    FingerthumbLeftHand = 10,
    FingerthumbCenterRightHand = 11,
    FingerthumbCenterLeftHand = 12,
    FingerthumbTopRightHand = 13,
    FingerthumbTopLeftHand = 14,
    PalmRightHand = 15,
    PalmLeftHand = 16,
    PalmCenterRightHand = 17,
    PalmCenterLeftHand = 18,
    PalmTopRightHand = 19,
    PalmTopLeftHand = 20,
    RightHand = 21,
    LeftHand = 22,
    ThighRight = 23,
    ThighLeft = 24,
    KneeRight = 25,
    KneeLeft = 26,
    AnkleRight = 27,
    AnkleLeft = 28,
    ToeRight = 29,
    ToeLeft = 30,
    ToeTopRight = 31,
    ToeTopLeft = 32,
    Root = 33,
    Pelvis = 34,
    // The last value, with no end marker after it: a loop over all points must include 35, and an
    // array needs 36 entries. The centre points are split, 0 to 4 and 33 to 35.
    AbdominalLowCenter = 35,
};

// Surface kind of a hit scene object.
enum class EffectType : std::int32_t {
    None = 0,
    Wall = 1,
    Ground = 2,
    Iron = 3,
};

// Role of a breakable scene object.
enum class eDynamicObject : std::int32_t {
    Gift = 0,
    Environment = 1,
};

// Kind of a breakable scene object.
enum class eTypeDynamicObject : std::int32_t {
    Gift = 0,
    FuelTank = 1,
    LiquidNitrogen = 2,
};

// Kind of an environment object placed in battle.
enum class eEnvironment : std::int32_t {
    // One less than the same kinds in eTypeDynamicObject, where FuelTank is 1 and LiquidNitrogen
    // 2, because Gift takes 0 there.
    FuelTank = 0,
    LiquidNitrogen = 1,
};

// Kind of a battle reward row.
enum class eTypeLuckyGift : std::int32_t {
    GameMoney = 0,
    PayMoney = 1,
    Consumable = 2,
    Boost = 3,
    Event = 4,
    Material = 5,
};

// Kind of a gift reward row.
enum class eTypeGiftReward : std::int32_t {
    // Agrees with eTypeLuckyGift only at 0, 1 and 4. A 2 means Grenades here but Consumable there,
    // and a 5 means InfinityBulletLimited here but Material there, so a row must be read with its
    // own enumeration.
    GameMoney = 0,
    PayMoney = 1,
    Grenades = 2,
    AidKit = 3,
    Event = 4,
    InfinityBulletLimited = 5,
    NoReloadLimited = 6,
    BoostDamage = 7,
    BoostCritical = 8,
    BoostFireRate = 9,
};

// Permanent wave-reward boosts.
enum class eTypeBoost : std::int32_t {
    // The first three are 7 below their eTypeGiftReward partners, such as Damage 0 and BoostDamage
    // 7. The two limited boosts do not follow: NoReloadLimited is 3 here and 6 there,
    // InfityBulletLimited 4 here and 5 there.
    Damage = 0,
    Critical = 1,
    FireRate = 2,
    NoReloadLimited = 3,
    InfityBulletLimited = 4,
};

// Why a boost trial was granted.
enum class eBoostTrialReason : std::int32_t {
    // Starts at 1, so a zeroed value names no reason.
    EndlessReward = 1,
    BoostTrial = 2,
};

// Consumable kinds.
enum class eTypeConsumable : std::int32_t {
    // Two below the same items in eTypeGiftReward, where Grenades is 2 and AidKit 3.
    Grenades = 0,
    AidKit = 1,
};

// Zombie detail setting.
enum class ZombieQuality : std::int32_t {
    None = 0,
    // A larger number means less detail, as in ModelLOD, but None shifts the scale by one: High is
    // 1 here and Hi is 0 there.
    High = 1,
    Mid = 2,
    Low = 3,
};

// Model detail levels.
enum class ModelLOD : std::int32_t {
    Hi = 0,
    Med = 1,
    Lo = 2,
};

// Gait of the step-distance table.
enum class AnimMovingType : std::int32_t {
    Walk = 0,
    Crawl = 1,
};

// Speed class of the step-distance table.
enum class SpeedMovingType : std::int32_t {
    // With the two gaits of AnimMovingType, the three classes make six combinations.
    Slow = 0,
    Normal = 1,
    Fast = 2,
};

// Language of the texts, chosen from the country.
enum class Country_Use_Lang : std::int32_t {
    None = 0,
    // KelDefine::defaultLanguage holds this same number, 1.
    US = 1,
    DE = 2,
    FR = 3,
    IT = 4,
    ES = 5,
    RU = 6,
    KR = 7,
    JP = 8,
    TH = 9,
    VN = 10,
    CNS = 11,
    CNT = 12,
    BRA_POR = 13,
    TUR = 14,
    ID = 15,
};

// State of the new-gun notice.
enum class StatusShowUnlockGun : std::int32_t {
    None = 0,
    Show = 1,
    Done = 2,
};

// Objective of an achievement row; UpgradeGun_NN_ToLevel is 100 + the gun id.
enum class AchievementType : std::int32_t {
    KillZombie = 1,
    KillBoss = 2,
    UnlockBoost = 3,
    UnlockGun = 4,
    Headshot = 5,
    Combo = 6,
    FinishMission = 7,
    HeadshotContinuously = 8,
    Accuracy = 9,
    ShotBullet = 10,
    KillZBSeriesZBType = 11,
    WinSeriesFullHP = 12,
    KillBossWithGun = 13,
    CountQuadraKill = 14,
    KillBossWithoutGun = 15,
    KillZBSeriesNoReload = 16,
    WinBattle0amTo1am = 17,
    BehitCount = 18,
    UpgradeGunID = 19,
    ReachRank = 20,
    HeadShotXXXIn1Battle = 21,
    CollectXXXArm = 22,
    CollectXXXLeg = 23,
    GrenadesKillXXX = 24,
    // Subtracting 100 gives the gun id only for 101 to 120: 107 is gun 7. Check the range first,
    // since the values below it are ordinary objectives and 21 would give -79.
    UpgradeGun_01_ToLevel = 101,
    UpgradeGun_02_ToLevel = 102,
    UpgradeGun_03_ToLevel = 103,
    UpgradeGun_04_ToLevel = 104,
    UpgradeGun_05_ToLevel = 105,
    UpgradeGun_06_ToLevel = 106,
    UpgradeGun_07_ToLevel = 107,
    UpgradeGun_08_ToLevel = 108,
    UpgradeGun_09_ToLevel = 109,
    UpgradeGun_10_ToLevel = 110,
    UpgradeGun_11_ToLevel = 111,
    UpgradeGun_12_ToLevel = 112,
    UpgradeGun_13_ToLevel = 113,
    UpgradeGun_14_ToLevel = 114,
    UpgradeGun_15_ToLevel = 115,
    UpgradeGun_16_ToLevel = 116,
    UpgradeGun_17_ToLevel = 117,
    UpgradeGun_18_ToLevel = 118,
    UpgradeGun_19_ToLevel = 119,
    UpgradeGun_20_ToLevel = 120,
};

// Objective of a skull-quest row.
enum class QuestType : std::int32_t {
    // Runs without gaps from 1 to 50, so zero is no objective and an array indexed by value needs
    // 51 entries.
    Payment = 1,
    Draw = 2,
    LuckyDraw = 3,
    FreeGold = 4,
    GunAcquired = 5,
    GunUp = 6,
    AmmoGun = 7,
    GameMoney = 8,
    TakeBattle = 9,
    WinBattle = 10,
    Rampage = 11,
    KillZombies = 12,
    Headshot = 13,
    Combo = 14,
    Accuracy = 15,
    ZombieArms = 16,
    ZombieLegs = 17,
    KillingZombie_Type = 18,
    KillingZombie_Type_Head = 19,
    KillingFree_ByGun = 20,
    KillingFree_ByGrenades = 21,
    KillingFree_Boss_Grenades = 22,
    BossKiller = 23,
    LordOfWard = 24,
    Reload = 25,
    ChangeGun = 26,
    UpgradeArmor = 27,
    RepairArmor = 28,
    Bonus = 29,
    ConsWin = 30,
    KillZombieInRageMode = 31,
    KillZombieByDrumExplosed = 32,
    FreezeZombie = 33,
    KillZombieConcByDrumExplosed = 34,
    FreezeZombieConc = 35,
    WinWithoutZombieAttacked = 36,
    HeadshotZBByGunId = 37,
    HeadshotPerBattle = 38,
    KillZombieConcByGenerades = 39,
    KillZB_LowHP = 40,
    MultiKillCount = 41,
    WinOnlyUseGrenades = 42,
    WinWithoutHeadShot = 43,
    WinOnlyHeadShot = 44,
    OneShotKillZBCount = 45,
    WinWithXXBullet = 46,
    UseBoostCount = 47,
    ShotOffShield = 48,
    ShotOffHat = 49,
    UseAID = 50,
};

// Objective of a daily-quest row.
enum class DailyQuestType : std::int32_t {
    // Shares names with QuestType but not numbers: Headshot is 48 here and 13 there, FreezeZombie
    // 17 and 33, WinBattle 35 and 10. A saved or tabled number means nothing without knowing which
    // list it belongs to.
    MakeGold = 1,
    BuyBulletInBattle = 2,
    KillZombieNoHeadshot = 3,
    KillZombieLeg = 4,
    KillZombieArm = 5,
    NoShootBeforeRage = 6,
    NoShootWhileRage = 7,
    EnterBattleWithSomeBullets = 8,
    EnterStore = 9,
    Recommend = 10,
    RepairArmor = 11,
    Critical = 12,
    BuyBulletInShop = 13,
    PlayGame = 14,
    Sensitive = 15,
    BurstZombie = 16,
    FreezeZombie = 17,
    PlayCasino = 18,
    RepairGun = 19,
    Multikill = 20,
    ContinuousWin = 21,
    WinHard = 22,
    WinNormal = 23,
    WinEasy = 24,
    MakeGoldFromCasino = 25,
    CompleteAnyMission = 26,
    NotLostHealth = 27,
    MultiHeadshot = 28,
    NotBuyBullet = 29,
    Megakill = 30,
    UseBoostDamage = 31,
    UseBoostFirerate = 32,
    UseBoostX2Money = 33,
    UseBoostX2Critical = 34,
    WinBattle = 35,
    PlayVideo = 36,
    KillBoss = 37,
    UpgradeGun = 38,
    UseGrenade = 39,
    RestoreHealth = 40,
    RestoreLife = 41,
    ShareAchievement = 42,
    WinWithoutHeadshot = 43,
    InviteFriend = 44,
    FreeGold = 45,
    UpRank = 46,
    KillZombies = 47,
    Headshot = 48,
};

// The enumerations below are used inside one neighbouring subsystem or by nothing; their values are fixed
// here so that every subsystem agrees.
enum class EquipmentType : std::int32_t {
    // The values have gaps, so counting up from Hat does not reach the next member, and an array
    // indexed by them needs ten entries for four kinds.
    None = 0,
    Hat = 1,
    Shield = 4,
    Pumpkin = 9,
};

// None is last here, so a zeroed value means JumNow; a variable that should mean no action must be
// set to None explicitly.
enum class WayPointAction : std::int32_t {
    JumNow = 0,
    StepUpFence = 1,
    None = 2,
};

enum class HoleType : std::int32_t {
    None = 0,
    Down = 1,
    Up = 2,
};

// Starts at 1, so zero is no difficulty. The numbers match EASY, NORMAL and HARD of the two quest
// difficulty lists below.
enum class DifficultyMode : std::int32_t {
    Easy = 1,
    Normal = 2,
    Hard = 3,
};

enum class ZombieMode : std::int32_t {
    Weak = 1,
    Normal = 2,
    Strong = 3,
};

enum class ePlayerBehit : std::int32_t {
    Bottom = 0,
    Left = 1,
    Right = 2,
    Top = 3,
};

// Five parts numbered from 1, so an array of End entries leaves slot 0 unused. Left comes before
// right here, the reverse of BonePartName.
enum class Zombie5Part : std::int32_t {
    Head = 1,
    HandL = 2,
    HandR = 3,
    LegL = 4,
    LegR = 5,
    End = 6,
};

// Count is the size for a table indexed by popup, 0 to 7; a new popup goes before it and raises it
// by one.
enum class ePopup : std::int32_t {
    HeadShort10 = 0,
    HeadShort20 = 1,
    Fatal = 2,
    MultiKill = 3,
    MegaKill = 4,
    SubMoney = 5,
    ShotOffHat = 6,
    ShotOffShield = 7,
    Count = 8,
};

enum class eGift : std::int32_t {
    GiftPrefab = 0,
    GiftText = 1,
    GiftText3D = 2,
};

// Not the reward kind of eTypeLuckyGift, despite the close name: 1 is SlowDownGift here and
// PayMoney there.
enum class eLuckyGift : std::int32_t {
    Gift = 0,
    SlowDownGift = 1,
    PlusTime = 2,
};

// A zeroed state is HaveArmor, not None, which is 3.
enum class eBossState : std::int32_t {
    HaveArmor = 0,
    NoneArmor = 1,
    RegenArmor = 2,
    None = 3,
};

enum class eTypeTarget : std::int32_t {
    FiveUp = 0,
    FiveUpRight = 1,
    FourUp = 2,
    FourUpRight = 3,
    Eight = 4,
    Nine = 5,
};

// A zeroed value is IsCrit, not Never.
enum class eShowDamage : std::int32_t {
    IsCrit = 0,
    Never = 1,
    Alway = 2,
    Count = 3,
};

// Adding 2 to a left-hand attack gives the right-hand one of the same direction: LeftHandUp 1,
// RightHandUp 3.
enum class eAttackAnimation : std::int32_t {
    LeftHandDown = 0,
    LeftHandUp = 1,
    RightHandDown = 2,
    RightHandUp = 3,
    Head = 4,
    Throw = 5,
};

// Zero is not a member, so a zeroed price type matches no case of a switch over these names.
// Unknown needs the signed base type.
enum class PriceType : std::int32_t {
    Unknown = -1,
    PriceTypePay = 1,
    PriceTypeGame = 2,
    PriceCanNotBuy = 3,
};

// TOTAL counts DEFAULT as well, so it is 4 for three real difficulties.
enum class DailyQuestDifficulty : std::int32_t {
    DEFAULT = 0,
    EASY = 1,
    NORMAL = 2,
    HARD = 3,
    TOTAL = 4,
};

enum class EventQuestDifficulty : std::int32_t {
    DEFAULT = 0,
    EASY = 1,
    NORMAL = 2,
    HARD = 3,
    TOTAL = 4,
};

// The numbers rise from NEW to CLAIMED, so DONE or later can be tested with one >= comparison.
enum class DailyQuestStatus : std::int32_t {
    NEW = 0,
    DONE = 1,
    CLAIMED = 2,
};

enum class EventQuestStatus : std::int32_t {
    NEW = 0,
    DONE = 1,
    CLAIMED = 2,
};

enum class DailyQuestAction : std::int32_t {
    NONE = 0,
    ENTER_ANY_MISSION_SKIP_ACCEPT = 1,
    ENTER_ANY_MISSION = 2,
    ENTER_EASY_MISSION = 3,
    ENTER_MEDIUM_MISSION = 4,
    ENTER_HARD_MISSION = 5,
    ENTER_BOSS_MISSION = 6,
    OPEN_CASINO = 7,
    OPEN_WEAPON = 8,
    OPEN_STORE = 9,
    OPEN_ACHIEVEMENT = 10,
    OPEN_QUEST = 11,
    OPEN_SETTING = 12,
    INVITE_FRIEND = 13,
    USE_FREE_GOLD = 14,
};

// Values 0 to 6 match DailyQuestAction one for one, so a cast to that list keeps its meaning. The
// other way fails from OPEN_CASINO, 7, onwards.
enum class EventQuestAction : std::int32_t {
    NONE = 0,
    ENTER_ANY_MISSION_SKIP_ACCEPT = 1,
    ENTER_ANY_MISSION = 2,
    ENTER_EASY_MISSION = 3,
    ENTER_MEDIUM_MISSION = 4,
    ENTER_HARD_MISSION = 5,
    ENTER_BOSS_MISSION = 6,
};

// Counts from 0, unlike QuestType and DailyQuestType, so here zero is a real objective.
enum class EventQuestType : std::int32_t {
    KillPumpkinZombies = 0,
    HeadshotPumpkinZombies = 1,
    Complete2EventQuest = 2,
};

enum class NotifycationType : std::int32_t {
    Quest = 0,
    DailyQuest = 1,
    Achievement = 2,
    EventQuest = 3,
};

} // namespace KelProject

// Scene and template files may name these by their names as well as by number.
DG_ENUM_NAMES(KelProject::SceneID, {"Logo", KelProject::SceneID::Logo}, {"Splash", KelProject::SceneID::Splash},
             {"Map", KelProject::SceneID::Map}, {"Hospital", KelProject::SceneID::Hospital},
             {"Bridge", KelProject::SceneID::Bridge}, {"Prison", KelProject::SceneID::Prison},
             {"Subway_Station", KelProject::SceneID::Subway_Station},
             {"City_Corner", KelProject::SceneID::City_Corner}, {"RailRoad", KelProject::SceneID::RailRoad},
             {"Slum", KelProject::SceneID::Slum}, {"Biolab", KelProject::SceneID::Biolab});
// Count has no pair, as End has none among the scenes above, so text cannot name either marker.
// The names are fully qualified because these lines stand outside the namespace.
DG_ENUM_NAMES(KelProject::ZombieModel, {"None", KelProject::ZombieModel::None},
             {"Homeless", KelProject::ZombieModel::Homeless}, {"FatDaddy", KelProject::ZombieModel::FatDaddy},
             {"FatMommy", KelProject::ZombieModel::FatMommy}, {"Thief", KelProject::ZombieModel::Thief},
             {"Plumber", KelProject::ZombieModel::Plumber}, {"CrawlCeiling", KelProject::ZombieModel::CrawlCeiling},
             {"FlyHead", KelProject::ZombieModel::FlyHead}, {"Nurse", KelProject::ZombieModel::Nurse},
             {"Rocky", KelProject::ZombieModel::Rocky}, {"Devil", KelProject::ZombieModel::Devil},
             {"HomelessJump", KelProject::ZombieModel::HomelessJump},
             {"HomelessFastAppear", KelProject::ZombieModel::HomelessFastAppear},
             {"Dog", KelProject::ZombieModel::Dog}, {"Machinist", KelProject::ZombieModel::Machinist},
             {"Desmodus", KelProject::ZombieModel::Desmodus}, {"Venom", KelProject::ZombieModel::Venom},
             {"Policeman", KelProject::ZombieModel::Policeman}, {"Boomer", KelProject::ZombieModel::Boomer},
             {"Troll", KelProject::ZombieModel::Troll}, {"Toad", KelProject::ZombieModel::Toad},
             {"Butcher", KelProject::ZombieModel::Butcher}, {"Scientist", KelProject::ZombieModel::Scientist});
// All thirteen ways of entering are paired, since this enumeration has no end marker to leave out.
DG_ENUM_NAMES(KelProject::AppearanceType, {"Normal", KelProject::AppearanceType::Normal},
             {"ClimbUp", KelProject::AppearanceType::ClimbUp}, {"Falldown", KelProject::AppearanceType::Falldown},
             {"Jump", KelProject::AppearanceType::Jump}, {"CreepOut", KelProject::AppearanceType::CreepOut},
             {"Jump_Window_1", KelProject::AppearanceType::Jump_Window_1},
             {"Jump_Window_2", KelProject::AppearanceType::Jump_Window_2},
             {"Jump_Window_3", KelProject::AppearanceType::Jump_Window_3},
             {"Jump_Window_4", KelProject::AppearanceType::Jump_Window_4},
             {"Angry", KelProject::AppearanceType::Angry}, {"Jump_Tube", KelProject::AppearanceType::Jump_Tube},
             {"Jump_Container", KelProject::AppearanceType::Jump_Container},
             {"Jump_Lancan", KelProject::AppearanceType::Jump_Lancan});
