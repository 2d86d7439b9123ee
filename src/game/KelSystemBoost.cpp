// Boosts: four permanent ones that can also be tried for some plays or for a time, and four consumables counted
// by amount. A small monitor record goes to the store while offline, and a per-boost tracking log waits for a
// caller that opens it.
#include <array>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
using IntMap = OrderedMap<std::int32_t, std::int32_t>;

// BoostName indexes this list with the boost's numeric value, so the order must follow the enum.
// The names also go into stored records and the BoostProblem_ keys, so renaming one changes what
// is written there.
constexpr std::array<std::string_view, 8> kBoostNames = {"NoLimitBullet", "NeverReload", "IncreaseDamage50",
                                                        "IncreaseFireSpeed30", "DoubleGold", "DoubleXP",
                                                        "DoubleFatalRate", "NeverRepair"};
// The permanent boosts the tracking log follows, in the order its checks walk them.
constexpr std::array<BoostItems, 4> kTrackedBoosts = {BoostItems::NeverReload, BoostItems::NeverRepair,
                                                      BoostItems::NoLimitBullet, BoostItems::DoubleGold};
// Item ids for boosts start here: id 12 minus 10 is boost value 2.
constexpr std::int32_t kFirstBoostItemId = 10;

std::int32_t Key(BoostItems boost) { return static_cast<std::int32_t>(boost); }

// A missing entry and a stored 0 read the same here. Code that must tell them apart has to ask the
// map with contains.
std::int32_t ValueOr0(const IntMap& map, BoostItems boost) {
    const std::int32_t* value = map.get(Key(boost));
    return value ? *value : 0;
}
} // namespace

std::string KelSystem::BoostName(BoostItems boost) {
    auto n = Key(boost);
    if (n >= 0 && n < static_cast<std::int32_t>(kBoostNames.size())) return std::string(kBoostNames[n]);
    return boost == BoostItems::None ? "None" : boost == BoostItems::Count ? "Count" : std::to_string(n);
}

// Decides which rules a boost follows: these four are owned or not and are never used up, while
// the others are spent by amount. They are the same four as in kTrackedBoosts.
bool KelSystem::IsTrialBoost(BoostItems boost) {
    return boost == BoostItems::NoLimitBullet || boost == BoostItems::NeverReload || boost == BoostItems::DoubleGold ||
           boost == BoostItems::NeverRepair;
}

// Discards whatever the table held and writes an explicit 0 for each boost. The entries matter
// even at zero, because CheckProblemBoostItemWhenLocalSave passes over a boost that has no entry.
void KelSystem::InitDefaultBoost(IntMap& table) {
    table = IntMap();
    for (BoostItems kind : {BoostItems::DoubleFatalRate, BoostItems::DoubleGold, BoostItems::DoubleXP,
                            BoostItems::IncreaseDamage50, BoostItems::IncreaseFireSpeed30, BoostItems::NeverReload,
                            BoostItems::NoLimitBullet, BoostItems::NeverRepair})
        table.insert_or_assign(Key(kind), 0);
    for (BoostItems kind : {BoostItems::NeverRepair, BoostItems::DoubleGold, BoostItems::NeverReload,
                            BoostItems::NoLimitBullet})
        SetValueBoostItemToTracker(kind, "D0", 0);
}

// Consumables add up, so 3 plus 5 gives 8, while a permanent boost takes the amount only when it
// is not yet owned. The count saturates instead of wrapping.
void KelSystem::AddBoostItems(BoostItems boost, std::int32_t amount) {
    UserData& u = *userData;
    CDebug::LogY("add boost item: " + BoostName(boost));
    std::int32_t current = ValueOr0(u.inventoryBoostItem, boost);
    // Buying or receiving a boost ends any trial of it.
    u.inventoryBoostItemTrialTime.erase(Key(boost));
    // A timed trial keeps the inventory value at 1, so dropping its end time and reason while
    // leaving that value is what turns the trial into ownership.
    u.inventoryBoostItemTrialReason.erase(Key(boost));
    u.inventoryBoostItemTimeOfPlay.erase(Key(boost));
    if (!IsTrialBoost(boost) || current <= 0) {
        std::int32_t owned = dg::SatAdd(current, amount);
        u.inventoryBoostItem.insert_or_assign(Key(boost), owned);
        SetValueBoostItemToTracker(boost, "D3", owned);
        BoostMonitor_Receive(boost, "BuyBoost");
        InventoryBoostItemChange.Raise();
        isGameResourceChanged = true;
        return;
    }
    // A permanent boost already owned stays as it is, but the receipt is saved at once.
    isGameResourceChanged = true;
    GetValueBoostItemToTracker(boost, "A3", current);
    BoostMonitor_Receive(boost, "BuyWhenTrial");
    SaveGameLocal();
    // The change is already saved, so the flag goes down again here, whereas the branch above
    // leaves it raised.
    isGameResourceChanged = false;
    InventoryBoostItemChange.Raise();
}

// Ids outside the boost range are ignored without a message, so nothing is added for an id below
// 10.
void KelSystem::AddBoostItems(std::int32_t itemID, std::int32_t amount) {
    std::int32_t boost = itemID - kFirstBoostItemId;
    if (boost >= 0 && boost < Key(BoostItems::Count)) AddBoostItems(static_cast<BoostItems>(boost), amount);
}

// Grants plays, not ownership: the inventory value stays untouched and SubBoostTrial spends the
// plays. Grants add up, so 2 plays and then 3 more make 5.
void KelSystem::AddBoostItemTrial(BoostItems boost, std::int32_t amount) {
    if (!IsTrialBoost(boost)) return;
    CDebug::LogY("add boost item trial: " + BoostName(boost));
    auto& plays = userData->inventoryBoostItemTimeOfPlay;
    plays.insert_or_assign(Key(boost), dg::SatAdd(ValueOr0(plays, boost), amount));
    InventoryBoostItemChange.Raise();
    isGameResourceChanged = true;
}

void KelSystem::AddBoostItemTrial(BoostItems boost, std::int32_t day, std::int32_t hour, std::int32_t minute,
                                  std::int32_t reason) {
    UserData& u = *userData;
    // A running timed trial also reads as owned, so a second grant is dropped and neither extends
    // the trial nor replaces its reason.
    if (ValueOr0(u.inventoryBoostItem, boost) > 0) {
        CDebug::Log("Have item: " + BoostName(boost) + ", no need trial now");
        return;
    }
    if (!IsTrialBoost(boost)) return;
    // From here the boost counts as owned for CheckHaveBoostItems and SubBoostItems. Only the
    // entry in the trial time map tells it from a bought one.
    u.inventoryBoostItem.insert_or_assign(Key(boost), 1);
    SetValueBoostItemToTracker(boost, "D1", 1);
    dg::TimeSpan length = dg::TimeSpan::FromDays(day) + dg::TimeSpan::FromHours(hour) +
                          dg::TimeSpan::FromMinutes(minute);
    // Stores the moment the trial ends, as local clock ticks, not its length. One day, 2 hours and
    // 30 minutes put it 26.5 hours from now.
    u.inventoryBoostItemTrialTime.insert_or_assign(Key(boost), (dg::Clock::Current()->NowLocal() + length).Ticks());
    u.inventoryBoostItemTrialReason.insert_or_assign(Key(boost), reason);
    CDebug::Log("Trial boost item: " + BoostName(boost));
    BoostMonitor_Receive(boost, "AddTrial");
    InventoryBoostItemChange.Raise();
    isGameResourceChanged = true;
}

// Sets the boost to 0 without checking that a trial was running, so call it only for a boost on
// trial, as a bought one would be taken away too. Trial plays are a separate count and stay.
void KelSystem::EndBoostItemTrial(BoostItems boost, const std::string& desc) {
    UserData& u = *userData;
    u.inventoryBoostItemTrialTime.erase(Key(boost));
    u.inventoryBoostItemTrialReason.erase(Key(boost));
    u.inventoryBoostItem.insert_or_assign(Key(boost), 0);
    isGameResourceChanged = true;
    SetValueBoostItemToTracker(boost, "D2" + desc, 0);
    BoostMonitor_Remove(boost, "EndTrial_" + desc);
    SaveGameLocal();
    isGameResourceChanged = false;
    InventoryBoostItemChange.Raise();
}

// Returns whether the boost may be used, and on false nothing has been spent. A permanent boost
// that is not owned falls back to its trial plays.
bool KelSystem::SubBoostItems(BoostItems boost, std::int32_t amount) {
    UserData& u = *userData;
    std::int32_t current = ValueOr0(u.inventoryBoostItem, boost);
    if (IsTrialBoost(boost)) {
        if (current <= 0) return SubBoostTrial(boost, amount);
        // An owned permanent boost is never used up.
        GetValueBoostItemToTracker(boost, "A4", current);
        return true;
    }
    // Worked out in 64 bits so the subtraction cannot overflow before the check. With 3 in stock,
    // taking 3 leaves 0 and succeeds, while taking 5 gives -2 and is refused.
    std::int64_t left = static_cast<std::int64_t>(current) - amount;
    if (left < 0) return false;
    u.inventoryBoostItem.insert_or_assign(Key(boost), static_cast<std::int32_t>(left));
    BoostMonitor_Remove(boost, "SubBoostItems_" + std::to_string(amount) + "_" + std::to_string(left));
    InventoryBoostItemChange.Raise();
    return true;
}

// All or nothing: when fewer plays remain than asked for, none are taken and the result is false.
bool KelSystem::SubBoostTrial(BoostItems boost, std::int32_t amount) {
    CDebug::Log("SubBoostTrial");
    auto& plays = userData->inventoryBoostItemTimeOfPlay;
    std::int64_t left = static_cast<std::int64_t>(ValueOr0(plays, boost)) - amount;
    if (left < 0) return false;
    plays.insert_or_assign(Key(boost), static_cast<std::int32_t>(left));
    InventoryBoostItemChange.Raise();
    CDebug::Log("SubBoostTrial -> true");
    return true;
}

std::int32_t KelSystem::GetTimeOfTrialBoost(BoostItems boost) const {
    return ValueOr0(userData->inventoryBoostItemTimeOfPlay, boost);
}

// True means at least one use is there, so SubBoostItems can still refuse a larger amount. Trial
// plays count only for the permanent boosts.
bool KelSystem::CheckHaveBoostItems(BoostItems boost) const {
    if (ValueOr0(userData->inventoryBoostItem, boost) > 0) return true;
    return IsTrialBoost(boost) && GetTimeOfTrialBoost(boost) > 0;
}

// For a permanent boost a positive value may also come from a timed trial, and trial plays are not
// included.
std::int32_t KelSystem::GetRemainBoostItemValue(BoostItems boost) const {
    return ValueOr0(userData->inventoryBoostItem, boost);
}

// Writes only for permanent boosts and only while offline, such as "NeverReload;BuyBoost". The key
// is shared by all boosts, so it holds just the latest receipt.
void KelSystem::BoostMonitor_Receive(BoostItems boost, const std::string& reason) {
    if (!IsTrialBoost(boost) || isNetworkAvailable) return;
    dg::PlayerPrefs::SetString("BoostMonitorRC_", BoostName(boost) + ";" + reason);
}

void KelSystem::BoostMonitor_Remove(BoostItems boost, const std::string& reason) {
    if (!IsTrialBoost(boost) || isNetworkAvailable) return;
    dg::PlayerPrefs::SetString("BoostMonitorRM_", BoostName(boost) + ";" + reason);
}

// Opens a log for each permanent boost now held, and until then the tracker calls for that boost
// do nothing. A log already open is kept with its first origin and its entries. The IS part tells
// whether the boost was on a timed trial at that moment.
void KelSystem::LoadBoostItemToTracker(const std::string& origin) {
    for (BoostItems boost : kTrackedBoosts) {
        if (GetRemainBoostItemValue(boost) <= 0 || inventoryLoggers.contains(Key(boost))) continue;
        bool timed = userData->inventoryBoostItemTrialTime.contains(Key(boost));
        inventoryLoggers.insert_or_assign(Key(boost), "S:" + BoostName(boost) + ";" + origin + ";IS:" +
                                                          (timed ? "True" : "False") + ";");
    }
}

// Adds an entry such as "S:D3:1;" to an open log. Reads are marked with G instead, so the log
// shows in order what was written and what was merely looked up.
void KelSystem::SetValueBoostItemToTracker(BoostItems boost, const std::string& feature, std::int32_t value) {
    if (std::string* log = inventoryLoggers.get(Key(boost)))
        *log += "S:" + feature + ":" + std::to_string(value) + ";";
}

void KelSystem::GetValueBoostItemToTracker(BoostItems boost, const std::string& feature, std::int32_t value) {
    if (std::string* log = inventoryLoggers.get(Key(boost)))
        *log += "G:" + feature + ":" + std::to_string(value) + ";";
}

// Appends the end mark to the stored log itself, so each further call would add another.
// ActionWithBoostProblem erases the log straight after reading it.
std::string KelSystem::GetBoostItemLogFromTracker(BoostItems boost, std::int32_t endValue) {
    std::string* log = inventoryLoggers.get(Key(boost));
    if (!log) return "na";
    *log += "E:" + std::to_string(endValue);
    return *log;
}

// A log is opened only while the boost's value is above zero, so an open log beside a stored 0
// means the boost was held and is now gone. The loop walks the fixed list, not the logs, because
// the handler erases from them.
void KelSystem::CheckProblemBoostItemWhenLocalSave() {
    for (BoostItems boost : kTrackedBoosts)
        if (inventoryLoggers.contains(Key(boost)) && userData->inventoryBoostItem.contains(Key(boost)) &&
            GetRemainBoostItemValue(boost) == 0)
            ActionWithBoostProblem(boost);
}

void KelSystem::ActionWithBoostProblem(BoostItems boost) {
    // The text must be taken before the erase below, which runs online as well. Each case is thus
    // handled once, and LoadBoostItemToTracker can open a new log if the boost is held again.
    std::string log = GetBoostItemLogFromTracker(boost, 0);
    if (!isNetworkAvailable) dg::PlayerPrefs::SetString("BoostProblem_" + BoostName(boost), log);
    inventoryLoggers.erase(Key(boost));
}

} // namespace KelProject
