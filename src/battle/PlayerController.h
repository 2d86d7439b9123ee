#pragma once
// The player in battle: the pointer ray, the per-frame decision to fire (auto fire from where the pointer rests
// and how fast it turns, a held touch in manual mode, the always-fire flag), the trigger pull that hands a shot
// to the gun rig, and everything that stops shooting. It keeps the player's hit points and takes the zombies'
// hits (announced on the bus, the last one as the death); the shell starts and unloads it.
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ArmorController.h"
#include "battle/SpAb.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/time/Clock.h"
#include "foundation/KelEnums.h"
#include "game/GameEvents.h"

namespace KelProject {

class CameraAnim;
class GunController;
class PointStandOnScene;
class ZombieBase;


// The player's last kind of action; the shot resolution sets the firing kinds.
enum class LastAction : std::int32_t {
    None = 0, FireNormal = 1, FireShotGun = 2, FireMGL = 3, FireAIM = 4, Grenade = 5, Revive = 6, FireLighting = 7
};

enum class SmoothType : std::int32_t { SMOOTH_TYPE_NORMAL = 0, SMOOTH_TYPE_1 = 1, SMOOTH_TYPE_2 = 2, SMOOTH_TYPE_3 = 3 };

// The background music of one city district.
struct ZoneClips {
    static void Describe(dg::Fields& f);
    std::vector<std::string> clips;
};

class PlayerController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    // The battle scene has finished loading: the player stands ready and the battle's music starts.
    void OnGameEvent(EventBus::GameEvent& e);

    // The battle starts: full hit points, the scene's look limits, the gun of the first slot in hand.
    void Init();
    // The player leaves: no more turning, and the gun rig takes everything out.
    void UnLoad();

    // ---- aim and fire ----
    // The pointer ray (start and end): from one unit behind the camera through the pointer, 100 units long.
    const std::array<dg::Vector3, 2>& getRaycastLine();
    // One trigger pull; true when a shot was handed to the gun rig.
    bool FireBtnOnClick(bool isFirstTime);
    // The shot itself: the device vibrates, and the gun rig fires unless the player is dead.
    void Fire(bool isFirstTime);
    // Repeat fire while the trigger is held.
    void UpdateFire();
    void SimulateFire();
    void setRayCastPointer(dg::Transform* pointer) { raycastPointer = pointer; }
    void SetPlayerRotation(dg::Quaternion rotation) { destinationRot = rotation; }
    // The aim step of the frame: how fast the pointer turns (degrees a second of real time), whether it rests
    // on something worth a shot, and the trigger that follows.
    void UpdateAimAndFire();
    // Degrees a second between two ray directions over a real frame time.
    static float AimSpeed(dg::Vector3 direction, dg::Vector3 lastDirection, float unscaledDeltaTime);
    // The probe's verdict on the hit list of the ray (nearest first) at that aim speed.
    bool WantsShot(float aimSpeed);

    // Starts a grenade throw: the one-shot kill count starts again and the last action is a grenade; with a
    // grenade left the gun rig takes the gun down and throws (the grenade leaves the hand later).
    void ThrowGrenades();
    // The grenade leaves the hand (the gun rig, at its throw states): a grenade made at grenadesPos flies along
    // its forward at 20 units a second, and one grenade is spent.
    void OnThrowingGrenades();
    // The drag steps of the left half of the screen. The view is turned by the pointer's touch look, so this
    // takes the steps and does nothing with them.
    void UpdateCamera(dg::Vector2 touchDeltaPosition, SmoothType smType) {}
    void Update() override;

    dg::Ref<GunController> gun; // the gun rig
    std::vector<std::string> clipEndGame; // music of the two cities' final battles
    std::vector<ZoneClips> clipZone;      // music by district, zone id - 1
    bool FireActive = false; // auto fire from the menu, or a remote's fire button held
    bool updatePlayer = false;            // the player may act (set when the battle's load ends)
    int inits = 0;
    int unloads = 0;

    // ---- hit points, damage, regeneration and death ----
    //   (PlayerControllerHealth.cpp)
    enum class ePlayerState : std::int32_t { Nomal = 0, BeginImmortal = 1, Immortal = 2, Dead = 3 };

    // Start values of a battle: full hit points (the largest int while the profile holds no cash at all), 25
    // mana, no regeneration tick yet, no power mode, no damage taken and no attacker.
    void RefreshHpAndMp();
    // A zombie's hit (the model is not used): the immortal window's floor, the armour's share, the death at 0
    // and the BeHit message. Nothing on the map; only counted while the developer invisibility is on.
    void BeHit(std::int32_t dame, ZombieModel myModel, ZombieBase* attacker);
    // The death: the gun stops, hit points 0, state Dead, the Dead message.
    void PlayerDead();
    bool AlreadyDead() const { return currentPlayerState == ePlayerState::Dead; }
    bool isDead() const { return curHP <= 0; }
    float GetHpPercent() const; // curHP / maxHP; 0 when maxHP is 0 or less
    void PlusHeath(std::int32_t value); // hit points up to the maximum
    void Immortal() { currentPlayerState = ePlayerState::BeginImmortal; }
    // With an aid kit left and hit points below the maximum: one kit is spent for full hit points
    // (UseAidMedkit on the bus); otherwise nothing.
    void UseAidKid();
    void PlayerPow();
    void PlayerUnPow();
    bool IsPow() const { return pow; }
    // The immortal window and both regenerations, once a frame while the player may act.
    void UpdateHealth();
    std::int32_t aidKits() const;          // the profile's aid kits
    void AddAidKits(std::int32_t count);   // through the profile
    void AddGrenades(std::int32_t count);  // through the profile

    std::int32_t maxHP = 1000;   // authored on the player template
    std::int32_t curHP = 1000;
    std::int32_t regHP = 0;      // added by the once-a-second tick
    std::int32_t maxMP = 100;    // authored
    std::int32_t curMP = 25;
    std::int32_t regMP = 0;      // authored: added by the tick
    float hpRegenPercent = 0.01f; // share of maxHP regenerated per second of game time
    float hpGen = 0.f;           // fraction of a point regenerated and not yet added
    dg::DateTime regTimeCounter; // wall-clock time of the last tick
    std::int32_t dameTake = 0;   // damage taken this battle after armour
    ePlayerState currentPlayerState = ePlayerState::Nomal;
    float timeImmortal = 2.f;    // authored: seconds of the immortal window
    float currentTimeImmortal = 0.f;
    bool pow = false;            // power mode: shots pierce without limit
    bool powed = false;          // power mode used in this battle
    dg::Ref<ArmorController> armor; // the worn armour (found on the player when not set)
    std::string lastAttacker;    // object name of the zombie that hit last
    LastAction lastAct = LastAction::None; // set by the shot resolution for each kind of shot
    dg::Ref<dg::Transform> raycastPointer; // the ray ends at its position (the pointer's reticle by default)
    std::array<dg::Vector3, 2> rayLine{};  // reused every frame
    dg::Vector3 lastPointerPos;            // the ray direction of the previous frame
    float aimingSpeedHead = 90.f;          // degrees a second; faster, no probe at all
    float aimingSpeedBody = 30.f;          // degrees a second; at most this, any zombie hit fires
    float timeDelayFire = 0.f;             // the minigun's hold-on after the pointer leaves a target
    std::int32_t isPushingGun = 5;         // gate openings while the trigger is held; 0 = not held
    float lastAimSpeed = 0.f;              // the aim speed of the last aim step
    float minimumX = -360.f, maximumX = 360.f, minimumY = -80.f, maximumY = 80.f;
    dg::Quaternion destinationRot;
    bool canBeRotated = false;
    std::int32_t shotsFired = 0;           // shots handed to the gun rig this run
    std::string grenadePath = "Prefab/Consumable/Grenade"; // the thrown grenade's template
    dg::Ref<dg::Transform> grenadesPos;    // where a thrown grenade starts, and its direction
    static constexpr float kGrenadeSpeed = 20.f; // units a second

    // ---- special skills, blasts, camera and stand points (PlayerControllerSkills.cpp) ----
    // Makes the six skills (fire, boss fire, fuel tank, mini-grenade, ice, lightning) and readies them.
    void InitSkills();
    // Each skill's cooldown step, once a frame while the player may act.
    void UpdateSkills(float deltaTime);
    // A skill can be used by its button: its sum deals damage, it is Ready and has the mana.
    bool IsFireSpAbReady() const { return IsReady(spAbFire.get()); }
    bool IsFireEnvirSpAbReady() const { return IsReady(spAbFireEnvir.get()); }
    bool IsNovaSpAbReady() const { return IsReady(spAbIce.get()); }
    bool IsLightningSpAbReady() const { return IsReady(spAbLight.get()); }
    // A button use: the skill goes to Cooldown; fire flies as a guided bullet, ice and lightning hit at once.
    void UseSpAb(SpAb* spAb);
    // A use at a point (no readiness test): the one-skill kill window, then the hit without a target zombie.
    void UseSpAb(SpAb* spAb, dg::Vector3 point);
    // A skill bullet's stretch from `from` to `to`: the first zombie shape along it, else the ground or roof.
    // True when something was hit (the skill then fired there).
    bool UseSpAbCallBack(SpAb* spAb, dg::Vector3 from, dg::Vector3 to);
    void UseFireSpAb() { UseSpAb(spAbFire.get()); }
    void UseNovaSpAb() { UseSpAb(spAbIce.get()); }
    void UseLightningSpAb() { UseSpAb(spAbLight.get()); }
    void UseFireEnvirSpAb() { UseSpAb(spAbFireEnvir.get()); }
    void UseFireSpAb(dg::Vector3 point) { UseSpAb(spAbFire.get(), point); }
    void UseFireSpAbForMiniGrenades(dg::Vector3 point) { UseSpAb(spAbFireMiniGrenade.get(), point); }
    void UseFireSpAbForGrenades(dg::Vector3 point);
    void UseFireSpecial(dg::Vector3 point);
    void UseFireEnvirSpAb(dg::Vector3 point);
    void UseNovaSpAb(dg::Vector3 point);
    // Completion actions: the quest and daily-quest counts of the zombies one use reached.
    void OnfinishedGrenade();
    void OnfinishedFireEnvir();
    void OnfinishedNova();
    void OnfinishedFireSpecial() {}
    // Blasts at a point: the explosion sound, the blast effect, the camera's shake, then the fire skill
    // (a grenade) or the mini-grenade skill.
    void UseGrenades(dg::Vector3 point);
    void UseMiniGrenades(dg::Vector3 point);
    void CameraGrenadesExplose();
    void CameraBossDead();
    void CameraLose();
    // The lightning flash, stopped 2 s of game time later.
    void PlayLightingShow();
    void SetFogEffect(float density);
    void UnsetFogEffect();
    // The scene's stand-point grid (the object "PositionCharaterStand"), or null.
    PointStandOnScene* FindPointStandOnScene();
    void StepFoward();
    void StepBack();
    void StepLeft();
    void StepRight();
    // Moves the player's view (the rig that carries the camera, and the player with it) to the point at the
    // current height, at speedPlayerMove units a second; a move under way ends at once first.
    void UpdateMainPlayerStand(dg::Vector3 point);
    void Replay();
    void SetDefaultStandPos(std::int32_t lineD, std::int32_t columD) {
        lineStand = lineD;
        columStand = columD;
    }
    bool IsMovingStand() const { return standMoving; }

    std::unique_ptr<SpAbArea> spAbFire, spAbFireSpecal, spAbFireEnvir, spAbFireMiniGrenade;
    std::unique_ptr<SpAbIce> spAbIce;
    std::unique_ptr<SpAbLightning> spAbLight;
    float radiusSkill = 0.1f;  // radius of the skill bullet's zombie test
    float speedSkill = 10.f;   // units a second of the skill bullet
    float rangeSkill = 10.f;   // a target must be farther than this
    float radius = 10.f;       // the target cone's test radius
    float angle = 30.f;        // the target cone's half angle, degrees
    std::string strExplosionMiniGrenades = "Effects/FX Explosion MiniGrenades";
    dg::Ref<dg::GameObject> lightningShow; // the lightning flash (its particle systems)
    float lightningStopAt = -1.f;          // game time the flash stops; below 0 none is showing
    dg::Ref<CameraAnim> cameraAnim;
    dg::Ref<PointStandOnScene> pointStandOnScene;
    std::int32_t lineStand = 0, columStand = 0;
    float speedPlayerMove = 3.f; // units a second between stand points
    bool isRotateLeft = false;   // the three-direction turn went left last
    std::int32_t standMoves = 0; // moves started this battle
    static constexpr float kLightningShowSeconds = 2.f;

private:
    bool IsReady(const SpAb* s) const;
    // A use at a point that holds its completion action once.
    void UseWithFinished(SpAb* spAb, dg::Vector3 point, void (PlayerController::*finished)());
    void StepTo();               // the move to the current line and column
    void AdvanceStand(float dt); // the running move
    void AdvanceLightning();
    bool standMoving = false;
    dg::Vector3 standFrom, standTo;
    float standTime = 0.f, standDuration = 0.f;
};

} // namespace KelProject
