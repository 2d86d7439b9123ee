// The local save: the whole profile written key by key and committed in one transaction, the load, the savers of
// single values that must hold at once, the cash cipher, clear and reset, and the JSON export.
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "campaign/CityMapView.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Numbers.h"
#include "foundation/BuildInfo.h"
#include "foundation/KelDefine.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/VRController.h"
#include "game/CashCipher.h"
#include "game/DataPlayerDefault.h"
#include "game/DialogEvent.h"
#include "game/KelSystem.h"
#include "game/SaveText.h"

namespace KelProject {

using dg::PlayerPrefs;

namespace {

void SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
bool Has(std::string_view key) { return PlayerPrefs::HasKey(key); }

// Where a value that does not read is kept: "<key>.bad", then "<key>.bad1", "<key>.bad2"...
std::string SetAsideName(std::string_view key, int n) {
    return std::string(key) + ".bad" + (n == 0 ? std::string() : std::to_string(n));
}

const char* KindText(PlayerPrefs::Kind kind) {
    switch (kind) {
    case PlayerPrefs::Kind::Int: return "a whole number";
    case PlayerPrefs::Kind::Float: return "a decimal number";
    case PlayerPrefs::Kind::String: return "text";
    case PlayerPrefs::Kind::None: break;
    }
    return "nothing";
}

// The store answers a read of another kind with its default, which the next save would write over the player's
// value; a key of the wrong kind is a key that does not read.
void ExpectKind(std::string_view key, PlayerPrefs::Kind kind) {
    const PlayerPrefs::Kind stored = PlayerPrefs::KindOf(key);
    if (stored != kind)
        throw SaveFormatError(std::string("it holds ") + KindText(stored) + " where " + KindText(kind) + " is kept");
}
std::int32_t StoredInt(std::string_view key) {
    ExpectKind(key, PlayerPrefs::Kind::Int);
    return PlayerPrefs::GetInt(key);
}
float StoredFloat(std::string_view key) {
    ExpectKind(key, PlayerPrefs::Kind::Float);
    return PlayerPrefs::GetFloat(key);
}
std::string StoredText(std::string_view key) {
    ExpectKind(key, PlayerPrefs::Kind::String);
    return PlayerPrefs::GetString(key);
}

// The keys ClearDataLocal deletes: the profile's identity, collections and counters, never the cash, the coins,
// the gold or the settings.
constexpr std::array<std::string_view, 77> kClearedKeys = {
    "udid", "fbid", "twid", "ggid", "purchasedMoney", "userType", "isLoginGoogle", "isSynchonized", "gameMoney",
    "gameMoneyTotal", "payMoney", "tapjoyMoney", "level", "XP", "grenadesCount", "aidKitCount",
    "curLevelBossMission", "inventory", "equipedItems", "dicMission", "armor", "_curArmor", "inventoryBoostItem",
    "listAchievementId", "currAchievementData", "currAchievementActive", "currQuestMission", "levelQuestMission",
    "questMissionData", "currSkull", "questReceivedStatus", "questLoopCount", "achievementLoopCount",
    "lastTimeOpenPromoPack", "lastTimeWaitPromoPack", "lastTimeFreeSpin", "remainFreeSpinTime", "playBatleTime",
    "isShowingPromoPack", "curPromo", "watchedVideoCount", "boughtPromoPack", "boughtMoneyCount",
    "boughtLimitedPacks", "serverTimeStartDailyPacks", "localTimeStartDailyPacks", "localTimeLastDailyPacks",
    "isFirstPurchase", "playFreeSpinTime", "langUse2", "countryCode2", "dayFirstGetGift", "curGiftGot", "isRate5OK",
    "isReceiveGoldLiked", "isFirstInvited", "isReceiveGoldInvited", "numPeopleInvited", "dayGetFreeFB",
    "usedGiftCode", "SessionId", "IsFirstIAPSession", "NumberOf100Pack", "NumberOf50Pack", "SkipTracking",
    "playingTimeInMin", "playingTimeInDay", "playingSession", "playingFailed", "enterGiftCodeFailed",
    "realTimeLockGiftCode", "triggerInterstitialAdsStart", "Materials", "Shelters", "BattleValues",
    "BattleCooldowns", "Dialogues"};

// The members getSaveData exports and SyncToLocal imports, by the kind the store keeps them in.
constexpr std::array<std::string_view, 12> kJsonTextKeys = {"svvs",          "udid",         "fbid",
                                                            "twid",          "ggid",         "gameMoney",
                                                            "inventory",     "equipedItems", "BattleValues",
                                                            "BattleCooldowns", "Dialogues", "coins"};
constexpr std::array<std::string_view, 3> kJsonIntKeys = {"grenadesCount", "CurrentDialog", "SilentCount"};
constexpr std::string_view kJsonFloatKey = "MapAngle";

// A JSON integer that fits an int32.
std::optional<std::int32_t> JsonInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<std::int32_t>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

// The cash from its enciphered text; none, with why (never the value), when it does not decipher or parse.
std::optional<std::int64_t> ReadCash(std::string_view text, const char** why) {
    auto plain = KelSystem::Decypt(text);
    if (!plain) return *why = "it does not decipher", std::nullopt;
    auto cash = dg::ParseInt<std::int64_t>(*plain);
    if (!cash) return *why = "its plaintext is not a 64-bit integer", std::nullopt;
    return cash;
}

// The number of skull-reward rows: one claimed flag each.
std::size_t SkullRewardRows() {
    const auto& table = ConfigManager::instance().configSkullReward;
    return table ? table->count() : 0;
}

} // namespace

template <class Read>
bool KelSystem::LoadKey(std::string_view key, Read&& read) {
    try {
        read();
        return true;
    } catch (const SaveFormatError& e) {
        // Keep what the player had: the stored value goes aside, as text whatever its kind, before any later save
        // can overwrite the key.
        const std::string text = PlayerPrefs::ValueText(key);
        std::string aside = SetAsideName(key, 0);
        for (int n = 1; Has(aside) && PlayerPrefs::GetString(aside) != text; ++n) aside = SetAsideName(key, n);
        PlayerPrefs::SetString(aside, text);
        // The play-games start loads the same store again: a failure is worth one line per start, not one a load.
        if (loggedLoadErrors_.insert(std::string(key) + '\n' + text).second)
            dg::Debug::LogError("Loi ne: the saved \"" + std::string(key) + "\" does not read (" + e.what() +
                                "); it keeps its default and its value is kept as \"" + aside + "\"");
        return false;
    }
}

bool KelSystem::RestoreCashSetAside() {
    const std::string current = PlayerPrefs::GetString("gameMoneyLong");
    for (int n = 0; Has(SetAsideName("gameMoneyLong", n)); ++n) {
        const std::string name = SetAsideName("gameMoneyLong", n);
        if (PlayerPrefs::KindOf(name) != PlayerPrefs::Kind::String) continue;
        const std::string text = PlayerPrefs::GetString(name);
        if (text == current) continue; // the copy of the key that has just failed
        const char* why = nullptr;
        auto cash = ReadCash(text, &why);
        if (!cash) continue;
        userData->gameMoneyLong = std::max<std::int64_t>(*cash, 0);
        // The copy's value lives in the cash key from now on; later copies close the gap so none is skipped.
        std::string cipher = Encypt(std::to_string(userData->gameMoneyLong));
        if (cipher.empty()) return true; // no cipher: the copy stays the only readable record of the cash
        PlayerPrefs::SetString("gameMoneyLong", cipher);
        for (int m = n; Has(SetAsideName("gameMoneyLong", m + 1)); ++m)
            PlayerPrefs::SetString(SetAsideName("gameMoneyLong", m),
                                   PlayerPrefs::ValueText(SetAsideName("gameMoneyLong", m + 1)));
        int last = n;
        while (Has(SetAsideName("gameMoneyLong", last + 1))) ++last;
        PlayerPrefs::DeleteKey(SetAsideName("gameMoneyLong", last));
        dg::Debug::Log("The cash kept aside as \"" + name + "\" reads again and is the cash once more");
        return true;
    }
    return false;
}

void KelSystem::SaveGame() {
    if (!isGameResourceChanged) return;
    SaveGameLocal();
    isGameResourceChanged = false;
}

void KelSystem::SaveGameLocal() {
    const UserData& u = *userData;
    PlayerPrefs::SetString("svvs", BuildInfo::BuildVersion);
    PlayerPrefs::SetString("udid", u.udid);
    PlayerPrefs::SetString("fbid", u.fbid);
    PlayerPrefs::SetString("twid", u.twid);
    PlayerPrefs::SetString("ggid", u.ggid);
    if (u.gameMoney) PlayerPrefs::SetString("gameMoney", std::to_string(*u.gameMoney));
    std::string cash = Encypt(std::to_string(u.gameMoneyLong));
    // A cipher failure must not replace the stored cash with something unreadable; the old key stays.
    if (!cash.empty()) PlayerPrefs::SetString("gameMoneyLong", cash);
    PlayerPrefs::SetInt("gameMoneyTotal", gameMoneyTotal);
    PlayerPrefs::SetInt("grenadesCount", u.grenadesCount);
    PlayerPrefs::SetInt("aidKitCount", u.aidKitCount);
    SaveDictionaryIntInt("inventory", &u.inventory);
    SaveDictionaryIntInt("equipedItems", &u.equipedItems);
    SaveDictionaryIntInt("BattleValues", &u.battles);
    SaveDictionaryIntLong("BattleCooldowns", &u.battlesCooldown);
    PlayerPrefs::SetString("Dialogues", std::to_string(u.dialogues));
    PlayerPrefs::SetInt("CurrentDialog", talkingDialog);
    PlayerPrefs::SetInt("lastedShowDialog", lastedShowDialog);
    PlayerPrefs::SetFloat("MapAngle", u.mapAngle);
    PlayerPrefs::SetInt("SilentCount", silentCount);
    PlayerPrefs::SetString("coins", std::to_string(u.payMoney));
    PlayerPrefs::SetInt("lives", u.lives);
    PlayerPrefs::SetInt("livesPlus", u.livesPlus);
    PlayerPrefs::SetInt("purchaseCount", u.purchaseCount);
    PlayerPrefs::SetFloat("adjustmentAcceleration", u.adjustmentAcceleration);
    PlayerPrefs::SetString("life_timer", std::to_string(u.last_time_life));
    PlayerPrefs::SetString("system_time_android", std::to_string(u.lastTimeGetTimeSystem));
    PlayerPrefs::SetInt("qualityGraphic", u.qualityGraphic);
    SetBool("usedM1911MaxLevel", u.usedM1911MaxLevel);
    if (!u.receiveRewardedReachSkull.empty())
        PlayerPrefs::SetString("receiveRewardedReachSkull", SaveText::BoolListText(u.receiveRewardedReachSkull));
    if (!u.reachCashLoc.empty()) PlayerPrefs::SetString("reachCashLoc", SaveText::IntListText(u.reachCashLoc));
    SetBool("onVibrate", u.onVibrate);
    SetBool("tutorialReloadGun", u.tutorialReloadGun);
    PlayerPrefs::SetString("langCurrent", LanguageName(u.LangCurrent));
    SetBool("isAutoDetectCoutryDone", u.IsAutoDetectCoutryDone);
    PlayerPrefs::SetInt("dayVideoAds", u.DayVideoAds);
    PlayerPrefs::SetInt("goldVideoRewardCount", u.GoldVideoRewardCount);
    PlayerPrefs::SetInt("cashVideoRewardCount", u.CashVideoRewardCount);
    PlayerPrefs::SetInt("grenadeVideoRewardCount", u.GrenadeVideoRewardCount);
    PlayerPrefs::SetInt("mekitVideoRewardCount", u.MekitVideoRewardCount);
    PlayerPrefs::SetInt("currentCity", u.CurrentCity);
    SetBool("rightHand", u.RightHand);
    SetBool("autoFire", u.AutoFire);
    PlayerPrefs::SetString("firstStartTime", std::to_string(u.firstStartTime));
    Commit();
    needSyncToServer = true;
}

bool KelSystem::LoadGameLocal() {
    UserData& u = *userData;
    bool ok = true;
    // Each key is read as the kind it is kept in; a value of another kind fails its key like text that breaks
    // its form, and the key keeps the value it had.
    auto intKey = [&](std::string_view key, auto&& use) {
        if (Has(key)) ok &= LoadKey(key, [&] { use(StoredInt(key)); });
    };
    auto int32Key = [&](std::string_view key, std::int32_t& field) {
        intKey(key, [&](std::int32_t v) { field = v; });
    };
    auto boolKey = [&](std::string_view key, bool& field) {
        intKey(key, [&](std::int32_t v) { field = v == 1; }); // true only when it holds exactly 1
    };
    auto floatKey = [&](std::string_view key, float& field) {
        if (Has(key)) ok &= LoadKey(key, [&] { field = StoredFloat(key); });
    };
    auto textKey = [&](std::string_view key, auto&& use) {
        if (Has(key)) ok &= LoadKey(key, [&] { use(StoredText(key)); });
    };
    auto int64Key = [&](std::string_view key, std::int64_t& field) {
        textKey(key, [&](const std::string& text) { field = SaveText::ToInt64(text); });
    };

    // Identities. "svvs" only tells that a save exists.
    (void)Has("svvs");
    textKey("udid", [&](std::string text) { u.udid = std::move(text); });
    textKey("fbid", [&](std::string text) { u.fbid = std::move(text); });
    textKey("twid", [&](std::string text) { u.twid = std::move(text); });
    textKey("ggid", [&](std::string text) { u.ggid = std::move(text); });

    // Cash: the enciphered key, or the legacy plain one of older versions when that is all there is.
    textKey("gameMoney", [&](const std::string& text) { u.gameMoney = SaveText::ToInt32(text); });
    bool cashRestored = false;
    if (Has("gameMoneyLong")) {
        const bool cashRead = LoadKey("gameMoneyLong", [&] {
            const char* why = nullptr;
            auto cash = ReadCash(StoredText("gameMoneyLong"), &why);
            if (!cash) throw SaveFormatError(why);
            u.gameMoneyLong = *cash;
        });
        // A cash set aside by an earlier start (under a wrong pass phrase, say) may read now.
        if (!cashRead) {
            cashRestored = RestoreCashSetAside();
            ok &= cashRestored;
        }
    } else if (u.gameMoney) {
        u.gameMoneyLong = *u.gameMoney;
    }
    int32Key("gameMoneyTotal", gameMoneyTotal);
    int32Key("realCashTotalUSD", realCashTotalUSD);
    int32Key("totalGoldUsed", totalGoldUsed);
    if (u.gameMoney && *u.gameMoney < 0) u.gameMoney = 0;
    if (u.gameMoneyLong < 0) u.gameMoneyLong = 0;

    intKey("grenadesCount", [&](std::int32_t v) { set_grenadesCount(v); });
    intKey("aidKitCount", [&](std::int32_t v) { set_aidKitCount(v); });

    // Guns and map progress.
    textKey("inventory", [&](const std::string& text) { u.inventory = SaveText::ParseDictionaryIntInt(text); });
    textKey("equipedItems", [&](const std::string& text) { u.equipedItems = SaveText::ParseDictionaryIntInt(text); });
    textKey("BattleValues", [&](const std::string& text) { u.setBattleData(SaveText::ParseDictionaryIntInt(text)); });
    textKey("BattleCooldowns",
            [&](const std::string& text) { u.battlesCooldown = SaveText::ParseDictionaryIntLong(text); });

    // Narrator and map view.
    int64Key("Dialogues", u.dialogues);
    intKey("CurrentDialog", [&](std::int32_t v) { set_CurrentTalking(v); });
    int32Key("lastedShowDialog", lastedShowDialog);
    floatKey("MapAngle", u.mapAngle);
    int32Key("SilentCount", silentCount);

    set_payMoney(0);
    textKey("coins", [&](const std::string& text) { set_payMoney(SaveText::ToInt32(text)); });

    // Gold, counters and settings.
    int32Key("lives", u.lives);
    int32Key("livesPlus", u.livesPlus);
    int32Key("purchaseCount", u.purchaseCount);
    int32Key("qualityGraphic", u.qualityGraphic);
    int64Key("life_timer", u.last_time_life);
    int64Key("system_time_android", u.lastTimeGetTimeSystem);
    boolKey("usedM1911MaxLevel", u.usedM1911MaxLevel);
    boolKey("onVibrate", u.onVibrate);
    boolKey("tutorialReloadGun", u.tutorialReloadGun);
    // A language that does not read (or a number outside the list) is NONE: the start detects it again.
    textKey("langCurrent",
            [&](const std::string& text) { u.LangCurrent = ParseLanguage(text).value_or(LANGUAGE::NONE); });
    boolKey("isAutoDetectCoutryDone", u.IsAutoDetectCoutryDone);

    // The two lists run their rules when the key is absent too.
    if (Has("receiveRewardedReachSkull"))
        textKey("receiveRewardedReachSkull",
                [&](const std::string& text) { u.receiveRewardedReachSkull = SaveText::ParseBoolList(text); });
    else
        u.receiveRewardedReachSkull.assign(SkullRewardRows(), false);
    auto levels = VRController::TotalLevels();
    if (Has("reachCashLoc")) {
        textKey("reachCashLoc", [&](const std::string& text) {
            std::size_t pieces = 0;
            u.reachCashLoc = SaveText::ParseIntListLenient(text, &pieces);
            // Unreadable pieces count toward the length the list is padded by.
            if (levels && pieces < static_cast<std::size_t>(std::max(*levels, 0)))
                u.reachCashLoc.insert(u.reachCashLoc.end(), static_cast<std::size_t>(*levels) - pieces, 0);
        });
    } else {
        u.reachCashLoc.clear();
        if (levels) u.reachCashLoc.assign(static_cast<std::size_t>(std::max(*levels, 0)), 0);
    }

    int32Key("dayVideoAds", u.DayVideoAds);
    int32Key("goldVideoRewardCount", u.GoldVideoRewardCount);
    int32Key("cashVideoRewardCount", u.CashVideoRewardCount);
    int32Key("grenadeVideoRewardCount", u.GrenadeVideoRewardCount);
    int32Key("mekitVideoRewardCount", u.MekitVideoRewardCount);
    int32Key("currentCity", u.CurrentCity);
    if (u.CurrentCity != KelDefine::City_1 && u.CurrentCity != KelDefine::City_2) {
        // A damaged store must not leave the map between cities: both timetables active, or neither.
        dg::Debug::LogError("The saved city " + std::to_string(u.CurrentCity) + " is not a city of the map; city " +
                            std::to_string(KelDefine::City_1) + " is shown");
        u.CurrentCity = KelDefine::City_1;
    }
    boolKey("rightHand", u.RightHand);
    boolKey("autoFire", u.AutoFire);
    int64Key("firstStartTime", u.firstStartTime);

    // A failed inventory keeps the new profile's guns, a failed slot map the new profile's slots: either way a
    // slot may now name a gun the player does not hold, and a battle must never start with one.
    for (std::int32_t slot : KeepEquipedGunsOwned())
        dg::Debug::LogWarning("The saved equipment slot " + std::to_string(slot) + " held a gun not owned; it now "
                              "holds " + (userData->equipedItems.contains(slot)
                                              ? "gun " + std::to_string(userData->equipedItems.find(slot)->second)
                                              : std::string("nothing")));

    // Keys set aside above (and a cash restored from its copy) reach the disk now, before anything else is saved
    // over them.
    if (!ok || cashRestored) Commit();
    // The map progress was read either way: let the skull count follow it.
    u.observable.setChanged();
    return ok;
}

void KelSystem::SaveGameMoney() {
    std::string cash = Encypt(std::to_string(userData->gameMoneyLong));
    if (!cash.empty()) PlayerPrefs::SetString("gameMoneyLong", cash);
    Commit();
}

void KelSystem::SaveGrenades() {
    PlayerPrefs::SetInt("grenadesCount", userData->grenadesCount);
    Commit();
}

void KelSystem::SaveAidKit() {
    PlayerPrefs::SetInt("aidKitCount", userData->aidKitCount);
    Commit();
}

void KelSystem::SaveBattleCooldowns() {
    SaveDictionaryIntLong("BattleCooldowns", &userData->battlesCooldown);
    Commit();
}

void KelSystem::SetCurrentCity(std::int32_t city) {
    userData->CurrentCity = city;
    PlayerPrefs::SetInt("currentCity", city);
    Commit();
}

void KelSystem::SaveLangeCurrent() {
    PlayerPrefs::SetString("langCurrent", LanguageName(userData->LangCurrent));
    Commit();
}

void KelSystem::ChangeAndSaveVibrate() {
    userData->onVibrate = !userData->onVibrate;
    SetBool("onVibrate", userData->onVibrate);
    Commit();
}

void KelSystem::SaveLastedShowDialog() {
    PlayerPrefs::SetInt("lastedShowDialog", lastedShowDialog);
    Commit();
}

void KelSystem::SaveSystemTimeAndroid() {
    PlayerPrefs::SetString("system_time_android", std::to_string(userData->lastTimeGetTimeSystem));
    Commit();
}

void KelSystem::LoadSystemTimeAndroid() {
    if (!Has("system_time_android")) return;
    LoadKey("system_time_android", [&] {
        userData->lastTimeGetTimeSystem = SaveText::ToInt64(PlayerPrefs::GetString("system_time_android"));
    });
}

void KelSystem::SaveWatchVideoReward() {
    const UserData& u = *userData;
    PlayerPrefs::SetInt("goldVideoRewardCount", u.GoldVideoRewardCount);
    PlayerPrefs::SetInt("cashVideoRewardCount", u.CashVideoRewardCount);
    PlayerPrefs::SetInt("grenadeVideoRewardCount", u.GrenadeVideoRewardCount);
    PlayerPrefs::SetInt("mekitVideoRewardCount", u.MekitVideoRewardCount);
    Commit();
}

void KelSystem::set_CurrentTalking(std::int32_t dialog) {
    std::int32_t previous = talkingDialog;
    talkingDialog = dialog;
    if (dialog != previous && eventBus) eventBus->Post(EventBus::DialogEvent(dialog, previous));
}

void KelSystem::SaveDictionaryIntInt(std::string_view name, const OrderedMap<std::int32_t, std::int32_t>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::DictionaryText(*map));
}

void KelSystem::SaveDictionaryIntLong(std::string_view name, const OrderedMap<std::int32_t, std::int64_t>* map) {
    if (map) PlayerPrefs::SetString(name, SaveText::DictionaryText(*map));
}

OrderedMap<std::int32_t, std::int32_t> KelSystem::LoadDictionaryIntInt(std::string_view name) {
    if (!Has(name)) return {};
    return SaveText::ParseDictionaryIntInt(PlayerPrefs::GetString(name));
}

std::optional<OrderedMap<std::int32_t, std::int64_t>> KelSystem::LoadDictionaryIntLong(std::string_view name) {
    if (!Has(name)) return std::nullopt;
    return SaveText::ParseDictionaryIntLong(PlayerPrefs::GetString(name));
}

std::string KelSystem::Encypt(std::string_view text) {
    auto cipher = CashCipher::Encipher(text, CashCipher::DeriveKey(CashCipher::PassPhrase()));
    if (!cipher) {
        dg::Debug::LogError("The cash cipher is not available from the crypto library; the cash is not stored");
        return {};
    }
    return *cipher;
}

std::optional<std::string> KelSystem::Decypt(std::string_view text) {
    return CashCipher::Decipher(text, CashCipher::DeriveKey(CashCipher::PassPhrase()));
}

void KelSystem::ClearDataLocal() {
    for (std::string_view key : kClearedKeys)
        if (Has(key)) PlayerPrefs::DeleteKey(key);
    InitDataPlayerDefault();
}

void KelSystem::ResetGame() {
    UserData& u = *userData;
    u.battles.clear();
    u.battlesCooldown.clear();
    u.setBattleValue(4, 0);
    u.setBattleCoolDown(4, 0);

    u.dialogues = 2; // only the first dialogue counts as opened
    talkingDialog = 1;
    silentCount = 0;

    set_gameMoney(DataPlayerDefault::Default_GameMoney);
    gameMoneyTotal = 0;
    u.grenadesCount = 0;
    u.aidKitCount = 0;

    u.inventory.clear();
    u.unlockinventory.clear();
    u.ammoInventory.clear();
    u.equipedItems.clear();

    u.adjustmentAcceleration = 10;
    u.RightHand = true;
    u.AutoFire = true;
    u.lives = 0;
    u.usedM1911MaxLevel = false;
    u.LangCurrent = LANGUAGE::EN;
    u.receiveRewardedReachSkull.clear();
    u.reachCashLoc.clear();
    u.CurrentCity = 0;
    if (auto levels = VRController::TotalLevels()) {
        dg::Debug::Log("Reset game: the map has " + std::to_string(*levels) + " levels");
        u.reachCashLoc.assign(static_cast<std::size_t>(std::max(*levels, 0)), 0);
    }
    u.mapAngle = 0;
    u.onVibrate = true;

    GiveDefaultGuns();
    SaveGameLocal();
    if (CityMapView* map = CityMapView::instance()) map->ReInitItemsOnMap();
}

void KelSystem::ResetGameFromHomeMenu() {
    CommitBatch batch(*this);
    std::int32_t boughtGold = userData->livesPlus;
    std::int32_t realCash = realCashTotalUSD;
    PlayerPrefs::DeleteAll();
    AddLivesPlus(boughtGold, true, 0);
    AddRealCashPurchase(realCash, true);
    ResetGame();
}

std::string KelSystem::getSaveData() const {
    nlohmann::json out = nlohmann::json::object();
    for (std::string_view key : kJsonTextKeys)
        if (Has(key)) out[std::string(key)] = PlayerPrefs::GetString(key);
    for (std::string_view key : kJsonIntKeys)
        if (Has(key)) out[std::string(key)] = PlayerPrefs::GetInt(key);
    if (Has(kJsonFloatKey)) out[std::string(kJsonFloatKey)] = PlayerPrefs::GetFloat(kJsonFloatKey);
    return out.dump();
}

void KelSystem::SyncToLocal(std::string_view text) {
    nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        dg::Debug::LogError("Save data to import is not a JSON object; nothing was imported");
        return;
    }
    auto wrongKind = [](std::string_view key) {
        dg::Debug::LogError("Save data to import: \"" + std::string(key) + "\" is of the wrong kind; skipped");
    };
    for (std::string_view key : kJsonTextKeys) {
        auto it = in.find(std::string(key));
        if (it == in.end()) continue;
        if (it->is_string()) PlayerPrefs::SetString(key, it->get<std::string>());
        else wrongKind(key);
    }
    for (std::string_view key : kJsonIntKeys) {
        auto it = in.find(std::string(key));
        if (it == in.end()) continue;
        if (auto value = JsonInt32(*it)) PlayerPrefs::SetInt(key, *value);
        else wrongKind(key);
    }
    if (auto it = in.find(std::string(kJsonFloatKey)); it != in.end()) {
        double angle = it->is_number() ? it->get<double>() : 0.0;
        if (it->is_number() && std::isfinite(angle) && std::fabs(angle) <= FLT_MAX)
            PlayerPrefs::SetFloat(kJsonFloatKey, static_cast<float>(angle));
        else wrongKind(kJsonFloatKey);
    }
    Commit();
    LoadGameLocal();
}

} // namespace KelProject
