// The stand-in walker kind every zombie template plays until the kinds have classes of their own: the hooks of
// a walking kind (the physics step runs a waiting start, one set-up step, the walk and the base's physics-step
// work; the frame runs the base's step and the graph's), set-up steps 5-7 with the walker's state manager, and a
// straight walk to the way point and on to the ground point under the player, attacking once in reach.
#include <algorithm>
#include <cmath>

#include "battle/TargetPositionZombie.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

constexpr std::int64_t kTargetSearchFrames = 60;

// Distance on the ground: zombies walk on the floor whatever the height of the point they head for.
float GroundDistance(Vector3 a, Vector3 b) { return Vector3(b.x - a.x, 0.f, b.z - a.z).magnitude(); }


} // namespace

AnimAppearType ZombieBase::EntranceAnimation(AppearanceType t) {
    switch (t) {
    case AppearanceType::ClimbUp: return AnimAppearType::ClimbUp;
    case AppearanceType::Falldown: return AnimAppearType::FallDown;
    case AppearanceType::Jump: return AnimAppearType::JumpLeft;
    case AppearanceType::CreepOut: return AnimAppearType::CreepOut;
    case AppearanceType::Jump_Window_1: return AnimAppearType::Jump_Window1;
    case AppearanceType::Jump_Window_2: return AnimAppearType::Jump_Window2;
    case AppearanceType::Jump_Window_3: return AnimAppearType::Jump_Window3;
    case AppearanceType::Jump_Window_4: return AnimAppearType::Jump_Window4;
    case AppearanceType::Jump_Tube: return AnimAppearType::Jump_Tube;
    case AppearanceType::Jump_Container: return AnimAppearType::Jump_Container;
    case AppearanceType::Jump_Lancan: return AnimAppearType::Jump_Lancan;
    default: return AnimAppearType::None; // Normal, Angry and any later number: it walks straight in
    }
}

void ZombieBase::FixedUpdate() {
    retiredAnim_.reset();
    retiredManager_.reset();
    if (willStartAction) StartAction(zombieAppType, zombieStartPos, zombieRotateY);
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || livingState == ZombieLivingState::ZOMBIE_INIT_PENDING)
        return;
    if (!IsInitialized()) {
        UpdateInit();
        return;
    }
    if (!isStartedAction) return;
    KindLogic();
    OnPhysicsStep();
}

void ZombieBase::Update() {
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || livingState == ZombieLivingState::ZOMBIE_INIT_PENDING)
        return;
    if (!IsInitialized() || !isStartedAction) return;
    OnFrame();
    if (animManager) animManager->Update();
    keptPosition_ = transform()->position();
    keepPosition_ = !ragdoll_;
}

void ZombieBase::LateUpdate() {
    // A clip that keys the root's position would pin the zombie to its pool's origin (the generated clips key
    // bones only): the zombie stays where its own logic put it, and the clip moves its bones.
    // Put back only when something moved it: setting a position, even the same one, marks the whole skeleton
    // under the root for a rebuild, which every zombie paid each frame for nothing.
    if (keepPosition_) {
        const dg::Vector3 p = transform()->position();
        if (p.x != keptPosition_.x || p.y != keptPosition_.y || p.z != keptPosition_.z)
            transform()->set_position(keptPosition_);
    }
    keepPosition_ = false;
}

void ZombieBase::KindInitStep() {
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        misspart = 0;
        isDeadImmediate = false;
        moveSpeed = 1.f;
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        CacheStateManager();
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        // A body reused from the pool shows its whole self again.
        InitMeshes();
        ZombieModelData::ActivateModel(ZOMBIE_TYPE(), ModelStatus::Full, this);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        initZombieState = InitState::INIT_END;
        break;
    default: break;
    }
}

void ZombieBase::CacheStateManager() { SetStateManager<ZombieWalkStateManager>(); }

void ZombieBase::PlayShieldAnimation(ShieldAnimation anim, float speed) {
    if (ZombieEquipment* worn = zombieEquipment.get()) worn->PlayShieldAnimation(anim, speed);
}

void ZombieBase::KindStart() {
    Appear(EntranceAnimation(zombieAppType));
    SetMoveSpeed(originalSpeed);
    livingState = ZombieLivingState::ZOMBIE_LIVING;
    willStartAction = false;
    nextTargetSearch_ = 0;
}

void ZombieBase::JumpEndTransform() {
    if (const dg::Transform* f = feet.get()) {
        const Vector3 at = f->position();
        transform()->set_position(Vector3(at.x, transform()->position().y, at.z));
    }
    curWayPoint = nullptr;
}

dg::Transform* ZombieBase::GroundTarget() {
    // A scene without the point would have every zombie search every object every step; once a second will do.
    if (!target_ && dg::Time::frameCount() >= nextTargetSearch_) {
        target_ = TargetPositionZombie::IsInstanceValid() ? TargetPositionZombie::instance()
                                                          : dg::FindObjectOfType<TargetPositionZombie>();
        if (!target_) nextTargetSearch_ = dg::Time::frameCount() + kTargetSearchFrames;
    }
    TargetPositionZombie* t = target_.get();
    return t ? t->transform() : nullptr;
}

void ZombieBase::KindLogic() {
    ZombieStateManager* m = stateManager.get();
    if (!m || isDeadAlready || livingState != ZombieLivingState::ZOMBIE_LIVING) {
        if (livingState == ZombieLivingState::ZOMBIE_DYING) ApplyRagdoll(ragdollLayout());
        return;
    }
    if (m->currentState == ZombieState::JumpEnd) m->Move();
    if (m->currentState == ZombieState::Appear) return;
    WalkStep(dg::Time::fixedDeltaTime());
}

void ZombieBase::WalkStep(float dt) {
    ZombieStateManager* m = stateManager.get();
    const Vector3 at = transform()->position();
    if (dg::Transform* wayPoint = curWayPoint.get()) {
        if (!(GroundDistance(at, wayPoint->position()) > kWayPointReach)) curWayPoint = nullptr;
    }
    dg::Transform* player = GroundTarget();
    dg::Transform* goal = curWayPoint ? curWayPoint.get() : player;
    if (!goal) {
        Idle(); // nothing to walk to: stand
        return;
    }
    const Vector3 to = goal->position();
    const float distance = GroundDistance(at, to);
    if (!std::isfinite(distance)) return;
    const Vector3 direction = Vector3::Normalize(Vector3(to.x - at.x, 0.f, to.z - at.z));
    if (goal == player && distance <= attackRange) {
        // In reach: face the player and strike whenever the attack interval allows.
        if (direction != Vector3()) transform()->set_rotation(dg::Quaternion::LookRotation(direction));
        Attack(nullptr);
        return;
    }
    Move();
    // The body moves while its graph walks, and on through a hit reaction as the stand-in always walked: under
    // the auto-fire a zombie that stopped for every hit would never reach the player.
    const bool walking = m->currentState == ZombieState::Move || m->currentState == ZombieState::BeHit;
    if (!walking || direction == Vector3()) return;
    float step = walkSpeed * moveSpeed * dt;
    if (!std::isfinite(step) || step <= 0.f) step = 0.f;
    // Stop at the attack range (or on the way point) rather than walk through the player.
    const float stopAt = goal == player ? std::max(attackRange, 0.f) : 0.f;
    step = std::min(step, std::max(distance - stopAt, 0.f));
    transform()->set_position(at + direction * step);
    transform()->set_rotation(dg::Quaternion::LookRotation(direction));
}

} // namespace KelProject
