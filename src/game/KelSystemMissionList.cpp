// The offered missions of the map, kept by map position, with their text form, and the weekly refresh of the
// endless mode's bonus-wave reward.
#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/util/Text.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "game/SaveText.h"

namespace KelProject {

namespace {
// Span of the normal refresh; the cheat span below is in hours, so the two go through different
// Add calls.
constexpr double kRefreshDays = 7.0;
constexpr double kCheatRefreshHours = 1.0;
// After these missions the rating prompt may follow.
constexpr std::array<std::int32_t, 3> kRatingMissions = {7, 12, 18};

void LogRefreshTime(dg::DateTime when) {
    CDebug::Log("Time refresh reward client: " + when.ToString("yyyy-MM-dd"));
    CDebug::Log("Time refresh reward client: " + when.ToString("HH:mm:ss"));
}
} // namespace

// Scans the mission ids, not the position keys, since a high position says nothing about the id.
// The search starts at 1, so an empty map answers 1.
std::int32_t KelSystem::GetHighestMissionID() const {
    std::int32_t highest = 1;
    for (const auto& [position, mission] : userData->dicMission) highest = std::max(highest, mission.battleInfoID);
    return highest;
}

void KelSystem::AddMissionToData(std::int32_t battleInfoID, std::uint8_t iconID, std::uint8_t idPosition) {
    if (battleInfoID == 0) return;
    MisssionInfo mission(battleInfoID, iconID, idPosition);
    // The key is the position the finished record holds, not the argument. A mission already at
    // that position is replaced.
    userData->dicMission.insert_or_assign(mission.idPosition, mission);
    // The list keeps the position asked for, even when the battle record moved the mission elsewhere.
    if (std::find(listCurPosMission.begin(), listCurPosMission.end(), idPosition) == listCurPosMission.end())
        listCurPosMission.push_back(idPosition);
    DicMissionChange.Raise();
}

// The key is a map position. An unknown one returns before anything changes, and listeners hear
// nothing.
void KelSystem::RemoveMission(std::int32_t key) {
    UserData& u = *userData;
    const MisssionInfo* mission = u.dicMission.get(key);
    if (!mission) return;
    // Other missions leave isShowRate as it was. Removing mission 12 sets it to true unless
    // isRate5OK is already set.
    if (std::find(kRatingMissions.begin(), kRatingMissions.end(), mission->battleInfoID) != kRatingMissions.end())
        isShowRate = !u.isRate5OK;
    u.dataPreviewZombie += u.dataPreviewZombieTemp;
    // The record is still needed here: mission points into dicMission, so its position must be
    // read before the erase below.
    std::erase(listCurPosMission, static_cast<std::int32_t>(mission->idPosition));
    u.dicMission.erase(key);
    DicMissionChange.Raise();
}

// Only marks the record, which stays in the map until RemoveMission takes it out.
void KelSystem::RemoveAfterEndMission(std::int32_t key) {
    if (MisssionInfo* mission = userData->dicMission.get(key)) {
        mission->iconID = 255; // finished
        DicMissionChange.Raise();
    }
}

// Reads pieces of the form id:icon:position, the form FillDataMissionToString writes.
// "7:2:5;12:1:9;" gives mission 7 under key 5 and mission 12 under key 9. Empty text counts as
// success and leaves the table's old content alone.
bool KelSystem::FillDataMissionToDic(std::string_view text, OrderedMap<std::int32_t, MisssionInfo>* table) {
    if (!table || text.empty()) return true;
    table->clear();
    try {
        for (const std::string& piece : dg::Split(text, ';', true)) {
            auto fields = dg::Split(piece, ':', true);
            if (fields.empty()) continue;
            // Fields a short piece omits keep the values this constructor gave them.
            MisssionInfo mission(0);
            mission.battleInfoID = SaveText::ToUInt16(fields[0]);
            if (fields.size() > 1) mission.iconID = SaveText::ToByte(fields[1]);
            if (fields.size() > 2) mission.idPosition = SaveText::ToByte(fields[2]);
            // When two pieces name the same position, the later one wins.
            table->insert_or_assign(mission.idPosition, mission);
        }
    } catch (const SaveFormatError& e) {
        // Half a list would offer missions the text never meant together; offer none.
        table->clear();
        dg::Debug::LogError("The mission list \"" + std::string(text) + "\" does not read (" + e.what() +
                            "); it is left empty");
        return false;
    }
    return true;
}

std::string KelSystem::FillDataMissionToString(const OrderedMap<std::int32_t, MisssionInfo>* table) {
    std::string text;
    if (!table) return text;
    // std::to_string promotes the byte fields to int, so icon 255 is written as the digits "255"
    // and not as a character.
    for (const auto& [position, mission] : *table)
        text += std::to_string(mission.battleInfoID) + ":" + std::to_string(mission.iconID) + ":" +
                std::to_string(mission.idPosition) + ";";
    return text;
}

void KelSystem::UnlockEndlessMission() {
    userData->RemainTimeOfPlayEndless = 1;
    RefreshEndlessWaveReward();
}

void KelSystem::RefreshEndlessWaveReward() {
    // Cheat mode takes its own path and returns, so the seven-day time is not set as well.
    if (isUseCheat) {
        RefreshEndlessWaveRewardCheatMode();
        return;
    }
    UserData& u = *userData;
    u.CurrentBonusEndlessWave = 0;
    u.CurrentBoxBonusEndlessWave = 0;
    dg::DateTime now = dg::Clock::Current()->NowLocal();
    // Takes the present time, not the deadline, because the callee adds the span itself. Passing
    // the deadline would give fourteen days.
    UpdateRealTimeToRefreshRewardsEndless(now, false);
    LogRefreshTime(now.AddDays(kRefreshDays));
    // SaveGame returns at once unless this flag is set.
    isGameResourceChanged = true;
}

void KelSystem::RefreshEndlessWaveRewardCheatMode() {
    UserData& u = *userData;
    u.CurrentBonusEndlessWave = 0;
    u.CurrentBoxBonusEndlessWave = 0;
    dg::DateTime refresh = dg::Clock::Current()->NowLocal().AddHours(kCheatRefreshHours);
    u.TimeRefreshRewardEndless = refresh.Ticks();
    LogRefreshTime(refresh);
    isGameResourceChanged = true;
}

void KelSystem::UpdateRealTimeToRefreshRewardsEndless(dg::DateTime time, bool applyWithCheat) {
    // Both flags must be true for the one-hour span; with either one false, seven days are added.
    dg::DateTime refresh = isUseCheat && applyWithCheat ? time.AddHours(kCheatRefreshHours) : time.AddDays(kRefreshDays);
    userData->TimeServerRefreshRewardEndless = refresh.Ticks();
}

} // namespace KelProject
