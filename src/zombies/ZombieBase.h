#pragma once
// The zombie base component on the root of every zombie template. The pool runs each instance through the same
// cycle many times: Init when handed out, a set-up of seven physics steps, StartAction (deferred until the set-up
// ends), acting through its state manager and animation graph, hits resolved a frame later, death, the death
// clip's "DeadDone", a one-second dissolve and Despawn back into the pool. Until the kinds get their own
// classes, the base itself plays the walker: it walks straight to its way point and on to the player and attacks.
//   ZombieBase.cpp        registration, the registry, the shot test, small queries
//   ZombieBaseLife.cpp    Init, set-up steps, start, the frame and physics-step work, death, despawn, speed
//   ZombieBaseDamage.cpp  hits, the delayed resolution, skill hits, burning
//   ZombieBaseLook.cpp    eyes, shadow, dissolve values and the pause fade
//   ZombieBaseWalk.cpp    the stand-in walker kind: its hooks, start and straight walk
//   ZombieBaseBody.cpp    meshes and ragdoll (the body's helper)
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "battle/BulletHit.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "foundation/KelEnums.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombie_body/ZombieModelData.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombie_body/ZombieRagdoll.h"
#include "zombie_body/animation_graph/AnimationManager.h"
#include "zombies/state_managers/ZombieStateManager.h"

namespace dg {
class Renderer;
}

namespace KelProject {

class FastCollider;
class NewHP;
class ObstacleBase;
class Flame;
class ShockWave;
class TargetPositionZombie;
class ZombieEvent;
class ZombieSbApEffControl;
struct ZombieRecord;
struct ZombieSpawned;

// Life phases.
enum class ZombieLivingState : std::int32_t {
    ZOMBIE_DESPAWNED = 0, ZOMBIE_INITIALIZING = 1, ZOMBIE_INIT_PENDING = 2, ZOMBIE_INITIALIZED = 3,
    ZOMBIE_LIVING = 4, ZOMBIE_DYING = 5,
};

// Set-up steps: 1-4 run by the base, 5-7 by the kind, one per physics step.
enum class InitState : std::int32_t {
    INIT_NONE = 0, INIT_STEP_BASE_1 = 1, INIT_STEP_BASE_2 = 2, INIT_STEP_BASE_3 = 3, INIT_STEP_BASE_4 = 4,
    INIT_STEP_SUB_1 = 5, INIT_STEP_SUB_2 = 6, INIT_STEP_SUB_3 = 7, INIT_END = 8,
};

// Which deaths may turn the zombie into a ragdoll.
enum class RagdollState : std::int32_t {
    None = 0, DeadNormally = 1, DeadByShortGun = 2, DeadSpecialState = 4, DeadBySkill = 8, All = 15,
};

// A multicast callback without arguments; a subscriber keeps its id to leave.
class ZombieCallbacks {
public:
    int Add(std::function<void()> f) { list_.emplace_back(++next_, std::move(f)); return next_; }
    void Remove(int id) { std::erase_if(list_, [id](const auto& e) { return e.first == id; }); }
    void Invoke() const {
        const auto copy = list_; // a subscriber may leave while it is called
        for (const auto& [id, f] : copy) f();
    }
    std::size_t size() const { return list_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> list_;
    int next_ = 0;
};

class ZombieBase : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    ZombieBase();
    ~ZombieBase() override;

    // The stand-in walker's hooks: the physics step runs the waiting start, one set-up step, the walk and the
    // base's physics-step work; the frame runs OnFrame and the graph's step.
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- life cycle ----
    // Handed out by the pool for a spawn record: HP (the largest int for 0 or less), damage and the zombie row.
    // The health bias is not applied (the record already carries the battle's health).
    virtual void Init(std::shared_ptr<ZombieSpawned> record, float biasHealth);
    // One set-up step; the kinds run steps 5-7 and call the base for 1-4.
    virtual void UpdateInit();
    // Places the zombie and lets it act; deferred (false) until the set-up has ended, then retried each physics
    // step with the stored arguments.
    virtual bool StartAction(AppearanceType appType, dg::Vector3 pos, float zombieRotate);
    virtual void AttackDone();                       // clip event: the blow lands
    virtual void ThrowDone() {}                      // clip event
    virtual void PowHitDone() {}                     // clip event
    virtual bool isOnAir() const { return isOnAir(0.3f); }
    virtual void DeadDone(float timeLength);         // clip event at the start of the death clip
    virtual void ChangeStateDone(float) {}           // clip event
    virtual void Dead(ZombiePart part, AnimSkill skill, AnimStrength strength);
    void Dead(ZombiePart part, AnimSkill skill, AnimStrength strength, Skill_Type skillType);
    virtual void Despawn();
    virtual bool CanThrow() const;
    virtual void SetSlowMotion(float animSp);
    virtual void ResumeSlowMotion();
    virtual void FreezeZombie();
    virtual void UnfreezeZombie();
    // Ignored before the set-up ends or once despawned; passes the speed to the state manager.
    virtual void SetMoveSpeed(float newSpeed);
    virtual void SlowDown();                         // move speed 0.3 x base speed, animation unchanged
    virtual void ObstacleDown() {}
    // Puts the zombie where a jump put its feet and forgets its way point (a walker moves its explorer too).
    virtual void JumpEndTransform();

    // ---- damage (ZombieBaseDamage.cpp) ----
    // Tests a shot against the shield, then the hat and head, then the first body shape the segment touches
    // (swept with radius above 0) and inserts each hit by distance. The count takes the hits this zombie keeps:
    // all for an armour-piercing gun, otherwise up to and including the first "Equipment" hit; it never passes
    // the limit and the list is cut to it. True when the shield, head or body was touched.
    bool IsBulletHit(dg::Vector3 from, dg::Vector3 to, float radius, std::vector<BulletHit>& hits,
                     std::int32_t penetrateLimit, bool isArmorPiercing, std::int32_t& count);
    // A gun hit: HP and the bar drop now (a head twice), the reaction comes a frame later (two in the last-hit
    // slow motion). Shield and hat hits go to the equipment.
    virtual void BeHit(std::int32_t damage, ZombiePart beHitPart, dg::Vector3 pointHit, dg::Vector3 dir, bool isCrit,
                       bool byFlameThrower);
    // The delayed resolution of the parts queued in one frame.
    virtual void BeHitDelay(dg::Vector3 pointHit, dg::Vector3& dir, std::vector<ZombiePart>& beHitPart);
    // A skill's or projectile's hit: HP drops by the damage as given (callers pass the final damage).
    virtual void BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool isCrit, dg::Vector3 pointHit,
                            dg::Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame);
    // The same with the skill as a skill kind (the projectiles' form).
    void BeHitSkill(ZombiePart part, Skill_Type skill, std::int32_t damage, bool isCrit, dg::Vector3 pointHit,
                    dg::Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave* shockWave, Flame* flame);
    // A skill effect's per-second damage.
    virtual void ReduceHPBySkill(AnimSkill skill, std::int32_t damage);
    // Dies at once as if hit there (the developer kill and tests): the bar shows what was left go.
    void Kill(ZombiePart part, Skill_Type hitType = Skill_Type::None);
    bool isSpecicalState() const;
    bool isExplore(ZombiePart part) const;
    void DeadImmediate(dg::Vector3 point, ZombiePart part);
    // The skill kind a hit reaction knows a skill as.
    static AnimSkill ToAnimSkill(Skill_Type t);

    // ---- queries ----
    bool isDead() const;            // no HP left, the object inactive, or despawned
    bool IsInitialized() const { return !isDespawned && initZombieState == InitState::INIT_END; }
    bool IsSafeToChangeState() const { return !beingFrozen && !beingSlow; }
    ZombieLivingState GetLivingState() const { return livingState; }
    static ZombieBase* findZombie(const dg::GameObject* root);
    float getHpPercent() const;     // current over spawn HP, 0..1
    std::int32_t getZombieUniqeId() const;
    bool isAppearing() const;       // the state manager is in Appear
    static bool isJumpWindowAppear(AppearanceType appType);
    // The graph's entrance for a spawn point's appearance (none for a walk straight in).
    static AnimAppearType EntranceAnimation(AppearanceType appType);
    bool isOnAir(float height) const;
    bool CanEffectByFlame() const;  // the human walkers, which burn
    virtual bool IsBoss() const { return false; }
    ZombieModel zombieType() const { return model; }
    // The model the kind's last set-up step shows: the authored one, or the kind's own.
    virtual ZombieModel ZOMBIE_TYPE() const { return model; }
    std::int32_t totalHPAtStart() const { return totalHP; } // the base of the kill reward
    void SetRoute(std::int32_t index) { routeIndex = index; }

    // Every registered zombie by its root's instance id; a destroyed one reads null until findZombie drops it.
    // The shots' candidate search walks it in place of the physics engine's cast.
    static const std::unordered_map<std::int64_t, dg::Ref<ZombieBase>>& registered();
    // Grows whenever a zombie enters or leaves the registry, so a walker can keep what it learnt about each.
    static std::uint64_t registryVersion();
    // Registers this zombie's root object and takes its live body shapes (every active shape below it but the
    // head and those of worn equipment); Init does this.
    void Register();
    void Unregister();

    // ---- requests passed to the state manager ----
    void Idle();
    void Move();
    void Jump();
    // An attack of the type the bound manager's kind uses, with the attack sound.
    void Attack(dg::GameObject* obstacle);
    void Appear(AnimAppearType type); // then stands at the start position and yaw
    void Throw();
    void Buff();
    void UnlockBeHit();                // clip event
    void SetAnimationSpeed(float factor);
    void SetOriginalSpeed(float speed) { originalSpeed = speed; }
    // Plays the carried shield's clip for the bearer's new state; nothing without a shield.
    void PlayShieldAnimation(ShieldAnimation anim, float speed);
    // Binds the kind's state manager at its set-up (the walker's by default).
    virtual void CacheStateManager();
    // Binds a manager of kind T: the same kind is reused, another is unbound and replaced.
    template <class T> void SetStateManager();
    template <class T> void ChangeStateManager() { SetStateManager<T>(); }
    void RemoveRagdoll();
    void startZombieOnMap();           // shows the shadow once acting
    void ShowHeadPumpkin(bool show, bool keepFlag);

    // ---- look (ZombieBaseLook.cpp) ----
    void InitMeshes();
    dg::Transform* GenerateMissingMesh(ModelStatus status);
    void setEyes(bool show);
    void updateEyes();
    void InitShadow();
    void updateShadowAlpha(float a);
    // Writes the dissolve values: eased cut-off, blood and edge colour, on the body's and eyes' renderers.
    void setBlockValue(float cutoff, dg::Color c, bool inOut);
    void setBlockValue(float cutoff);
    float GetZombieCutOff() const { return curCutOff; }
    void DisposeMe();                  // starts the death dissolve
    dg::Vector3 getTopPosition() const;
    dg::Vector3 getFixedTopPostion() const;
    static dg::Color DeathColor() { return dg::Color(1.f, 0.1f, 0.1f, 1.f); }
    static dg::Color PauseColor() { return dg::Color(1.f, 0.92156863f, 0.015686275f, 1.f); }

    // ---- body (ZombieBaseBody.cpp) ----
    void SetMissPart(std::int32_t parts);
    // The dying body falls as a ragdoll of the layout when a push is pending and no ragdoll exists.
    void ApplyRagdoll(RagdollBoneType boneType);
    void getForceEffect(dg::Vector3& point, dg::Vector3& force) const;
    virtual RagdollBoneType ragdollLayout() const;
    void SeverLimb(ZombiePart part, std::int64_t damage, dg::Vector3 point, dg::Vector3 direction);
    ZombieRagdoll* ragdoll() const { return ragdoll_.get(); }
    static constexpr float disposeDuration = 1.f;
    static constexpr float kDissolveSeconds = disposeDuration;

    // ---- data ----
    std::int32_t totalHP = 0;            // HP at spawn: the 100 % of the bar
    std::int32_t saveOldHPBulletHit = 0;
    std::int32_t curTotalHP = 0;         // HP left; never below 0
    std::int32_t damage = 0;             // per blow on the player or an obstacle
    float moveSpeed = 0.f;
    std::int32_t attackSpeed = 0;        // milliseconds between attacks
    std::int32_t armor = 0;
    float speedRegenArmor = 0.f;
    float rightAimBoss = 0.f;
    bool lighting = false;               // struck by the chain being resolved
    dg::Ref<dg::Transform> hPPos;        // authored: the HP bar's anchor
    dg::Ref<NewHP> newHP;
    dg::Ref<dg::Transform> headhint;
    dg::Ref<ZombiePartDetectOnHit> headPart, bodyPart; // registered by the hit boxes
    dg::Vector3 LocalRadaScale{1.f, 1.f, 1.f};
    std::vector<dg::Ref<dg::GameObject>> eyeGlows; // the "Eye Glow" objects of the head
    std::vector<dg::Vector3> eyesOrgSize;
    std::vector<dg::Quaternion> eyesOrgRot;
    std::shared_ptr<dg::Material> eyeMat;
    std::vector<dg::Ref<dg::Transform>> myBounds; // authored: body points the area skill reads
    dg::Ref<ZombieEquipment> zombieEquipment;
    dg::Ref<ZombieSbApEffControl> zombieSbApEffControl;
    std::shared_ptr<ZombieRecord> zombieConfig;
    bool giftDropEnabled = true;
    dg::Ref<dg::Transform> feet;
    std::int32_t myRagdollState = static_cast<std::int32_t>(RagdollState::All);
    std::unique_ptr<RagdollEffect> myRagdollEff; // the pending push, or none
    std::unique_ptr<ZombieStateManager> stateManager;
    std::vector<dg::Ref<dg::GameObject>> skinnedMesh; // the active variant's meshes
    std::unique_ptr<AnimationManager> animManager;    // created by the state manager
    bool isAnimPause = false;
    ZombieCallbacks OnZombieDie, OnZombieDestroyed, OnZombieInit, OnMissPartChange;
    std::int32_t misspart = 0;
    dg::Ref<dg::Transform> shadow;
    dg::Ref<dg::Renderer> shadowRenderer;
    bool isStartedAction = false;
    bool isDeadAlready = false;
    bool isDespawned = false;
    bool isDestroying = false;
    float timeDestroying = 0.f;
    bool beingSlow = false;
    bool beingFrozen = false;
    bool beingFire = false;
    dg::Ref<FastCollider> headCollider;
    std::vector<dg::Ref<FastCollider>> fastColliders;
    InitState initZombieState = InitState::INIT_NONE;
    bool willStartAction = false;
    AppearanceType zombieAppType = AppearanceType::Normal;
    dg::Vector3 zombieStartPos;
    float zombieRotateY = 0.f;
    bool ForceDead = false;
    float timeDead = 0.f;
    ZombieLivingState livingState = ZombieLivingState::ZOMBIE_DESPAWNED;
    bool isHeadshot = false;
    bool hasPumpkin = false;
    bool isInitPumpkin = false;
    float onFireTime = -1.f, onFireTakeDamageDelay = 0.2f;
    std::int32_t onFireDamage = 0;
    dg::Ref<Flame> currentflame;
    std::shared_ptr<ZombieSpawned> zombieInfo;
    bool triggerAppear = false;
    float appearShadowDelay = 0.f;
    float disposeTimer = 1.f;
    bool isDisposing = false;
    dg::MaterialPropertyBlock materialBlock, shadowColor;
    float shadowAlphaMul = 1.f, curCutOff = 0.f;
    dg::Vector3 _pointHit, _dir;
    std::vector<ZombiePart> _beHitPart;  // hits queued for the delayed resolution
    std::int64_t countFrameCheckDead = -1;
    std::unique_ptr<ZombieEvent> deadEvent; // made on the first death, reused by every later life
    bool isDeadByIceExplosion = false;
    bool isDeadImmediate = false;
    dg::Vector3 posEffexplore;
    ZombiePart partDead = ZombiePart::None;
    float originalSpeed = 1.f;           // base move speed, written by the battle before the start
    bool isProtected = false;            // shots at its parts do nothing (a boss between phases)
    // Bumped by every Init: a routine of an earlier life sees a different value and ends without acting.
    std::uint64_t lifeId = 0;

    // ---- authored and stand-in walker data ----
    ZombieModel model = ZombieModel::None; // authored: the table row's model
    float walkSpeed = 1.f;                 // units per second at speed 1
    float attackRange = 1.5f;              // distance to the target point it attacks from
    dg::Ref<dg::GameObject> eyes;          // authored eyes holder, shown with the eye glows
    bool eyesVisible = false;
    float groundHeight = 0.f;
    std::int32_t routeIndex = 0;
    dg::Ref<dg::Transform> curWayPoint;
    dg::Ref<ObstacleBase> curObs;          // the obstacle this zombie strikes, or none
    dg::Ref<Equipment> hatPiece, shieldPiece; // authored pieces worn when the record says so
    std::int32_t hatId = 0, shieldId = 0;
    bool meshesReady = false;

    static inline std::int64_t curZombieId = 0;
    static constexpr int PERCENT_PUMPKIN = 25;
    static constexpr float kWayPointReach = 0.5f;

protected:
    // The base's per-frame step and physics-step work, which the kinds call from their hooks.
    void OnFrame();
    void OnPhysicsStep();
    // The stand-in walker's part of a start, the set-up steps 5-7 and its logic each physics step.
    virtual void KindStart();
    virtual void KindInitStep();
    virtual void KindLogic();
    dg::Routine DestroyedMe(float waitingTime);
    void RestartDestroyedMe(float waitingTime);
    float RemainingSlowMotion() const;

private:
    friend class ZombieStateManager;
    friend class BossArmor; // the bosses' hit handlers take HP, show the bar and burn as the base does
    void SetDetect(bool on);
    void TakeHPBar();
    void SubHP(int kind, std::int64_t amount, bool isPlayer);
    void LoseHP(std::int64_t loss);
    void Burning();
    void UpdateDissolve();
    void ResetDissolve();
    void ShowDissolveMaterial(bool on);
    void UpdateShadow();
    void StartBurning(std::int32_t damage);
    float HeldGunRagdollForce() const;
    dg::Transform* GroundTarget();
    void WalkStep(float dt);
    std::unique_ptr<ZombieRagdoll> ragdoll_;
    // A runtime or manager dropped while its own notice runs lives until the zombie's next step.
    std::unique_ptr<AnimationManager> retiredAnim_;
    std::unique_ptr<ZombieStateManager> retiredManager_;
    dg::Coroutine destroyedMe_;
    dg::Vector3 keptPosition_;       // where the zombie's logic put it this frame
    bool keepPosition_ = false;
    std::vector<std::pair<dg::Ref<dg::Renderer>, std::vector<std::shared_ptr<dg::Material>>>> dissolveSaved_;
    dg::Ref<TargetPositionZombie> target_;
    std::int64_t nextTargetSearch_ = 0;
    bool hasBeenInitialised_ = false;
};

template <class T>
void ZombieBase::SetStateManager() {
    if (stateManager && typeid(*stateManager) == typeid(T)) {
        stateManager->ReuseHandler(*this);
        return;
    }
    if (stateManager) {
        stateManager->Deactive();
        retiredManager_ = std::move(stateManager);
    }
    stateManager = std::make_unique<T>();
    stateManager->SetHandler(*this);
}

template <class T>
void ZombieStateManager::ChangeStateManager() {
    if (ZombieBase* z = zombie.get()) z->ChangeStateManager<T>();
}

} // namespace KelProject
