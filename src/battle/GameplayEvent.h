#pragma once
// The battle scene's shot resolution: the gun rig marks a shot when it spends a bullet and, on its next frame,
// asks this component to turn the shot into hits. The shot line is the player's pointer ray with the spread
// added; the gun type of the gun in hand picks the routine: bullets (with penetration), shotgun pellets, homing
// auto-aim bullets, the mini-grenade, the lightning chain, and the shock-wave and flame projectiles. Trails of a
// shot are drawn on the frame after it. The battle scene carries one; KelSystem::mainUIEvent holds it while the
// scene runs.
//   GameplayEvent.cpp      start, dispatch, spread, bullets, pellets, hits and trails
//   GameplayEventGuns.cpp  auto-aim, mini-grenade, lightning, shock wave and flame
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BulletHit.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

class FastCollider;
class GunController;
class OvrRaycastSystem;
class PlayerController;
class ZombiePartDetectOnHit;
struct ConfigPlayerPositionRecord;
struct SwitchDirectionConfig;

class GameplayEvent : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Draws the trails requested on the frame before; the grenade key (G) released throws a grenade.
    void Update() override;

    // Resolves the shot the gun in hand has just fired along the player's pointer ray.
    void FireDoneEvent();

    // A random end point in the cone of `angle` degrees around the line: uniform radius, so points gather
    // toward the centre.
    dg::Vector3 RandomPoint(dg::Vector3 fromPoint, dg::Vector3 toPoint, float angle);
    // One bullet with spread, up to the penetration limit (no limit in power mode).
    void FireDoneNormal(dg::Vector3 fromPoint, dg::Vector3 toPoint, GunType gunType);
    // bulletCount pellets, the first straight to the aim point; each a thin ray with its own trail.
    void FireDoneShotgun(dg::Vector3 fromPoint, dg::Vector3 toPoint);
    // One hit on a part: a zombie is struck once per shot when a struck list is given; a protected one shows
    // the protected effect instead. At most three hit effects per zombie per shot.
    void BulletHitZombie(GunType gunType, ZombiePartDetectOnHit* zombiePartDetectOnHit, dg::Vector3 pointHitFast,
                         dg::Vector3 toPoint, dg::Vector3 fromPoint,
                         std::vector<dg::Ref<dg::GameObject>>* listZBOBHitted, float trailSize, std::int32_t order);
    // One hit on a world object: only breakable objects, gifts and impact surfaces take it (and get a trail).
    void BulletFreeHit(const BulletHit& bulletHit, GunType gunType, float trailSize, float raycastLength,
                       std::int32_t order);
    // Requests a trail to the point for bullet or pellet `order`: a later hit of the same order moves its end.
    void DrawBullet(dg::Vector3 pointB, float trailSize, std::int32_t order);
    // Draws one trail from the muzzle.
    void DrawBullwtDelay(dg::Vector3 pointB, float trailSize);

    // ---- the other gun types (GameplayEventGuns.cpp) ----
    void FireDoneAutoAim(dg::Vector3 fromPoint, dg::Vector3 toPoint);
    // The auto-aim shot that touched no target: a ray without length limit on the free-hit mask.
    void BulletFreeHit(dg::Vector3 fromPoint, dg::Vector3 tranDir, GunType gunType, float trailSize,
                       std::int32_t order);
    void FireDoneMiniGrenades(dg::Vector3 fromPoint, dg::Vector3 toPoint);
    void FireDoneLighting(dg::Vector3 fromPoint, dg::Vector3 toPoint, GunType gunType);
    void FireDoneShockWave(dg::Vector3 fromPoint, dg::Vector3 toPoint, GunType gunType);
    void FireDoneFlame(dg::Vector3 fromPoint, dg::Vector3 toPoint, GunType gunType);

    // The held gun's row, read from the gun rig's id and level; the default gun without a rig or a row.
    static std::shared_ptr<UpgradeWeaponRecord> GunInHand();
    // The damage of one bullet of the gun in hand (0 without a gun).
    static std::int32_t GunDamage();
    // The muzzle: the gun rig's object, else the camera; the origin without either.
    static dg::Vector3 MuzzlePosition();
    // The player's pointer ray: 100 units from the camera toward the pointer, its start one unit behind the
    // camera. Start and end coincide without a camera.
    std::pair<dg::Vector3, dg::Vector3> RaycastLine();

    // ---- battle buttons, key shortcuts and turn buttons (GameplayEventButtons.cpp) ----
    // The key shortcuts of the frame: G released throws a grenade, H released uses an aid kit, and while
    // always-fire is on Space held is the fire button.
    void UpdateKeys();
    // Skill buttons: each uses its skill when the skill is ready.
    void UseFireSpAb();
    void UseNovaSpAb();
    void UseLightningSpAb();
    void StopGunAnimation();
    void SimulateFireBtnOnClick();
    // The move button of scenes with stand points: one point to the right, and from the last back to the first.
    void MoveToNextStand();
    // Turn buttons: two opposite directions, the four of config360Angle, and rows of three or two directions.
    void SwitchBtnFor360Map();
    void SwitchBtnFor360MapV2();
    std::int32_t GetIndexForLeftRotate(float current);
    std::int32_t GetIndexForRightRotate(float current);
    void SwitchBtnFor3Dir(const SwitchDirectionConfig& row);
    void SwitchBtnFor2Dir(const SwitchDirectionConfig& row);
    void SwitchBtnFor2Dir(const ConfigPlayerPositionRecord& row);
    // The player's yaw, degrees in [0, 360).
    float PlayerYaw() const;
    // The player turns toward the yaw.
    void TurnTo(float degrees);
    void PlusTimeGift(float value);
    bool CountingTimeGift() const { return countingTimeGift; }
    void set_CountingTimeGift(bool value) { countingTimeGift = value; }
    void GiveBonusRage(float value) { bonusRageTemp += value; }
    void UpdateLenghtTest(float value) { lenghtTest = value; }
    void Init();
    void Show();
    void Hide() {}
    void BehitVenom(float) {}
    void BehitToad() {}

    std::array<std::int32_t, 4> config360Angle{0, 106, 180, 235};
    float currentTimeGift = 0.f;
    bool countingTimeGift = true;
    float bonusRageTemp = 0.f;
    float lenghtTest = 30.f;

    // ---- authored ----
    float minRandRadius = 0.f;  // lower bound of the next spread draw; decays to 0 after each shot
    float minLengthEff = 0.75f; // shortest trail drawn
    std::int32_t countFrameCheckSkill = 0; // frame window of one skill use (the player's skills)

    // ---- per shot ----
    std::shared_ptr<UpgradeWeaponRecord> gunConfigCur; // the record the current shot is resolved with
    dg::Ref<PlayerController> player;
    float randomRadius = 0.f;                          // the spread radius drawn for the current shot
    float lengthEff = 1.f;                             // length cut from each trail
    std::vector<BulletHit> bulletHits;                 // hits of the current shot or pellet
    std::vector<dg::RaycastHit> raycastHits;           // candidates of the current shot or pellet
    std::vector<dg::Ref<dg::GameObject>> listZBOBHitted; // zombie roots already struck by the current shot
    // Hit effects played in the current shot, by zombie root instance id (a few entries: a flat list, reused).
    std::vector<std::pair<std::int64_t, std::int32_t>> listPlayEff;
    std::vector<dg::Vector3> listPointTrail;           // trail ends, one per bullet or pellet order
    float curSizeTrail = 0.f;
    std::int64_t frameDrawBullet = -1;                 // the frame the trails are drawn on
    // Auto-aim: the target shapes, those the shot line touches and their touch points; the last part chosen.
    std::vector<dg::Ref<FastCollider>> headParts;
    std::vector<dg::Ref<FastCollider>> listTarget;
    std::vector<dg::Vector3> pointHitFast;
    dg::Ref<ZombiePartDetectOnHit> hit;

    // ---- what a player would see or hear, counted (the presentation comes with the effects) ----
    std::int32_t shotsResolved = 0;   // shots handed over and resolved in this battle
    std::int32_t trailsDrawn = 0;     // bullet trails drawn
    std::int32_t effectsQueued = 0;   // hit effects queued on zombie parts
    std::int32_t protectedHits = 0;   // hits on protected zombies
    std::int32_t boltsDrawn = 0;      // lightning bolts

private:
    // The candidates along the line (cast with castRadius) and the hit list (capsules with partRadius, up to the
    // limit) into raycastHits and bulletHits; false without a hit.
    bool CastHits(dg::Vector3 from, dg::Vector3 to, float castRadius, float partRadius, std::int32_t limit,
                  bool armorPiercing);
    // Applies bulletHits nearest first: parts through BulletHitZombie, world objects through BulletFreeHit.
    void ApplyHits(GunType gunType, dg::Vector3 from, dg::Vector3 to, std::vector<dg::Ref<dg::GameObject>>* struck,
                   float trailSize, std::int32_t order);
    static ZombiePartDetectOnHit* DetectorOf(const BulletHit& h);
    void TakePlayer(); // KelSystem's player, when none is held yet

    std::vector<dg::Vector3> trailScratch_;
    dg::Ref<OvrRaycastSystem> pointer_; // found once: a search walks every object
    dg::Tween tweenerMin_;
    EventBus::GunEvent shotEvent_{EventBus::GunEvent::State::Shoot, true};
};

} // namespace KelProject
