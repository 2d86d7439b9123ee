// The new profile, the gun skins, the battle-record cache and the small profile queries of KelSystem.
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Numbers.h"
#include "foundation/config/ConfigManager.h"
#include "game/BoostItems.h"
#include "game/DataPlayerDefault.h"
#include "foundation/KelUtil.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

// The boost table of a new profile; the kinds go in the order the boost code has always listed them, which is
// the order a save or a shop walks them in.
OrderedMap<std::int32_t, std::int32_t> DefaultBoosts() {
    OrderedMap<std::int32_t, std::int32_t> boosts;
    for (BoostItems kind : {BoostItems::DoubleFatalRate, BoostItems::DoubleGold, BoostItems::DoubleXP,
                            BoostItems::IncreaseDamage50, BoostItems::IncreaseFireSpeed30, BoostItems::NeverReload,
                            BoostItems::NoLimitBullet, BoostItems::NeverRepair})
        boosts.insert_or_assign(static_cast<std::int32_t>(kind), 0);
    return boosts;
}

// Pads but never cuts: 7 becomes "07", 12 stays "12" and 125 stays "125".
std::string TwoDigits(std::int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

} // namespace

// Rebuilds the profile inside the existing UserData object. The order matters: level and money
// first, then the collections are emptied, then the default guns go in, and the unlocks run last
// over the refilled inventories.
void KelSystem::InitDataPlayerDefault() {
    UserData& u = *userData;
    u.udid = KelUtil::UDID::deviceUniqueID();
    u.isLoginGoogle = false;
    u.isSynchonized = false;
    u.fbid.clear();
    u.twid.clear();
    u.ggid.clear();

    // Goes through the setters and not the fields, so that whatever they trigger, such as the
    // level's unlocks, happens too.
    set_level(DataPlayerDefault::Default_Level);
    set_gameMoney(DataPlayerDefault::Default_GameMoney);
    set_payMoney(DataPlayerDefault::Default_PayMoney);
    set_XP(DataPlayerDefault::Default_XP);
    set_grenadesCount(DataPlayerDefault::Default_Grenades_Count);
    set_aidKitCount(DataPlayerDefault::Default_AidKit_Count);

    u.curLevelBossMission = DataPlayerDefault::Default_LevelBossMission;
    u.curIndexMission = 0;
    u.countBattleInit = DataPlayerDefault::Default_CountBattleInit;

    // The skill table is the last of the catalogue's early rows; without it nothing has been loaded yet.
    if (!ConfigManager::instance().configSkillSpAb) ConfigManager::instance().Init();

    // GiveDefaultGuns only inserts or overwrites, so guns left from the previous profile would
    // survive without these clears.
    u.armor.clear();
    u.inventory.clear();
    u.unlockinventory.clear();
    u.ammoInventory.clear();
    u.equipedItems.clear();
    u.dicMission.clear();
    u.eventItems.clear();
    u.dataEvent.clear();

    GiveDefaultGuns();
    // A value of 0 for battle 4 is also what makes isFistTimePlay answer true.
    u.setBattleValue(4, 0); // the first base is open

    // These two tables are replaced whole, so they need no clear above.
    u.gunSkinData = InitDefaultGunSkin();
    u.inventoryBoostItem = DefaultBoosts();

    u.sensitivity = 1.0f;
    u.isEnableSoundBG = true;
    u.isEnableSoundEffect = true;
    u.isAutoBuyAmmo = true;
    u.showDamageType = 0;
    u.isUseNotification = true;
    u.isNotifyGunRepaired = true;
    u.isNotifyPromoPack = true;
    u.isNotifyDailyQuest = true;
    u.isNotifyDaily = true;
    u.isNotifyEvent = true;
    u.lastTimeOpenPromoPack = 0;
    u.lastTimeWaitPromoPack = 0;
    u.isGet3DayOffReward = false;
    u.isGet7DayOffReward = false;
    u.isGet14DayOffReward = false;
    u.lastLocalTimePlaying = 0;
    u.playBatleTime = 0;
    u.isShowingPromoPack = false;
    u.DailyRecallRewardLevel = -1;
    u.curPromo_ = -1;
    u.watchedVideoCount = 0;
    u.boughtPromoPack.clear();
    u.boughtMoneyCount.clear();
    u.isFirstPurchase = false;
    u.playFreeSpinTime = 0;
    u.playGoldSpinTime = 0;
    u.isRate5OK = false;
    u.dataPreviewZombie.clear();
    u.inventoryOverHeat.clear();

    isAskedLoadData = false;
    // The level set above ran its unlocks before the inventories were emptied; run them again.
    AutoUnlockInventory();
}

// Both callers empty the gun tables first. A gun already present would be set back to the default
// level and ammunition.
void KelSystem::GiveDefaultGuns() {
    UserData& u = *userData;
    for (const auto& gun : GunTables::DefaultGuns()) {
        u.inventory.insert_or_assign(gun->idItem, DataPlayerDefault::Default_LevelGun);
        // Records the player's level at this moment, so the level must be set before this method
        // is called.
        u.unlockinventory.insert_or_assign(gun->idItem, u.level);
        u.ammoInventory.insert_or_assign(gun->idItem, DataPlayerDefault::Default_Ammo);
        // Guns with neither mark are owned but not equipped. If two guns carry the same mark, the
        // later one takes the slot.
        if (gun->isDefault == DataPlayerDefault::Default_AldreadyEqui1)
            u.equipedItems.insert_or_assign(DataPlayerDefault::Default_SlotEqui1, gun->idItem);
        else if (gun->isDefault == DataPlayerDefault::Default_AldreadyEqui2)
            u.equipedItems.insert_or_assign(DataPlayerDefault::Default_SlotEqui2, gun->idItem);
    }
}

// Builds a new table and leaves the profile untouched; the caller decides where it goes.
OrderedMap<std::string, SkinData> KelSystem::InitDefaultGunSkin() {
    OrderedMap<std::string, SkinData> skins;
    for (const auto& gun : GunTables::AllGuns()) {
        SkinData skin(gun->idItem);
        auto rows = GunTables::SkinsOf(gun->picName);
        // Part numbers start at 1, not 0: a gun with three skin rows gets parts 1, 2 and 3, each
        // set to 0.
        for (std::size_t i = 1; i <= rows.size(); ++i) skin.AddPart(static_cast<std::int32_t>(i), 0);
        // The key is the picture name while the record carries the gun id. Guns that share a
        // picture share one entry, and the last one fills it.
        skins.insert_or_assign(gun->picName, std::move(skin));
    }
    return skins;
}

// Stays true until battle 4 holds a value above 0.
bool KelSystem::isFistTimePlay() const { return userData->getBattleValue(4) <= 0; }

bool KelSystem::IsFreeUser() const { return realCashTotalUSD <= 0; }

// With overwrite the value becomes the total, which ResetGameFromHomeMenu uses to put the old
// total back after deleting all keys. Otherwise it is added, and the sum stops at the int32 limit;
// a wrapped, negative total would make IsFreeUser answer true.
void KelSystem::AddRealCashPurchase(std::int32_t value, bool overwrite) {
    realCashTotalUSD = overwrite ? value : dg::SatAdd(realCashTotalUSD, value);
    // SaveGameLocal does not write this key although LoadGameLocal reads it, so the total must be
    // stored here.
    dg::PlayerPrefs::SetInt("realCashTotalUSD", realCashTotalUSD);
    Commit();
}

// Looks at other counters than IsFreeUser does, so neither answer can be taken as the opposite of
// the other.
bool KelSystem::isPaidUser() const { return purchasedCount > 0 || userData->purchasedmoney > 0; }

// Changes the type only if it is still the expected one, so a repeated call, or one that comes
// after another change, does nothing.
void KelSystem::ChangeUserType(std::int32_t current, std::int32_t next) {
    if (userData->userType == current) userData->userType = next;
}

// Looks only in the cache and loads nothing; an unknown id gives null, which callers must check.
// The returned pointer shares ownership, so the record outlives its removal from the cache.
std::shared_ptr<BattleConfig> KelSystem::GetConfigByID(std::int32_t battleId) {
    auto it = dicBattleConfig.find(battleId);
    return it == dicBattleConfig.end() ? nullptr : it->second;
}

// Minutes do not roll over into hours: 3725 seconds gives "62".
std::string KelSystem::ParseMinute(float seconds) { return TwoDigits(dg::FloatToIntTrunc(seconds / 60.0f)); }

// The fraction is cut before the remainder is taken: 125.9 becomes 125, and 125 % 60 = 5 gives
// "05".
std::string KelSystem::ParseSecond(float seconds) { return TwoDigits(dg::FloatToIntTrunc(seconds) % 60); }

std::string KelSystem::ParseMilisecond(float seconds) {
    // Infinity minus its own truncation is not a number, so such input must leave before the
    // subtraction.
    if (!std::isfinite(seconds)) return "00";
    float fraction = seconds - std::trunc(seconds);
    if (fraction == 0.0f) return "00";
    // Scaled by 100, so the result is in hundredths of a second: 12.25 leaves 0.25 and gives "25".
    return std::to_string(dg::FloatToIntTrunc(fraction * 100.0f));
}

// Each part is worked out from the full time on its own: 125.25 gives "02:05:25".
std::string KelSystem::ParseToMSMS(float seconds) {
    return ParseMinute(seconds) + ":" + ParseSecond(seconds) + ":" + ParseMilisecond(seconds);
}

} // namespace KelProject
