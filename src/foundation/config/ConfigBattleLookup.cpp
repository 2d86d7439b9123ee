// The battle record's derived data and the lookups shared by the battle and gun-trial battle tables.
#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/util/Numbers.h"
#include "engine/util/Text.h"
#include "foundation/config/ConfigBattle.h"
#include "foundation/config/ConfigManager.h"

namespace KelProject {

namespace {

// Cuts the text at each semicolon and keeps empty parts: "3;5;" gives "3", "5" and "", and an
// empty text gives one empty part. The parts are views into the caller's characters, so those must
// outlive the result.
std::vector<std::string_view> SplitAtSemicolons(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t semicolon = text.find(';');
        parts.push_back(text.substr(0, semicolon));
        if (semicolon == std::string_view::npos) return parts;
        text.remove_prefix(semicolon + 1);
    }
}

// Reads one list part as a 32-bit number, or throws ConfigFormatException. The cell argument only
// names the column in the message, so it has to match the list the part came from.
int GiftNumber(const BattleConfig& battle, const char* cell, std::string_view part) {
    auto value = dg::ParseInt<std::int32_t>(part);
    if (!value)
        throw VorFramework::ConfigFormatException("battle " + std::to_string(battle.battleInfoID) + ": " + cell +
                                                  " part '" + dg::Printable(part, 40) + "' is not a number");
    return *value;
}

bool InUse(const std::vector<std::int32_t>& positions, std::int32_t position) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

} // namespace

// Derives the wave-to-gift-count map from the two text cells, then lowers numberEnvironment in
// place. The map is cleared first, so a second run does not keep waves from earlier text.
void BattleConfig::ParseData() {
    dicNumberGiftInWave.clear();
    // An empty cell lists nothing (records built in code have both cells empty).
    if (!giftInWave.empty()) {
        const auto waves = SplitAtSemicolons(giftInWave);
        // An empty count cell needs its own case, because splitting it would yield one empty part
        // and hand that to GiftNumber.
        const auto counts = numberGiftInWave.empty() ? std::vector<std::string_view>{} : SplitAtSemicolons(numberGiftInWave);
        for (std::size_t i = 0; i < waves.size(); ++i) {
            const int wave = GiftNumber(*this, "giftInWave", waves[i]);
            // The lists pair up by position: waves "2;5;9" with counts "1;3" give 2→1, 5→3 and
            // 9→0. A repeated wave keeps its last count, and surplus counts are never read.
            dicNumberGiftInWave[wave] = i < counts.size() ? GiftNumber(*this, "numberGiftInWave", counts[i]) : 0;
        }
    }
    // A battle cannot place more environment objects than its scene has positions for.
    const auto& positions = ConfigManager::instance().configEnvironmentPosition;
    // The cap applies only if the position table already exists when this runs; otherwise the row
    // keeps its own number.
    if (positions) {
        const std::int32_t available = positions->GetMaxNumberEnvironmentInScence(idPosition);
        if (available < numberEnvironment) numberEnvironment = available;
    }
}

// Resets the row's settings but leaves battleInfoID and dicNumberGiftInWave as they were; the map
// changes only when ParseData runs.
void BattleConfig::setDefault() {
    difficultInfo = 1;
    difficultByLevel = 1;
    suggestGun = 2;
    suggestGunLevel = 0;
    gamemoney = 0;
    paymoney = 0;
    idPosition = 2;
    desID = 0;
    id_NameIconMap = 0;
    bossID = 0;
    type.assign(1, 'A'); // not from a literal: GCC 12 raises a false overlap warning on that in optimised builds
    powDamageReceived = 40;
    numberEnvironment = 0;
    biasHealthZombie = 1;
    biasReward = 1;
    lightmap = 0;
    minbattleonmap = 1;
    HealthStone = 1;
    FuelDamage = 100;
    IDZombiePreview = 0;
    strSetZombie.clear();
    missionID = 1;
    timeRelaxPerWave = 0;
    giftInWave.clear();
    numberGiftInWave.clear();
    PlayerPos = 1;
}

void BattleConfig::PrintDebug() const {
    if (!dg::Build::IsDevelopment()) return;
    auto line = [](const char* name, std::int64_t value) {
        return std::string("--- ") + name + ":" + std::to_string(value) + "\n";
    };
    dg::Debug::Log("BattleConfigRecord:\n" + line("battleInfoID", battleInfoID) + line("difficultInfo", difficultInfo) +
                   line("difficultByLevel", difficultByLevel) + line("suggestGun", suggestGun) +
                   line("suggestGunLevel", suggestGunLevel) + line("idPosition", idPosition) +
                   line("gamemoney", gamemoney) + line("paymoney", paymoney) + line("FuelDamage", FuelDamage) +
                   line("IDZombiePreview", IDZombiePreview));
}

// Drops everything derived from earlier rows before preparing the new ones, so that a reload does
// not serve made battles or patterns of the old table. The difficulty maximum must be set here
// because both list methods clamp against it.
void BattleTableLookups::AfterLoad() {
    dicBattleInfoIDConfigEx.clear();
    listRanBattleInfinity.clear();
    tempCountMap = 0;
    for (const RecordPtr& row : table_.records()) row->ParseData();
    maxDifficuleByLevel = GetMaxDifficultByLevel();
}

// Tries the table's index first, then the battles already made, and only then makes one from a
// random infinity row. moneyGameRewardLimit is read and written only when a battle is made; a
// table row or a remembered battle leaves it alone.
BattleTableLookups::RecordPtr BattleTableLookups::GetConfigByID(std::int32_t battleInfoID,
                                                                std::int32_t& moneyGameRewardLimit,
                                                                dg::SystemRandom& random) {
    if (dg::Build::IsDevelopment()) dg::Debug::Log(logName_);
    if (table_.IsFieldIndexed("battleInfoID"))
        if (auto row = table_.FindRecordByIndex<std::int32_t>("battleInfoID", battleInfoID)) return row;
    // Zero means not counted yet. Negative ids are left out because those rows are patterns for
    // made battles, not battles of the numbered sequence.
    if (tempCountMap == 0)
        tempCountMap = static_cast<std::int32_t>(
            std::count_if(table_.begin(), table_.end(), [](const RecordPtr& r) { return r->battleInfoID >= 0; }));
    if (auto made = dicBattleInfoIDConfigEx.find(battleInfoID); made != dicBattleInfoIDConfigEx.end())
        return made->second;

    RecordPtr pattern = GetAutoInitBattle(random);
    if (!pattern) {
        dg::Debug::LogError(table_.GetName() + ": no battle " + std::to_string(battleInfoID) +
                            " and no infinity row to make one from");
        return nullptr;
    }
    // The changes below go to a clone, since the pattern row stays in the table and can be picked
    // again.
    RecordPtr made = pattern->Clone();
    // With 100 counted rows, battle 103 is 3 steps on. The subtraction is done in 64 bits so that
    // extreme ids cannot overflow it.
    const std::int64_t steps = static_cast<std::int64_t>(battleInfoID) - tempCountMap;
    // Gold grows by GOLD_BATTLE_LOOP per step; the saturating arithmetic and the final clamp keep
    // a huge id from wrapping the 32-bit field.
    made->gamemoney = dg::ClampToInt32(dg::SatAdd(static_cast<std::int64_t>(made->gamemoney),
                                                  dg::SatMul(static_cast<std::int64_t>(GOLD_BATTLE_LOOP), steps)));
    // A zero limit starts as this battle's own gold, so it never cuts the reward.
    // MAX_GOLD_REWARD_IN_BATTLE then acts as the lowest limit allowed, and so must be applied
    // before the gold is capped.
    if (moneyGameRewardLimit == 0) moneyGameRewardLimit = made->gamemoney;
    if (moneyGameRewardLimit < MAX_GOLD_REWARD_IN_BATTLE) moneyGameRewardLimit = MAX_GOLD_REWARD_IN_BATTLE;
    if (made->gamemoney > moneyGameRewardLimit) made->gamemoney = moneyGameRewardLimit;
    made->biasHealthZombie += static_cast<float>(steps);
    if (made->biasHealthZombie <= 0) made->biasHealthZombie = 2147483648.0f;
    made->battleInfoID = battleInfoID;
    // Remembering the battle makes later requests for this id return the same one instead of
    // drawing another pattern.
    dicBattleInfoIDConfigEx[battleInfoID] = made;
    return made;
}

// Collects the rows with negative ids on first use and draws one of them. AfterLoad empties the
// list, so the next call gathers it from the current rows. The result is the table's own row,
// which callers must clone before changing.
BattleTableLookups::RecordPtr BattleTableLookups::GetAutoInitBattle(dg::SystemRandom& random) {
    if (listRanBattleInfinity.empty())
        for (const RecordPtr& row : table_.records())
            if (row->battleInfoID < 0) listRanBattleInfinity.push_back(row);
    if (listRanBattleInfinity.empty()) return nullptr;
    const std::int32_t pick = random.Next(static_cast<std::int32_t>(listRanBattleInfinity.size()));
    return listRanBattleInfinity[static_cast<std::size_t>(pick)];
}

// The search starts at 0, which is therefore the result for an empty table.
std::int32_t BattleTableLookups::GetMaxDifficultByLevel() const {
    std::int32_t highest = 0;
    for (const RecordPtr& row : table_.records()) highest = std::max<std::int32_t>(highest, row->difficultByLevel);
    return highest;
}

// Levels above the table's highest use the highest tier: with a maximum of 7, level 12 searches
// tier 7. A biasReward of exactly 1 marks the rows for this list; the others belong to the bonus
// list.
BattleTableLookups::RecordList BattleTableLookups::GetListDifficultByLevel(
    std::int32_t difficultByLevel, std::int32_t difficultInfo, const std::vector<std::int32_t>& listCurPos) const {
    const std::int32_t tier = std::min(maxDifficuleByLevel, difficultByLevel);
    RecordList out;
    for (const RecordPtr& row : table_.records())
        if (row->difficultByLevel == tier && row->difficultInfo == difficultInfo && row->biasReward == 1 &&
            !InUse(listCurPos, row->idPosition))
            out.push_back(row);
    return out;
}

// Clamps the level in the same way but takes the rows whose biasReward is not 1, whatever their
// difficultInfo.
BattleTableLookups::RecordList BattleTableLookups::GetListDifficultByLevelBonus(
    std::int32_t difficultByLevel, std::int32_t /*difficultInfo*/, const std::vector<std::int32_t>& listCurPos) const {
    const std::int32_t tier = std::min(maxDifficuleByLevel, difficultByLevel);
    RecordList out;
    for (const RecordPtr& row : table_.records())
        if (row->difficultByLevel == tier && row->biasReward != 1 && !InUse(listCurPos, row->idPosition))
            out.push_back(row);
    return out;
}

namespace {

// Draws one row evenly and reports its position through idPos. An empty list sets both results to
// 0 and logs the requested level, which may be higher than the tier that was searched.
std::int32_t PickBattle(const BattleTableLookups::RecordList& list, std::int32_t level, std::int32_t difficult,
                        std::int32_t& idPos, dg::SystemRandom& random, const char* missingText) {
    if (list.empty()) {
        idPos = 0;
        dg::Debug::LogError(missingText + std::to_string(level) + " difficult " + std::to_string(difficult));
        return 0;
    }
    const auto& row = list[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(list.size())))];
    idPos = row->idPosition;
    return row->battleInfoID;
}

} // namespace

// listCurPos is only read, so a caller drawing several battles must add each returned idPos itself
// to keep positions distinct.
std::int32_t BattleTableLookups::GetRandomID(std::int32_t level, std::int32_t difficult, std::int32_t& idPos,
                                             const std::vector<std::int32_t>& listCurPos,
                                             dg::SystemRandom& random) const {
    return PickBattle(GetListDifficultByLevel(level, difficult, listCurPos), level, difficult, idPos, random,
                      missingText_);
}

// Here difficult affects only the error text, because the bonus list does not filter by it.
std::int32_t BattleTableLookups::GetRandomIDBonus(std::int32_t level, std::int32_t difficult, std::int32_t& idPos,
                                                  const std::vector<std::int32_t>& listCurPos,
                                                  dg::SystemRandom& random) const {
    return PickBattle(GetListDifficultByLevelBonus(level, difficult, listCurPos), level, difficult, idPos, random,
                      missingText_);
}

} // namespace KelProject
