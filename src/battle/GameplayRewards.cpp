// Kill and armour rewards, the win test, the end of a battle and the payment of what it earned.
#include <algorithm>

#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/MapZombieGenerator.h"
#include "battle/PlayerController.h"
#include "battle_view/Effect3DManager.h"
#include "battle_view/NewHPController.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/render/RenderSettings.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "foundation/KelDefine.h"
#include "game/BoostItems.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"
#include "zombies/kinds/OBThrowByZombie.h"

namespace KelProject {

namespace {

// The value is fixed at 0 so that SameReward matches cash rows with each other and ExitBattle can
// find the total with getReward(GameMoney, 0). Amounts beyond the int range are clamped.
Gameplay::RewardPtr CashRow(std::int64_t amount) {
    auto row = std::make_shared<Gameplay::Reward>();
    row->typeGift = eTypeLuckyGift::GameMoney;
    row->Type = static_cast<std::uint8_t>(eTypeLuckyGift::GameMoney);
    row->value = 0;
    row->number = dg::ClampToInt32(amount);
    return row;
}

// The number is left out of the comparison: two boosts of value 1 merge, while boosts of values 1
// and 2 stay separate rows.
bool SameReward(const Gameplay::Reward& a, const Gameplay::Reward& b) {
    return a.typeGift == b.typeGift && a.value == b.value;
}

// Merges a row into a list: the amounts of the same kind add up (saturating). Answers the row that now holds it.
Gameplay::RewardPtr MergeInto(std::vector<Gameplay::RewardPtr>& list, const Gameplay::RewardPtr& row) {
    for (const auto& have : list) {
        if (have && SameReward(*have, *row)) {
            // The sum is taken in 64 bits before clamping, since two large ints could overflow.
            have->number = dg::ClampToInt32(std::int64_t{have->number} + row->number);
            return have;
        }
    }
    // The first row of a kind is stored itself, not copied. Later merges and DoubleTotalReward
    // change the caller's object too, so a row must not be handed to two lists that should count
    // separately.
    list.push_back(row);
    return row;
}

} // namespace

// Answers the live row of the list, or null when nothing of that kind was earned.
Gameplay::RewardPtr Gameplay::getReward(eTypeLuckyGift typeGift, std::int32_t value) const {
    for (const auto& row : totalReward)
        if (row && row->typeGift == typeGift && row->value == value) return row;
    return nullptr;
}

void Gameplay::AddTotalReward(const RewardPtr& row) {
    if (!row) return;
    RewardPtr holder = MergeInto(totalReward, row);
    // The event carries the merged row, that is the total so far: with 100 held and 50 added,
    // listeners see 150. The wave and item lists post nothing.
    peGift.value(holder);
    if (eventBus) eventBus->Post(peGift);
}

void Gameplay::AddWaveReward(const RewardPtr& row) {
    if (row) MergeInto(waveRewards, row);
}

void Gameplay::AddItemDrop(const RewardPtr& row) {
    if (row) MergeInto(itemDrops, row);
}

std::int32_t Gameplay::GetWaveRewardPermanentBoost(std::int32_t kind) const {
    // The first match is the whole amount, because MergeInto keeps one row per kind and value.
    for (const auto& row : waveRewards)
        if (row && row->typeGift == eTypeLuckyGift::Boost && row->value == kind) return row->number;
    return 0;
}

void Gameplay::DoubleTotalReward() {
    for (const auto& row : totalReward)
        if (row) row->number = dg::ClampToInt32(std::int64_t{row->number} * 2);
}

// ---- kills ---------------------------------------------------------------------------------------------------

void Gameplay::OnZombieEvent(ZombieEvent& message) {
    // Two reasons pay: broken armour gives its total hit points as cash, and a death gives the
    // zombie's starting hit points times a factor for head shots and multiple kills. Both go
    // through AddTotalReward.
    ZombieBase* zombie = message.zombie.get();
    if (!zombie) return;
    KelSystem* system = KelSystem::instance.get();
    if (message.reason == ZombieEvent::Reason::BrokenAmmor) {
        std::int64_t hp = message.equip ? message.equip->totalHp : 0;
        giftHelper = CashRow(hp);
        AddTotalReward(giftHelper);
        if (Effect3DManager* texts = Effect3DManager::instance.get()) {
            dg::Color armour = system ? system->getColor(static_cast<std::int32_t>(KelSystem::ColorIndex::CASH_ARMOR))
                                      : dg::Color(0.5f, 0.8f, 1.f, 1.f);
            texts->spawnIngameCash(zombie->getTopPosition() + dg::Vector3{0.f, 0.3f, 0.f}, dg::ClampToInt32(hp), 1, 0,
                                   true, false, armour);
        }
        return;
    }
    if (message.reason != ZombieEvent::Reason::Dead) return;

    // The configured type wins over the zombie's own, which serves when the info or its config is
    // absent.
    ZombieModel model = zombie->zombieInfo && zombie->zombieInfo->zombieConfig ? zombie->zombieInfo->zombieConfig->type
                                                                                 : zombie->zombieType();
    // A skill has no aimed part to judge by, so a Toad or Boomer killed by one gets a head shot by
    // chance. Other models need a real hit on the head.
    bool headShot = message.hitPart == ZombiePart::Head;
    if (!headShot && message.hitType != Skill_Type::None && (model == ZombieModel::Toad || model == ZombieModel::Boomer))
        headShot = dg::Random::Value() <= (system ? system->getPercentHeadShot() : 0.f);
    if (system) ++system->zomebie_in_levels;
    if (headShot) {
        if (system) ++system->head_shot;
        ++countZombieHeadShotKillCombo;
        // misspart is a bit mask of ZombiePart values; the eyes are switched off only while the
        // head is still there.
        if ((zombie->misspart & static_cast<std::int32_t>(ZombiePart::Head)) == 0) zombie->setEyes(false);
    } else {
        // One body kill ends the run of head shots, so the next head shot counts as the first
        // again.
        countZombieHeadShotKillCombo = 0;
        ++deadByShotBody;
    }

    GunController* gun = system && system->player ? system->player->gun.get() : nullptr;
    // Without a gun, or with a normal one, each kill starts the count at 1 and never earns the
    // multiple-kill bonus. The same holds for kills by the Fire skill. For other guns the kills
    // add up, stopping at UINT16_MAX.
    bool singleKillGun = !gun || gun->gunType() == GunType::Normal;
    if (singleKillGun || message.hitType == Skill_Type::Fire) countZBDeadAtOneShot = 1;
    else if (countZBDeadAtOneShot < UINT16_MAX) ++countZBDeadAtOneShot;
    CountZBDeadAtOneReload = dg::SatAdd(CountZBDeadAtOneReload, 1);

    std::int64_t factor;
    std::int32_t combo;
    // A head shot on one of these pays ten times the hit points, whatever the run of head shots
    // is.
    bool special = model == ZombieModel::Dog || model == ZombieModel::Desmodus ||
                   (model == ZombieModel::Toad && zombie->isOnAir()) || zombie->isAppearing();
    if (headShot && special) {
        factor = 10;
        combo = 4;
    } else {
        // The run already includes this kill. The first head shot pays double, the second triple,
        // the third and later ones four times; a body kill pays the plain hit points. The combo
        // number goes only to the cash text.
        std::int32_t n = countZombieHeadShotKillCombo;
        if (n >= 3) {
            factor = 4;
            combo = 3;
        } else if (n >= 1) {
            factor = n + 1;
            combo = n;
        } else {
            factor = 1;
            combo = 0;
        }
    }
    bool multiKill = countZBDeadAtOneShot > 1;
    // The second kill of a shot doubles the factor, the third takes it times 4, the fourth times
    // 6. A count of 1 would give 0, hence the condition. A third head shot in a row that is also
    // the shot's third kill has factor 4 * 4 = 16, so 100 hit points pay 1600.
    if (multiKill) factor *= 2 * std::int64_t{countZBDeadAtOneShot} - 2;
    // Hit points can be the largest int (a traveller without a limit), so the product is taken in 64 bits.
    giftHelper = CashRow(dg::SatMul(factor, std::int64_t{zombie->totalHPAtStart()}));
    AddTotalReward(giftHelper);
    if (Effect3DManager* texts = Effect3DManager::instance.get())
        texts->spawnIngameCash(zombie->getTopPosition(), zombie->totalHPAtStart(), dg::ClampToInt32(factor), combo,
                               model != ZombieModel::CrawlCeiling, multiKill);
}

// The flag, the count and the list are brought up to date first, because the win test at the end
// reads the first two.
void Gameplay::ReallyDead(ZombieBase& zombie) {
    if (zombie.IsBoss()) isKilledBoss = true;
    currZombieAlive = std::max(0, currZombieAlive - 1);
    auto it = std::find_if(zombies.begin(), zombies.end(), [&](const dg::Ref<ZombieBase>& z) { return z.get() == &zombie; });
    if (it != zombies.end()) zombies.erase(it);
    if (willWinThisMatch()) SetExitBattle(1, 1.f);
}

bool Gameplay::willWinThisMatch() const {
    MapZombieGenerator* g = generator.get();
    // An empty field wins only once the generator has reached its end, so a pause between waves
    // does not end the battle. A killed boss wins at once, even with other zombies alive.
    return (currZombieAlive <= 0 && g && g->isReachEnd()) || isKilledBoss;
}

void Gameplay::ZombieDestroyed(ZombieBase& zombie) {
    // This count is separate from currZombieAlive, and no win test follows here: the boss flag
    // takes effect at the next call of willWinThisMatch.
    currZombieActive = std::max(0, currZombieActive - 1);
    if (currBattle && currBattle->bossID != 0 && zombie.IsBoss()) {
        // The boss achievements come with the achievements; the win needs only the flag.
        isKilledBoss = true;
    }
}

void Gameplay::onPlayerEvent(EventBus::PlayerEvent& message) {
    if (message.reason == EventBus::PlayerEvent::Reason::Dead) SetExitBattle(-1, 0.1f);
}

// ---- the end -------------------------------------------------------------------------------------------------

void Gameplay::SetExitBattle(std::int32_t result, float delay) {
    // The delayed ExitBattle takes no arguments, so the result waits in KelSystem. If this method
    // is called again before the delay ends, the later result is the one read.
    if (KelSystem* system = KelSystem::instance.get()) system->set_BattleResult(result);
    // Keeps the fog density of this moment, 0 with fog off, and restarts the fog clock.
    lastFog = fogOn ? fogDensity : 0.f;
    fogTime = 0.f;
    Invoke("ExitBattle", delay);
}

void Gameplay::ExitBattle() {
    KelSystem* system = KelSystem::instance.get();
    ExitBattle(system ? system->BattleResult() : 0, true);
}

void Gameplay::ExitBattle(std::int32_t result, bool raiseEvent) {
    KelSystem* system = KelSystem::instance.get();
    // isGameEnded lets the end run once: of several pending exits, such as two zombies dying after
    // the boss, only the first gets past this line.
    if (!system || system->isGameEnded) return;
    CDebug::Log(" +++++++++++++++++++++++++++++++++++++++++++++ ExitBattle "
                "++++++++++++++++++++++++++++++++++++++++++++++++ ");
    std::int32_t battleId = currBattle ? currBattle->battleInfoID : currMission.battleInfoID;
    system->isHoldPauseButton = false;
    // Kept before the reset below, because the endless test further down may still need it.
    MissionType played = system->missiontype;
    system->missiontype = MissionType::Normal;
    system->lastBattlePlayed = battleId;
    system->moneyWillGet = 0;
    if (system->player) system->player->gameObject()->SetActive(false);
    // True only for a win in a battle whose stored value is still below 1.
    system->isNewBattle = system->userData->getBattleValue(battleId) < 1 && result > 0;
    system->isGameEnded = true;
    system->set_BattleResult(result);
    if (SoundManager* sounds = SoundManager::instance()) sounds->StopSoundBack();
    system->userData->playBatleTime = dg::SatAdd(system->userData->playBatleTime, 1);
    StopAllCoroutines();
    spawnLoops.clear();
    if (system->player) system->player->StopAllCoroutines();
    OBThrowByZombie::ClearTweener(); // nothing thrown lands after the end
    if (NewHPController* bars = NewHPController::Instance.get()) bars->DespawnAll();
    system->dam_received = system->player ? system->player->dameTake : 0;

    MapZombieGenerator* g = generator.get();
    // Without a generator the location is looked up by battle id. If that finds none either, the
    // mission type decides whether the battle was endless.
    MapZombieLocation* location = g ? g->getDefendLocation().get() : MapZombieGenerator::GetLevel(battleId);
    bool endless = location ? location->isEndless() : played == MissionType::Endless;
    // An endless battle keeps its rewards whatever the result, and its cash is scaled by the time
    // survived. Ten seconds or less round to a multiplier of 0, so applyAllGift then pays no cash.
    if (endless) {
        // Time survived in steps of 20 s, halves to the even neighbour (50 s gives 2, 70 s gives 4).
        system->CashMultiplier = static_cast<float>(dg::RoundHalfEven(system->mapPlayingTime / 20.f));
    } else if (result < 1) {
        // A lost battle that is not endless pays nothing, coins and items included.
        totalReward.clear();
    } else if (RewardPtr cash = getReward(eTypeLuckyGift::GameMoney, 0)) {
        system->moneyWillGet = cash->number;
        // Clears one bit and leaves the others, so 7 becomes 3.
        if (cash->number < KelSystem::cashToReach) system->flagAchievement &= ~4;
    } else if (KelSystem::cashToReach > 0) {
        // A win that paid nothing cannot have reached a target above nothing.
        system->flagAchievement &= ~4;
    }
    // This must come after the cash test, as it sets all three bits again for the base levels.
    if (battleId == KelDefine::BASE_LEVEL_ID || battleId == KelDefine::BASE_LEVEL_ID_City2)
        system->flagAchievement = 7;
    // Posted last, so that listeners find the result, the money and the flags already settled.
    if (raiseEvent && system->eventBus) {
        EventBus::GameEvent end(EventBus::GameEvent::State::BattleEnd, battleId);
        end.result = system->BattleResult();
        system->eventBus->Post(end);
    }
}

void Gameplay::Save() {
    MapZombieGenerator* g = generator ? generator.get() : MapZombieGenerator::instance.get();
    std::int32_t battleId = currBattle ? currBattle->battleInfoID : currMission.battleInfoID;
    // The result is stored only under an id that has a map location; otherwise the error is logged
    // and the talk is still reset.
    if (g && MapZombieGenerator::GetLevel(battleId)) g->SaveBattle(battleId, true);
    else dg::Debug::LogError("Battle " + std::to_string(battleId) + " is no map location; its result is not stored");
    if (KelSystem* system = KelSystem::instance.get()) system->set_CurrentTalking(0);
}

void Gameplay::applyAllGift() {
    // The records are cleared before the system is looked up, so without one they read 0 and not
    // the amounts of an earlier battle.
    recordGolds = 0;
    recordCashes = 0;
    KelSystem* system = KelSystem::instance.get();
    if (!system) return;
    bool won = system->BattleResult() > 0;
    for (const auto& row : totalReward) {
        if (!row || row->number < 1) continue;
        switch (row->typeGift) {
        case eTypeLuckyGift::GameMoney: {
            // The fraction is cut off and the row takes the amount really paid, so the record
            // matches it: 250 cash with a multiplier of 4 becomes 1000. The product is taken in
            // double because a float cannot hold every large int exactly.
            row->number = dg::FloatToIntTrunc(static_cast<double>(system->CashMultiplier) * row->number);
            system->AddGameMoneyInvi(row->number);
            recordCashes = dg::SatAdd(recordCashes, row->number);
            break;
        }
        case eTypeLuckyGift::PayMoney: {
            // Coins ignore CashMultiplier. After a loss only percentLoseReward percent are paid,
            // rounded down: 30 percent of 25 coins is 7. ExitBattle has already dropped the rows
            // of a lost battle that is not endless, so this mostly concerns endless ones.
            std::int32_t coins = won ? row->number
                                     : dg::FloatToIntTrunc(static_cast<double>(system->percentLoseReward) / 100.0 *
                                                           row->number);
            system->AddPayMoneyInvi(coins);
            recordGolds = dg::SatAdd(recordGolds, coins);
            break;
        }
        case eTypeLuckyGift::Consumable:
            // Value 1 is aid kits and 0 is grenades; a row with another value pays nothing.
            if (row->value == 1) system->set_aidKitCount(dg::SatAdd(system->aidKitCount(), row->number));
            else if (row->value == 0) system->set_grenadesCount(dg::SatAdd(system->grenadesCount(), row->number));
            break;
        case eTypeLuckyGift::Boost:
            // Values 0 to 2 are added as ordinary boosts, 3 and 4 as trial ones.
            switch (row->value) {
            case 0: system->AddBoostItems(BoostItems::IncreaseDamage50, row->number); break;
            case 1: system->AddBoostItems(BoostItems::DoubleFatalRate, row->number); break;
            case 2: system->AddBoostItems(BoostItems::IncreaseFireSpeed30, row->number); break;
            case 3: system->AddBoostItemTrial(BoostItems::NeverReload, row->number); break;
            case 4: system->AddBoostItemTrial(BoostItems::NoLimitBullet, row->number); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    system->isGameResourceChanged = true;
    // Emptied before saving, so a second call pays nothing, though it sets both records back to 0.
    totalReward.clear();
    system->SaveGame();
    dg::Debug::Log("Battle rewards paid: cash " + std::to_string(recordCashes) + ", coins " +
                   std::to_string(recordGolds));
}

void Gameplay::setWinCheat() {
    if (!dg::Build::IsDevelopment()) return;
    totalReward.clear();
    // A single cash row of exactly the target amount keeps ExitBattle from clearing the cash bit,
    // as it tests for less than the target.
    AddTotalReward(CashRow(KelSystem::cashToReach));
    KelSystem::skipLastHit = true;
    SetExitBattle(1, 0.1f);
    KelSystem::skipLastHit = false;
}

} // namespace KelProject
