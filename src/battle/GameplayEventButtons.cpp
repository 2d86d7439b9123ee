// The battle screen's small operations: skill buttons, stop and test fire, turn buttons, the key shortcuts and
// the gift-timer leftovers.
#include <algorithm>
#include <cmath>

#include "battle/GameplayEvent.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "foundation/config/ConfigPlayerPosition.h"
#include "foundation/config/ConfigSwitchDirection.h"
#include "front_end/VRController.h"
#include "game/KelSystem.h"

namespace KelProject {

// Both throw and aid kit act on the frame a key is released, while Space is followed on press and
// release, so FireActive keeps its value in the frames between. TakePlayer can leave the reference
// empty, so each use tests it again.
void GameplayEvent::UpdateKeys() {
    if (dg::Input::GetKeyUp(dg::KeyCode::G)) {
        TakePlayer();
        if (PlayerController* p = player.get()) p->ThrowGrenades();
    }
    if (dg::Input::GetKeyUp(dg::KeyCode::H)) {
        TakePlayer();
        if (PlayerController* p = player.get()) p->UseAidKid();
    }
    const VRController* vr = VRController::instance.get();
    if (vr && vr->alwayFire) {
        TakePlayer();
        if (PlayerController* p = player.get()) {
            if (dg::Input::GetKeyDown(dg::KeyCode::Space)) p->FireActive = true;
            if (dg::Input::GetKeyUp(dg::KeyCode::Space)) p->FireActive = false;
        }
    }
}

void GameplayEvent::UseFireSpAb() {
    TakePlayer();
    if (PlayerController* p = player.get(); p && p->IsFireSpAbReady()) p->UseFireSpAb();
}

void GameplayEvent::UseNovaSpAb() {
    TakePlayer();
    if (PlayerController* p = player.get(); p && p->IsNovaSpAbReady()) p->UseNovaSpAb();
}

void GameplayEvent::UseLightningSpAb() {
    TakePlayer();
    if (PlayerController* p = player.get(); p && p->IsLightningSpAbReady()) p->UseLightningSpAb();
}

void GameplayEvent::StopGunAnimation() {
    TakePlayer();
    if (PlayerController* p = player.get(); p && p->gun) p->gun->StopShotting();
}

void GameplayEvent::SimulateFireBtnOnClick() {
    TakePlayer();
    if (PlayerController* p = player.get()) p->SimulateFire();
}

// The position of columStand before and after StepRight tells whether there was a point to the
// right. If it did not change, the player stands on the last one and is walked left until column
// 0.
void GameplayEvent::MoveToNextStand() {
    TakePlayer();
    PlayerController* p = player.get();
    if (!p) return;
    const std::int32_t column = p->columStand;
    p->StepRight();
    if (p->columStand != column) return;
    while (p->columStand > 0) {
        const std::int32_t before = p->columStand;
        p->StepLeft();
        // A StepLeft that does not move the player would otherwise keep this loop running forever.
        if (p->columStand == before) break;
    }
}

// ---- turning ----

float GameplayEvent::PlayerYaw() const {
    const PlayerController* p = player.get();
    if (!p) return 0.f;
    // fmod keeps the sign of the angle, so -90 stays -90 here and becomes 270 on the next line.
    float y = std::fmod(p->transform()->localEulerAngles().y, 360.f);
    if (y < 0.f) y += 360.f;
    // Only a NaN differs from itself; it becomes 0, so callers can index and compare with the
    // result.
    return y == y ? y : 0.f;
}

void GameplayEvent::TurnTo(float degrees) {
    TakePlayer();
    if (PlayerController* p = player.get()) p->destinationRot = dg::Quaternion::Euler(0.f, degrees, 0.f);
}

void GameplayEvent::SwitchBtnFor360Map() {
    // PlayerYaw reads the held player without fetching one. Without this call a first press would
    // compute from yaw 0.
    TakePlayer();
    const float yaw = PlayerYaw();
    // The cosine is positive within 90 degrees of yaw 0: from 300 the player turns to 180, from
    // 200 to 0.
    TurnTo(std::cos(yaw * dg::Mathf::Deg2Rad) > 0.f ? 180.f : 0.f);
}

void GameplayEvent::SwitchBtnFor360MapV2() {
    TakePlayer();
    TurnTo(static_cast<float>(config360Angle[GetIndexForLeftRotate(PlayerYaw())]));
}

// Picks the largest angle strictly below the yaw less 15 degrees, so a player slightly past a
// direction goes on to the next one. With the default angles, yaw 180 gives 165 and picks 106,
// while yaw 5 gives -10, wraps to 350 and picks 235.
std::int32_t GameplayEvent::GetIndexForLeftRotate(float current) {
    // Slot 0 is written on each call because the right-hand search leaves 360 in it.
    config360Angle[0] = 0;
    std::int64_t t = std::int64_t{dg::FloatToIntTrunc(current)} - 15;
    if (t < 1) t += 360;
    std::int32_t index = 0;
    bool found = false;
    for (std::size_t i = 0; i < config360Angle.size(); ++i) {
        if (config360Angle[i] >= t) continue;
        if (!found || config360Angle[i] > config360Angle[index]) {
            index = static_cast<std::int32_t>(i);
            found = true;
        }
    }
    return index;
}

// Picks the smallest angle strictly above the yaw, without a margin. Slot 0 counts as 360 here, so
// with the default angles yaw 200 gives 235 and yaw 240 gives slot 0.
std::int32_t GameplayEvent::GetIndexForRightRotate(float current) {
    config360Angle[0] = 360;
    std::int32_t c = dg::FloatToIntTrunc(current);
    if (c >= 360) c -= 360;
    std::int32_t index = 0;
    bool found = false;
    for (std::size_t i = 0; i < config360Angle.size(); ++i) {
        if (config360Angle[i] <= c) continue;
        if (!found || config360Angle[i] < config360Angle[index]) {
            index = static_cast<std::int32_t>(i);
            found = true;
        }
    }
    return index;
}

// Repeated presses sweep through the three directions and back: the outer ones lead to M, and
// isRotateLeft remembers which side comes next. The comparisons are on plain degrees, so the row
// has to hold L < M < R.
void GameplayEvent::SwitchBtnFor3Dir(const SwitchDirectionConfig& row) {
    TakePlayer();
    PlayerController* p = player.get();
    if (!p) return;
    const float yaw = PlayerYaw();
    if (std::fabs(yaw - row.M) <= 2.5f) {
        TurnTo(p->isRotateLeft ? row.L : row.R);
        return;
    }
    // For a row of 60, 120 and 180 the borders are 90 and 150. Yaw 100 goes on to 60 and yaw 140
    // to 180, while 70 and 170 return to 120.
    const float a = (row.L + row.M) / 2.f, b = (row.M + row.R) / 2.f;
    if (yaw > a && yaw < row.M) {
        TurnTo(row.L);
    } else if (yaw > row.M && yaw < b) {
        TurnTo(row.R);
    } else if (yaw <= a) {
        TurnTo(row.M);
        p->isRotateLeft = false;
    } else if (yaw >= b) {
        TurnTo(row.M);
        p->isRotateLeft = true;
    }
}

namespace {
// The player turns to the side opposite the one faced: with 60, 90 and 120, yaw 120 leads to 60
// and yaw 60 to 120. Exactly at m nothing happens.
void TwoDirections(GameplayEvent& e, float yaw, float l, float m, float r) {
    if (yaw > m) e.TurnTo(l);
    else if (yaw < m) e.TurnTo(r);
}
} // namespace

void GameplayEvent::SwitchBtnFor2Dir(const SwitchDirectionConfig& row) {
    TakePlayer();
    TwoDirections(*this, PlayerYaw(), row.L, row.M, row.R);
}

void GameplayEvent::SwitchBtnFor2Dir(const ConfigPlayerPositionRecord& row) {
    TakePlayer();
    TwoDirections(*this, PlayerYaw(), row.SwitchL, row.SwitchM, row.SwitchR);
}

// ---- gifts and leftovers ----

void GameplayEvent::PlusTimeGift(float value) { currentTimeGift = std::max(0.f, currentTimeGift - value); }

void GameplayEvent::Init() { CDebug::Log("MainUIEvent Init()"); }

void GameplayEvent::Show() { CDebug::Log("MainUIEvent Show()"); }

} // namespace KelProject
