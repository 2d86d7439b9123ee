#pragma once
// The zombie base component, and the zombie-side pieces the hit shapes and the hit queries reach: the body-part
// labels, the part detector on each hit-shape bone, and the worn shield and hat. The base is a plain walker:
// set up from its spawn record, it enters, walks to its way point and on to the player, attacks at its
// interval, takes hits and dies; the kinds with behaviour of their own derive from it.
//   ZombieBase.cpp     registration, the part detector, the shape registry, the shot test
//   ZombieBaseLife.cpp set-up, entrance, walk, attack, hits, death and the return to the pool
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BulletHit.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombie_body/ZombieModelData.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombie_body/ZombieRagdoll.h"

namespace KelProject {

class FastCollider;
class NewHP;
class Flame;
class ShockWave;
class TargetPositionZombie;
struct ZombieRecord;
class ZombieBase;
struct ZombieSpawned;

class ZombieBase : public dg::Component {
public:
    // Where a zombie is in its life. A pooled zombie is Pooled until the pool hands it out again.
    enum class State : std::int32_t { Pooled = 0, Waiting, Appearing, Walking, Attacking, Dying, Dead };

    static void Describe(dg::Fields& f);

    void Update() override;
    void OnDestroy() override;

    // ---- life in battle ----
    // Set up from a spawn record: the zombie-table row by the traveller's id, hit points (the largest int for
    // 0 or less), damage, hat and shield, body scale. The health bias is not applied to the hit points.
    void Init(std::shared_ptr<ZombieSpawned> record, float healthBias);
    // Starts the entrance at the position facing the yaw; the zombie then walks to its way point, if any, and
    // on to the ground point under the player, where it attacks. False when it cannot start.
    bool StartAction(AppearanceType appearance, dg::Vector3 position, float yawDegrees);
    void startZombieOnMap();            // shows the shadow once acting
    void SetSlowMotion(float factor);   // movement and animation speed factor
    bool isOnAir() const;               // feet more than 0.3 above the origin
    bool isAppearing() const { return state == State::Appearing; }
    dg::Vector3 getTopPosition() const; // the head raised by its radius, the origin without a head
    void setEyes(bool visible);         // the glowing eyes (a head-shot kill puts them out)
    // Back to the pool (the battle controller learns that it left the scene).
    void Despawn();
    bool IsInitialized() const { return !isInPool && initialized; }
    // A gun hit: a head takes twice the damage, shield and hat hits go to the equipment. Nothing on a dead one.
    void BeHit(std::int32_t damage, ZombiePart part, dg::Vector3 point, dg::Vector3 direction, bool isCrit,
               bool byFlameThrower);
    // A skill's or a projectile's hit: hit points drop by the damage as it is (no head doubling here); a kill
    // dies of the skill type and counts for the wave or flame that dealt it. `animSkill` picks the hit reaction,
    // `direction` and `isRagdoll` the ragdoll push (both come with the zombie's body).
    void BeHitSkill(ZombiePart part, Skill_Type animSkill, std::int32_t damage, bool isCrit, dg::Vector3 point,
                    dg::Vector3 direction, Skill_Type skillType, bool isRagdoll, ShockWave* wave, Flame* flame);
    // Dies at once as if hit there (the developer kill and tests).
    void Kill(ZombiePart part, Skill_Type hitType = Skill_Type::None);
    // The boss kinds: their death wins the battle.
    virtual bool IsBoss() const { return false; }
    // The obstacle this zombie was held up at fell (the walking kinds go on).
    virtual void ObstacleDown() {}
    // The human walkers, which burn.
    bool CanEffectByFlame() const;
    void SetRoute(std::int32_t index) { routeIndex = index; }
    ZombieModel zombieType() const { return model; }
    // Hit points at set-up: the base of the kill reward.
    std::int32_t totalHPAtStart() const { return hpAtStart; }

    // The zombie registered for a root object; null when none is.
    static ZombieBase* findZombie(const dg::GameObject* root);
    // Registers this zombie's root object and takes its body shapes (every shape below it but the head and
    // those of worn equipment). Zombies do this when they are set up.
    void Register();
    void Unregister();

    // Out of the fight: no hit points left, its object inactive, or returned to the pool.
    bool isDead() const;

    // Tests a shot against the shield, then the hat and head, then the first body shape the segment touches
    // (swept with radius above 0, thin otherwise) and inserts each hit into hits by its distance from `from`.
    // The running count takes the hits this zombie keeps: all for an armour-piercing gun, otherwise up to and
    // including the first on the "Equipment" layer; it never passes the limit and the list is cut to it.
    // Nothing happens once the count has reached the limit. True when the shield, head or body was touched.
    bool IsBulletHit(dg::Vector3 from, dg::Vector3 to, float radius, std::vector<BulletHit>& hits,
                     std::int32_t penetrateLimit, bool isArmorPiercing, std::int32_t& count);

    // ---- body: meshes and ragdoll ----
    // Prepares a fresh copy of the template once: builds the pre-built variants at each supported detail
    // level, hides the full-body sources and removes the meshes of levels the model does not have.
    void InitMeshes();
    // Has the full body's builder (the "_Unused" source of the first supported level) make a variant; null
    // when the zombie has no builder.
    dg::Transform* GenerateMissingMesh(ModelStatus status);
    // Shows the mesh variant for the missing parts (a no-op for a set no variant stands for).
    void SetMissPart(std::int32_t parts);
    // The dying body falls as a ragdoll of the layout when a push is pending and no ragdoll exists. A skeleton
    // that lacks a bone of the layout keeps its death pose, with a log line.
    void ApplyRagdoll(RagdollBoneType boneType);
    void RemoveRagdoll();
    // The pending push (zero vectors when there is none).
    void getForceEffect(dg::Vector3& point, dg::Vector3& force) const;
    virtual RagdollBoneType ragdollLayout() const;
    // A surviving zombie shot hard in an arm (a quarter of its starting hit points or more in one hit) loses it:
    // the variant without that hand shows, and the loose arm drops, knocked off along the shot.
    void SeverLimb(ZombiePart part, std::int64_t damage, dg::Vector3 point, dg::Vector3 direction);
    // The dying body's meshes dissolve over the last second before it leaves.
    void StartDissolve();
    static constexpr float kDissolveSeconds = 1.f;
    ZombieRagdoll* ragdoll() const { return ragdoll_.get(); }
    std::vector<dg::Ref<dg::GameObject>> skinnedMesh; // the mesh objects shown, one per detail level
    std::unique_ptr<RagdollEffect> forceEffect;       // the push the killing hit left, if any
    bool meshesReady = false;                         // InitMeshes has run on this copy

    // ---- battle state ----
    std::shared_ptr<ZombieSpawned> zombieInfo;     // written when spawned
    ZombieModel model = ZombieModel::None;         // authored on the template: the table row's model
    State state = State::Pooled;
    std::int32_t misspart = 0;                     // ZombiePart bits of missing body parts
    std::int32_t damage = 0;                       // per hit on the player
    float originalSpeed = 1.f;                     // the traveller's speed, written before the start
    float moveSpeed = 0.f;                         // the worn pieces' move-speed bonus
    virtual void SetMoveSpeed(float speed) { originalSpeed = speed; }
    float walkSpeed = 1.f;                         // authored: units per second at speed 1
    float attackRange = 1.5f;                      // authored: distance to the target point it attacks from
    float attackInterval = 1.5f;                   // authored: seconds between hits on the player
    float despawnDelay = 2.f;                      // authored: seconds from death to leaving the scene
    float slowMotion = 1.f;
    float stateTime = 0.f;                         // seconds in the current state
    bool initialized = false;                      // set-up done
    bool eyesVisible = true;
    bool shadowVisible = false;
    std::int32_t routeIndex = 0;                   // crawl or fly route
    dg::Ref<dg::Transform> curWayPoint;            // a walker heads here first
    std::vector<dg::Ref<dg::Transform>> myBounds;  // authored points on the body (area-fire reach)

    std::int32_t totalHP = 0;                      // hit points left
    std::int32_t hpAtStart = 0;                    // hit points at set-up
    bool isDeadAlready = false;                    // the death has been handled
    bool isHeadshot = false;                       // the last shot took the head
    bool isInPool = false;                         // returned to the zombie pool
    bool isProtected = false;                      // shots at its parts do nothing (a boss between phases)
    dg::Ref<FastCollider> headCollider;            // the head shape
    std::vector<dg::Ref<FastCollider>> fastColliders; // the body shapes, tested in order
    dg::Ref<ZombiePartDetectOnHit> headPart;       // the head detector, registered by the detector
    dg::Ref<ZombiePartDetectOnHit> bodyPart;       // the upper-body detector, registered by the detector
    dg::Ref<ZombieEquipment> zombieEquipment;      // worn shield and hat

    // ---- authored on the template ----
    dg::Ref<Equipment> hatPiece;                   // the hat the zombie can wear; worn when its record says so
    dg::Ref<Equipment> shieldPiece;                // likewise the shield
    dg::Ref<dg::GameObject> eyes;                  // shown while eyesVisible
    float groundHeight = 0.f;                      // world height of the floor (isOnAir measures from it)
    dg::Ref<dg::Transform> hPPos;                  // anchor of the HP bar; the head (or the root) when unset
    dg::Ref<NewHP> newHP;                          // the world-space HP bar taken at set-up

    // ---- set up from the spawn record ----
    std::shared_ptr<ZombieRecord> zombieConfig;    // the zombie-table row; null without one
    std::int32_t hatId = 0;                        // 0 none, 1 a light hat, 2 a heavy one
    std::int32_t shieldId = 0;                     // 0 none, 3 a light shield, 4 a heavy one
    std::int32_t attackSpeed = 0;                  // table values, kept for the kinds that use them
    std::int32_t armor = 0;
    float speedRegenArmor = 0.f;
    float rightAimBoss = 0.f;
    AppearanceType appearance = AppearanceType::Normal;
    float appearTime = 0.f;                        // seconds the entrance lasts
    float attackTimer = 0.f;                       // seconds since the last hit on the player

    static constexpr float kShotPush = 3000.f;     // the killing shot's push on the ragdoll (the strong guns' force)
    static constexpr float kWayPointReach = 0.5f;  // a way point counts as reached this near
    static constexpr float kMinAttackInterval = 0.05f; // an authored interval of 0 must not hit every frame

private:
    void Die(ZombiePart part, Skill_Type hitType);
    std::int32_t hatHp_ = 0, shieldHp_ = 0;         // the pieces' hit points, put on at the start
    void SetDetect(bool on);                       // every hit shape of the zombie answers shots, or none
    void TakeHPBar();                              // a bar of the battle scene's bars, bound to the anchor
    void ShowLoss(std::int64_t amount, ZombiePart part, bool isPlayer); // the HP bar takes the loss
    void Walk(float dt);
    void Attack(float dt);
    dg::Transform* GroundTarget();                 // the ground point under the player; null without one
    dg::Ref<TargetPositionZombie> target_;
    std::unique_ptr<ZombieRagdoll> ragdoll_;
    static constexpr std::int64_t kTargetSearchFrames = 60;
    std::int64_t nextTargetSearch_ = 0;            // frame of the next search for a missing ground point
};

} // namespace KelProject
