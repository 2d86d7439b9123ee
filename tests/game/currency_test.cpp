// Currencies: each operation's bound, its save rule and its notification.
#include "ProfileFixture.h"

#include <functional>
#include <limits>

#include "game/CashCipher.h"

using namespace KelProject;
using dg::PlayerPrefs;
using profile_test::ProfileTest;
using Reason = EventBus::DataChangedEvent::ChangedReason;

namespace {

// Runs the currency operations of a KelSystem on an opened store and compares the balance with
// what leaves it: callback raises, event bus messages, the resource-changed flag and the values in
// PlayerPrefs. The listener is registered on the system's own event bus, so the base SetUp has to
// run first. The cases of a table share one system, so the loops put balances, flags and stored
// keys back by hand before the operation under test.
class CurrencyTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        OpenStore();
        system->eventBus->Register(&listener, &profile_test::DataChangedListener::OnDataChanged);
    }

    // Reads the cash back through the cipher, so a test sees what a later load would see and not
    // the balance in memory. Text that does not decrypt gives -1, a value none of the callers
    // expects, so it shows up as a failed comparison.
    std::int64_t StoredCash() {
        auto plain = KelSystem::Decypt(PlayerPrefs::GetString("gameMoneyLong"));
        return plain ? std::stoll(*plain) : -1;
    }

    profile_test::DataChangedListener listener;
};

} // namespace

TEST_F(CurrencyTest, BoundedCashChangesAndAlwaysRewritesTheStoredCash) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t change;
        std::int64_t cash;
        bool posted;
        std::int32_t totalGain;
    } cases[] = {
        {"a spend beyond the balance keeps the cash", 100, -150, 100, false, 0},
        {"a spend of the whole balance", 100, -100, 0, true, 0},
        {"a gain counts toward the lifetime total", 100, 50, 150, true, 50},
        {"zero changes nothing", 100, 0, 100, false, 0},
    };
    for (const auto& c : cases) {
        profile().gameMoneyLong = c.start;
        // The total starts at 10 and not at 0, so an operation that overwrote it instead of adding
        // to it would be noticed.
        system->gameMoneyTotal = 10;
        system->isGameResourceChanged = false;
        listener.reasons.clear();
        // A marker that is not valid cash. StoredCash can match afterwards only if the call
        // rewrote the key, which is expected even for the refused spend and for the change of
        // zero.
        PlayerPrefs::SetString("gameMoneyLong", "stale");
        profile_test::RaiseCounter changes;
        // The counter lives for one pass of the loop while the list belongs to the system, so the
        // token is kept and removed at the end of the pass. Otherwise the next case would raise
        // into a destroyed counter.
        auto token = changes.Watch(system->GamemoneyChange);

        system->AddGameMoney(c.change);
        EXPECT_EQ(system->gameMoney(), c.cash) << c.name;
        EXPECT_EQ(listener.reasons.size(), c.posted ? 1u : 0u) << c.name;
        // EXPECT_EQ lets the test go on after a failure, but the index below still needs a guard
        // for the cases that post nothing and leave the list empty.
        if (c.posted) {
            EXPECT_EQ(listener.reasons[0], Reason::GameMoney) << c.name;
        }
        EXPECT_EQ(changes.count, c.posted ? 1 : 0) << c.name;
        EXPECT_EQ(system->isGameResourceChanged, c.posted) << c.name;
        EXPECT_EQ(system->gameMoneyTotal, 10 + c.totalGain) << c.name;
        EXPECT_EQ(StoredCash(), c.cash) << c.name;
        // No pending changes means the write was also saved, not just set in memory.
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u) << c.name;
        system->GamemoneyChange.Remove(token);
    }
}

// The refused -5 leaves 40 in place, yet the list is raised for both calls, so listeners can't
// take a raise as proof that the balance moved.
TEST_F(CurrencyTest, CashSetterKeepsTheBalanceOnANegativeValueAndStillNotifies) {
    profile_test::RaiseCounter changes;
    changes.Watch(system->GamemoneyChange);
    system->set_gameMoney(40);
    system->set_gameMoney(-5);
    EXPECT_EQ(system->gameMoney(), 40);
    EXPECT_EQ(changes.count, 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("gameMoneyLong")); // the setter does not save
}

TEST_F(CurrencyTest, LifetimeCashStopsAtTheInt32Maximum) {
    // Five short of the limit, so the gain of 3,000,000,000, itself larger than an int32, must be
    // clamped and not wrapped. The balance is 64 bits wide and takes the whole amount.
    system->gameMoneyTotal = std::numeric_limits<std::int32_t>::max() - 5;
    system->AddGameMoney(3'000'000'000LL);
    EXPECT_EQ(system->gameMoneyTotal, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(system->gameMoney(), 3'000'000'000LL);
    EXPECT_EQ(StoredCash(), 3'000'000'000LL);
    // The balance already holds 3,000,000,000, so this sum would overflow int64 and has to stop at
    // the maximum. The lifetime total is at its own limit and stays there.
    system->AddGameMoneyInvi(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(system->gameMoney(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(system->gameMoneyTotal, std::numeric_limits<std::int32_t>::max());
}

TEST_F(CurrencyTest, QuietCashChangeHasNoBoundNoMessageAndNoSave) {
    auto& quests = dg::GameObject::Create("Quests")->AddComponent<profile_test::CountingQuests>()->told;
    profile_test::RaiseCounter quiet, loud;
    quiet.Watch(system->GamemoneyChangeInvi);
    loud.Watch(system->GamemoneyChange);
    profile().gameMoneyLong = 10;
    // 10 - 30 leaves the cash at -20, where AddGameMoney would have refused the spend. Adding 25
    // then gives 5, which is reachable only if the negative balance was really kept. The lifetime
    // total counts the gain of 25 and ignores the spend.
    system->AddGameMoneyInvi(-30);
    system->AddGameMoneyInvi(25);
    EXPECT_EQ(system->gameMoney(), 5);
    EXPECT_EQ(system->gameMoneyTotal, 25);
    EXPECT_EQ(quiet.count, 2);
    EXPECT_EQ(loud.count, 0);
    EXPECT_TRUE(listener.reasons.empty());
    EXPECT_TRUE(system->isGameResourceChanged);
    EXPECT_FALSE(PlayerPrefs::HasKey("gameMoneyLong"));
    // Both calls reach the quests, the spend included. ASSERT is used because the next line
    // indexes the second entry.
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[1], std::make_tuple(QuestType::GameMoney, -1, 25));
}

TEST_F(CurrencyTest, CoinsPumpkinsAndGiftCodes) {
    auto& daily = dg::GameObject::Create("DailyQuests")->AddComponent<profile_test::CountingDailyQuests>()->told;
    system->AddPayMoney(500);
    EXPECT_EQ(system->payMoney(), 0); // coin rewards routed here never changed anything
    system->AddPayMoneyInvi(30);
    system->AddPayMoneyInvi(-10);
    EXPECT_EQ(system->payMoney(), 20);
    // The spend is reported to the daily quests too, but as 0, so spending coins does not reduce
    // quest progress.
    EXPECT_EQ(daily, (std::vector<std::pair<DailyQuestType, std::int32_t>>{{DailyQuestType::MakeGold, 30},
                                                                          {DailyQuestType::MakeGold, 0}}));

    struct Case {
        std::int32_t start, add, result;
        bool changed;
    } pumpkins[] = {{3, -5, 3, false}, {3, -3, 0, true}, {3, 0, 3, false}, {3, 4, 7, true}};
    for (const auto& c : pumpkins) {
        system->set_halloweenPumpkin2016(c.start);
        // Cleared after the setter, so the flag read below can come only from the add.
        system->isGameResourceChanged = false;
        system->AddHalloweenPumpkin2016(c.add);
        EXPECT_EQ(system->halloweenPumpkin2016(), c.result) << c.start << "+" << c.add;
        EXPECT_EQ(system->isGameResourceChanged, c.changed) << c.start << "+" << c.add;
    }

    // Fills the list to its limit of 100 codes. The next code pushes out the oldest, code0, and
    // the size stays at 100 with code1 still known. Lookups respect case, so FRESH does not match
    // fresh.
    for (int i = 0; i < 100; ++i) system->AddUsedGiftCode("code" + std::to_string(i));
    EXPECT_TRUE(system->CheckUsedGiftCode("code0"));
    system->AddUsedGiftCode("fresh");
    EXPECT_EQ(profile().usedGiftCode.size(), 100u);
    EXPECT_FALSE(system->CheckUsedGiftCode("code0"));
    EXPECT_TRUE(system->CheckUsedGiftCode("code1"));
    EXPECT_FALSE(system->CheckUsedGiftCode("FRESH"));
}

TEST_F(CurrencyTest, GoldBalancesClampAndAreStoredAtOnce) {
    struct Case {
        const char* name;
        std::function<void(KelSystem&)> change;
        // Balances expected from a start of 3 free and 30 bought gold. Unlike pumpkins, gold is
        // clamped and not refused: 3 - 10 gives 0 and 3 + 5000 gives 1000. For bought gold, 30 -
        // 50 gives 0 while the full 50 passed as the third argument is tracked as used. With the
        // overwrite flag set, -5 is stored without the lower bound.
        std::int32_t lives, livesPlus, goldUsed;
    } cases[] = {
        {"free gold caps at 1000", [](KelSystem& k) { k.AddLives(5000); }, 1000, 30, 0},
        {"free gold stops at 0", [](KelSystem& k) { k.AddLives(-10); }, 0, 30, 0},
        {"free gold near the int32 edge", [](KelSystem& k) { k.AddLives(std::numeric_limits<std::int32_t>::max()); }, 1000, 30, 0},
        {"bought gold stops at 0 and the spend is tracked", [](KelSystem& k) { k.AddLivesPlus(-50, false, 50); }, 3, 0, 50},
        {"an overwrite stores the value as given", [](KelSystem& k) { k.AddLivesPlus(-5, true, 0); }, 3, -5, 0},
        {"bought gold saturates", [](KelSystem& k) { k.AddLivesPlus(std::numeric_limits<std::int32_t>::max(), false, 0); },
         3, std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const auto& c : cases) {
        // Removes the keys of the previous case and saves the removal, so a key found after the
        // restart was written by this case.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        profile().lives = 3;
        profile().livesPlus = 30;
        system->totalGoldUsed = 0;
        c.change(*system);
        EXPECT_EQ(profile().lives, c.lives) << c.name;
        EXPECT_EQ(profile().livesPlus, c.livesPlus) << c.name;
        EXPECT_EQ(system->totalGoldUsed, c.goldUsed) << c.name;
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u) << c.name;
        RestartStore();
        // An operation on one kind of gold need not write the other's key, so a balance is
        // compared only where its key exists.
        if (PlayerPrefs::HasKey("lives")) {
            EXPECT_EQ(PlayerPrefs::GetInt("lives"), c.lives) << c.name;
        }
        if (PlayerPrefs::HasKey("livesPlus")) {
            EXPECT_EQ(PlayerPrefs::GetInt("livesPlus"), c.livesPlus) << c.name;
        }
    }
}

TEST_F(CurrencyTest, GoldSpentAddsToTheStoredTotal) {
    // The spend must build on the stored value: 70 + 5 = 75. Adding to the new system's field
    // alone would replace the stored 70 with a smaller total.
    PlayerPrefs::SetInt("totalGoldUsed", 70);
    PlayerPrefs::Save();
    system = MakeSystem(); // a new start: the field knows nothing of the stored total yet
    system->AddLivesPlus(-5, false, 5);
    EXPECT_EQ(system->totalGoldUsed, 75);
    EXPECT_EQ(PlayerPrefs::GetInt("totalGoldUsed"), 75);
    EXPECT_EQ(system->GetTotalGoldUsed(), 75);
}

TEST_F(CurrencyTest, GrenadesAndAidKitsAreStoredAtEveryUpdate) {
    profile_test::RaiseCounter grenades, aid;
    grenades.Watch(system->GrenadesCountChange);
    aid.Watch(system->AidKitCountChange);
    system->UpdateGrenades(3);
    system->UpdateGrenades(-1);
    system->UpdateAidKit(2);
    EXPECT_EQ(system->grenadesCount(), 2);
    EXPECT_EQ(system->aidKitCount(), 2);
    EXPECT_EQ(grenades.count, 2);
    EXPECT_EQ(aid.count, 1);
    EXPECT_TRUE(system->isGameResourceChanged);
    // The counts are read again after the restart to show that the updates reached the store and
    // not just the fields.
    RestartStore();
    EXPECT_EQ(PlayerPrefs::GetInt("grenadesCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("aidKitCount"), 2);
    // One more grenade at the int32 maximum must leave the count there and not wrap it to a
    // negative number.
    system->set_grenadesCount(std::numeric_limits<std::int32_t>::max());
    system->UpdateGrenades(1);
    EXPECT_EQ(system->grenadesCount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CurrencyTest, EveryOperationReachesItsCallbackList) {
    struct Case {
        const char* name;
        // A pointer to member, so one loop can watch a different list of the same system in each
        // case.
        CallbackList KelSystem::*list;
        std::function<void(KelSystem&)> operation;
    } cases[] = {
        {"coins", &KelSystem::PaymoneyChange, [](KelSystem& k) { k.set_payMoney(4); }},
        {"quiet coins", &KelSystem::PaymoneyChangeInvi, [](KelSystem& k) { k.AddPayMoneyInvi(4); }},
        {"pumpkins", &KelSystem::HalloweenPumpkin2016Change, [](KelSystem& k) { k.AddHalloweenPumpkin2016(2); }},
        {"aid kits", &KelSystem::AidKitCountChange, [](KelSystem& k) { k.UpdateAidKit(1); }},
        {"level", &KelSystem::LevelChange, [](KelSystem& k) { k.set_level(2); }},
        {"experience", &KelSystem::XPChange, [](KelSystem& k) { k.set_XP(30); }},
        {"skulls", &KelSystem::CurrSkullChange, [](KelSystem& k) { k.set_currSkull(3); }},
        {"quest complete", &KelSystem::QuestComplete, [](KelSystem& k) { k.CallQuestComplete(); }},
        {"daily reset", &KelSystem::ResetDailyQuest, [](KelSystem& k) { k.CallResetDailyQuest(); }},
        {"event reset", &KelSystem::ResetEventQuest, [](KelSystem& k) { k.CallResetEventQuest(); }},
        {"daily unlock", &KelSystem::UnlockDailyQuest, [](KelSystem& k) { k.CallUnlockDailyQuest(); }},
        {"achievement", &KelSystem::AchievementComplete, [](KelSystem& k) { k.CallAchievementComplete(); }},
        {"game data", &KelSystem::DoneToLoadGameData, [](KelSystem& k) { k.CallDoneToLoadGameData(); }},
        {"boosts", &KelSystem::InventoryBoostItemChange, [](KelSystem& k) { k.CallInventoryBoostItemChange(); }},
        {"first endless", &KelSystem::FirstEndlessMission, [](KelSystem& k) { k.CallFirstEndlessMissionComplete(); }},
    };
    for (const auto& c : cases) {
        profile_test::RaiseCounter counter;
        auto token = counter.Watch(system->*c.list);
        c.operation(*system);
        EXPECT_EQ(counter.count, 1) << c.name;
        (system->*c.list).Remove(token);
        // The operation runs again with the token removed. A count still at 1 shows that the
        // removal took effect on the same list the first call raised.
        c.operation(*system);
        EXPECT_EQ(counter.count, 1) << c.name << " after removal";
    }

    // Three lists write to one string, so the check covers the order in which OnChangeAllData
    // raises them as well as the fact that it does.
    std::string order;
    system->GamemoneyChange.Add([&] { order += "cash "; });
    system->PaymoneyChange.Add([&] { order += "coins "; });
    system->LevelChange.Add([&] { order += "level"; });
    system->OnChangeAllData();
    EXPECT_EQ(order, "cash coins level");
}
