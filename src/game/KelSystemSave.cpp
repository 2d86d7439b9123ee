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
// A stored boolean is true only when it holds exactly 1.
bool GetBool(std::string_view key) { return PlayerPrefs::GetInt(key) == 1; }
bool Has(std::string_view key) { return PlayerPrefs::HasKey(key); }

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
        // Keep what the player had: the stored text goes aside before any later save can overwrite the key.
        std::string text = PlayerPrefs::GetString(key);
        std::string aside = std::string(key) + ".bad";
        for (int n = 1; Has(aside) && PlayerPrefs::GetString(aside) != text; ++n)
            aside = std::string(key) + ".bad" + std::to_string(n);
        PlayerPrefs::SetString(aside, text);
        dg::Debug::LogError("Loi ne: the saved \"" + std::string(key) + "\" does not read (" + e.what() +
                            "); it keeps its default and its text is kept as \"" + aside + "\"");
        return false;
    }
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
    auto readInt64 = [](std::string_view key) { return SaveText::ToInt64(PlayerPrefs::GetString(key)); };

    // Identities. "svvs" only tells that a save exists.
    (void)Has("svvs");
    if (Has("udid")) u.udid = PlayerPrefs::GetString("udid");
    if (Has("fbid")) u.fbid = PlayerPrefs::GetString("fbid");
    if (Has("twid")) u.twid = PlayerPrefs::GetString("twid");
    if (Has("ggid")) u.ggid = PlayerPrefs::GetString("ggid");

    // Cash: the enciphered key, or the legacy plain one of older versions when that is all there is.
    if (Has("gameMoney"))
        ok &= LoadKey("gameMoney", [&] { u.gameMoney = SaveText::ToInt32(PlayerPrefs::GetString("gameMoney")); });
    if (Has("gameMoneyLong")) {
        ok &= LoadKey("gameMoneyLong", [&] {
            auto plain = Decypt(PlayerPrefs::GetString("gameMoneyLong"));
            // The message names no value: the plaintext is the cash.
            if (!plain) throw SaveFormatError("it does not decipher");
            auto cash = dg::ParseInt<std::int64_t>(*plain);
            if (!cash) throw SaveFormatError("its plaintext is not a 64-bit integer");
            u.gameMoneyLong = *cash;
        });
    } else if (u.gameMoney) {
        u.gameMoneyLong = *u.gameMoney;
    }
    if (Has("gameMoneyTotal")) gameMoneyTotal = PlayerPrefs::GetInt("gameMoneyTotal");
    if (Has("realCashTotalUSD")) realCashTotalUSD = PlayerPrefs::GetInt("realCashTotalUSD");
    GetTotalGoldUsed();
    if (u.gameMoney && *u.gameMoney < 0) u.gameMoney = 0;
    if (u.gameMoneyLong < 0) u.gameMoneyLong = 0;

    if (Has("grenadesCount")) set_grenadesCount(PlayerPrefs::GetInt("grenadesCount"));
    if (Has("aidKitCount")) set_aidKitCount(PlayerPrefs::GetInt("aidKitCount"));

    // Guns and map progress.
    if (Has("inventory")) ok &= LoadKey("inventory", [&] { u.inventory = LoadDictionaryIntInt("inventory"); });
    if (Has("equipedItems"))
        ok &= LoadKey("equipedItems", [&] { u.equipedItems = LoadDictionaryIntInt("equipedItems"); });
    if (Has("BattleValues"))
        ok &= LoadKey("BattleValues", [&] { u.setBattleData(LoadDictionaryIntInt("BattleValues")); });
    if (Has("BattleCooldowns"))
        ok &= LoadKey("BattleCooldowns", [&] {
            if (auto map = LoadDictionaryIntLong("BattleCooldowns")) u.battlesCooldown = std::move(*map);
        });

    // Narrator and map view.
    if (Has("Dialogues")) ok &= LoadKey("Dialogues", [&] { u.dialogues = readInt64("Dialogues"); });
    if (Has("CurrentDialog")) set_CurrentTalking(PlayerPrefs::GetInt("CurrentDialog"));
    if (Has("lastedShowDialog")) lastedShowDialog = PlayerPrefs::GetInt("lastedShowDialog");
    if (Has("MapAngle")) u.mapAngle = PlayerPrefs::GetFloat("MapAngle");
    if (Has("SilentCount")) silentCount = PlayerPrefs::GetInt("SilentCount");

    set_payMoney(0);
    if (Has("coins")) ok &= LoadKey("coins", [&] { set_payMoney(SaveText::ToInt32(PlayerPrefs::GetString("coins"))); });

    // Gold, counters and settings.
    if (Has("lives")) u.lives = PlayerPrefs::GetInt("lives");
    if (Has("livesPlus")) u.livesPlus = PlayerPrefs::GetInt("livesPlus");
    if (Has("purchaseCount")) u.purchaseCount = PlayerPrefs::GetInt("purchaseCount");
    if (Has("qualityGraphic")) u.qualityGraphic = PlayerPrefs::GetInt("qualityGraphic");
    if (Has("life_timer")) ok &= LoadKey("life_timer", [&] { u.last_time_life = readInt64("life_timer"); });
    if (Has("system_time_android"))
        ok &= LoadKey("system_time_android", [&] { u.lastTimeGetTimeSystem = readInt64("system_time_android"); });
    if (Has("usedM1911MaxLevel")) u.usedM1911MaxLevel = GetBool("usedM1911MaxLevel");
    if (Has("onVibrate")) u.onVibrate = GetBool("onVibrate");
    if (Has("tutorialReloadGun")) u.tutorialReloadGun = GetBool("tutorialReloadGun");
    // A language that does not read (or a number outside the list) is NONE, which makes the game detect it again.
    if (Has("langCurrent")) u.LangCurrent = ParseLanguage(PlayerPrefs::GetString("langCurrent")).value_or(LANGUAGE::NONE);
    if (Has("isAutoDetectCoutryDone")) u.IsAutoDetectCoutryDone = GetBool("isAutoDetectCoutryDone");

    // The two lists run their rules when the key is absent too.
    if (Has("receiveRewardedReachSkull")) {
        ok &= LoadKey("receiveRewardedReachSkull", [&] {
            u.receiveRewardedReachSkull = SaveText::ParseBoolList(PlayerPrefs::GetString("receiveRewardedReachSkull"));
        });
    } else {
        u.receiveRewardedReachSkull.assign(SkullRewardRows(), false);
    }
    auto levels = VRController::TotalLevels();
    if (Has("reachCashLoc")) {
        std::size_t pieces = 0;
        u.reachCashLoc = SaveText::ParseIntListLenient(PlayerPrefs::GetString("reachCashLoc"), &pieces);
        // Unreadable pieces count toward the length the list is padded by.
        if (levels && pieces < static_cast<std::size_t>(std::max(*levels, 0)))
            u.reachCashLoc.insert(u.reachCashLoc.end(), static_cast<std::size_t>(*levels) - pieces, 0);
    } else {
        u.reachCashLoc.clear();
        if (levels) u.reachCashLoc.assign(static_cast<std::size_t>(std::max(*levels, 0)), 0);
    }

    if (Has("dayVideoAds")) u.DayVideoAds = PlayerPrefs::GetInt("dayVideoAds");
    if (Has("goldVideoRewardCount")) u.GoldVideoRewardCount = PlayerPrefs::GetInt("goldVideoRewardCount");
    if (Has("cashVideoRewardCount")) u.CashVideoRewardCount = PlayerPrefs::GetInt("cashVideoRewardCount");
    if (Has("grenadeVideoRewardCount")) u.GrenadeVideoRewardCount = PlayerPrefs::GetInt("grenadeVideoRewardCount");
    if (Has("mekitVideoRewardCount")) u.MekitVideoRewardCount = PlayerPrefs::GetInt("mekitVideoRewardCount");
    if (Has("currentCity")) u.CurrentCity = PlayerPrefs::GetInt("currentCity");
    if (Has("rightHand")) u.RightHand = GetBool("rightHand");
    if (Has("autoFire")) u.AutoFire = GetBool("autoFire");
    if (Has("firstStartTime")) ok &= LoadKey("firstStartTime", [&] { u.firstStartTime = readInt64("firstStartTime"); });

    // Keys set aside above reach the disk now, before anything else is saved over them.
    if (!ok) Commit();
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
