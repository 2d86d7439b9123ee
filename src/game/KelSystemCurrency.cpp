// Cash, coins, gold, pumpkins, grenades, aid kits and gift codes: each change goes through here with its bound,
// its save rule and its notification.
#include <algorithm>

#include "campaign/DailyQuestManager.h"
#include "campaign/QuestManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "foundation/bus/BusMessages.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
// Applies changes to the player's currencies and consumables in userData. An adder works out a
// bounded value, stores it directly or through a setter that raises the matching event, and then
// marks the change for saving with isGameResourceChanged, saves at once, or does both. Free and
// bought gold (lives and livesPlus) go straight to PlayerPrefs and commit, while pumpkins and the
// Invi variants only set the flag. Lifetime sums are kept beside the balances and count separately
// from them.
constexpr std::int32_t kMaxFreeGold = 1000;
constexpr std::size_t kMaxUsedGiftCodes = 100;

// Lifetime sums only grow; they stop at the int32 maximum the store can hold rather than wrapping.
std::int32_t AddSaturated(std::int32_t total, std::int64_t gain) {
    return dg::ClampToInt32(dg::SatAdd(static_cast<std::int64_t>(total), gain));
}
} // namespace

// A negative value leaves the cash as it was, but the event is raised either way.
void KelSystem::set_gameMoney(std::int64_t value) {
    if (value >= 0) userData->gameMoneyLong = value;
    GamemoneyChange.Raise();
}

// A debit larger than the cash is dropped whole, not cut to what is there: with 100 held, -150
// leaves 100 and posts nothing, while -100 leaves 0. The caller gets no result back, so it must
// check the price first, as UpgradeGun does.
void KelSystem::AddGameMoney(std::int64_t value) {
    std::int64_t cash = userData->gameMoneyLong;
    bool changes = value > 0 || (value < 0 && dg::SatAdd(cash, value) >= 0);
    if (changes) {
        set_gameMoney(dg::SatAdd(cash, value));
        isGameResourceChanged = true;
        if (value > 0) gameMoneyTotal = AddSaturated(gameMoneyTotal, value);
        if (eventBus) eventBus->Post(EventBus::DataChangedEvent(EventBus::DataChangedEvent::ChangedReason::GameMoney));
    }
    // The stored cash is rewritten even when nothing changed, as the game always did.
    SaveGameMoney();
}

// Writes the field past set_gameMoney, so GamemoneyChange stays silent and only the Invi event is
// raised.
void KelSystem::AddGameMoneyInvi(std::int64_t value) {
    userData->gameMoneyLong = dg::SatAdd(userData->gameMoneyLong, value);
    if (value > 0) gameMoneyTotal = AddSaturated(gameMoneyTotal, value);
    GamemoneyChangeInvi.Raise();
    if (QuestManager* quests = QuestManager::instance())
        quests->Counter(QuestType::GameMoney, -1, dg::ClampToInt32(value));
    isGameResourceChanged = true;
}

void KelSystem::set_payMoney(std::int32_t value) {
    userData->payMoney = value;
    PaymoneyChange.Raise();
}

void KelSystem::AddPayMoneyInvi(std::int32_t value) {
    userData->payMoney = dg::SatAdd(userData->payMoney, value);
    // Only gains count toward the daily quest; a spend of 50 is passed on as 0, not -50.
    if (DailyQuestManager* daily = DailyQuestManager::instance()) daily->Counter(DailyQuestType::MakeGold, std::max(0, value));
    isGameResourceChanged = true;
    PaymoneyChangeInvi.Raise();
}

// The sum is formed in 64 bits and then held between 0 and 1000: 990 plus 20 gives 1000, and 30
// minus 50 gives 0. BuyGun relies on that floor when it charges a full price here. The second
// argument is ignored.
void KelSystem::AddLives(std::int32_t value, std::int32_t) {
    std::int64_t lives = static_cast<std::int64_t>(userData->lives) + value;
    userData->lives = static_cast<std::int32_t>(std::clamp<std::int64_t>(lives, 0, kMaxFreeGold));
    SaveLives();
}

// With overwrite the value replaces the balance; otherwise it is added and the result stops at 0
// and at the int32 maximum. The spent total follows goldSpentTracking alone, so a debit passed
// with 0 there does not raise it.
void KelSystem::AddLivesPlus(std::int32_t value, bool overwrite, std::int32_t goldSpentTracking) {
    if (overwrite) {
        userData->livesPlus = value;
    } else {
        std::int64_t gold = static_cast<std::int64_t>(userData->livesPlus) + value;
        userData->livesPlus = dg::ClampToInt32(std::max<std::int64_t>(gold, 0));
    }
    // Add to the stored total, not to whatever this session happened to hold.
    if (goldSpentTracking > 0) totalGoldUsed = AddSaturated(GetTotalGoldUsed(), goldSpentTracking);
    SaveLivePlus();
}

void KelSystem::SaveLives() {
    dg::PlayerPrefs::SetInt("lives", userData->lives);
    Commit();
}

void KelSystem::SaveLivePlus() {
    dg::PlayerPrefs::SetInt("livesPlus", userData->livesPlus);
    dg::PlayerPrefs::SetInt("totalGoldUsed", totalGoldUsed);
    Commit();
}

// The stored total replaces the member whenever the key exists; before the first save the member
// is returned as it stands.
std::int32_t KelSystem::GetTotalGoldUsed() {
    if (dg::PlayerPrefs::HasKey("totalGoldUsed")) totalGoldUsed = dg::PlayerPrefs::GetInt("totalGoldUsed");
    return totalGoldUsed;
}

void KelSystem::set_halloweenPumpkin2016(std::int32_t value) {
    userData->halloweenPumpkin2016 = value;
    HalloweenPumpkin2016Change.Raise();
}

void KelSystem::AddHalloweenPumpkin2016(std::int32_t value) {
    if (value == 0) return;
    std::int64_t next = static_cast<std::int64_t>(userData->halloweenPumpkin2016) + value;
    // A spend beyond the balance is refused whole: with 5 held, -8 changes nothing and raises
    // nothing. A gain is let through even if the balance was negative and stays so.
    if (value < 0 && next < 0) return;
    set_halloweenPumpkin2016(dg::ClampToInt32(next));
    isGameResourceChanged = true;
}

void KelSystem::set_grenadesCount(std::int32_t value) {
    userData->grenadesCount = value;
    GrenadesCountChange.Raise();
}

void KelSystem::UpdateGrenades(std::int32_t value) {
    set_grenadesCount(dg::SatAdd(userData->grenadesCount, value));
    isGameResourceChanged = true;
    SaveGrenades();
}

void KelSystem::set_aidKitCount(std::int32_t value) {
    userData->aidKitCount = value;
    AidKitCountChange.Raise();
}

void KelSystem::UpdateAidKit(std::int32_t value) {
    set_aidKitCount(dg::SatAdd(userData->aidKitCount, value));
    isGameResourceChanged = true;
    SaveAidKit();
}

void KelSystem::OnChangeAllData() {
    GamemoneyChange.Raise();
    PaymoneyChange.Raise();
    LevelChange.Raise();
}

// New codes go to the back, so the front is the oldest. At 100 codes the oldest is dropped to make
// room, and CheckUsedGiftCode no longer finds it. Duplicates are not filtered here.
void KelSystem::AddUsedGiftCode(const std::string& code) {
    auto& codes = userData->usedGiftCode;
    while (codes.size() >= kMaxUsedGiftCodes) codes.erase(codes.begin());
    codes.push_back(code);
}

bool KelSystem::CheckUsedGiftCode(std::string_view code) const {
    const auto& codes = userData->usedGiftCode;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void KelSystem::CallFirstEndlessMissionComplete() {
    if (!FirstEndlessMission.empty()) CDebug::Log("call notify end new icon");
    FirstEndlessMission.Raise();
}

} // namespace KelProject
