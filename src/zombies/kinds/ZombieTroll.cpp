/*
 * Drives a boss through a repeating route cycle. Update first serves a waiting start, then does
 * set-up one step per call, and once the action has started it runs the death-fire timer, the
 * armour and TrollLogic before the animation moves on. TrollLogic switches on the state manager's
 * current state and asks the manager for the next one, while routeFactor, a share from 0 to 1 of
 * the route's length, places the body. Hits pass through bossArmor together with the protection
 * that the current state gives. ResetRoute closes one run and picks the route for the next.
 */
#include "zombies/kinds/ZombieTroll.h"

#include <algorithm>
#include <cmath>

#include "battle/CameraAnim.h"
#include "battle/ControlEffectObject.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/EffectScripts.h"
#include "battle_view/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/kinds/BossShared.h"
#include "zombies/routes/KelRoute.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/state_managers/ZombieTrollStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Null when there is no game system or it has no player, so callers test the result before use.
PlayerController* Player() {
    KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}

bool BattleRunning() {
    const KelSystem* system = KelSystem::instance.get();
    return system && system->isGameStarted && !system->isGameEnded;
}

void PlayCamera(CameraAnim::PosCamAnim which) {
    if (PlayerController* p = Player(); p && p->cameraAnim) p->cameraAnim->PlayCamAnim(which);
}

} // namespace

void ZombieTroll::Describe(dg::Fields& f) {
    ZombieBase::Describe(f);
    f.Field("boomExplore", &ZombieTroll::boomExplore)
        .Field("positionBossTrollAttack", &ZombieTroll::positionBossTrollAttack)
        .Field("animDead", &ZombieTroll::animDead)
        .Field("effectIncrease", &ZombieTroll::effectIncrease)
        .Field("effectIncreaseEnd", &ZombieTroll::effectIncreaseEnd)
        .Field("TimeBoom", &ZombieTroll::TimeBoom);
}
DG_REGISTER_COMPONENT(ZombieTroll);

// ---- set-up and start ----------------------------------------------------------------------------------------

void ZombieTroll::UpdateInit() {
    // One step runs per call, and Update returns straight after it, so set-up is spread over
    // several frames. Steps not listed here fall through to the base class.
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        misspart = 0;
        isDeadImmediate = false;
        targetReached = false;
        routeFactor = 0.f;
        myRagdollState = static_cast<std::int32_t>(RagdollState::All);
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        SetStateManager<ZombieTrollStateManager>();
        bossArmor.Reset(*this);
        // With no start waiting, this state makes Update return before it reaches UpdateInit, so
        // the next step does not run until livingState is changed from outside this function.
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        playedAnimDead = false;
        beBoom = false;
        currentTimeBoom = 0.f;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        InitMeshes();
        ZombieModelData::ActivateModel(ZOMBIE_TYPE(), ModelStatus::Full, this);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        initZombieState = InitState::INIT_END;
        break;
    default: ZombieBase::UpdateInit(); break;
    }
    // These lines run after every set-up step, not only the last. Repeating them does no harm
    // because they set fixed values and route 0.
    trollState = TrollState::Start;
    howlBack = false;
    SetRoute(0);
}

// Place runs first so that the body stands on its route before the walk begins. Clearing
// willStartAction marks the request as served; left set, it would make Update call StartAction
// again on the next frame.
void ZombieTroll::KindStart() {
    Place();
    Move();
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
    // Like the route kinds it stays ZOMBIE_INITIALIZED while it acts.
    livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
    LogBoss(*this, "Troll", route ? "came in" : "came in without a route");
}

// The index is remembered even when no route is found, so ResetRoute can still alternate. A null
// route is a valid result: Place then does nothing and TrollLogic works with length 0.
void ZombieTroll::SetRoute(std::int32_t index) {
    currentRoute = index;
    TrollRouteManager* set = TrollRouteManager::instance();
    // Outside the prison the set is empty by design: the troll stands and fights, and its entrance line says so,
    // so the set is not asked (it would warn of a fault that is none).
    route = set && !set->routes.empty() ? set->GetRoute(index) : nullptr;
}

void ZombieTroll::ResetRoute() {
    targetReached = false;
    trollState = TrollState::Start;
    trollTime = 0.f;
    howlBack = false;
    bossArmor.Reset(*this);
    // Alternates between two routes: from 0 it gives (0 + 1) % 2 = 1, and from 1 it gives (1 + 1)
    // % 2 = 0. The body is not moved here; the next Place puts it on the new route.
    SetRoute((currentRoute + 1) % 2);
    playSoundIncrease = false;
    playEffectIncrease = false;
}

// ---- hooks ---------------------------------------------------------------------------------------------------

void ZombieTroll::FixedUpdate() {
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || livingState == ZombieLivingState::ZOMBIE_INIT_PENDING)
        return;
    if (!IsInitialized() || !isStartedAction) return;
    OnPhysicsStep();
}

void ZombieTroll::Update() {
    // Comes before the early returns below, so a start request is served even while the zombie is
    // despawned or its set-up is on hold.
    if (willStartAction) StartAction(zombieAppType, zombieStartPos, zombieRotateY);
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || livingState == ZombieLivingState::ZOMBIE_INIT_PENDING)
        return;
    if (!IsInitialized()) {
        UpdateInit();
        return;
    }
    if (!isStartedAction) return;
    OnFrame();
    const float t = dg::Time::deltaTime();
    // The Dead state sets beBoom, and this timer then counts frame time up to TimeBoom. The fire,
    // the battle result and the kill count come together, once, because beBoom is cleared here.
    // The fire is placed at the body's x and z but at height 0.
    if (beBoom) {
        currentTimeBoom += t;
        if (currentTimeBoom >= TimeBoom) {
            if (PlayerController* p = Player()) p->UseFireSpecial(Vector3(transform()->position().x, 0.f, transform()->position().z));
            currentTimeBoom = 0.f;
            beBoom = false;
            if (KelSystem* system = KelSystem::instance.get()) system->set_BattleResult(1);
            CountBossKill();
        }
    }
    // The armour runs once a frame but on the physics step's clock, as the troll always has.
    UpdateBossState(dg::Time::fixedDeltaTime());
    // Refreshed before TrollLogic as well as after the animation update, since either can change
    // the state that ProtectedNow reads.
    isProtected = ProtectedNow();
    TrollLogic(t);
    if (animManager) animManager->Update();
    // The graph may have switched state: shots before the next frame see it.
    isProtected = ProtectedNow();
}

// ---- the route cycle -----------------------------------------------------------------------------------------

void ZombieTroll::Place() {
    // Position and rotation both follow from routeFactor alone, so whoever changes the factor must
    // call this for the change to show. Without a usable route the body keeps its present place.
    const KelRoute* r = route.get();
    if (!r || !r->IsUsable()) return;
    transform()->set_position(r->GetPositionOnRoute(routeFactor));
    transform()->set_rotation(r->GetOrientationOnRoute(routeFactor));
}

// Falls back to the troll's own position when no effect point was authored.
Vector3 ZombieTroll::EffectPoint() const {
    const dg::Transform* at = positionBossTrollAttack.get();
    return at ? at->position() : transform()->position();
}

// Shared by the howl on the way in and the one on the way back, so the servants are called on
// both. Each helper is optional, and a missing one drops only its own part.
void ZombieTroll::HowlEffects() {
    PlayCamera(CameraAnim::PosCamAnim::TrollHowl);
    if (ControlEffectObject* fx = ControlEffectObject::instance()) fx->TrollHowl(EffectPoint());
    if (Gameplay* battle = Gameplay::Find()) battle->TrollCallServant();
    PlayBossSound(EffectID::TrollHowl, 0.5f);
}

void ZombieTroll::OnPlayerReached() {
    // TrollLogic calls this on every Idle frame at the route's end, so the lock and the safety
    // check keep a new blow from cutting into a running action. Without a player the attack still
    // starts, with a null target.
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock() || !IsSafeToChangeState()) return;
    PlayerController* p = Player();
    Attack(p ? p->gameObject() : nullptr);
}

void ZombieTroll::StopChargeSound() {
    if (dg::AudioSource* s = trollIncrease.get()) s->Stop();
}

// Runs once a frame with frame time t. Each case does the work of its state and requests the
// follow-up; the new state takes effect through the manager.
void ZombieTroll::TrollLogic(float t) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    const KelRoute* r = route.get();
    // Without a usable route (a scene without troll routes) the troll cannot move: it only stands and fights.
    const float L = r && r->IsUsable() ? r->GetLength() : 0.f;
    const bool paused = isAnimPause;
    // Moves along the route by distance over length, then places the body. With moveSpeed 1, t
    // 0.02 and a route 20 long, a walk step is 0.02 / 20 = 0.001, a run step 0.003 and a hit push
    // -0.002. The clamp keeps the factor within 0 and 1, and the length test avoids a division by
    // zero.
    auto advance = [&](float speedFactor) {
        if (L > 0.f) routeFactor = std::clamp(routeFactor + t * moveSpeed * speedFactor / L, 0.f, 1.f);
        Place();
    };
    switch (m->currentState) {
    case ZombieState::Idle:
        // Idle has two meanings: before the route's end it leads into the walk, and after it into
        // the next attack.
        if (targetReached) OnPlayerReached();
        else m->Move();
        break;
    case ZombieState::Move:
        if (paused) break;
        // Steps the factor by hand so that the howl test sees this frame's progress. The
        // advance(0.f) below adds nothing more; it clamps the factor and places the body.
        if (L > 0.f) routeFactor += t * moveSpeed / L;
        if (routeFactor >= kHowlFactor) {
            m->Howl();
            HowlEffects();
        }
        advance(0.f);
        break;
    case ZombieState::BeHit:
        // A hit reaction clears both charge counters, so the next charge starts from zero time and
        // zero aimed damage.
        damageAimTake = 0.f;
        timeIncrease = 0.f;
        if (!paused) advance(-kHitPushFactor);
        break;
    case ZombieState::Howl: m->Run(); break;
    case ZombieState::Run:
        if (paused) break;
        advance(kRunFactor);
        if (routeFactor >= 1.f) m->WaitingToAttack();
        break;
    case ZombieState::WaitingToAttack:
        // targetReached is still false on the first arrival of a run, which limits the log line to
        // once until ResetRoute clears the flag.
        if (!targetReached) LogBoss(*this, "Troll", "reached the player");
        targetReached = true;
        m->Idle();
        break;
    case ZombieState::Increase: {
        const KelSystem* system = KelSystem::instance.get();
        // Sound counts as enabled when there is no system or no user data to ask.
        const bool music = !system || !system->userData || system->userData->isEnableSoundBG;
        dg::AudioSource* source = trollIncrease.get();
        if (!source) {
            if (music) {
                if (SoundManager* sounds = SoundManager::instance())
                    trollIncrease = dg::Ref<dg::AudioSource>(
                        sounds->PlayAudio2DHaveControl(KelUtil::GetPathEffByID(EffectID::TrollIncrease), true));
                playSoundIncrease = true;
            }
        } else {
            source->loop = true;
            // The source from the first charge is kept and reused. playSoundIncrease lets Play run
            // once, and ResetRoute clears it for the next run.
            if (!source->isPlaying() && music && !playSoundIncrease) {
                source->Play();
                playSoundIncrease = true;
            }
        }
        // The charge ends in one of two ways: after 4 s it becomes the power hit, or it fails once
        // damageAimTake reaches rightAimBoss. Either way the charge sound stops.
        timeIncrease += t;
        if (timeIncrease >= kChargeSeconds) {
            // Set far below zero: only a hit reaction (which sets it back to 0) lets a later charge end.
            timeIncrease = std::numeric_limits<float>::lowest();
            m->PowHit();
            StopChargeSound();
        }
        if (damageAimTake >= rightAimBoss) {
            PlayBossSound(EffectID::TrollBehit);
            m->PowFail();
            StopChargeSound();
        }
        break;
    }
    case ZombieState::MoveBack:
        if (paused) break;
        advance(-kRunFactor);
        // At the start of the route the troll waits, adding up frame time until 3 s have passed.
        // ResetRoute has to come with the manager's own reset, so that flags, armour and route
        // agree with the new walk. Clearing the timer gives the next run its full wait.
        if (routeFactor <= 0.f) {
            timeResetRoute += t;
            if (timeResetRoute >= kResetWaitSeconds) {
                ResetRoute();
                m->ResetRoute();
                timeResetRoute = 0.f;
            }
        } else {
            m->MoveBack();
            // The factor falls from 1 to 0 here, so the test is true on every frame from 0.4 down;
            // howlBack makes the howl happen once per run.
            if (routeFactor <= kHowlFactor && !howlBack) {
                howlBack = true;
                m->HowlBack();
                HowlEffects();
            }
        }
        break;
    case ZombieState::PowFail:
    case ZombieState::HowlBack: m->MoveBack(); break;
    case ZombieState::Dead:
        // playedAnimDead makes the death work run once, though this case is entered on every frame
        // spent dead. Setting beBoom starts the timer in Update, and the despawn routine runs
        // beside it.
        if (!playedAnimDead) {
            LogBoss(*this, "Troll", "died");
            if (PlayerController* p = Player()) p->CameraBossDead();
            if (SC_EF_LoadEF_01* fx = animDead.get()) fx->batAanim = true;
            playedAnimDead = true;
            beBoom = true;
            m->nextState = ZombieState::Dead;
            SetAnimationSpeed(1.f);
            StartCoroutine(DespawnAfter(kDespawnSeconds));
        }
        StopChargeSound();
        break;
    default: break;
    }
}

// The life number is taken before the wait and compared after it. If the object began another life
// meanwhile, say 7 became 8, the routine ends without despawning the new one.
dg::Routine ZombieTroll::DespawnAfter(float seconds) {
    const std::uint64_t life = lifeId;
    co_await dg::WaitForSeconds(seconds);
    if (life != lifeId) co_return;
    Despawn();
}

// The given clip length is ignored. With a disposeDuration of 2, for example, the base receives 8
// - 2 = 6 seconds.
void ZombieTroll::DeadDone(float) {
    // The dissolve ends as the despawn routine comes due, so the death fire (at 3.5 s) still finds the body.
    ZombieBase::DeadDone(kDespawnSeconds - disposeDuration);
}

// ---- blows ---------------------------------------------------------------------------------------------------

void ZombieTroll::AttackDone() {
    // Once the battle is over the whole blow is dropped, including the base class's part, the
    // effect and the sound.
    if (!BattleRunning()) return;
    if (ZombieStateManager* m = stateManager.get()) m->attackType = AnimAttackType::RightHandUp;
    ZombieBase::AttackDone();
    if (ControlEffectObject* fx = ControlEffectObject::instance()) fx->BossTrollAttack(EffectPoint());
    PlayBossSound(EffectID::TrollAttackFinish);
}

void ZombieTroll::PowHitDone() {
    ZombieBase::PowHitDone();
    PlayerController* p = Player();
    if (!p) return;
    if (ZombieStateManager* m = stateManager.get()) m->attackType = AnimAttackType::RightHandDown;
    // Doubling in 64 bits avoids overflow before the clamp: a damage of 1500000000 gives
    // 3000000000, which is cut to 2147483647.
    p->BeHit(static_cast<std::int32_t>(std::clamp<std::int64_t>(2 * std::int64_t{damage}, INT32_MIN, INT32_MAX)),
             ZombieModel::None, this);
    if (ControlEffectObject* fx = ControlEffectObject::instance()) fx->BossTrollPowAttack(EffectPoint());
    PlayBossSound(EffectID::TrollPowAttackFinish);
}

void ZombieTroll::PlayEffectIncrease() {
    dg::ParticleSystem* fx = effectIncrease.get();
    // Repeated calls do not restart a running effect. The end effect is stopped here and played by
    // StopEffectIncrease, so the two take turns.
    if (fx && fx->isPlaying()) return;
    playEffectIncrease = true;
    if (fx) fx->Play();
    if (dg::ParticleSystem* end = effectIncreaseEnd.get()) end->Stop();
}

void ZombieTroll::StopEffectIncrease() {
    dg::ParticleSystem* fx = effectIncrease.get();
    if (!fx || !fx->isPlaying()) return;
    fx->Stop();
    if (dg::ParticleSystem* end = effectIncreaseEnd.get()) end->Play();
}

void ZombieTroll::RotateTowardsPlayer(float step, bool) {
    const TargetPositionZombie* target = TargetPositionZombie::IsInstanceValid() ? TargetPositionZombie::instance() : nullptr;
    if (!target) return;
    const Vector3 to = target->transform()->position() - transform()->position();
    // Height is dropped so that the troll turns about the vertical only. A near-zero direction is
    // refused first, because it has no angle and no look rotation. The turn covers a share of the
    // remaining angle: a step of 0.02 gives 0.2 of it per call.
    const Vector3 flat(to.x, 0.f, to.z);
    if (flat.magnitude() < 1e-5f || Vector3::Angle(transform()->forward(), flat) <= 15.f) return;
    transform()->set_rotation(dg::Quaternion::Slerp(transform()->rotation(), dg::Quaternion::LookRotation(flat), step * 10.f));
}

// ---- protection and armour -----------------------------------------------------------------------------------

bool ZombieTroll::ProtectedNow() const {
    // Derived from the current state on each call, so hit handling does not depend on the stored
    // isProtected being up to date. Without a state manager nothing is protected.
    const ZombieStateManager* m = stateManager.get();
    if (!m) return false;
    return m->currentState == ZombieState::Move || m->currentState == ZombieState::Howl ||
           m->currentState == ZombieState::Run;
}

void ZombieTroll::UpdateBossState(float h) {
    // The stagger below runs only on the step for which the armour reports true; on other steps
    // the armour has simply moved on by h.
    if (!bossArmor.Update(*this, h)) return;
    // The stagger: one fire hit reaction; the armour stays off until the route is reset.
    if (ZombieStateManager* m = stateManager.get()) m->BeHit(ZombiePart::None, AnimSkill::Fire, false);
    PlayBossSound(EffectID::TrollBehit);
    LogBoss(*this, "Troll", "staggered");
    bossArmor.AfterStagger(eBossState::None);
}

void ZombieTroll::BeHit(std::int32_t damage, ZombiePart beHitPart, Vector3 pointHit, Vector3 dir, bool,
                        bool byFlameThrower) {
    bossArmor.BeHit(*this, ProtectedNow(), damage, beHitPart, pointHit, dir, byFlameThrower);
}

void ZombieTroll::BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t damage, bool, Vector3 pointHit,
                             Vector3 dir, Skill_Type skillType, bool isRagdoll, ShockWave*, Flame* flame) {
    bossArmor.BeHitSkill(*this, ProtectedNow(), part, skill, damage, pointHit, dir, skillType, isRagdoll, flame);
}

} // namespace KelProject
