#pragma once
// The player's gun rig: the equipped guns, the figures of the gun in hand, the fire gate, the bullets in each
// gun's clip, reloading, the hand state machine with its queue of delayed states, switching guns and the start of
// a grenade throw. A pulled trigger spends a bullet here; the rig hands the shot to the battle's shot resolution
// in its own next frame step. Clip playback, the muzzle flash, tracers and gun sounds are in
// GunControllerPlay.cpp; putting a loaded gun into the hand and taking it out in GunControllerLoad.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/GunLoader.h"
#include "battle/GunTypes.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "foundation/config/ConfigWeaponAnim.h"
#include "game/BoostItems.h"

namespace KelProject {

class GunNumCounter;
class PosEffOnGun;
class ZombiePartDetectOnHit;

class GunController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    enum class eCountFireRate : std::int32_t { Counting = 0, End = 1 };

    // gun picture name -> resource folder of its skins
    static const std::map<std::string, std::string>& PicNameToFolderName();

    void Start() override;
    void Update() override;
    // The rig follows the camera, so the hands and gun stay in front of the view.
    void LateUpdate() override;

    // ---- guns ----
    // Makes a loader for every equipped gun (an older loader of the same id is replaced) and warms the pools
    // its kind of shot needs.
    void LoadAllGun(bool isUsedIncreaseFireSpeed30Boost);
    // Starts the gun of an equipment slot (the default gun when the slot holds none): its figures, a full clip,
    // its model and clips in the hand, and the hands bringing it up.
    void Init(std::int32_t indexEquip, bool first);
    // Puts a loaded gun into the hand; nothing without a loader for that id.
    void LoadGun(std::int32_t idGun);
    // Takes the gun out of the hand for a switch (the switch completes in a later frame step).
    void UnLoadGun();
    // Takes everything out at the end of a battle: every model and loader goes.
    void UnLoad();

    // ---- shooting ----
    // Spends a bullet and steps the hand state.
    void Fire(bool isFirstTime);
    // Ends a burst (and reloads an empty clip).
    void StopShotting();
    // The reload decision for an empty clip.
    void CheckAndReload();
    // Starts a reload unless the clip is full; only the firing states start one at once.
    void DoReload();
    // Starts a gun switch: only with more than one gun equipped, in Idle or Reloading.
    void ChangeGun();
    // Starts a grenade throw from any state.
    void ThrowGrenades();
    // Plays the test effect: the camera's test clip and the muzzle flash.
    void SimulateFire();

    // ---- hand states ----
    void SetStatusAndPlayAni(const SetStatusEvent& e);
    // A hand clip reached its end event.
    void EndHandAnimationEvt(std::int32_t animIdx);
    // Calls EndHandAnimationEvt(animIdx) after timeLength seconds of game time.
    void StartHandAnimationEvt(std::int32_t animIdx, float timeLength);
    void EndGunAnimationEvt(std::int32_t) {}

    // ---- figures ----
    std::int32_t curBullet() const;       // bullets in the clip of the gun in hand
    void set_curBullet(std::int32_t value);
    bool GunCanFire() const;
    bool shouldShowLazer() const;
    bool isShotGun() const;
    std::int32_t GetDamage(bool& isCrit) const;
    std::int32_t getDPS() const;
    std::int32_t getClipDamage() const;
    void ReAddBullet();
    std::int32_t GetCurGunIdx() const { return curGunIndex; }
    dg::GameObject* getRootGun() const { return poseff ? poseffObject() : nullptr; }
    void setDisplay(bool on);
    GunType gunType() const;
    // The held gun's row of the gun table (models, clips, sounds); null when the table lacks it.
    const GunConfigRecord* configAnim() const;
    bool IsBoost(BoostItems boost) const;

    // ---- clip playback (GunControllerPlay.cpp) ----
    void PlayHandAnimation(const std::string& name);
    void PlayHandAnimationLoop(const std::string& name);
    void PlayGunAnimation(const std::string& name);
    void PlayGunAnimationLoop(const std::string& name);
    void PlayCamAnimation(const std::string& name);
    void PlayCamAnimationLoop(const std::string& name);
    void PlayGrenadeAnimation(const std::string& name);
    void PlayHandSetLastHit(const std::string& name);
    void PlayGunSetLastHit(const std::string& name);
    void PlayCamSetLastHit(const std::string& name);
    // The battle's last kill plays in slow motion.
    void SetLastHit();

    // ---- shot effects and sounds (GunControllerPlay.cpp) ----
    void PlayFireEffect(const std::string& FlashEffect);
    void SetEFShootColor(const std::string& colorData);
    dg::GameObject* SpawnMyTrail(dg::Vector3 position);
    dg::GameObject* SpawnSmokeTrail(dg::Vector3 position);
    void Despawn(dg::GameObject* trail);
    // A tracer from the muzzle to the point (the homing variant aims at the part).
    void AutoAimEffectMove(ZombiePartDetectOnHit* part, dg::Vector3 des);
    void SmokeTrailEffectMove(dg::Vector3 destination);
    void PlaySoundShoot();
    void PlaySoundShootStart();
    void PlaySoundShootEnd();
    void PlayReloadSound();
    void PlaySkillSound() {}

    // ---- the gun in hand ----
    std::int32_t gunID = 0;
    std::int32_t level = 0;
    std::int32_t damage = 0;            // per bullet
    std::int32_t fireRate = 0;          // milliseconds between shots
    float curRadius = 0.f;              // spread bound of the shot resolution; 0 at every gun start
    std::int32_t clipSize = 0;
    std::map<std::int32_t, std::int32_t> dicCurBullet; // gun id -> bullets in its clip
    std::shared_ptr<UpgradeWeaponRecord> gunConfig;
    bool isShoot3Steps = false;
    bool canHoldFire = false;
    bool isShootStartDone = false;
    bool isStartShooting = false;
    std::vector<dg::Ref<dg::ParticleSystem>> effectFire; // the muzzle flashes "ef1".."ef4"
    float gunAnimSpeed = 1.f;
    std::map<std::int32_t, std::shared_ptr<GunLoader>> gunLoaderdic;
    std::shared_ptr<GunLoader> gunLoader;
    dg::Ref<dg::GameObject> handModel, gunModel, grenadeModel; // hands, gun holder, grenade
    dg::Ref<dg::Animation> handAnimation, gunAnimation, grenadeAnimation;
    dg::Ref<dg::GameObject> gunModelChild;
    std::int32_t curGunIndex = -1;
    bool needLoadGun = false;
    float timeDelayLoadGun = 0.f;       // real seconds since start-up when the pending switch was set
    dg::Ref<dg::GameObject> obFire;     // the muzzle point
    dg::Ref<GunNumCounter> gunNumCounter; // the bullet counter on the gun (hand-controller input only)
    static constexpr const char* GUN_NUM_CANVAS = "Prefab/UI/GunNumCanvas";
    std::string myTrail = "Effects/MyTrail";
    std::string smokeTrail = "Effects/MyTrail";
    std::string strEffectShockWave, strEffectFlame, strEffectLighting;
    dg::Ref<dg::Animation> CameraAnimationShake;
    dg::Ref<dg::ParticleSystem> EnviromentFlashEffect;
    bool fireEventStarted = false;      // a shot waits for its resolution
    float damageRecoup = 0.f;           // the shot resolution's bookkeeping
    dg::Ref<PosEffOnGun> poseff;
    float countFireRate = 0.f;          // seconds since the gate closed
    eCountFireRate countFireRateState = eCountFireRate::End;
    bool callReloadGun = false;         // a reload was asked for; the in-battle menu reads and clears it
    dg::Ref<dg::GameObject> effectParent;
    dg::Ref<dg::AudioSource> soundReload;
    TwoHandStatus handStatus = TwoHandStatus::Idle;
    float timerCallReload = 0.f;
    std::vector<SetStatusEvent> eventStack;

    // The rig's pose in the camera's axes (the rig follows the main camera when followCamera is set).
    bool followCamera = true;
    dg::Vector3 cameraOffset{0.f, 0.f, 0.f};
    static constexpr float kLoweredDrop = 1.5f; // metres the rig drops below the view while the pause menu is open
    float tracerLife = 0.06f;           // seconds a tracer stays on screen
    std::int32_t shotsHandedOver = 0;   // shots passed to the shot resolution this battle
    int lastHits = 0;

private:
    dg::GameObject* poseffObject() const;
    void AutoReloadCheck();
    void UpdateDelayedStates();
    void UpdateFireGate();
    void CompletePendingSwitch();
    void RefillAfterReload();
    void PostGunEvent(std::int32_t state, float time = 0.f);
    void ApplySkin();
    void MakeGunNumCounter();
    void UpdateTracers();
    void ClearClipPlayers(bool removeCameraClips);

    struct Tracer {
        dg::Ref<dg::GameObject> object;
        float left = 0.f;
    };
    std::vector<Tracer> tracers_;
    std::vector<dg::Ref<dg::GameObject>> trailPool_;
};

} // namespace KelProject
