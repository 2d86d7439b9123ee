// Receiving, trying and using up boosts, and the offline monitor records.
#include "EconomyFixture.h"

namespace economy_test {
namespace {

using KelProject::BoostItems;

// Follows boosts through the profile's maps of owned amounts, trial plays and trial end times, and
// through the monitor text left in PlayerPrefs. The helpers read through the system's getters but
// write straight into the maps, so a test can set up a state without the notifications and records
// that adding a boost may cause. Two kinds behave differently: a permanent boost keeps its amount
// when received again or used, while a consumable stacks and is used up.
class BoostTest : public EconomyTest {
protected:
    std::int32_t Owned(BoostItems b) { return system->GetRemainBoostItemValue(b); }
    std::int32_t Plays(BoostItems b) { return system->GetTimeOfTrialBoost(b); }
    void SetOwned(BoostItems b, std::int32_t n) {
        profile().inventoryBoostItem.insert_or_assign(static_cast<std::int32_t>(b), n);
    }
    void SetPlays(BoostItems b, std::int32_t n) {
        profile().inventoryBoostItemTimeOfPlay.insert_or_assign(static_cast<std::int32_t>(b), n);
    }
};

TEST_F(BoostTest, ReceivingAPermanentBoostEndsItsTrialAndAnOwnedOneStays) {
    profile_test::RaiseCounter changes;
    changes.Watch(system->InventoryBoostItemChange);
    // Trial plays left over from before, which the permanent boost must bring to 0.
    SetPlays(BoostItems::NeverReload, 4);
    system->AddBoostItems(BoostItems::NeverReload, 3);
    EXPECT_EQ(Owned(BoostItems::NeverReload), 3);
    EXPECT_EQ(Plays(BoostItems::NeverReload), 0);
    EXPECT_TRUE(system->isGameResourceChanged);

    // Owned already: the amount holds and the whole save is written at once.
    dg::PlayerPrefs::DeleteKey("svvs");
    system->AddBoostItems(BoostItems::NeverReload, 1);
    EXPECT_EQ(Owned(BoostItems::NeverReload), 3);
    EXPECT_TRUE(dg::PlayerPrefs::HasKey("svvs"));
    EXPECT_FALSE(system->isGameResourceChanged);
    EXPECT_EQ(dg::PlayerPrefs::GetString("BoostMonitorRC_"), "NeverReload;BuyWhenTrial");
    EXPECT_EQ(changes.count, 2);
}

TEST_F(BoostTest, ConsumablesStackAndCannotBeTried) {
    system->AddBoostItems(BoostItems::IncreaseDamage50, 2);
    system->AddBoostItems(BoostItems::IncreaseDamage50, 2);
    EXPECT_EQ(Owned(BoostItems::IncreaseDamage50), 4);
    system->AddBoostItemTrial(BoostItems::IncreaseDamage50, 5);
    EXPECT_EQ(Plays(BoostItems::IncreaseDamage50), 0);
    // This overload takes a plain item number and maps it to a boost.
    system->AddBoostItems(15, 2); // item id 15 is DoubleXP
    EXPECT_EQ(Owned(BoostItems::DoubleXP), 2);
    system->AddBoostItems(18, 2); // past the boosts: nothing
    EXPECT_FALSE(dg::PlayerPrefs::HasKey("BoostMonitorRC_")) << "consumables leave no monitor record";
}

TEST_F(BoostTest, UsingBoostsUp) {
    struct Case {
        const char* name;
        BoostItems boost;
        std::int32_t owned, plays, use;
        bool result;
        std::int32_t ownedAfter, playsAfter;
    };
    // Owned boosts are looked at before trial plays, and a use is granted whole or not at all:
    // with 1 owned, asking for 2 returns false and keeps the 1, while 3 - 2 leaves 1.
    const Case cases[] = {
        {"owned permanent boost never runs out", BoostItems::NoLimitBullet, 1, 0, 1, true, 1, 0},
        {"a trial play is used", BoostItems::NoLimitBullet, 0, 2, 1, true, 0, 1},
        {"no plays left", BoostItems::NoLimitBullet, 0, 0, 1, false, 0, 0},
        {"more than is owned", BoostItems::DoubleXP, 1, 0, 2, false, 1, 0},
        {"a consumable is used", BoostItems::DoubleXP, 3, 0, 2, true, 1, 0},
    };
    for (const Case& c : cases) {
        // Both maps are overwritten for each case, because several cases use the same boost and
        // would otherwise start from the previous result.
        SetOwned(c.boost, c.owned);
        SetPlays(c.boost, c.plays);
        EXPECT_EQ(system->SubBoostItems(c.boost, c.use), c.result) << c.name;
        EXPECT_EQ(Owned(c.boost), c.ownedAfter) << c.name;
        EXPECT_EQ(Plays(c.boost), c.playsAfter) << c.name;
    }
}

TEST_F(BoostTest, TrialsAndTheOfflineMonitor) {
    system->AddBoostItemTrial(BoostItems::NeverReload, 1);
    EXPECT_EQ(Plays(BoostItems::NeverReload), 1);
    EXPECT_TRUE(system->CheckHaveBoostItems(BoostItems::NeverReload));
    EXPECT_FALSE(dg::PlayerPrefs::HasKey("BoostMonitorRC_")) << "trial plays leave no record";

    // The longer overload lends the boost for a time instead of a number of plays: 1 day, 2 hours
    // and 30 minutes, with 7 as the reason. It counts as owned meanwhile, and its end is stored as
    // now plus 26 hours 30 minutes in ticks. The exact comparison relies on the test clock
    // standing still between the call and the check.
    system->AddBoostItemTrial(BoostItems::DoubleGold, 1, 2, 30, 7);
    EXPECT_EQ(Owned(BoostItems::DoubleGold), 1);
    EXPECT_EQ(profile().inventoryBoostItemTrialTime.at(4),
              NowTicks() + (24 + 2) * dg::TimeSpan::TicksPerHour + 30 * dg::TimeSpan::TicksPerMinute);
    EXPECT_EQ(profile().inventoryBoostItemTrialReason.at(4), 7);
    EXPECT_EQ(dg::PlayerPrefs::GetString("BoostMonitorRC_"), "DoubleGold;AddTrial");

    // Ending the trial takes back the owned amount and the end time together. The text passed in
    // becomes the tail of the removal record, which has a key of its own.
    system->EndBoostItemTrial(BoostItems::DoubleGold, "Expired");
    EXPECT_EQ(Owned(BoostItems::DoubleGold), 0);
    EXPECT_FALSE(profile().inventoryBoostItemTrialTime.contains(4));
    EXPECT_EQ(dg::PlayerPrefs::GetString("BoostMonitorRM_"), "DoubleGold;EndTrial_Expired");

    system->isNetworkAvailable = true;
    // The record from the earlier trial is still there unchanged, which shows that an add with the
    // network available does not write over it.
    system->AddBoostItems(BoostItems::DoubleGold, 1);
    EXPECT_EQ(dg::PlayerPrefs::GetString("BoostMonitorRC_"), "DoubleGold;AddTrial") << "online: no record";
}

TEST_F(BoostTest, TheTrackingLogRecordsOnlyOnceOpened) {
    EXPECT_EQ(system->GetBoostItemLogFromTracker(BoostItems::NeverRepair, 0), "na");
    SetOwned(BoostItems::NeverRepair, 1);
    // Opens the log, which answered "na" until now. The set and get calls that follow are appended
    // in call order, as the expected text shows.
    system->LoadBoostItemToTracker("Load");
    system->SetValueBoostItemToTracker(BoostItems::NeverRepair, "D3", 1);
    system->GetValueBoostItemToTracker(BoostItems::NeverRepair, "A4", 1);
    // Written straight to the profile, past the tracker, so the log has no entry of its own for
    // the drop from 1 to 0.
    SetOwned(BoostItems::NeverRepair, 0);
    system->CheckProblemBoostItemWhenLocalSave();
    EXPECT_EQ(dg::PlayerPrefs::GetString("BoostProblem_NeverRepair"), "S:NeverRepair;Load;IS:False;S:D3:1;G:A4:1;E:0");
    EXPECT_FALSE(system->inventoryLoggers.contains(7)) << "the log is closed";
}

} // namespace
} // namespace economy_test
