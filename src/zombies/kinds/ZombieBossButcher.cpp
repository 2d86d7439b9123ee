/*
 * Runs the butcher boss through its life: KindInitStep prepares the body in steps, KindStart makes
 * its flasks and starts it, and KindLogic then works each physics step, first on the armour and
 * then on the state manager's current state. CurTargetIndex steers it: at an attack position it
 * throws flasks, at the player it uses the knife. The callbacks that end an attack or a stagger
 * pick the next target, and ChooseTarget passes it to the navigation agent. The body follows the
 * explorer object rather than being placed by the agent itself. Delayed work compares lifeId, so a
 * routine from an earlier life does nothing.
 */
#include "zombies/kinds/ZombieBossButcher.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CameraAnim.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/EffectScripts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/kinds/BossShared.h"
#include "zombies/kinds/OBThrowByZombie.h"
#include "zombies/routes/ButcherPositionManager.h"
#include "zombies/state_managers/ZombieButcherStateManager.h"

namespace KelProject {

using dg::Quaternion;
using dg::Vector3;

namespace {

constexpr int kZombieLayer = 12;
constexpr const char* kFlaskTemplate = "Prefab/ObjectThrow/Z_Boss_Butcher_Attack_Poison";

// Null while there is no KelSystem instance or it has no player, so callers test the result.
PlayerController* Player() {
    KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}

void PlayCamera(CameraAnim::PosCamAnim which) {
    if (PlayerController* p = Player(); p && p->cameraAnim) p->cameraAnim->PlayCamAnim(which);
}

ButcherPositionManager* Arena() { return ButcherPositionManager::instance(); }

// Gives null for an index outside the list as well as for an empty reference; GetTargetPos relies
// on this to fall back to the butcher's own position.
const dg::Transform* At(const std::vector<dg::Ref<dg::Transform>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

} // namespace

void ZombieBossButcher::Describe(dg::Fields& f) {
    ZombieWalkingBase::Describe(f);
    f.Field("leftHand", &ZombieBossButcher::leftHand)
        .Field("CurTargetIndex", &ZombieBossButcher::CurTargetIndex)
        .Field("TimeBoom", &ZombieBossButcher::TimeBoom)
        .Field("Knife", &ZombieBossButcher::Knife)
        .Field("Accuration", &ZombieBossButcher::Accuration);
}
DG_REGISTER_COMPONENT(ZombieBossButcher);

void ButcherColliderTrigger::Describe(dg::Fields& f) { f.Field("butcher", &ButcherColliderTrigger::butcher); }
DG_REGISTER_COMPONENT(ButcherColliderTrigger);

void ButcherColliderTrigger::OnTriggerEnter(dg::Collider* other) {
    ZombieBossButcher* b = butcher.get();
    // The zombie templates carry the Zombie layer rather than a tag: either marks a zombie.
    const dg::GameObject* o = other ? other->gameObject() : nullptr;
    if (!b || !o || (!o->CompareTag("Zombie") && o->layer() != kZombieLayer)) return;
    // The zombie found may be null; CanKillZombieCreep turns that away before anything is done to
    // it.
    b->OnEnterZombie(ZombieBase::findZombie(other->gameObject()));
}

// ---- set-up and start ----------------------------------------------------------------------------------------

void ZombieBossButcher::KindInitStep() {
    // One case runs per call and names the next, so the set-up is spread over three calls. The
    // state manager and armour must be in place before the last case marks the butcher
    // initialized.
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        // The generated body is built at the butcher's size: its meshes are not scaled up again here.
        misspart = 0;
        isDeadImmediate = false;
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        SetStateManager<ZombieButcherStateManager>();
        bossArmor.Reset(*this);
        animDead = dg::Ref<SC_EF_LoadEF_01>(GetComponent<SC_EF_LoadEF_01>());
        playedAnimDead = false;
        beBoom = false;
        currentTimeBoom = 0.f;
        myRagdollState = static_cast<std::int32_t>(RagdollState::None);
        // With willStartAction already set, the living state is left as it is in this step;
        // KindStart clears the flag.
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        InitMeshes();
        ZombieModelData::ActivateModel(ZOMBIE_TYPE(), ModelStatus::Full, this);
        // The knife object stays hidden until DropKnife lays it down after death.
        if (dg::GameObject* knife = Knife.get()) knife->SetActive(false);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        curSpeed = MIN_SPEED;
        // Used as the acceleration of curSpeed in UpdateNavigation, in units per second squared.
        // Setting it here replaces an authored value. At a 0.02 s step, 9 changes the speed by
        // 0.18.
        Accuration = 9.f;
        initZombieState = InitState::INIT_END;
        break;
    default: break;
    }
}

// Makes a fresh set of flasks for this life, all switched off, and resets every counter and flag
// that steers the target choice. With no template the list stays empty, and ThrowFlask then
// returns at its first test.
void ZombieBossButcher::KindStart() {
    goPoisons.clear();
    const auto flask = dg::Template::Load(kFlaskTemplate);
    if (!flask) dg::Debug::LogError(std::string("Butcher: no flask template ") + kFlaskTemplate + "; it throws nothing");
    for (int i = 0; flask && i < NUMBER_OF_POISON; ++i) {
        dg::GameObject* made = dg::Instantiate(flask);
        if (!made) continue;
        made->SetActive(false);
        goPoisons.emplace_back(made);
    }
    indexPoison = 0;
    hasPoison = false;
    // The first idle step that is free to move uses this flag to give the agent its first
    // destination.
    firstChooseTarget = true;
    damageCount = shootNormalCount = 0;
    forceMid = isDrewBack = isMoveBack = willHowl = false;
    stopDelay = kNotStarted;
    moveDelay = 0.f;
    Appear(AnimAppearType::Jump);
    InitNavigation();
    SetMoveSpeed(originalSpeed);
    StartCoroutine(StartRun());
    PlayBossSound(EffectID::ButcherHowl);
    PlayBossSound(EffectID::ButcherHowl, 2.f);
    PlayBossSound(EffectID::ButcherKnifeAttack, 3.3f);
    PlayBossSound(EffectID::ButcherKnifeAttack, 3.6f);
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
    LogBoss(*this, "Butcher", ButcherPositionManager::instance() ? "came in" : "came in without an arena");
}

dg::Routine ZombieBossButcher::StartRun() {
    // The life number is kept before the wait and compared after it. If it has changed, the
    // butcher this routine was started for is gone, and the camera and sound must not play for the
    // next one.
    const std::uint64_t life = lifeId;
    co_await dg::WaitForSeconds(1.f);
    if (life != lifeId) co_return;
    PlayCamera(CameraAnim::PosCamAnim::ButcherRun);
    PlayBossSound(EffectID::TrollStep);
}

// ---- each physics step ---------------------------------------------------------------------------------------

void ZombieBossButcher::Update() {
    ZombieBase::Update();
    // The graph may have switched state this frame: shots between now and the next physics step see it.
    isProtected = ProtectedNow();
}

void ZombieBossButcher::KindLogic() {
    const float h = dg::Time::fixedDeltaTime();
    // DeadStep sets beBoom. Once TimeBoom seconds have been counted, the fire starts at the
    // butcher's place at height 0 and the battle result is set; clearing the flag keeps this to
    // one time per death.
    if (beBoom) {
        currentTimeBoom += h;
        if (currentTimeBoom >= TimeBoom) {
            const Vector3 at = transform()->position();
            if (PlayerController* p = Player()) p->UseFireSpecial(Vector3(at.x, 0.f, at.z));
            currentTimeBoom = 0.f;
            beBoom = false;
            if (KelSystem* system = KelSystem::instance.get()) system->set_BattleResult(1);
        }
    }
    // The armour goes first because it may start a stagger, which can switch the state. Protection
    // is then worked out from the new state, and ButcherUpdate acts on that state in the same
    // step.
    UpdateBossState(h);
    isProtected = ProtectedNow();
    ButcherUpdate(h);
}

// One step of the state the manager is in. The target and whether it is reached are taken once at
// the top, so a handler that picks a new target is judged against that one only in the next step.
void ZombieBossButcher::ButcherUpdate(float h) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    const Vector3 target = GetTargetPos();
    const bool reached = IsReachTarget(target);
    // Within 1 unit of the target the butcher stops speeding up: UpdateNavigation then lets
    // curSpeed fall toward MIN_SPEED and turns the body to the player instead of along the path.
    // ChooseTarget sets the flag again.
    if (Vector3::Distance(transform()->position(), target) < 1.f) isSpeedUp = false;
    switch (m->currentState) {
    case ZombieState::Idle:
        if (m->prevState == ZombieState::Throw || m->prevState == ZombieState::Appear) {
            if (IsSafeToChangeState()) {
                ResumeNavigation();
                moveDelay = 0.f;
            }
            // Overwritten even when the state could not yet be changed, so this block runs once
            // per entry from Throw or Appear. A moveDelay left standing is then waited out below.
            m->prevState = ZombieState::Idle;
        }
        // The order of these branches is their priority: a pending howl comes before walking back,
        // that before acting on a reached target, and that before the delay. Ordinary movement
        // starts only when none of them applies.
        if (willHowl) {
            m->Howl();
            willHowl = false;
            HowlSounds();
        } else if (isMoveBack) {
            m->moveType = MoveWalk1;
            // The locks are released before Move, since the manager may refuse a change of state
            // while they hold, and the retreat would not start.
            m->UnLockAll();
            if (animManager) animManager->SetInteger("MoveType", MoveWalk1);
            m->Move();
        } else if (reached) {
            OnReachTarget();
        } else if (moveDelay > 0.f) {
            // The wait set by BeHit or Appear runs down here: 0.2 s is about ten steps of 0.02 s,
            // during which the butcher only turns to the player.
            moveDelay -= h;
            RotateTowardsPlayer(h, true);
        } else if (IsSafeToChangeState() &&
                   !(animManager && animManager->GetInteger("CurrentStatus") == static_cast<int>(ZombieState::Howl))) {
            // Reached only when the animator's CurrentStatus is no longer Howl, so the butcher
            // does not slide off while that animation still plays.
            ResumeNavigation();
            // The butcher picks no destination of its own: the first target is chosen before the movable test,
            // which an agent without a destination would never pass.
            if (firstChooseTarget) {
                firstChooseTarget = false;
                ChooseTarget();
            }
            if (IsMovable()) {
                m->Move();
                nexttimeruneffect = dg::Time::time() + FIRST_STEP_TIME;
            }
        }
        break;
    case ZombieState::Attack:
    case ZombieState::Howl: RotateTowardsPlayer(h, true); break;
    case ZombieState::Move:
        // A paused animation sets the agent's top speed to 0, so the point the body follows does
        // not run ahead of it.
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        if (isMoveBack) {
            // Walking back moves the body directly, without a path. The explorer is carried along;
            // left behind, it would pull the body back when path following resumes.
            transform()->set_position(transform()->position() + drewBack * (WALK_BACK_SPEED * h));
            if (dg::GameObject* e = explorer.get()) e->transform()->set_position(transform()->position());
            if (!isNeedMoveBack()) MoveBackDone();
        } else if (!IsSafeToChangeState() || !IsStopable(h)) {
            // The stop test is skipped while the state may not be changed, so stopDelay is counted
            // only in steps where a change is allowed.
            if (reached) {
                OnReachTarget();
            } else {
                UpdateMovingEffect();
                UpdateNavigation(false, h, true);
            }
        }
        break;
    case ZombieState::BeHit:
        if (isDrewBack) {
            // The push fades by 0.25 per second from DREW_BACK_SPEED and is held at 0, so it
            // cannot turn into a pull toward the player.
            deltaDrewBack = std::max(0.f, deltaDrewBack - 0.25f * h);
            transform()->set_position(transform()->position() + drewBack * (deltaDrewBack * h));
            if (dg::GameObject* e = explorer.get()) e->transform()->set_position(transform()->position());
        }
        PauseNavigation();
        // Set again in each BeHit step, so the full 0.2 s pause begins only when the reaction is
        // over.
        moveDelay = 0.2f;
        break;
    case ZombieState::Appear:
        PauseNavigation();
        moveDelay = 0.2f;
        break;
    case ZombieState::Dead:
        // DeadStep sets prevState to Dead itself, which makes this test fail on later steps.
        if (m->prevState != ZombieState::Dead) DeadStep();
        break;
    default: break;
    }
}

// Stops the agent and restores normal animation speed, then starts the timed parts of the death:
// the fire through beBoom, the knife after 1.75 s and the despawn after 8 s. playedAnimDead keeps
// them from being started twice in one life.
void ZombieBossButcher::DeadStep() {
    ZombieStateManager* m = stateManager.get();
    StopNavigation();
    SetAnimationSpeed(1.f);
    if (!playedAnimDead) {
        LogBoss(*this, "Butcher", "died");
        if (PlayerController* p = Player()) p->CameraBossDead();
        if (SC_EF_LoadEF_01* fx = animDead.get()) fx->batAanim = true;
        playedAnimDead = true;
        beBoom = true;
        StartCoroutine(DespawnAfter(8.f));
        StartCoroutine(DropKnife(1.75f));
    }
    if (m) m->prevState = ZombieState::Dead;
}

dg::Routine ZombieBossButcher::DespawnAfter(float seconds) {
    const std::uint64_t life = lifeId;
    co_await dg::WaitForSeconds(seconds);
    if (life != lifeId) co_return;
    Despawn();
}

dg::Routine ZombieBossButcher::DropKnife(float seconds) {
    const std::uint64_t life = lifeId;
    co_await dg::WaitForSeconds(seconds);
    if (life != lifeId) co_return;
    dg::GameObject* knife = Knife.get();
    if (!knife) co_return;
    // Detached from the body first, so the position and scale set next are world values and the
    // moving body no longer carries the knife.
    knife->transform()->SetParent(nullptr, true);
    knife->transform()->set_position(transform()->position());
    knife->transform()->set_localScale(Vector3(1.75f, 1.75f, 1.75f));
    knife->SetActive(true);
}

// The time passed in is ignored. The base receives 8 s less disposeDuration, to agree with the 8 s
// of DespawnAfter; a disposeDuration of 2 would give 6.
void ZombieBossButcher::DeadDone(float) {
    // The body stays until the despawn routine: the death fire and the knife come first.
    ZombieBase::DeadDone(8.f - disposeDuration);
}

// ---- targets -------------------------------------------------------------------------------------------------

TargetPositionZombie* ZombieBossButcher::PlayerPoint() const {
    // The walking base finds the point once and keeps it; finding it changes nothing else.
    return const_cast<ZombieBossButcher*>(this)->Target();
}

// Decodes CurTargetIndex: kPlayerTarget is the player's point, values from kWayPointBase up index
// MovingCheckPoint, and the others index GunAttackPos. So kWayPointBase + 2 is
// MovingCheckPoint[2]. With no arena or no such point the butcher's own position is returned,
// which IsReachTarget counts as reached.
Vector3 ZombieBossButcher::GetTargetPos() const {
    if (CurTargetIndex == kPlayerTarget) {
        const TargetPositionZombie* t = PlayerPoint();
        return t ? t->transform()->position() : transform()->position();
    }
    const ButcherPositionManager* arena = ButcherPositionManager::instance();
    const dg::Transform* at = nullptr;
    if (arena) at = CurTargetIndex >= kWayPointBase ? At(arena->MovingCheckPoint, CurTargetIndex - kWayPointBase)
                                                    : At(arena->GunAttackPos, CurTargetIndex);
    return at ? at->position() : transform()->position();
}

bool ZombieBossButcher::IsReachTarget(Vector3 target) const {
    // Measured on the ground plane: the body stands on the navigation mesh, whose surface lies a few tenths
    // above the authored ground the arena's points are set on. Counted in 3D, a point 0.1 off the mesh could
    // never be reached, and the butcher would stand protected in Move on its attack position for ever.
    const Vector3 at = transform()->position();
    const float d = Vector3::Distance(Vector3(at.x, 0.f, at.z), Vector3(target.x, 0.f, target.z));
    if (d <= 0.1f) return true;
    // Arena points need the 0.1 tolerance above. The player's point is reached from further off:
    // with a radius of 2 and an agent radius of 0.5, anywhere closer than 2.5.
    if (CurTargetIndex != kPlayerTarget) return false;
    const TargetPositionZombie* t = PlayerPoint();
    return d < (t ? t->radius : 1.5f) + AGENT_RADIUS();
}

// Sends the agent to CurTargetIndex, so callers set the index first. An agent that is missing,
// disabled or off the mesh gets no destination, though isSpeedUp is set all the same.
void ZombieBossButcher::ChooseTarget() {
    isSpeedUp = true;
    dg::NavMeshAgent* agent = navAgent.get();
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return;
    agent->SetDestination(CurTargetIndex == kPlayerTarget ? OriginalDestination() : GetTargetPos());
}

void ZombieBossButcher::ChangeTarget() {
    const ButcherPositionManager* arena = ButcherPositionManager::instance();
    const int count = arena ? static_cast<int>(arena->GunAttackPos.size()) : 0;
    // Only an attack position has neighbours: from the player or a way point the butcher keeps its target.
    if (CurTargetIndex < 0 || CurTargetIndex >= count) return;
    // The ends have one neighbour, the rest take either side with equal chance. With four
    // positions 0 goes to 1, 3 goes to 2, and 1 goes to 0 or 2; a single position stays 0.
    if (CurTargetIndex == 0) CurTargetIndex = count > 1 ? 1 : 0;
    else if (CurTargetIndex + 1 == count) CurTargetIndex -= 1;
    else CurTargetIndex += dg::Random::Range(0, 100) < 50 ? 1 : -1;
    CDebug::Log("ChangeTarget: current = " + std::to_string(CurTargetIndex));
    ChooseTarget();
}

// Without forceMid an attack position leads to a throw. With it, the butcher runs a fixed route
// started by DamageDownDone: the way point, then kMiddle, then the player, howling as it leaves
// the middle.
void ZombieBossButcher::OnReachTarget() {
    const float h = dg::Time::fixedDeltaTime();
    if (CurTargetIndex == kPlayerTarget) {
        OnPlayerReached(h);
    } else if (!forceMid) {
        OnReachGunAttackPos(h);
    } else if (CurTargetIndex == kMiddle) {
        CurTargetIndex = kPlayerTarget;
        forceMid = false;
        // Braking was switched off for the run through the way points, so it did not slow at each;
        // it is restored for the approach to the player.
        if (dg::NavMeshAgent* agent = navAgent.get()) agent->set_autoBraking(true);
        if (ZombieStateManager* m = stateManager.get()) m->Howl();
        HowlSounds();
        ChooseTarget();
    } else {
        CurTargetIndex = kMiddle;
        ChooseTarget();
    }
}

void ZombieBossButcher::FaceAndAttack(float h, AnimAttackType type) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    StopNavigation();
    // The agent is already stopped at this point, so if the state cannot change yet the butcher
    // stands still and tries again on a later step.
    if (!IsSafeToChangeState()) return;
    // With the agent stopped this only turns the butcher.
    UpdateNavigation(false, h, false);
    RotateTowardsPlayer(h, false);
    if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    // Recorded before the attack starts, because AttackDone reads it to choose between flask and
    // knife.
    curAttackType = type;
    m->Attack(type);
}

void ZombieBossButcher::OnReachGunAttackPos(float h) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    AnimAttackType type = AnimAttackType::Gun1;
    // Attacks are counted only when one can start, since this runs on each step spent at the
    // position. From 0 the order is Gun1, Gun1, Gun2, and then the count is 0 again.
    if (IsSafeToChangeState()) {
        if (shootNormalCount >= 2) {
            shootNormalCount = 0;
            type = AnimAttackType::Gun2;
        } else {
            ++shootNormalCount;
        }
    }
    FaceAndAttack(h, type);
    if (!IsSafeToChangeState()) return;
    ButcherPositionManager* arena = Arena();
    dg::Transform* aim = arena ? arena->Target.get() : nullptr;
    if (const dg::Transform* pos = arena ? At(arena->GunAttackPos, CurTargetIndex) : nullptr; aim && pos) {
        // Turns the arena's target frame about the vertical so that it faces the position the
        // butcher throws from.
        const Vector3 to = pos->position() - aim->position();
        if (to.magnitude() > 1e-5f) aim->set_rotation(Quaternion::LookRotation(Vector3(to.x, 0.f, to.z)));
    }
}

void ZombieBossButcher::OnPlayerReached(float h) { FaceAndAttack(h, AnimAttackType::Knife1); }

// Without a player point the answer is false, which also ends a retreat already under way.
bool ZombieBossButcher::isNeedMoveBack() const {
    const TargetPositionZombie* t = PlayerPoint();
    return t && Vector3::Distance(transform()->position(), t->transform()->position()) < SAFE_DISTANCE;
}

void ZombieBossButcher::RequestMoveType(std::int32_t type) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    m->moveType = type;
    if (animManager) animManager->SetInteger("MoveType", type);
}

// Only sets the flag and the direction. The Idle step starts the walk, and the Move step carries
// it out until isNeedMoveBack is false.
void ZombieBossButcher::MoveBack() {
    CDebug::Log("butcher move back");
    isMoveBack = true;
    const ButcherPositionManager* arena = ButcherPositionManager::instance();
    drewBack = arena && arena->DrewBackDir ? arena->DrewBackDir->forward() : -transform()->forward();
}

void ZombieBossButcher::MoveBackDone() {
    isMoveBack = false;
    RequestMoveType(MoveRun1);
    ResumeNavigation();
    // After a retreat it goes to attack position 1 or 3 with equal chance.
    CurTargetIndex = dg::Random::Range(0, 100) < 50 ? 1 : 3;
    ChooseTarget();
    if (ZombieStateManager* m = stateManager.get()) m->Move();
}

void ZombieBossButcher::AttackStateDone() {
    // At the player the target is kept and navigation stays stopped; from an attack position it
    // moves on to a neighbour.
    if (CurTargetIndex == kPlayerTarget) return;
    ResumeNavigation();
    ChangeTarget();
    if (ZombieStateManager* m = stateManager.get()) m->Move();
}

void ZombieBossButcher::DamageStepBackDone() {
    isDrewBack = false;
    // The knock-back may not have carried it far enough, so the remaining distance to
    // SAFE_DISTANCE is walked.
    if (isNeedMoveBack()) {
        MoveBack();
        return;
    }
    ChangeTarget();
    RequestMoveType(MoveRun1);
}

void ZombieBossButcher::DamageDownDone() {
    if (isNeedMoveBack()) {
        MoveBack();
        return;
    }
    CDebug::Log("damageCount = " + std::to_string(damageCount) + " target = " + std::to_string(CurTargetIndex));
    ResumeNavigation();
    // UpdateBossState adds one per stagger, so the second one counted sends the butcher to the
    // player and restarts the count. A stagger that ends in a retreat returns above and keeps its
    // count.
    if (damageCount > 1) {
        damageCount = 0;
        const ButcherPositionManager* arena = ButcherPositionManager::instance();
        const Vector3 at = transform()->position();
        if (arena && arena->IsAtPos(at, 2)) {
            CurTargetIndex = kPlayerTarget;
            ChooseTarget();
            willHowl = true;
            // Leaves without calling Move: the Idle step must play the howl first and then starts
            // the run.
            return;
        }
        CDebug::Log("force mid");
        const bool nearStart = arena && (arena->IsAtPos(at, 0) || arena->IsAtPos(at, 1));
        // From attack position 0 or 1 the route begins at MovingCheckPoint[0], from elsewhere at
        // MovingCheckPoint[2].
        CurTargetIndex = kWayPointBase + (nearStart ? 0 : 2);
        forceMid = true;
        if (dg::NavMeshAgent* agent = navAgent.get()) agent->set_autoBraking(false);
        ChooseTarget();
    } else {
        ChangeTarget();
    }
    RequestMoveType(MoveRun1);
    if (ZombieStateManager* m = stateManager.get()) m->Move();
}

void ZombieBossButcher::MoveAttack() {
    CDebug::Log("Move attack");
    // This move type is the one running state in which ProtectedNow gives false, so calling this
    // opens the butcher to hits.
    if (ZombieStateManager* m = stateManager.get()) m->moveType = MoveRunAttack;
    nexttimeruneffect = dg::Time::time() + 0.9f;
}

void ZombieBossButcher::HowlSounds() {
    PlayBossSound(EffectID::ButcherHowl, 0.4f);
    PlayBossSound(EffectID::ButcherKnifeAttack, 1.7f);
    PlayBossSound(EffectID::ButcherKnifeAttack, 2.f);
}

void ZombieBossButcher::UpdateMovingEffect() {
    const ZombieStateManager* m = stateManager.get();
    if (!m || (m->moveType != MoveRunAttack && m->moveType != MoveRun1)) return;
    // Spaces the step sounds by SECOND_STEP_TIME. The Idle step sets the first wait when it starts
    // a move, and MoveAttack sets its own of 0.9 s.
    if (dg::Time::time() <= nexttimeruneffect) return;
    nexttimeruneffect = dg::Time::time() + SECOND_STEP_TIME;
    if (m->moveType == MoveRunAttack) PlayCamera(CameraAnim::PosCamAnim::ButcherRun);
    PlayBossSound(EffectID::TrollStep);
}

// ---- following the navigation point -------------------------------------------------------------------------

void ZombieBossButcher::UpdateNavigation(bool forceUpdate, float deltaTime, bool) {
    // The body chases the explorer's position at curSpeed; a forced update puts it there at once.
    // Without an explorer nothing moves.
    dg::GameObject* e = explorer.get();
    if (!e) return;
    const Vector3 to = e->transform()->position();
    if (forceUpdate) {
        transform()->set_position(to);
        return;
    }
    const dg::NavMeshAgent* agent = navAgent.get();
    if (!agent || !agent->enabled()) return;
    const float dt = dg::Time::fixedDeltaTime();
    if (isSpeedUp && curSpeed < NORMAL_SPEED) curSpeed += Accuration * dt;
    else if (!isSpeedUp && curSpeed > MIN_SPEED) curSpeed -= Accuration * dt;
    float step = curSpeed * deltaTime;
    // A step that is negative or not a finite number becomes 0, so it cannot spoil the position.
    if (!std::isfinite(step) || step < 0.f) step = 0.f;
    transform()->set_position(Vector3::MoveTowards(transform()->position(), to, step));
    if (isSpeedUp) RotateTo(to, deltaTime, true);
    else RotateTowardsPlayer(deltaTime, true);
}

void ZombieBossButcher::RotateTo(Vector3 point, float deltaTime, bool useRigidbody) {
    const Vector3 w = point - transform()->position();
    if (w.magnitude() < 1e-5f) return;
    // Within 2.5 degrees the heading is left alone, which avoids jitter. Written as a negation,
    // the test also returns when the angle is not a number.
    if (!(Vector3::Angle(transform()->forward(), w) > 2.5f)) return;
    // The turn stays upright: a target above or below would tip the body over.
    const Vector3 flat(w.x, 0.f, w.z);
    if (flat.magnitude() < 1e-5f) return;
    // Turns by a share of the angle left: at a 0.02 s step that is 0.05, so 40 degrees closes by 2
    // and the turn slows as it nears the goal.
    SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(flat), deltaTime * 2.5f),
                useRigidbody);
}

void ZombieBossButcher::RotateTowardsPlayer(float deltaTime, bool useRigidbody) {
    if (const TargetPositionZombie* t = Target()) RotateTo(t->transform()->position(), deltaTime, useRigidbody);
}

bool ZombieBossButcher::IsStopable(float h) {
    const dg::NavMeshAgent* agent = navAgent.get();
    const dg::GameObject* e = explorer.get();
    if (!agent || !agent->enabled() || !e) {
        stopDelay = -0.1f;
        return false;
    }
    return CountStop(stopDelay, stopMarker, *e, STOP_DELAY_PERIOD, h);
}

// ---- attacks -------------------------------------------------------------------------------------------------

void ZombieBossButcher::AttackDone() {
    const KelSystem* system = KelSystem::instance.get();
    // An attack animation may finish before the game starts or after it ends; it then neither
    // throws nor hurts the player.
    if (!system || !system->isGameStarted || system->isGameEnded) return;
    CDebug::Log("AttackDone");
    if (curAttackType == AnimAttackType::Gun1 || curAttackType == AnimAttackType::Gun2) {
        ThrowFlask();
    } else if (curAttackType == AnimAttackType::Knife1) {
        PlayBossSound(EffectID::ButcherKnifeAttack);
        PlayBossSound(EffectID::ButcherKnifeAttack, 0.35f);
        if (PlayerController* p = Player()) p->BeHit(damage, ZombieModel::None, this);
    }
}

void ZombieBossButcher::ThrowFlask() {
    if (indexPoison < 0 || static_cast<std::size_t>(indexPoison) >= goPoisons.size()) return;
    dg::GameObject* flask = goPoisons[static_cast<std::size_t>(indexPoison)].get();
    OBThrowByZombie* thrown = flask ? flask->GetComponent<OBThrowByZombie>() : nullptr;
    // Puts the flask into the left hand with no offset, so the throw starts from there. Create
    // must come before ZombieThrow, as it records the thrower and clears the flags of the last
    // flight.
    if (!hasPoison && flask) {
        if (dg::GameObject* hand = leftHand.get()) {
            flask->transform()->SetParent(hand->transform(), false);
            flask->transform()->set_localPosition(Vector3());
            flask->transform()->set_localRotation(Quaternion::identity());
        }
        const Gameplay* battle = Gameplay::Find();
        if (thrown) thrown->Create(this, battle ? battle->GetHealthStone() : 0);
        hasPoison = true;
    }
    PlayBossSound(EffectID::fire_explosion);
    LogBoss(*this, "Butcher", "threw a flask");
    if (thrown) {
        thrown->damage = damage;
        // Out of the hand for the flight: the arc is tweened in the world, not after the moving arm.
        flask->transform()->SetParent(nullptr, true);
        const TargetPositionZombie* t = PlayerPoint();
        // The aim is 1 above the player's ground point: (0, 0, 5) gives (0, 1, 5). With no such
        // point the flask goes 10 units straight ahead.
        const Vector3 ground = t ? t->transform()->position() : transform()->position() + transform()->forward() * 10.f;
        thrown->ZombieThrow(flask->transform()->position(), ground + Vector3::up());
    }
    // The flasks are used in a ring, so one thrown a moment ago can finish its flight while the
    // next ones are used.
    indexPoison = (indexPoison + 1) % NUMBER_OF_POISON;
    hasPoison = false;
}

// ---- creeps, protection, armour ------------------------------------------------------------------------------

bool ZombieBossButcher::CanKillZombieCreep(const ZombieBase* zombie) const {
    if (!zombie || zombie == this || zombie->GetLivingState() != ZombieLivingState::ZOMBIE_LIVING) return false;
    const ZombieStateManager* theirs = zombie->stateManager.get();
    if (!theirs || (theirs->currentState != ZombieState::Move && theirs->currentState != ZombieState::Attack))
        return false;
    const ZombieStateManager* m = stateManager.get();
    // Zombies are run down only while the butcher moves forward; walking back with MoveWalk1
    // spares them.
    return m && m->currentState == ZombieState::Move && m->moveType != MoveWalk1;
}

void ZombieBossButcher::OnEnterZombie(ZombieBase* zombie) {
    CDebug::Log("Enter zombie");
    if (!CanKillZombieCreep(zombie)) return;
    const Vector3 at = transform()->position();
    zombie->BeHitSkill(ZombiePart::None, AnimSkill::Fire, 10000000, true, at,
                       zombie->transform()->position() + Vector3::up() - at, Skill_Type::None, true, nullptr, nullptr);
}

// Protected while appearing, howling or moving, except in the attack run; open to hits in the
// other states and when there is no manager.
bool ZombieBossButcher::ProtectedNow() const {
    const ZombieStateManager* m = stateManager.get();
    if (!m) return false;
    switch (m->currentState) {
    case ZombieState::Move: return m->moveType != MoveRunAttack;
    case ZombieState::Appear:
    case ZombieState::Howl: return true;
    default: return false;
    }
}

void ZombieBossButcher::UpdateBossState(float h) {
    if (!bossArmor.Update(*this, h)) return;
    // The stagger: far from the player it doubles over; near it, it is knocked back along the arena's push-back
    // direction. The manager may refuse the reaction under its locks; the phase moves on either way.
    ZombieStateManager* m = stateManager.get();
    const TargetPositionZombie* t = Target();
    // With no player point the distance comes out as 0, so the knock-back branch is taken.
    const Vector3 ground = t ? t->transform()->position() : transform()->position();
    if (Vector3::Distance(transform()->position(), ground) > FAR_STAGGER) {
        if (m) m->BeHit(ZombiePart::None, AnimSkill::Butcher1, false);
    } else {
        if (m) m->BeHit(ZombiePart::None, AnimSkill::Butcher2, false);
        isDrewBack = true;
        deltaDrewBack = DREW_BACK_SPEED;
        const ButcherPositionManager* arena = ButcherPositionManager::instance();
        const Vector3 back = arena && arena->DrewBackDir ? arena->DrewBackDir->forward() : -transform()->forward();
        // The height is dropped so the push cannot lift the body or sink it into the ground.
        drewBack = Vector3(back.x, 0.f, back.z);
    }
    bossArmor.AfterStagger(eBossState::RegenArmor);
    ++damageCount;
    LogBoss(*this, "Butcher", "staggered");
}

void ZombieBossButcher::BeHit(std::int32_t damage, ZombiePart beHitPart, Vector3 pointHit, Vector3 dir, bool,
                              bool byFlameThrower) {
    // Protection is worked out afresh for the hit rather than read from isProtected, which could
    // be a step old if the state has just changed.
    bossArmor.BeHit(*this, ProtectedNow(), damage, beHitPart, pointHit, dir, byFlameThrower);
}

void ZombieBossButcher::BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool, Vector3 pointHit,
                                   Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave*, Flame* flame) {
    bossArmor.BeHitSkill(*this, ProtectedNow(), part, skill, damage, pointHit, dir, skillType, isRagdoll, flame);
}

// ---- slow motion, freezing, despawn --------------------------------------------------------------------------

void ZombieBossButcher::SetSlowMotion(float animSp) {
    ZombieBase::SetSlowMotion(animSp);
    drewBack = drewBack * animSp;
    // Goes over all the flasks and not just the next one, since earlier ones may still be in the
    // air.
    if (indexPoison >= 0 && static_cast<std::size_t>(indexPoison) < goPoisons.size())
        for (const auto& flask : goPoisons)
            if (OBThrowByZombie* o = flask ? flask->GetComponent<OBThrowByZombie>() : nullptr) o->SlowMotion(animSp);
}

void ZombieBossButcher::ResumeSlowMotion() {
    // While frozen the animation keeps its speed here; UnfreezeZombie sets it to normal once
    // beingFrozen is cleared.
    if (!beingFrozen) SetAnimationSpeed(1.f);
    beingSlow = false;
    if (indexPoison >= 0 && static_cast<std::size_t>(indexPoison) < goPoisons.size())
        for (const auto& flask : goPoisons)
            if (OBThrowByZombie* o = flask ? flask->GetComponent<OBThrowByZombie>() : nullptr) o->SlowMotion(1.f);
}

void ZombieBossButcher::FreezeZombie() {
    if (!beingSlow) SetAnimationSpeed(0.01f);
    beingFrozen = true;
    // Freezing also slows the flasks to a hundredth of their speed, through the same path as slow
    // motion.
    SetSlowMotion(0.01f);
}

void ZombieBossButcher::UnfreezeZombie() {
    ResumeSlowMotion();
    beingFrozen = false;
    if (!beingSlow) SetAnimationSpeed(1.f);
}

void ZombieBossButcher::Despawn() {
    if (isDespawned) return;
    // Read before the base despawn runs, so the kill is judged by the state the butcher was in
    // when it left.
    const bool killed = isDeadAlready;
    ZombieWalkingBase::Despawn();
    // Counted as it leaves, 8 s after its death, as the stone-throwing boss is; a butcher taken off alive (a
    // battle left early) was not killed.
    if (killed) CountBossKill();
    // The flasks belong to this life: a later start makes its own.
    for (const auto& flask : goPoisons)
        if (dg::GameObject* g = flask.get()) dg::Destroy(g);
    // The references are dropped with the objects; until the next KindStart fills the list,
    // ThrowFlask and the slow-motion calls find nothing to act on.
    goPoisons.clear();
}

} // namespace KelProject
