// The local save: what a whole save writes, what a restart reads back, how old and broken saves load, and the
// clear and reset operations.
#include "ProfileFixture.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "campaign/CityMapView.h"
#include "game/CashCipher.h"
#include "game/DialogEvent.h"

using namespace KelProject;
using dg::PlayerPrefs;
using profile_test::ProfileTest;

namespace {

// Every key the whole save writes (the two list keys only for non-empty lists).
const std::vector<std::string> kWholeSaveKeys = {
    "svvs", "udid", "fbid", "twid", "ggid", "gameMoneyLong", "gameMoneyTotal", "grenadesCount", "aidKitCount",
    "inventory", "equipedItems", "BattleValues", "BattleCooldowns", "Dialogues", "CurrentDialog",
    "lastedShowDialog", "MapAngle", "SilentCount", "coins", "lives", "livesPlus", "purchaseCount",
    "adjustmentAcceleration", "life_timer", "system_time_android", "qualityGraphic", "usedM1911MaxLevel",
    "receiveRewardedReachSkull", "reachCashLoc", "onVibrate", "tutorialReloadGun", "langCurrent",
    "isAutoDetectCoutryDone", "dayVideoAds", "goldVideoRewardCount", "cashVideoRewardCount",
    "grenadeVideoRewardCount", "mekitVideoRewardCount", "currentCity", "rightHand", "autoFire", "firstStartTime"};

// SetUp leaves the store open and the profile filled with new-player values, but does not call
// LoadGameLocal. A test that needs stored state writes it first and then loads it, directly or
// through Restart.
class SaveTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        OpenStore();
        // The defaults go in last, because they are written through `system`, which the steps
        // above must have left ready.
        system->InitDataPlayerDefault();
    }

    // A restart: the store file is reopened and a new game-state object fills the new profile and loads.
    bool Restart() {
        // The defaults are filled in before the load because a key that is missing or does not
        // read leaves its field as it was. The result is that of the load, false when a key
        // failed. `system` is replaced here, so a reference taken from profile() earlier belongs
        // to the old object and must be fetched again afterwards.
        RestartStore();
        system = MakeSystem();
        system->InitDataPlayerDefault();
        return system->LoadGameLocal();
    }

    // A store that holds only `keys` (text values), as an older or damaged save would.
    void StoreOnly(const std::vector<std::pair<std::string, std::string>>& keys) {
        // Deleting everything also removes the ".bad" copies an earlier case left. The final Save
        // commits, so nothing is pending when the test goes on. Because the values are stored as
        // text, a key that is kept as a number, such as "lives", would fail its load if it were
        // listed here.
        PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : keys) PlayerPrefs::SetString(key, value);
        PlayerPrefs::Save();
    }
};

} // namespace

// The sync flag is static and may already be true, so it is lowered first; finding it true at the
// end then shows that the save raised it.
TEST_F(SaveTest, FirstWholeSaveOfANewProfileStoresTheCashEnciphered) {
    // What a first start with a fresh data folder leaves behind.
    KelSystem::needSyncToServer = false;
    system->SaveGameLocal();
    // Read before the store is reopened: zero pending changes means the save committed by itself,
    // without a separate PlayerPrefs::Save.
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    RestartStore();
    // Cash of 0 is enciphered like any other amount. ResetGame is expected to produce this same
    // text, so equal amounts must give equal cipher text under one pass phrase.
    EXPECT_EQ(PlayerPrefs::GetString("gameMoneyLong"), "0rVK6ztLtgc=");
    EXPECT_FALSE(PlayerPrefs::HasKey("gameMoney")); // the legacy key is written only while it exists
    // The dictionary form is key, bar, value, bar: guns 1 and 2, both with value 0. In the same
    // way the slots below read as slot 0 holding gun 1 and slot 1 holding gun 2.
    EXPECT_EQ(PlayerPrefs::GetString("inventory"), "1|0|2|0|");
    EXPECT_EQ(PlayerPrefs::GetString("equipedItems"), "0|1|1|2|");
    EXPECT_EQ(PlayerPrefs::GetString("BattleValues"), "4|0|");
    EXPECT_EQ(PlayerPrefs::GetString("langCurrent"), "EN");
    EXPECT_EQ(PlayerPrefs::GetString("svvs"), "2.23.0");
    EXPECT_TRUE(KelSystem::needSyncToServer);
}

// Fields are moved away from their new-profile values before the save, for example onVibrate to
// false and the language to TH. Restart fills in defaults first, so a field that was not written
// or not read back would show its default and fail here. adjustmentAcceleration is left alone and
// must come back as 10.
TEST_F(SaveTest, ARestartReadsEveryValueOfTheWholeSaveBack) {
    // Four levels match the four entries given to reachCashLoc below, so the load adds no padding
    // to that list.
    SetMapLevels(4);
    UserData& u = profile();
    u.udid = "device-1";
    u.fbid = "fb";
    u.twid = "tw";
    u.ggid = "g123";
    system->AddGameMoney(123456789);
    system->gameMoneyTotal = 777;
    system->set_grenadesCount(3);
    system->set_aidKitCount(2);
    u.inventory.insert_or_assign(7, 4);
    // Slot 0 can hold gun 7 only because the inventory was given gun 7 just above. The load
    // replaces a slot whose gun is not owned, and the comparison after the restart would then
    // fail.
    u.equipedItems.insert_or_assign(0, 7);
    u.setBattleValue(12, 5);
    // 63842956800 does not fit in 32 bits, so a cooldown cut to an int anywhere on the way to the
    // store and back would show up.
    u.battlesCooldown.insert_or_assign(12, 63842956800);
    // Bit 40 lies beyond a 32-bit integer and the 6 sits in the low bits, so losing either half of
    // the 64-bit mask is noticed.
    u.dialogues = (std::int64_t{1} << 40) | 6;
    system->talkingDialog = 3;
    system->lastedShowDialog = 2;
    // -37.25 is exact in binary, which lets the check after the restart compare floats with plain
    // equality.
    u.mapAngle = -37.25f;
    system->silentCount = 4;
    system->set_payMoney(55);
    u.lives = 900;
    u.livesPlus = 40;
    u.purchaseCount = 2;
    u.last_time_life = 63842956800;
    u.lastTimeGetTimeSystem = -5;
    u.qualityGraphic = 1;
    u.usedM1911MaxLevel = true;
    u.receiveRewardedReachSkull = {true, false, true};
    u.reachCashLoc = {1, 0, 1, 1};
    u.onVibrate = false;
    u.tutorialReloadGun = true;
    u.LangCurrent = LANGUAGE::TH;
    u.IsAutoDetectCoutryDone = true;
    u.DayVideoAds = 17;
    u.GoldVideoRewardCount = 1;
    u.CashVideoRewardCount = 2;
    u.GrenadeVideoRewardCount = 3;
    u.MekitVideoRewardCount = 4;
    u.CurrentCity = 1;
    u.RightHand = false;
    u.AutoFire = false;
    u.firstStartTime = 638450000000000000;
    system->SaveGameLocal();
    // The presence of the keys is checked apart from the values: a field whose expected value
    // equals its default, such as adjustmentAcceleration, would pass the later checks even if its
    // key were not written.
    for (const auto& key : kWholeSaveKeys) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;

    ASSERT_TRUE(Restart());
    // Fetched after Restart on purpose; `u` refers to the profile of the object that Restart
    // replaced.
    const UserData& r = profile();
    EXPECT_EQ(r.udid, "device-1");
    EXPECT_EQ(r.fbid, "fb");
    EXPECT_EQ(r.twid, "tw");
    EXPECT_EQ(r.ggid, "g123");
    EXPECT_EQ(r.gameMoneyLong, 123456789);
    EXPECT_EQ(system->gameMoneyTotal, 777);
    EXPECT_EQ(r.grenadesCount, 3);
    EXPECT_EQ(r.aidKitCount, 2);
    // The saved gun 7 joins the two starting guns. The slots below keep gun 2 in slot 1, since
    // only slot 0 was changed, and the battles keep the starting entry 4 beside the new 12.
    EXPECT_TRUE((r.inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}, {7, 4}}));
    EXPECT_TRUE((r.equipedItems == UserData::IntMap<std::int32_t>{{0, 7}, {1, 2}}));
    EXPECT_TRUE((r.battles == UserData::IntMap<std::int32_t>{{4, 0}, {12, 5}}));
    EXPECT_TRUE((r.battlesCooldown == UserData::IntMap<std::int64_t>{{12, 63842956800}}));
    EXPECT_EQ(r.dialogues, (std::int64_t{1} << 40) | 6);
    EXPECT_EQ(system->talkingDialog, 3);
    EXPECT_EQ(system->lastedShowDialog, 2);
    EXPECT_EQ(r.mapAngle, -37.25f);
    EXPECT_EQ(system->silentCount, 4);
    EXPECT_EQ(r.payMoney, 55);
    EXPECT_EQ(r.lives, 900);
    EXPECT_EQ(r.livesPlus, 40);
    EXPECT_EQ(r.purchaseCount, 2);
    EXPECT_EQ(r.adjustmentAcceleration, 10.f);
    EXPECT_EQ(r.last_time_life, 63842956800);
    EXPECT_EQ(r.lastTimeGetTimeSystem, -5);
    EXPECT_EQ(r.qualityGraphic, 1);
    EXPECT_TRUE(r.usedM1911MaxLevel);
    EXPECT_EQ(r.receiveRewardedReachSkull, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(r.reachCashLoc, (std::vector<std::int32_t>{1, 0, 1, 1}));
    EXPECT_FALSE(r.onVibrate);
    EXPECT_TRUE(r.tutorialReloadGun);
    EXPECT_EQ(r.LangCurrent, LANGUAGE::TH);
    EXPECT_TRUE(r.IsAutoDetectCoutryDone);
    EXPECT_EQ(r.DayVideoAds, 17);
    EXPECT_EQ(r.GoldVideoRewardCount, 1);
    EXPECT_EQ(r.CashVideoRewardCount, 2);
    EXPECT_EQ(r.GrenadeVideoRewardCount, 3);
    EXPECT_EQ(r.MekitVideoRewardCount, 4);
    EXPECT_EQ(r.CurrentCity, 1);
    EXPECT_FALSE(r.RightHand);
    EXPECT_FALSE(r.AutoFire);
    EXPECT_EQ(r.firstStartTime, 638450000000000000);
    EXPECT_TRUE(r.observable.hasChanged()); // the skull count follows the loaded map
}

// The steps of Restart are spelled out here because the listener has to be registered between
// making the new object and loading into it.
TEST_F(SaveTest, TheLoadPostsTheDialogueChange) {
    system->talkingDialog = 5;
    system->SaveGameLocal();
    RestartStore();
    system = MakeSystem();
    struct Listener {
        std::vector<std::pair<int, int>> seen;
        void On(EventBus::DialogEvent& e) { seen.emplace_back(e.talk, e.prev); }
    } listener;
    // The bus belongs to the system object, so registration must follow MakeSystem, and it must
    // come before the load, which is what posts the message.
    system->eventBus->Register(&listener, &Listener::On);
    system->LoadGameLocal();
    system->set_CurrentTalking(5); // no change, no message
    // One message is expected from two calls: the load moves the dialogue from 0 to 5 and posts
    // (5, 0), while setting 5 again changes nothing. ASSERT stops the test before seen[0] would be
    // read from an empty vector.
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], std::make_pair(5, 0));
}

// The legacy key holds plain digits, the newer one cipher text. With both present the result is
// 12345678 and the 500 is ignored; with neither, the 0 of the new profile stays, and that is not a
// load failure. "coins" can be given as text here because text is the kind that key keeps.
TEST_F(SaveTest, CashComesFromTheLegacyKeyOnlyWhenTheEncipheredOneIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::int64_t cash;
    } cases[] = {
        {"legacy cash alone", {{"gameMoney", "500"}}, 500},
        {"no cash key keeps the new profile's", {{"coins", "3"}}, 0},
        {"the enciphered key wins", {{"gameMoney", "500"}, {"gameMoneyLong", "ogrUV3bruHjhj/neiuo6TQ=="}}, 12345678},
        {"negative legacy cash reads as 0", {{"gameMoney", "-20"}}, 0},
    };
    for (const auto& c : cases) {
        StoreOnly(c.keys);
        // A new object for each case keeps the cash of one from leaking into the next: the second
        // case expects 0 right after the first loaded 500.
        system = MakeSystem();
        system->InitDataPlayerDefault();
        EXPECT_TRUE(system->LoadGameLocal()) << c.name;
        EXPECT_EQ(system->gameMoney(), c.cash) << c.name;
    }
    // The next whole save writes both keys.
    StoreOnly({{"gameMoney", "500"}});
    // Saving after a legacy load moves the cash into the enciphered key and also refreshes the
    // legacy key, since that one is present in the store. Both then describe the same 500.
    system = MakeSystem();
    system->LoadGameLocal();
    system->SaveGameLocal();
    EXPECT_EQ(PlayerPrefs::GetString("gameMoney"), "500");
    EXPECT_EQ(PlayerPrefs::GetString("gameMoneyLong"), "9tWjQvAa1OY=");
}

TEST_F(SaveTest, ListsAndLanguageLoadByTheirRules) {
    SetMapLevels(5);
    // Worked through with five levels: the text has three pieces, "x" is dropped, leaving 1 and 0,
    // and 5 - 3 = 2 zeros are added. The list therefore ends with four entries, not five.
    StoreOnly({{"reachCashLoc", "1,x,0"}});
    system->LoadGameLocal();
    // The unreadable piece is skipped, but counts toward the padding up to the level count.
    EXPECT_EQ(profile().reachCashLoc, (std::vector<std::int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(profile().receiveRewardedReachSkull, (std::vector<bool>{false, false, false})); // one per reward row

    // With no key at all the list is rebuilt as one zero for each of the five levels. The same
    // system object is loaded again, so this also shows that the four entries of the previous load
    // do not linger.
    StoreOnly({});
    system->LoadGameLocal();
    EXPECT_EQ(profile().reachCashLoc, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));

    // The language reads either as a number, where "3" gives RU, or as a name in its exact case,
    // so "DE" works and "de" does not. Unknown names, the numbers 99 and -1, and empty text give
    // NONE, which replaces the language already in the profile.
    struct Case {
        const char* stored;
        LANGUAGE language;
    } languages[] = {
        {"3", LANGUAGE::RU},    {"DE", LANGUAGE::DE},    {"de", LANGUAGE::NONE},   {"Klingon", LANGUAGE::NONE},
        {"99", LANGUAGE::NONE}, {"-1", LANGUAGE::NONE},  {"16", LANGUAGE::ACCEPT}, {"", LANGUAGE::NONE},
    };
    for (const auto& c : languages) {
        StoreOnly({{"langCurrent", c.stored}});
        system->LoadGameLocal();
        EXPECT_EQ(profile().LangCurrent, c.language) << '"' << c.stored << '"';
    }
}

// An empty list is skipped by the save instead of being written as empty text, because empty text
// would fail to read as a list of booleans. As a result, clearing the list in memory does not
// clear it in the store: the earlier "True" is still there.
TEST_F(SaveTest, SavingAnEmptyListLeavesTheStoredOneAlone) {
    profile().receiveRewardedReachSkull = {true};
    system->SaveGameLocal();
    profile().receiveRewardedReachSkull.clear();
    system->SaveGameLocal();
    EXPECT_EQ(PlayerPrefs::GetString("receiveRewardedReachSkull"), "True");
}

// One key is damaged per case, and the load must report false, log the key with its reason, copy
// the bad text to "<key>.bad" and go on. Present but empty text counts as damage for
// receiveRewardedReachSkull, whereas an absent key does not.
TEST_F(SaveTest, ABrokenKeyKeepsItsDefaultIsSetAsideAndTheRestStillLoads) {
    struct Case {
        const char* key;
        const char* text;
        const char* what;
    } cases[] = {
        {"gameMoneyLong", "not*base64", "does not decipher"},
        {"gameMoneyLong", "AAAA", "does not decipher"},
        {"inventory", "1|0|1|3|", "appears twice"},
        {"BattleValues", "4|x|", "is not a 32-bit integer"},
        {"receiveRewardedReachSkull", "", "True or False"},
        {"Dialogues", "lots", "is not a 64-bit integer"},
        {"coins", "12.5", "is not a 32-bit integer"},
    };
    for (const auto& c : cases) {
        // The store is not emptied between cases. The whole save from a new object overwrites what
        // the previous case damaged, so the next case starts from readable values.
        system = MakeSystem();
        system->InitDataPlayerDefault();
        system->AddGameMoney(250);
        system->set_grenadesCount(4);
        system->set_payMoney(9);
        profile().setBattleValue(30, 1);
        system->SaveGameLocal();
        // The bad text goes straight into the store after the save. These keys are all kept as
        // text, so it is the content that fails, not the kind of value.
        PlayerPrefs::SetString(c.key, c.text);
        PlayerPrefs::Save();
        log.Clear();

        EXPECT_FALSE(Restart()) << c.key;
        const UserData& r = profile();
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << c.key;
        EXPECT_TRUE(log.Contains(c.what)) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + ".bad"), c.text) << c.key;
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u) << c.key; // the copy is on disk already
        // Every other key still loads.
        EXPECT_EQ(r.grenadesCount, 4) << c.key;
        // The damaged key falls back to the new-profile value while the others show what was
        // saved: cash is 0 when its own key is broken and 250 otherwise.
        EXPECT_EQ(r.gameMoneyLong, std::string(c.key) == "gameMoneyLong" ? 0 : 250) << c.key;
        EXPECT_EQ(r.payMoney, std::string(c.key) == "coins" ? 0 : 9) << c.key;
        // When BattleValues fails, the profile keeps its starting battles, which have no entry 30,
        // and getBattleValue answers -1 for a missing entry.
        EXPECT_EQ(r.getBattleValue(30), std::string(c.key) == "BattleValues" ? -1 : 1) << c.key;
        // One check serves all the cases: the saved inventory was the starting one, so loading it
        // and falling back to the default give the same guns.
        EXPECT_TRUE((r.inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}})) << c.key;
        // The cash amount must not leak into the log, whichever key failed.
        for (const auto& line : log.lines()) EXPECT_EQ(line.find("250"), std::string::npos) << line;
        // Two cases break gameMoneyLong with different texts. If the first copy were left in
        // place, the second text would go to "gameMoneyLong.bad1" and the check on ".bad" would
        // find the old one.
        PlayerPrefs::DeleteKey(std::string(c.key) + ".bad");
    }
}

TEST_F(SaveTest, ASecondDifferentBrokenTextDoesNotOverwriteTheFirstCopy) {
    StoreOnly({{"inventory", "x|0|"}});
    EXPECT_FALSE(system->LoadGameLocal());
    EXPECT_FALSE(system->LoadGameLocal()); // the same text again: the same copy
    // A new text must not replace the copy already kept, so it takes the next name, ".bad1".
    PlayerPrefs::SetString("inventory", "y|0|");
    EXPECT_FALSE(system->LoadGameLocal());
    EXPECT_EQ(PlayerPrefs::GetString("inventory.bad"), "x|0|");
    EXPECT_EQ(PlayerPrefs::GetString("inventory.bad1"), "y|0|");
    // Three loads but only two texts: a third copy would mean that the repeated load had set the
    // same text aside twice.
    EXPECT_FALSE(PlayerPrefs::HasKey("inventory.bad2"));
}

// The int-to-int loader returns an empty map both for a missing key and for empty text. The
// int-to-long loader returns an optional, so a caller can tell them apart: nullopt for a missing
// key, an empty map for empty text.
TEST_F(SaveTest, DictionaryLoadersTellAbsentFromEmpty) {
    EXPECT_TRUE(system->LoadDictionaryIntInt("nothing").empty());
    EXPECT_EQ(system->LoadDictionaryIntLong("nothing"), std::nullopt);
    PlayerPrefs::SetString("empty", "");
    EXPECT_TRUE(system->LoadDictionaryIntInt("empty").empty());
    ASSERT_TRUE(system->LoadDictionaryIntLong("empty"));
    EXPECT_TRUE(system->LoadDictionaryIntLong("empty")->empty());
    // Saving a null map writes nothing, so the key stays absent instead of becoming empty text.
    system->SaveDictionaryIntInt("absent", nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(SaveTest, ClearDeletesTheProfileKeysButNotMoneyOrSettings) {
    system->AddGameMoney(100);
    system->SaveGameLocal();
    // These two are planted by hand: the whole save writes the legacy cash only where it already
    // exists, and "level" is not among its keys. Without them the checks that they are gone would
    // pass for nothing.
    PlayerPrefs::SetString("gameMoney", "5");
    PlayerPrefs::SetInt("level", 9);
    PlayerPrefs::Save();
    // Gun 4 exists in memory only. The last check shows that the clear also puts the inventory of
    // the running profile back to the starting guns, not just the stored keys.
    profile().inventory.insert_or_assign(4, 2);
    system->ClearDataLocal();
    for (const char* gone : {"udid", "gameMoney", "gameMoneyTotal", "grenadesCount", "inventory", "equipedItems",
                             "level", "BattleValues", "BattleCooldowns", "Dialogues"})
        EXPECT_FALSE(PlayerPrefs::HasKey(gone)) << gone;
    // The enciphered cash stays although the legacy key and the total are deleted, so a load after
    // the clear still finds the player's money.
    for (const char* kept : {"gameMoneyLong", "coins", "lives", "livesPlus", "onVibrate", "langCurrent"})
        EXPECT_TRUE(PlayerPrefs::HasKey(kept)) << kept;
    EXPECT_GT(PlayerPrefs::PendingChangeCount(), 0u); // no commit
    EXPECT_TRUE((profile().inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}}));
}

TEST_F(SaveTest, ResetGameGivesAFreshStartAndSaves) {
    SetMapLevels(3);
    auto* map = dg::GameObject::Create("CityMap")->AddComponent<KelProject::CityMapView>();
    // The map is set up as already built, with one gun entry that operator[] creates. The reset
    // has to empty that dictionary and raise the flag again, so a stale map would be noticed.
    map->itemOnMapInited = true;
    map->dictGuns[5]; // a gun icon of the old profile
    // Lowered so that finding it true after the reset proves that the reset raised it.
    KelProject::KelSystem::isDataSync = false;
    // This reference is used again after the reset: ResetGame changes the profile in place and
    // does not swap it for another object.
    UserData& u = profile();
    system->AddGameMoney(900);
    system->gameMoneyTotal = 900;
    system->set_grenadesCount(5);
    system->set_payMoney(12);
    u.livesPlus = 30;
    u.lives = 200;
    u.setBattleValue(12, 7);
    u.setBattleCoolDown(12, 500);
    u.dialogues = 255;
    u.inventory.insert_or_assign(3, 2);
    u.LangCurrent = LANGUAGE::DE;
    u.mapAngle = 40;
    u.onVibrate = false;
    u.level = 4;

    system->ResetGame();
    // Only the starting battle 4 remains, with a cooldown of 0; the size check confirms that
    // battle 12 lost its cooldown entry as well as its value.
    EXPECT_TRUE((u.battles == UserData::IntMap<std::int32_t>{{4, 0}}));
    EXPECT_EQ(u.getBattleCoolDown(4), 0);
    EXPECT_EQ(u.battlesCooldown.size(), 1u);
    EXPECT_EQ(u.dialogues, 2);
    EXPECT_EQ(system->talkingDialog, 1);
    EXPECT_EQ(u.gameMoneyLong, 0);
    EXPECT_EQ(system->gameMoneyTotal, 0);
    EXPECT_EQ(u.grenadesCount, 0);
    EXPECT_EQ(u.lives, 0);
    EXPECT_TRUE((u.inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}}));
    EXPECT_TRUE((u.equipedItems == UserData::IntMap<std::int32_t>{{0, 1}, {1, 2}}));
    EXPECT_EQ(u.LangCurrent, LANGUAGE::EN);
    // One zero for each of the three map levels set at the top, the same as a load without that
    // key gives.
    EXPECT_EQ(u.reachCashLoc, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(u.mapAngle, 0);
    EXPECT_TRUE(u.onVibrate);
    // Untouched: coins, bought gold, the level.
    EXPECT_EQ(u.payMoney, 12);
    EXPECT_EQ(u.livesPlus, 30);
    EXPECT_EQ(u.level, 4);
    // The profile counts as synced, so the map builds its items again at once.
    EXPECT_TRUE(map->itemOnMapInited);
    EXPECT_TRUE(map->dictGuns.empty()) << "the map builds its items again";
    EXPECT_TRUE(KelProject::KelSystem::isDataSync);
    // The flag is static and outlives the test, so it is put back for the tests that run
    // afterwards.
    KelProject::KelSystem::isDataSync = false;
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    // The cipher text expected of a new profile's first save, so the reset has written zero cash
    // and not merely changed it in memory.
    EXPECT_EQ(PlayerPrefs::GetString("gameMoneyLong"), "0rVK6ztLtgc=");
}

// Gold bought and real cash spent survive this reset, while lives and cash do not. It goes further
// than ResetGame, which leaves other keys alone: here the store is emptied and the two counters
// are put back.
TEST_F(SaveTest, HomeMenuResetKeepsTheTwoCountersInOneCommit) {
    system->AddGameMoney(900);
    system->AddLivesPlus(45, false, 0);
    system->AddRealCashPurchase(20, false);
    system->AddLives(300);
    // A key that the profile does not own, planted to show that the wipe covers the whole store.
    PlayerPrefs::SetString("ABTestingTypes", "2");
    system->SaveGameLocal();

    system->ResetGameFromHomeMenu();
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    // The restart reads from disk, so the counters must have been committed along with the wipe.
    // It succeeds on a nearly empty store because missing keys are not load failures.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(profile().livesPlus, 45);
    EXPECT_EQ(system->realCashTotalUSD, 20);
    EXPECT_EQ(profile().lives, 0);
    EXPECT_EQ(profile().gameMoneyLong, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("ABTestingTypes")); // every other key of the store is gone
}

// Savers such as AddLives normally commit on their own. While a CommitBatch lives they only leave
// pending changes, and its destructor commits, so the inner braces decide when that happens.
TEST_F(SaveTest, CommitBatchHoldsTheSaversCommitsUntilItEnds) {
    {
        KelSystem::CommitBatch batch(*system);
        system->AddLives(5);
        system->UpdateGrenades(2);
        {
            // Batches nest: the end of the inner one must not commit while the outer one is still
            // open, which the pending count after its scope checks.
            KelSystem::CommitBatch inner(*system);
            system->AddGameMoney(10);
        }
        EXPECT_GT(PlayerPrefs::PendingChangeCount(), 0u);
    }
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    // The store is reopened so that the values come from disk and not from what was held in
    // memory.
    RestartStore();
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("grenadesCount"), 2);
}

TEST_F(SaveTest, JsonExportAndImport) {
    system->set_grenadesCount(6);
    // 12.5 is exact both as a float and as a double, so the exported number can be compared
    // directly.
    profile().mapAngle = 12.5f;
    system->SaveGameLocal();
    auto exported = nlohmann::json::parse(system->getSaveData());
    EXPECT_EQ(exported["inventory"], "1|0|2|0|");
    EXPECT_EQ(exported["grenadesCount"], 6);
    EXPECT_EQ(exported["MapAngle"], 12.5);
    // Cash is left out of the export in both its forms, so an exported save does not carry the
    // money.
    EXPECT_FALSE(exported.contains("gameMoney"));
    EXPECT_FALSE(exported.contains("gameMoneyLong"));

    // Usable keys are applied although others fail. The inventory is replaced, not merged, so gun
    // 2 disappears. "MapAngle" arrives as text and "coins" as a number, each the opposite of the
    // kind it keeps, so both are logged and skipped.
    system->SyncToLocal(R"({"grenadesCount": 9, "inventory": "1|0|5|2|", "MapAngle": "north", "coins": 7})");
    EXPECT_EQ(profile().grenadesCount, 9);
    EXPECT_TRUE((profile().inventory == UserData::IntMap<std::int32_t>{{1, 0}, {5, 2}}));
    EXPECT_EQ(profile().mapAngle, 12.5f);
    EXPECT_TRUE(log.Contains("\"MapAngle\" is of the wrong kind"));
    EXPECT_TRUE(log.Contains("\"coins\" is of the wrong kind"));
    // The import commits what it took over, with no extra save by the caller.
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);

    log.Clear();
    // Text that is not JSON is logged and leaves the profile unchanged: the 9 grenades of the
    // previous import remain.
    system->SyncToLocal("{not json");
    EXPECT_TRUE(log.Contains("not a JSON object"));
    EXPECT_EQ(profile().grenadesCount, 9);
}

// A value stored as another kind than its key keeps (a count as text, the inventory as a number) fails its key like
// text that does not parse: the store would answer the read with its default, and the next save would write that
// default over the player's guns and counts.
TEST_F(SaveTest, AValueOfAnotherKindFailsItsKeyAndIsKeptAsText) {
    struct Case {
        const char* key;
        // A function rather than a text, because the cases differ in which setter, and so which
        // kind of value, they use.
        std::function<void()> store; // puts the wrong kind under the key
        const char* kept;            // the copy in "<key>.bad"
        const char* what;
        // Takes both objects because silentCount is a field of KelSystem while the other values
        // belong to UserData.
        std::function<bool(const KelSystem&, const UserData&)> keepsDefault;
    };
    const std::vector<Case> cases = {
        {"grenadesCount", [] { PlayerPrefs::SetString("grenadesCount", "7"); }, "7", "holds text where a whole number",
         [](const KelSystem&, const UserData& u) { return u.grenadesCount == 0; }},
        {"lives", [] { PlayerPrefs::SetString("lives", "900"); }, "900", "holds text where a whole number",
         [](const KelSystem&, const UserData& u) { return u.lives == 0; }},
        {"inventory", [] { PlayerPrefs::SetInt("inventory", 5); }, "5", "holds a whole number where text",
         [](const KelSystem&, const UserData& u) {
             return u.inventory == UserData::IntMap<std::int32_t>{{1, 0}, {2, 0}};
         }},
        {"gameMoneyLong", [] { PlayerPrefs::SetInt("gameMoneyLong", 123); }, "123", "holds a whole number where text",
         [](const KelSystem&, const UserData& u) { return u.gameMoneyLong == 0; }},
        {"MapAngle", [] { PlayerPrefs::SetString("MapAngle", "north"); }, "north", "holds text where a decimal",
         [](const KelSystem&, const UserData& u) { return u.mapAngle == 0.f; }},
        {"onVibrate", [] { PlayerPrefs::SetFloat("onVibrate", 0.5f); }, "0.5", "holds a decimal number where a whole",
         [](const KelSystem&, const UserData& u) { return u.onVibrate; }},
        {"SilentCount", [] { PlayerPrefs::SetFloat("SilentCount", 3.f); }, "3", "holds a decimal number where a whole",
         [](const KelSystem& k, const UserData&) { return k.silentCount == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the ".bad" copy of the previous case too, so a copy found later was made in this
        // round.
        PlayerPrefs::DeleteAll();
        system = MakeSystem();
        system->InitDataPlayerDefault();
        // The keys under test get values other than their defaults before the save, such as 250
        // cash and onVibrate off. keepsDefault can then only hold if the load really fell back.
        system->AddGameMoney(250);
        system->set_grenadesCount(4);
        profile().lives = 30;
        profile().inventory.insert_or_assign(3, 1);
        profile().mapAngle = 12.f;
        profile().onVibrate = false;
        system->silentCount = 2;
        system->SaveGameLocal();
        c.store();
        PlayerPrefs::Save();
        log.Clear();

        EXPECT_FALSE(Restart());
        EXPECT_TRUE(c.keepsDefault(*system, profile()));
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + ".bad"), c.kept);
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u); // the copy is on disk already
        int lines = 0;
        // The key is searched for with its quotes, so "lives" does not match a line about
        // "livesPlus". Exactly one line is expected: a key that fails on its kind must not be
        // reported a second time as text that does not parse.
        for (const auto& line : log.lines())
            if (line.find(std::string("\"") + c.key + "\"") != std::string::npos) {
                ++lines;
                EXPECT_NE(line.find(c.what), std::string::npos) << line;
            }
        EXPECT_EQ(lines, 1);
        // Every other key still loads.
        const std::string key = c.key;
        EXPECT_EQ(profile().grenadesCount, key == "grenadesCount" ? 0 : 4);
        EXPECT_EQ(profile().gameMoneyLong, key == "gameMoneyLong" ? 0 : 250);
        EXPECT_EQ(profile().inventory.contains(3), key != "inventory");
        // The next whole save writes the key back in its own kind, and the copy stays.
        system->SaveGameLocal();
        // The load succeeds again once the key holds its own kind; a ".bad" copy lying in the
        // store does not count as a failure.
        ASSERT_TRUE(Restart());
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + ".bad"), c.kept);
    }
}

// Whatever failed, a slot never names a gun the player does not own when the load ends.
TEST_F(SaveTest, TheLoadLeavesTheSlotsHoldingOwnedGunsOnly) {
    // `more` runs after the text keys are stored, for a value StoreOnly cannot write, and is null
    // when there is nothing to add. Empty inventory text is not a failure: it means no guns, so
    // both slots are dropped. When only guns 5 and 3 are owned, both slots end with gun 5, so one
    // gun may fill two slots.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::function<void()> more;
        UserData::IntMap<std::int32_t> inventory, slots;
    };
    const std::vector<Case> cases = {
        {"a failed inventory keeps the starting guns",
         {{"equipedItems", "0|3|1|4|"}},
         [] { PlayerPrefs::SetInt("inventory", 9); },
         {{1, 0}, {2, 0}},
         {{0, 2}, {1, 1}}},
        {"a failed slot map with an odd inventory",
         {{"inventory", "5|0|3|2|"}, {"equipedItems", "0|x|"}},
         nullptr,
         {{5, 0}, {3, 2}},
         {{0, 5}, {1, 5}}},
        {"owned slots stay", {{"inventory", "1|0|2|0|3|1|"}, {"equipedItems", "0|3|1|2|"}}, nullptr,
         {{1, 0}, {2, 0}, {3, 1}}, {{0, 3}, {1, 2}}},
        {"no gun at all empties the slots", {{"inventory", ""}, {"equipedItems", "0|1|1|2|"}}, nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOnly(c.keys);
        // This has to follow StoreOnly, which would delete the value. It needs no commit, since
        // the store is not reopened before the load.
        if (c.more) c.more();
        system = MakeSystem();
        system->InitDataPlayerDefault();
        system->LoadGameLocal();
        EXPECT_TRUE(profile().inventory == c.inventory);
        EXPECT_TRUE(profile().equipedItems == c.slots);
        // Checks the rule itself against HasGun, independently of the slots listed in the table.
        for (const auto& [slot, gun] : profile().equipedItems) EXPECT_TRUE(system->HasGun(gun)) << slot;
    }
}

// The play-games start loads the store a second time; a failure already reported is not reported again, a new
// one is.
TEST_F(SaveTest, EachLoadErrorIsLoggedOnce) {
    // Three ways to fail at once: a dictionary that does not parse, text that is no integer and,
    // on the next line, a number key that holds text.
    StoreOnly({{"inventory", "x|0|"}, {"coins", "lots"}});
    PlayerPrefs::SetString("lives", "3");
    auto count = [&](const char* key) {
        int n = 0;
        // The comparison is added as 0 or 1, so n counts lines, not occurrences.
        for (const auto& line : log.lines()) n += line.find(std::string("\"") + key + "\"") != std::string::npos;
        return n;
    };
    log.Clear();
    EXPECT_FALSE(system->LoadGameLocal());
    EXPECT_FALSE(system->LoadGameLocal());
    EXPECT_EQ(count("inventory"), 1);
    EXPECT_EQ(count("coins"), 1);
    EXPECT_EQ(count("lives"), 1);
    // Changing the text makes it a new failure for "inventory", whose count rises to 2, while the
    // unchanged "coins" stays at 1.
    PlayerPrefs::SetString("inventory", "y|0|");
    EXPECT_FALSE(system->LoadGameLocal());
    EXPECT_EQ(count("inventory"), 2);
    EXPECT_EQ(count("coins"), 1);
}

// A pass phrase set wrongly for one start and then put back: the cash that did not decipher went aside, and the
// next start with the right phrase gives it back.
TEST_F(SaveTest, ACashSetAsideIsRestoredWhenItReadsAgain) {
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    auto& settings = dg::DeploymentSettings::Instance();
    // The settings are one shared instance, so they are reloaded in a destructor, which also runs
    // when an ASSERT leaves the test early. Otherwise later tests would decipher with the wrong
    // phrase.
    struct PutBack {
        ~PutBack() { dg::DeploymentSettings::Instance().Load(std::filesystem::path()); }
    } putBack;
    ASSERT_TRUE(settings.Load(std::filesystem::path()));
    system->AddGameMoney(500);
    system->SaveGameLocal();

    dir.Write("wrong.json", R"({"cashPassPhrase": "not the phrase"})");
    ASSERT_TRUE(settings.Load(dir.path() / "wrong.json"));
    EXPECT_FALSE(Restart());
    EXPECT_EQ(system->gameMoney(), 0);
    // The cipher text of the 500, kept by the failed load. It is remembered so that its return to
    // the main key can be checked character by character.
    const std::string saved = PlayerPrefs::GetString("gameMoneyLong.bad");
    // The main key now gets cipher text made with the wrong phrase. This save must leave the copy
    // in ".bad" alone, or the 500 would be lost.
    system->AddGameMoney(30); // saved under the wrong phrase
    system->SaveGameLocal();
    const std::string wrong = PlayerPrefs::GetString("gameMoneyLong");

    // Back under the right phrase, the main key does not decipher but the copy does, so the load
    // exchanges them and still reports success. The result is 500, not 530: the two amounts are
    // not added up.
    ASSERT_TRUE(settings.Load(std::filesystem::path()));
    log.Clear();
    EXPECT_TRUE(Restart());
    EXPECT_EQ(system->gameMoney(), 500);
    EXPECT_TRUE(log.Contains("reads again"));
    EXPECT_EQ(PlayerPrefs::GetString("gameMoneyLong"), saved);
    EXPECT_EQ(PlayerPrefs::GetString("gameMoneyLong.bad"), wrong); // the wrong phrase's cash is kept in its turn
    // The two texts trade places, so no further copy is needed.
    EXPECT_FALSE(PlayerPrefs::HasKey("gameMoneyLong.bad1"));
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("500"), std::string::npos) << line;

    // The main key reads by now, so another start keeps the 500 and logs no such text, even though
    // ".bad" still holds cash that does not decipher.
    log.Clear();
    EXPECT_TRUE(Restart());
    EXPECT_EQ(system->gameMoney(), 500);
    EXPECT_FALSE(log.Contains("Loi ne"));
}
