/*
 * Runs the gun in the player's hands as a state machine over handStatus, covering ammunition,
 * firing, reloading, switching and the grenade throw. Init puts the gun of an equipped slot in
 * hand; Fire and the reload methods then ask for new states. SetStatusAndPlayAni plays the clips
 * of a state and either enters it at once or queues it with a delay. When a hand clip ends,
 * EndHandAnimationEvt chooses what follows. Update runs the timers, reports shots to the battle's
 * event object and completes a pending switch, while LateUpdate keeps the rig at the camera.
 */
#include "battle/GunController.h"

#include <algorithm>
#include <cmath>

#include "battle/Gameplay.h"
#include "battle/GameplayEvent.h"
#include "battle/GunRigParts.h"
#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/LoadingManager.h"
#include "game/DataPlayerDefault.h"
#include "game/KelSystem.h"

namespace KelProject {

void GunController::Describe(dg::Fields& f) {
    f.Field("effectFire",           &GunController::effectFire);
    f.Field("handModel",            &GunController::handModel);
    f.Field("gunModel",             &GunController::gunModel);
    f.Field("grenadeModel",         &GunController::grenadeModel);
    f.Field("obFire",               &GunController::obFire);
    f.Field("myTrail",              &GunController::myTrail);
    f.Field("smokeTrail",           &GunController::smokeTrail);
    f.Field("strEffectShockWave",   &GunController::strEffectShockWave);
    f.Field("strEffectFlame",       &GunController::strEffectFlame);
    f.Field("strEffectLighting",    &GunController::strEffectLighting);
    f.Field("CameraAnimationShake", &GunController::CameraAnimationShake);
    f.Field("effectParent",         &GunController::effectParent);
    f.Field("followCamera",         &GunController::followCamera);
    f.Field("cameraOffset",         &GunController::cameraOffset);
    f.Field("tracerLife",           &GunController::tracerLife);
    f.Message("EndGunAnimationEvt", &GunController::EndGunAnimationEvt);
}

DG_REGISTER_COMPONENT(GunController);

// The names map to themselves except McMilanCS5, whose folder is spelled MCMilanCS5, so a folder
// has to be looked up here and not built from the picture name.
const std::map<std::string, std::string>& GunController::PicNameToFolderName() {
    static const std::map<std::string, std::string> folders = {
        {"M1911", "M1911"},   {"MP5", "MP5"},           {"M3S90", "M3S90"},   {"P90", "P90"},
        {"Magnum", "Magnum"}, {"XM1014", "XM1014"},     {"AK47", "AK47"},     {"FlameThrower", "FlameThrower"},
        {"McMilanCS5", "MCMilanCS5"}, {"M249", "M249"}, {"M73A2", "M73A2"},   {"Minigun", "Minigun"},
        {"MGL", "MGL"},       {"AS50", "AS50"},         {"SoundBreaker", "SoundBreaker"}};
    return folders;
}

namespace {

KelSystem* System() { return KelSystem::instance.get(); }

// Without a game system the reserve reads as 0, which keeps CheckAndReload and AutoReloadCheck
// from starting a reload.
std::int32_t Reserve(std::int32_t gunId) {
    KelSystem* system = System();
    return system ? system->GetCurBulletGun(gunId) : 0;
}

// Any loadScene value other than SceneID::End counts as a load in progress; without a loading
// manager there is none.
bool SceneLoadRunning() {
    return LoadingManager::IsInstanceValid() && LoadingManager::instance()->loadScene != SceneID::End;
}

// The routine keeps a plain pointer to the rig across the wait, so it must not run on after the
// rig is gone.
dg::Routine CallAfter(GunController* rig, std::int32_t animIdx, float seconds) {
    co_await dg::WaitForSeconds(seconds);
    rig->EndHandAnimationEvt(animIdx);
}

} // namespace

// ---- figures ----------------------------------------------------------------------------------------------

std::int32_t GunController::curBullet() const {
    // Clip counts are kept per gun id and looked up for the gun in hand; an id without an entry
    // counts as an empty clip.
    auto it = dicCurBullet.find(gunID);
    return it == dicCurBullet.end() ? 0 : it->second;
}

void GunController::set_curBullet(std::int32_t value) { dicCurBullet.insert_or_assign(gunID, value); }

bool GunController::GunCanFire() const { return curBullet() > 0 && IsFiringState(handStatus); }

// Depends on the declaration order of TwoHandStatus. With rounds in the clip it is true for the
// states before ShootStart, BringGunUp excepted, and for those strictly between ShootStart and
// ShootEnd; ShootStart itself and everything from ShootEnd on give false. Reordering the enum
// changes the answer.
bool GunController::shouldShowLazer() const {
    using S = TwoHandStatus;
    return curBullet() > 0 && handStatus != S::BringGunUp &&
           (handStatus < S::ShootStart || (handStatus > S::ShootStart && handStatus < S::ShootEnd));
}

// The limit differs from the one in getClipDamage: a gun with a bulletCount of 3 is no shotgun
// here, yet its clip damage is already tripled there.
bool GunController::isShotGun() const { return gunConfig && gunConfig->bulletCount > 3; }

// No shot is critical here: isCrit is cleared whatever the caller passed in, and the damage is the
// figure Init worked out, boost included.
std::int32_t GunController::GetDamage(bool& isCrit) const {
    isCrit = false;
    return damage;
}

std::int32_t GunController::getDPS() const {
    // A gun without a fire interval has no rate to speak of: 0, not a division by zero.
    if (fireRate <= 0) return 0;
    // fireRate is the interval between shots in milliseconds, so 40 damage every 200 ms gives 40 *
    // 1000 / 200 = 200. Working in double keeps the product from overflowing, and the clamp makes
    // the cast back to 32 bits well defined.
    const double dps = static_cast<double>(damage) * 1000.0 / static_cast<double>(fireRate);
    return static_cast<std::int32_t>(std::clamp(dps, -2147483648.0, 2147483647.0));
}

// Estimates the damage of three seconds of fire, limited by the clip. With damage 40, a fireRate
// of 200 and a clip of 12, 3000 / 200 = 15 shots are cut to 12, which gives 480; a bulletCount of
// 2 or more makes it 1440, and a flame gun gets half. A fireRate of 0 or less counts as no shots
// and gives 0. The sum is done in 64 bits and clamped at the end.
std::int32_t GunController::getClipDamage() const {
    const std::int64_t shots = fireRate > 0 ? 3000 / fireRate : 0;
    const std::int64_t pellets = gunConfig && gunConfig->bulletCount >= 2 ? 3 : 1;
    std::int64_t total = static_cast<std::int64_t>(damage) * std::min<std::int64_t>(shots, clipSize) * pellets;
    if (gunType() == GunType::Flame) total /= 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// Gives the rounds in the clips back to the game system's stock. The counts stay in dicCurBullet,
// so a second call would add the same rounds again.
void GunController::ReAddBullet() {
    KelSystem* system = System();
    if (!system) return;
    for (const auto& [id, bullets] : dicCurBullet) system->AddBulletGun(id, bullets);
}

GunType GunController::gunType() const {
    // Before a gun is in hand the rig counts as the plain gun.
    return gunConfig ? static_cast<GunType>(gunConfig->gunType) : GunType::Normal;
}

// The row that came with the loaded gun goes first; the table is searched by gunID only when the
// loader has none. The result is null when neither source has a row, so callers must check it.
const GunConfigRecord* GunController::configAnim() const {
    if (gunLoader && gunLoader->configAnim) return gunLoader->configAnim.get();
    const auto& table = ConfigManager::instance().configWeaponAnim;
    return table ? table->GetConfigGunByID(gunID).get() : nullptr;
}

// The enum value is the index into curBoostItemUsed. A missing system or an index past the end
// reads as a boost that is not in use.
bool GunController::IsBoost(BoostItems boost) const {
    const KelSystem* system = System();
    const auto i = static_cast<std::size_t>(boost);
    return system && i < system->curBoostItemUsed.size() && system->curBoostItemUsed[i];
}

dg::GameObject* GunController::poseffObject() const { return poseff ? poseff->gameObject() : nullptr; }

void GunController::setDisplay(bool on) {
    for (auto* r : gameObject()->GetComponentsInChildren<dg::Renderer>(true)) r->set_enabled(on);
}

// The event is dropped when there is no system or bus, so callers post without checking. DoReload
// uses time to pass the length of the reload clip.
void GunController::PostGunEvent(std::int32_t state, float time) {
    KelSystem* system = System();
    if (!system || !system->eventBus) return;
    EventBus::GunEvent e(static_cast<EventBus::GunEvent::State>(state), true);
    e.gunId = gunID;
    e.time = time;
    system->eventBus->Post(e);
}

// ---- start and guns ---------------------------------------------------------------------------------------

void GunController::Start() {
    needLoadGun = false;
    // The battle's start may have put a gun in hand already (and loaded every gun for it).
    if (gunLoaderdic.empty()) LoadAllGun(IsBoost(BoostItems::IncreaseFireSpeed30));
    // The trail is found by its object name and hung on obFire with no local offset or turn, so
    // that it follows the firing point.
    if (dg::GameObject* trail = dg::GameObject::Find("Eff_BulletTrail"); trail && obFire) {
        trail->transform()->SetParent(obFire->transform(), false);
        trail->transform()->set_localPosition(dg::Vector3::zero());
        trail->transform()->set_localRotation(dg::Quaternion::identity());
    }
    countFireRate = 0.f;
    countFireRateState = eCountFireRate::End;
}

void GunController::LoadAllGun(bool boost) {
    KelSystem* system = System();
    const std::int32_t equipped = system ? static_cast<std::int32_t>(system->userData->equipedItems.size()) : 0;
    // Slot 0 is visited even when nothing is equipped, and the default gun stands in for it; other
    // slots without a gun are skipped.
    for (std::int32_t slot = 0; slot < std::max(1, equipped); ++slot) {
        auto row = system ? system->GetCurEquipedGun(slot) : nullptr;
        if (!row && slot == 0) row = KelSystem::GetDefaultGun();
        if (!row) continue;
        auto loader = std::make_shared<GunLoader>(row->idItem, boost);
        // The map entry is replaced below and would no longer lead to the earlier loader's model,
        // so that model has to be destroyed first.
        if (auto old = gunLoaderdic.find(row->idItem); old != gunLoaderdic.end() && old->second->gunModel)
            dg::Destroy(old->second->gunModel.get());
        gunLoaderdic.insert_or_assign(row->idItem, loader);
    }
}

// Puts the gun of an equipped slot in hand, or the default gun when the slot gives none. The clip
// is filled to clipSize without drawing on the reserve. The id and figures must be set before
// LoadGun, which is called with gunID, and the hand ends up in BringGunUp, from where the end of
// the raising clip leads to Idle.
void GunController::Init(std::int32_t indexEquip, bool) {
    isShoot3Steps = canHoldFire = isShootStartDone = isStartShooting = false;
    curGunIndex = indexEquip;
    KelSystem* system = System();
    gunConfig = system ? system->GetCurEquipedGun(indexEquip) : nullptr;
    if (!gunConfig) gunConfig = KelSystem::GetDefaultGun();
    if (gunConfig) {
        gunID = gunConfig->idItem;
        level = gunConfig->level;
        // The boost adds half: 40 becomes 40 * 3 / 2 = 60. The multiplication has to come first,
        // because 3 / 2 on its own is 1 in integer arithmetic.
        damage = IsBoost(BoostItems::IncreaseDamage50) ? gunConfig->damage * 3 / 2 : gunConfig->damage;
        fireRate = gunConfig->fireRate();
        gunAnimSpeed = IsBoost(BoostItems::IncreaseFireSpeed30) ? 1.5f : 1.f;
        clipSize = system ? system->ClipSizeOf(*gunConfig) : gunConfig->maxClip;
        canHoldFire = true;
        set_curBullet(clipSize);
        curRadius = 0.f;
    } else {
        dg::Debug::LogError("Missing gun config !!!");
    }
    needLoadGun = false;
    if (!gunLoaderdic.contains(gunID)) LoadAllGun(IsBoost(BoostItems::IncreaseFireSpeed30));
    LoadGun(gunID);
    if (handModel) handModel->SetActive(true);
    if (gunModel) gunModel->SetActive(true);
    if (grenadeModel) grenadeModel->SetActive(false);
    // Looked up anew for each gun and only after LoadGun, so that obFire moves to the marker of
    // the gun now in hand.
    poseff = gameObject()->GetComponentInChildren<PosEffOnGun>(false);
    if (poseff && obFire) {
        obFire->transform()->SetParent(poseff->transform(), false);
        obFire->transform()->set_localPosition(dg::Vector3::zero());
        obFire->transform()->set_localRotation(dg::Quaternion::identity());
    }
    PostGunEvent(static_cast<std::int32_t>(EventBus::GunEvent::State::Init));
    SetStatusAndPlayAni(TwoHandStatus::BringGunUp);
    ApplySkin();
    dg::Debug::Log("Gun in hand: " + std::to_string(gunID) + ", " + std::to_string(curBullet()) + " in the clip");
}

// ---- shooting ---------------------------------------------------------------------------------------------

void GunController::Fire(bool isFirstTime) {
    // A pull with an empty clip or in a state that cannot shoot becomes a reload request;
    // CheckAndReload ignores it while the clip still holds rounds.
    if (curBullet() <= 0 || !IsFiringState(handStatus)) {
        CheckAndReload();
        return;
    }
    const bool minigun = gunType() == GunType::MiniGun;
    // A three-step minigun spins up on the first pull and shoots only once it turns in ShootIdle.
    if (!(isShoot3Steps && minigun && handStatus != TwoHandStatus::ShootIdle)) {
        PlaySoundShoot();
        PlayFireEffect(gunLoader ? gunLoader->FlashEffect : std::string());
        if (curBullet() > 0) {
            set_curBullet(curBullet() - 1);
            // With NeverReload the shot that empties the clip also refills it, without the reload
            // clip being played. If NoLimitBullet is on too, the clip goes straight back to
            // clipSize and no Reloaded event is posted; otherwise ReloadAmmo supplies the new
            // count.
            if (curBullet() == 0 && IsBoost(BoostItems::NeverReload)) {
                set_curBullet(IsBoost(BoostItems::NoLimitBullet) ? clipSize
                                                                 : KelSystem::ReloadAmmo(curBullet(), clipSize, gunID));
                if (!IsBoost(BoostItems::NoLimitBullet))
                    PostGunEvent(static_cast<std::int32_t>(EventBus::GunEvent::State::Reloaded));
            }
        }
        // The shot is only marked here; Update reports it through FireDoneEvent on its next pass.
        // A three-step minigun that is still spinning up skips this, so it reports nothing.
        fireEventStarted = true;
    }
    // After the last round the reload takes the hand instead of another shooting state. With no
    // reserve left the method goes on, so the final shot still gets its animation.
    if (curBullet() == 0 && Reserve(gunID) > 0) {
        CheckAndReload();
        return;
    }
    auto start = [this] {
        SetStatusAndPlayAni(TwoHandStatus::ShootStart);
        PlaySoundShootStart();
    };
    // The first pull plays ShootStart, except that a minigun already turning goes on in ShootIdle.
    // On later calls only a three-step gun changes state: ShootStart has set isStartShooting, so
    // the next call moves it to ShootIdle. Other guns keep the state they are in.
    if (isFirstTime) {
        if (isStartShooting && minigun) SetStatusAndPlayAni(TwoHandStatus::ShootIdle);
        else start();
    } else if (isShoot3Steps) {
        if (isStartShooting) SetStatusAndPlayAni(TwoHandStatus::ShootIdle);
        else start();
    }
}

// The reload check comes first: if it takes the hand to Reloading, the condition below fails and
// the ShootEnd clip does not play over the reload. Otherwise a three-step gun winds down through
// ShootEnd.
void GunController::StopShotting() {
    CheckAndReload();
    if (isShoot3Steps && (handStatus == TwoHandStatus::ShootStart || handStatus == TwoHandStatus::ShootIdle)) {
        isShootStartDone = isStartShooting = false;
        SetStatusAndPlayAni(TwoHandStatus::ShootEnd);
        PlaySoundShootEnd();
    }
}

// Acts only on an empty clip with rounds in reserve, whereas DoReload also tops up a partly used
// clip.
void GunController::CheckAndReload() {
    if (curBullet() > 0 || Reserve(gunID) <= 0) return;
    if (IsBoost(BoostItems::NeverReload)) {
        set_curBullet(KelSystem::ReloadAmmo(curBullet(), clipSize, gunID));
        PostGunEvent(static_cast<std::int32_t>(EventBus::GunEvent::State::Reloaded));
        return;
    }
    if (handStatus == TwoHandStatus::Reloading) {
        // A reload under way is not restarted. AutoReloadCheck looks again after 0.1 seconds, in
        // case the clip is still empty by then.
        timerCallReload = 0.1f;
        return;
    }
    if (CameraAnimationShake && CameraAnimationShake->IsPlaying("AnimCamShot")) PlayCamAnimation("AnimCamShotEnd");
    DoReload();
}

void GunController::DoReload() {
    // The battle's controls may ask after the battle has ended; the result screen owns the hands by then.
    if (KelSystem* system = System(); system && system->isGameFinished()) return;
    if (curBullet() >= clipSize) return;
    // Set ahead of the state check, so the request is recorded even when the hand is busy and the
    // method returns.
    callReloadGun = true;
    using S = TwoHandStatus;
    // A hand that is raising or lowering the gun, throwing or already reloading is left alone. For
    // an empty clip nothing is lost, as Update calls again until the hand is free.
    if (handStatus != S::Idle && handStatus != S::ShootStart && handStatus != S::ShootIdle && handStatus != S::ShootEnd)
        return;
    dg::Debug::Log("Reload started: " + std::to_string(curBullet()) + " of " + std::to_string(clipSize) + " in the clip");
    SetStatusAndPlayAni(S::Reloading);
    PlayReloadSound();
    float length = 0.f;
    if (gunLoader) {
        auto it = gunLoader->handAnim.find("HandReload");
        if (it != gunLoader->handAnim.end() && it->second.clip) length = it->second.clip->length();
    }
    // The listeners get the length of the HandReload clip, or 0 when the gun has none.
    PostGunEvent(static_cast<std::int32_t>(EventBus::GunEvent::State::StartReload), length);
    if (Gameplay* battle = Gameplay::Find()) battle->CountZBDeadAtOneReload = 0;
}

// The clip is filled when the reload ends, not when it starts. Trial missions and NoLimitBullet
// get a full clip without ReloadAmmo, and no Reloaded event is posted for them.
void GunController::RefillAfterReload() {
    KelSystem* system = System();
    const bool trial = system && system->missiontype == MissionType::Trial;
    if (trial || IsBoost(BoostItems::NoLimitBullet)) {
        set_curBullet(clipSize);
    } else {
        set_curBullet(KelSystem::ReloadAmmo(curBullet(), clipSize, gunID));
        PostGunEvent(static_cast<std::int32_t>(EventBus::GunEvent::State::Reloaded));
    }
    dg::Debug::Log("Reloaded: " + std::to_string(curBullet()) + " in the clip");
}

// Needs a second gun and a hand in Idle or Reloading, and only starts the gun's way down.
// EndHandAnimationEvt unloads the gun when that clip ends, and CompletePendingSwitch then rotates
// the slots and calls Init.
void GunController::ChangeGun() {
    KelSystem* system = System();
    if (!system || system->userData->equipedItems.size() <= 1) return;
    if (handStatus != TwoHandStatus::Idle && handStatus != TwoHandStatus::Reloading) return;
    SetStatusAndPlayAni(TwoHandStatus::TakeGunDownChangeGun);
}

void GunController::ThrowGrenades() {
    // The throw takes the hand from any state: a state still waiting (the idle after a reload) would take it
    // back in the middle of the throw, so it is dropped and only its action (the refill) happens now.
    std::vector<SetStatusEvent> pending;
    // Emptying eventStack by a swap before the callbacks run means that a callback queuing a new
    // state does not change the list being walked.
    pending.swap(eventStack);
    for (SetStatusEvent& e : pending)
        if (e.callback) e.callback();
    SetStatusAndPlayAni(TwoHandStatus::TakeGunDownThrowGrenades);
    // A throw leaves the player open: the immortal window covers it.
    if (KelSystem* system = System(); system && system->player) system->player->Immortal();
}

// ---- hand states ------------------------------------------------------------------------------------------

void GunController::SetStatusAndPlayAni(const SetStatusEvent& e) {
    // Every state change cuts the reload sound short, which is why DoReload calls PlayReloadSound
    // after entering Reloading and not before.
    if (dg::AudioSource* s = soundReload.get(); s && s->isPlaying()) s->Stop();
    using S = TwoHandStatus;
    switch (e.stt) {
    case S::BringGunUp:
        // ThrowGrenadesStart moves the hand to the row's glocal placement, so raising the gun has
        // to put the hlocal one back.
        if (handModel && gunLoader && gunLoader->configAnim) {
            const GunConfigRecord& row = *gunLoader->configAnim;
            handModel->transform()->set_localPosition(row.hlocalPosition);
            handModel->transform()->set_localRotation(row.hlocalRotation);
            handModel->transform()->set_localScale(row.hlocalScale);
        }
        PlayHandAnimation("HandChangeGunUp");
        PlayGunAnimation("GunChangeGunUp");
        break;
    case S::Idle:
        PlayHandAnimationLoop("HandIdle");
        PlayGunAnimationLoop("GunIdle");
        break;
    case S::ShootStart:
        PlayHandAnimation("HandShootStart");
        PlayGunAnimation("GunShootStart");
        // A camera clip that is still playing is left to finish; a new one starts only when the
        // camera is at rest.
        if (!CameraAnimationShake || !CameraAnimationShake->isPlaying()) PlayCamAnimation("AnimCamShotStart");
        // isStartShooting sends the next Fire on to ShootIdle, and isShootStartDone lets that
        // state start its loops.
        if (isShoot3Steps) isShootStartDone = isStartShooting = true;
        break;
    case S::ShootIdle:
        // Fire asks for ShootIdle again on each shot of a held trigger. Clearing isShootStartDone
        // below keeps those calls from restarting the loops until the flag is set again by
        // ShootStart or by the end of its clip.
        if (isShoot3Steps && isShootStartDone) {
            PlayHandAnimationLoop("HandShootIdle");
            PlayGunAnimationLoop("GunShootIdle");
            if (!CameraAnimationShake || !CameraAnimationShake->isPlaying()) PlayCamAnimationLoop("AnimCamShot");
        }
        isShootStartDone = false;
        break;
    case S::ShootEnd:
        PlayHandAnimation("HandShootEnd");
        PlayGunAnimation("GunShootEnd");
        if (!CameraAnimationShake || !CameraAnimationShake->isPlaying()) PlayCamAnimation("AnimCamShotEnd");
        isStartShooting = false;
        break;
    case S::Reloading:
        PlayHandAnimation("HandReload");
        PlayGunAnimation("GunReload");
        if (!CameraAnimationShake || !CameraAnimationShake->isPlaying()) PlayCamAnimation("AnimCamShotEnd");
        isStartShooting = false;
        break;
    case S::TakeGunDownThrowGrenades:
    case S::TakeGunDownChangeGun:
        PlayHandAnimation("HandChangeGunDown");
        PlayGunAnimation("GunChangeGunDown");
        break;
    case S::ThrowGrenadesStart:
        if (handModel && gunLoader && gunLoader->configAnim) {
            const GunConfigRecord& row = *gunLoader->configAnim;
            handModel->transform()->set_localPosition(row.glocalPosition);
            handModel->transform()->set_localRotation(row.glocalRotation);
            handModel->transform()->set_localScale(row.glocalScale);
        }
        PlayHandAnimation("HandThrowGrenadeStart");
        PlayGrenadeAnimation("ThrowGrenadeStart");
        break;
    case S::ThrowGrenadesIdle:
    case S::ThrowGrenadesEnd:
        PlayHandAnimation(e.stt == S::ThrowGrenadesIdle ? "HandThrowGrenadeIdle" : "HandThrowGrenadeEnd");
        if (e.stt == S::ThrowGrenadesIdle) PlayGrenadeAnimation("ThrowGrenadeIdle");
        // EndHandAnimationEvt leads from ThrowGrenadesStart to ThrowGrenadesIdle and from there
        // straight to BringGunUp, so a throw comes through here once.
        if (grenadeModel) grenadeModel->SetActive(false);
        // The grenade leaves the hand.
        if (KelSystem* system = System(); system && system->player) system->player->OnThrowingGrenades();
        break;
    case S::None: break;
    }
    // A queued state has its clips started now but becomes handStatus only when
    // UpdateDelayedStates finds its delay used up. After a reload, for example, the idle clip
    // plays for 0.2 seconds while handStatus is still Reloading. The callback belongs to queued
    // states alone: a state entered at once does not run it.
    if (e.delayTime > 0.f) eventStack.push_back(e);
    else handStatus = e.stt;
}

// Leads from a finished hand clip to the next state. The call comes from a timer and can arrive
// after another action has taken the hand, so the shooting, reload and lowering cases compare
// handStatus before changing it.
void GunController::EndHandAnimationEvt(std::int32_t animIdx) {
    using I = GunAnimIdx;
    using S = TwoHandStatus;
    switch (static_cast<I>(animIdx)) {
    // The end of a shot's clip brings the hand back only while it is still in that shot: a grenade throw
    // started during the recoil fades the clip out, and its late end would put the hand in Idle, where the
    // end of the gun's way down unloads the gun as for a switch, and the grenade never leaves the hand.
    case I::HandShootStart:
        // A three-step gun does not drop to Idle when its start clip ends; it stays in its
        // shooting states until the trigger is released and StopShotting sends it to ShootEnd.
        if (isShoot3Steps) isShootStartDone = true;
        else if (handStatus == S::ShootStart) SetStatusAndPlayAni(S::Idle);
        break;
    case I::HandShootEnd:
        if (!isStartShooting && handStatus == S::ShootEnd) SetStatusAndPlayAni(S::Idle);
        break;
    case I::HandReload:
        // The clip is full either way; a throw that took the hand meanwhile keeps it.
        if (handStatus == S::Reloading) SetStatusAndPlayAni(SetStatusEvent(S::Idle, 0.2f, [this] { RefillAfterReload(); }));
        else RefillAfterReload();
        break;
    case I::HandThrowGrenadeStart: SetStatusAndPlayAni(S::ThrowGrenadesIdle); break;
    case I::HandThrowGrenadeIdle:
    case I::HandThrowGrenadeEnd:
        SetStatusAndPlayAni(S::BringGunUp);
        // The gun model was hidden when the grenade came up and has to be visible again for the
        // raising clip.
        if (gunModel) gunModel->SetActive(true);
        break;
    case I::HandChangeGunUp: SetStatusAndPlayAni(S::Idle); break;
    // The same lowering clip serves the switch and the throw, and handStatus tells them apart. For
    // a throw the gun model gives way to the grenade model; in states other than these three the
    // event has no effect.
    case I::HandChangeGunDown:
        if (handStatus == S::Idle || handStatus == S::TakeGunDownChangeGun) {
            UnLoadGun();
        } else if (handStatus == S::TakeGunDownThrowGrenades) {
            SetStatusAndPlayAni(S::ThrowGrenadesStart);
            if (gunModel) gunModel->SetActive(false);
            if (grenadeModel) grenadeModel->SetActive(true);
        }
        break;
    default: break;
    }
}

// Schedules the end of a clip by its length. Nothing here cancels the wait when the hand changes
// state earlier, so EndHandAnimationEvt has to cope with late calls.
void GunController::StartHandAnimationEvt(std::int32_t animIdx, float timeLength) {
    StartCoroutine(CallAfter(this, animIdx, timeLength));
}

// ---- the frame --------------------------------------------------------------------------------------------

void GunController::AutoReloadCheck() {
    // A timer at or below zero means that no retry is pending. Set to 0.1, it runs out after about
    // five frames of 0.02 seconds; the clip and reserve are then checked afresh, and a hand still
    // in Reloading gets another 0.1 seconds.
    if (timerCallReload <= 0.f) return;
    timerCallReload -= dg::Time::deltaTime();
    if (timerCallReload > 0.f || curBullet() > 0 || Reserve(gunID) <= 0) return;
    if (handStatus == TwoHandStatus::Reloading) timerCallReload = 0.1f;
    else DoReload();
}

void GunController::UpdateDelayedStates() {
    const float dt = dg::Time::deltaTime();
    for (std::size_t i = 0; i < eventStack.size(); ++i) {
        eventStack[i].delayTime -= dt;
        if (eventStack[i].delayTime > 0.f) continue;
        // The entry is moved out and erased before its callback runs, because a callback that
        // queues a state may reallocate eventStack. handStatus is set first as well, so the
        // callback already sees the new state.
        SetStatusEvent due = std::move(eventStack[i]);
        eventStack.erase(eventStack.begin() + static_cast<std::ptrdiff_t>(i));
        handStatus = due.stt;
        if (due.callback) due.callback();
        // One delayed state a frame: the later entries wait, their delays untouched this frame.
        return;
    }
}

void GunController::UpdateFireGate() {
    if (countFireRateState != eCountFireRate::Counting) return;
    countFireRate += dg::Time::deltaTime();
    // countFireRate is in seconds and fireRate in milliseconds: an interval of 200 ends on the
    // first frame where the count reaches about 0.2.
    if (countFireRate * 1000.f >= static_cast<float>(fireRate)) countFireRateState = eCountFireRate::End;
}

void GunController::CompletePendingSwitch() {
    // The wait of just over a millisecond is measured in unscaled time, so slow motion does not
    // stretch it.
    if (!needLoadGun || dg::Time::unscaledTime() - timeDelayLoadGun <= 0.001f) return;
    KelSystem* system = System();
    auto* equipped = system ? &system->userData->equipedItems : nullptr;
    if (equipped && equipped->contains(curGunIndex) && equipped->size() > 1) {
        // The guns move up one slot each; the gun that was in hand goes last.
        const std::int32_t n = static_cast<std::int32_t>(equipped->size());
        // Has to be read before the loop overwrites the slots. With guns A, B and C in slots 0 to
        // 2 and A in hand, the loop leaves B, C, C and the last assignment makes it B, C, A. This
        // relies on the gun in hand being in slot 0.
        const std::int32_t leaving = equipped->at(curGunIndex);
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            auto next = equipped->find(k + 1);
            if (next != equipped->end()) equipped->insert_or_assign(k, next->second);
        }
        equipped->insert_or_assign(n - 1, leaving);
        Init(DataPlayerDefault::Default_SlotEqui1, false);
    }
    needLoadGun = false;
}

// Tracers keep moving while a scene loads, but ammunition, states and switches stand still until
// the load is over.
void GunController::Update() {
    UpdateTracers();
    if (SceneLoadRunning()) return;
    AutoReloadCheck();
    UpdateDelayedStates();
    UpdateFireGate();
    // A frame that reports a shot stops here, so the empty-clip check and a pending switch wait
    // for the next frame and the listeners see the gun that fired.
    if (fireEventStarted) {
        fireEventStarted = false;
        ++shotsHandedOver;
        KelSystem* system = System();
        if (GameplayEvent* shots = system ? system->mainUIEvent.get() : nullptr) shots->FireDoneEvent();
        return;
    }
    // Comes after UpdateDelayedStates, so a refill falling due in this frame counts before the
    // clip is judged empty. The call repeats each frame while the clip is empty, and the state
    // check in DoReload keeps it from restarting a running reload.
    if (curBullet() == 0) DoReload();
    CompletePendingSwitch();
}

void GunController::LateUpdate() {
    // Without followCamera or a main camera the rig keeps its last placement.
    if (!followCamera) return;
    dg::Camera* cam = dg::Camera::main();
    if (!cam) return;
    dg::Transform* view = cam->transform();
    // While the pause menu stands before the player the gun is held low, out of the view, so that it does not
    // cover the menu's buttons; it comes up again with the battle.
    const KelSystem* system = System();
    const bool lowered = system && system->pauseMenuOpened;
    const dg::Vector3 offset = lowered ? cameraOffset + dg::Vector3(0.f, -kLoweredDrop, 0.f) : cameraOffset;
    // The offset is given in the camera's own axes, so it is turned by the camera's rotation
    // before being added. The gun thus keeps its place in the view whichever way the camera looks,
    // and the lowered position is down as the camera sees it.
    transform()->set_position(view->position() + view->rotation() * offset);
    transform()->set_rotation(view->rotation());
}

} // namespace KelProject
