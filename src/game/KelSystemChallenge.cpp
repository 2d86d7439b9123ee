// Challenge mode: from level 7 the player holds up to three free plays, one coming back every eight hours, and
// collects pieces toward each gun's gold skin. Also the hourly stamp of the free gold.
#include <algorithm>

#include "engine/time/Clock.h"
#include "engine/util/Numbers.h"
#include "foundation/KelDefine.h"
#include "game/DataPlayerDefault.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"
#include "game/ProfileTime.h"

namespace KelProject {

namespace {
constexpr std::int64_t kLifeStepSeconds = 3600;
constexpr std::int32_t kFreePlays = DataPlayerDefault::CHALLENGEMODE_FREEPLAY_TOTAL;
constexpr std::int64_t kRechargeTicks =
    ChallengeMode::TIME_BY_HOUR_TO_RECHARGE_1FREEPLAY * dg::TimeSpan::TicksPerHour;

std::int64_t NowTicks() { return dg::Clock::Current()->NowLocal().Ticks(); }

// The gun's gold-skin piece total; 0 for a gun the list does not have.
std::int32_t TotalPieces(std::int32_t gunId) {
    auto gun = GunTables::GunById(gunId);
    return gun ? gun->goldSkinTotalPieces : 0;
}
} // namespace

void KelSystem::UpdateLives() {
    // One step per call, so a long absence catches up one frame at a time; the stamp never adds gold itself.
    // The stamp comes from the save file, so a corrupt one may sit at either end of the range.
    if (dg::SatSub(CurrentTimeSec(), userData->last_time_life) > kLifeStepSeconds)
        userData->last_time_life += kLifeStepSeconds;
}

std::int64_t KelSystem::GetLifeTime() const {
    return dg::SatSub(dg::SatAdd(userData->last_time_life, kLifeStepSeconds), CurrentTimeSec());
}

void KelSystem::ChallengeModeActiveHandler() {
    UserData& u = *userData;
    if (u.level != DataPlayerDefault::Default_LevelGetChallengeMode || u.challengeMode_playableCounter != -1) return;
    u.challengeMode_playableCounter = kFreePlays;
    u.challengeMode_timeRechargeMarker = NowTicks();
    if (!u.challengeMode_gunPieces) u.challengeMode_gunPieces.emplace();
    for (const auto& gun : GunTables::AllGuns()) u.challengeMode_gunPieces->try_emplace(gun->idItem, 0);
    isGameResourceChanged = true;
}

bool KelSystem::CM_IsActive() const {
    const UserData& u = *userData;
    return u.level >= DataPlayerDefault::Default_LevelGetChallengeMode && u.challengeMode_gunPieces &&
           !u.challengeMode_gunPieces->empty();
}

std::int32_t KelSystem::CM_GetGunPiece(std::int32_t gunId) {
    auto& pieces = userData->challengeMode_gunPieces;
    if (!pieces) pieces.emplace();
    return pieces->try_emplace(gunId, 0).first->second;
}

void KelSystem::CM_AddGunPiece(std::int32_t gunId, std::int32_t pieces) {
    std::int32_t held = CM_GetGunPiece(gunId);
    userData->challengeMode_gunPieces->insert_or_assign(gunId, std::min(dg::SatAdd(held, pieces), TotalPieces(gunId)));
    isGameResourceChanged = true;
}

bool KelSystem::CM_IsFullPieces(std::int32_t gunId) { return CM_GetGunPiece(gunId) >= TotalPieces(gunId); }

bool KelSystem::CM_IncreasePlayableCounter(std::int32_t delta) {
    std::int32_t& plays = userData->challengeMode_playableCounter;
    if (plays == kFreePlays) return false;
    plays = std::min(kFreePlays, dg::SatAdd(plays, delta));
    isGameResourceChanged = true;
    return true;
}

void KelSystem::CM_DecreasePlayableCounter() {
    std::int32_t& plays = userData->challengeMode_playableCounter;
    if (plays <= 0) return;
    --plays;
    userData->challengeMode_timeRechargeMarker = NowTicks();
    isGameResourceChanged = true;
}

bool KelSystem::CM_IsPlayable() {
    CM_UpdateTimeCharger();
    return userData->challengeMode_playableCounter > 0;
}

void KelSystem::CM_UpdateTimeCharger() {
    UserData& u = *userData;
    if (!CM_IsActive() || u.challengeMode_playableCounter == kFreePlays) return;
    std::int64_t now = NowTicks();
    std::int64_t& marker = u.challengeMode_timeRechargeMarker;
    if (now >= marker) {
        std::int64_t elapsed = now - marker;
        std::int64_t due = elapsed / kRechargeTicks;
        if (due <= 0) return;
        CM_IncreasePlayableCounter(dg::ClampToInt32(due));
        // The unfinished part of a period still counts toward the next play.
        marker = now - elapsed % kRechargeTicks;
        isGameResourceChanged = true;
        return;
    }
    // The clock was set back: a day or more ahead empties the plays, and every whole period ahead takes one.
    std::int64_t hoursAhead = (marker - now) / dg::TimeSpan::TicksPerHour;
    std::int32_t& plays = u.challengeMode_playableCounter;
    bool changed = false;
    if (hoursAhead >= kFreePlays * ChallengeMode::TIME_BY_HOUR_TO_RECHARGE_1FREEPLAY) {
        plays = 0;
        changed = true;
    }
    std::int64_t periods = hoursAhead / ChallengeMode::TIME_BY_HOUR_TO_RECHARGE_1FREEPLAY;
    if (periods > 0) {
        plays = static_cast<std::int32_t>(std::max<std::int64_t>(0, plays - periods));
        changed = true;
    }
    if (changed) isGameResourceChanged = true;
    marker = now;
}

} // namespace KelProject
