// The player's aim and trigger: the pointer ray, how fast the pointer turns, the probe along the ray that
// decides whether the pointer rests on something worth a shot, and the trigger pulls that follow.
#include <cmath>
#include <limits>
#include <vector>

#include "battle/BulletHit.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "front_end/Vibration.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Guns that fire on any zombie hit at any aim speed the probe allows: the long and the explosive ones.
bool FiresOnAnyPart(std::int32_t gunId) {
    return gunId == 5 || gunId == 7 || gunId == 9 || gunId == 13 || gunId == 14;
}

// Any of the four layers counts as a zombie, so worn equipment and separate parts qualify the ray
// just as the body does.
bool OnZombieLayer(const dg::Transform& t) {
    const int layer = t.gameObject()->layer();
    return layer == KelLayer::Zombie || layer == KelLayer::Equipment || layer == KelLayer::Bip ||
           layer == KelLayer::ZombiePart;
}

// Both helpers answer false while no VRController exists, which leaves the camera ray and the
// probe in charge.
bool VrOcculus() { return VRController::instance && VRController::instance->InputType == VRInput::InputType::Occulus; }
bool AlwaysFire() { return VRController::instance && VRController::instance->alwayFire; }

// The probe's scratch lists, reused every frame (main thread only).
std::vector<dg::RaycastHit> probeCandidates;
std::vector<BulletHit> probeHits;

} // namespace

// Fills the rayLine member and returns a reference to it, so the next call overwrites what a
// caller holds. WantsShot reads the same member and needs this call first in the frame.
const std::array<Vector3, 2>& PlayerController::getRaycastLine() {
    GunController* rig = gun.get();
    if (VrOcculus() && rig && rig->obFire) {
        dg::Transform* muzzle = rig->obFire->transform();
        const Vector3 dir = Vector3::Normalize(muzzle->forward());
        rayLine[0] = muzzle->position();
        rayLine[1] = rayLine[0] + dir * 100.f;
        // The start moves back only after the end was set from the muzzle, so the end stays 100
        // units ahead of the muzzle and the line is 100.5 long.
        rayLine[0] = rayLine[0] - dir * 0.5f;
        return rayLine;
    }
    dg::Camera* cam = dg::Camera::main();
    const Vector3 start = cam ? cam->transform()->position() : transform()->position();
    const Vector3 target = raycastPointer ? raycastPointer->position() : start;
    const Vector3 dir = Vector3::Normalize(target - start);
    // Both ends are measured from the camera, one unit behind and 100 ahead, so the line spans 101
    // units.
    rayLine[0] = start - dir;
    rayLine[1] = start + dir * 100.f;
    return rayLine;
}

float PlayerController::AimSpeed(Vector3 direction, Vector3 lastDirection, float unscaledDeltaTime) {
    const float angle = Vector3::Angle(direction, lastDirection);
    // Tested before the frame time, so a still pointer has speed 0 even in a frame that took no
    // real time.
    if (angle == 0.f) return 0.f;
    // A frame that took no real time has no speed to divide out: a pointer that moved in it counts as turning
    // faster than any limit.
    if (!(unscaledDeltaTime > 0.f)) return std::numeric_limits<float>::max();
    // For example, a turn of 0.5 degrees in 0.01 s gives 50, which is between the default limits
    // of 30 and 90: the probe runs, but not every hit fires.
    return angle / unscaledDeltaTime;
}

bool PlayerController::WantsShot(float aimSpeed) {
    GunController* rig = gun.get();
    // Turning faster than aimingSpeedHead ends here, before either search along the ray is paid
    // for.
    if (!rig || !rig->gunConfig || aimSpeed > aimingSpeedHead) return false;
    const UpgradeWeaponRecord& record = *rig->gunConfig;
    // The first search gathers candidates within the gun's cast radius; the second narrows them to
    // part hits under the gun's penetration and armour limits.
    if (!KelUtil::GetZombieColForGun(rayLine[0], rayLine[1], record.radiusCast, probeCandidates)) return false;
    KelUtil::GetZombiePartColForGun(rayLine[0], rayLine[1], probeCandidates, record.radiusCast, record.penetrateLimit,
                                    record.armorPiercing, probeHits);
    if (probeHits.empty()) return false;
    // Every test looks at the nearest hit, so the first entry on a zombie layer decides.
    for (const BulletHit& hit : probeHits) {
        const dg::Transform* object = hit.hitObject.get();
        if (!object || !OnZombieLayer(*object)) continue;
        const BulletHit& nearest = probeHits.front();
        const dg::Transform* first = nearest.hitObject.get();
        if (!first) return false;
        // A head, shield or hat in front is enough at any speed that got this far; other parts
        // must pass the tests below.
        if (const auto* part = first->gameObject()->GetComponent<ZombiePartDetectOnHit>()) {
            if (part->part == ZombiePart::Head || part->part == ZombiePart::Shield || part->part == ZombiePart::Hat)
                return true;
        }
        // At 50 degrees a second a body hit fires only for the guns listed in FiresOnAnyPart, or
        // when the nearest hit is under 2 units from the camera.
        if (aimSpeed <= aimingSpeedBody || FiresOnAnyPart(rig->gunID)) return true;
        dg::Camera* cam = dg::Camera::main();
        return cam && Vector3::Distance(first->position(), cam->transform()->position()) < 2.f;
    }
    return false;
}

void PlayerController::UpdateAimAndFire() {
    KelSystem* system = KelSystem::instance.get();
    GunController* rig = gun.get();
    if (!system || !rig) return;
    const float dt = dg::Time::deltaTime();
    const bool gateOpen = rig->countFireRateState == GunController::eCountFireRate::End;

    // FireActive brings manual mode onto this automatic path as well, and the touch button is then
    // not read.
    if (!system->isManualGun || FireActive) {
        getRaycastLine();
        const Vector3 direction = rayLine[1] - rayLine[0];
        // Real time keeps the speed independent of the game's time scale, while the shot delay
        // below runs on game time. The old direction must be read before it is replaced.
        lastAimSpeed = AimSpeed(direction, lastPointerPos, dg::Time::unscaledDeltaTime());
        lastPointerPos = direction;
        const bool wanted = WantsShot(lastAimSpeed);
        if (system->delayGunShoot > 0.f) system->delayGunShoot -= dt;
        if (wanted || AlwaysFire()) {
            timeDelayFire = 1.f;
            if (gateOpen && system->delayGunShoot <= 0.f) {
                // The count grows only in frames where the gate is open and the delay is over. The
                // first such frame (0 to 1) pulls the trigger; from 2 on UpdateFire takes over the
                // repeats.
                if (isPushingGun++ == 0) FireBtnOnClick(true);
            }
        } else if (isPushingGun > 0) {
            // Back at 0, the next target gets a first pull again. This branch runs once per
            // release, so the minigun's countdown below starts a frame later.
            rig->StopShotting();
            isPushingGun = 0;
        } else if (rig->gunType() == GunType::MiniGun) {
            // The minigun keeps turning for a second after the pointer leaves its target.
            timeDelayFire -= dt;
            // These pulls leave isPushingGun at 0, which keeps UpdateFire from firing as well.
            if (timeDelayFire <= 0.f) rig->StopShotting();
            else if (gateOpen && system->delayGunShoot <= 0.f) FireBtnOnClick(false);
        }
        return;
    }

    if (system->delayGunShoot > 0.f) system->delayGunShoot -= dt;
    if (VRInput::ClickButton()) {
        // The increment stands last so that a closed gate or a running delay leaves the count
        // alone; a button held through them still gets its first pull afterwards.
        if (gateOpen && system->delayGunShoot <= 0.f && isPushingGun++ == 0) {
            FireBtnOnClick(true);
            if (VRSoundManager* sounds = VRSoundManager::instance())
                sounds->playGun(rig->gunID, 0, rig->transform()->position());
        }
    } else if (isPushingGun > 0) {
        rig->StopShotting();
        isPushingGun = 0;
    }
}

void PlayerController::UpdateFire() {
    GunController* rig = gun.get();
    // A count below 2 means the trigger is free or only the first pull has happened. With a shot
    // fired at count 1, the gate closes, and its next opening raises the count to 2 and allows the
    // repeat.
    if (!rig || isPushingGun < 2 || rig->handStatus == TwoHandStatus::Reloading ||
        rig->countFireRateState != GunController::eCountFireRate::End)
        return;
    // A three-step gun repeats as a continued pull, a hold-fire gun as a fresh one; any other gun
    // gives one pull per press.
    if (rig->isShoot3Steps) FireBtnOnClick(false);
    else if (rig->canHoldFire) FireBtnOnClick(true);
}

bool PlayerController::FireBtnOnClick(bool isFirstTime) {
    KelSystem* system = KelSystem::instance.get();
    GunController* rig = gun.get();
    if (!rig) return false;
    if (!system || system->isGameFinished() || !system->CursorControl()) {
        rig->StopShotting();
        return false;
    }
    using S = TwoHandStatus;
    // The range test relies on the order of TwoHandStatus: every value from Reloading to
    // TakeGunDownChangeGun blocks the shot, so a value inserted between them blocks it too.
    const bool busy = rig->handStatus == S::BringGunUp ||
                      (rig->handStatus >= S::Reloading && rig->handStatus <= S::TakeGunDownChangeGun);
    if (rig->curBullet() > 0 && !busy) {
        // The fire-rate count restarts before the shot, closing the gate that UpdateAimAndFire and
        // UpdateFire test.
        rig->countFireRate = 0.f;
        rig->countFireRateState = GunController::eCountFireRate::Counting;
        Fire(isFirstTime);
        return true;
    }
    // Also reached with rounds loaded while the hands are busy. Spare rounds lead to the reload
    // check; without any, the empty click sounds only from Idle, so it does not play over another
    // hand movement.
    if (system->GetCurBulletGun(rig->gunID) > 0) rig->CheckAndReload();
    else if (rig->handStatus == S::Idle) SoundManager::instance()->GunBulletEmpty(rig);
    return false;
}

void PlayerController::Fire(bool isFirstTime) {
    Vibration::Vibrate(20);
    // Tests the hit points, not the Dead state, so 0 points are enough to hold back the shot and
    // its count.
    if (!isDead()) {
        if (GunController* rig = gun.get()) rig->Fire(isFirstTime);
        ++shotsFired;
    }
}

void PlayerController::SimulateFire() {
    if (GunController* rig = gun.get()) rig->SimulateFire();
}

} // namespace KelProject
