// Rocky's physics step runs, after the walker's preamble: the death blast's clock, the armour step, then the
// state it is in. Idle waits out its move delay turned to the player and sets off again; a walk ends at the
// player (the blow), at the stop rule, or after kWalkBeforeThrow with the player still far off (a throw); a hit
// reaction slides it back; its death starts the death sequence once.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Gameplay.h"
#include "battle/GrenadesController.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/EffectScripts.h"
#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieBosses.h"
#include "zombies/kinds/BossShared.h"
#include "zombies/kinds/OBThrowByZombie.h"
#include "zombies/state_managers/ZombieBossStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Null when there is no system or no player in it; callers test the result before use.
PlayerController* Player() {
    const KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}

} // namespace

void ZombieBoss1::Describe(dg::Fields& f) {
    ZombieWalkingBase::Describe(f);
    f.Field("stones", &ZombieBoss1::stones);
}
DG_REGISTER_COMPONENT(ZombieBoss1);

ZombieBoss1::ZombieBoss1() = default;

void ZombieBoss1::ChooseDestination() {
    dg::NavMeshAgent* agent = navAgent.get();
    // A destination is set only while the agent stands on the navigation mesh; otherwise the call
    // does nothing.
    if (agent && agent->isOnNavMesh()) agent->SetDestination(OriginalDestination());
}

// ---- set-up and start ----------------------------------------------------------------------------------------

void ZombieBoss1::Init(std::shared_ptr<ZombieSpawned> record, float biasHealth) {
    // Set before the base's Init, so it already holds while the base sets the zombie up.
    giftDropEnabled = false;
    ZombieWalkingBase::Init(std::move(record), biasHealth);
}

void ZombieBoss1::KindInitStep() {
    // One call does one sub-step and names the next, which spreads the set-up over several physics
    // steps.
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        // The body is authored at boss size (its hit boxes with it), so the meshes keep their scale.
        misspart = 0;
        isDeadImmediate = false;
        isThrow = false;
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        SetStateManager<ZombieBossStateManager>();
        armour.Reset(*this);
        animDead = GetComponent<SC_EF_LoadEF_01>();
        // The death latch and the blast clock are cleared for each life, or a reused body would
        // skip its death sequence or carry on an old countdown.
        playedAnimDead = false;
        beBoom = false;
        currentTimeBoom = 0.f;
        myRagdollState = static_cast<std::int32_t>(RagdollState::None); // it never falls as a ragdoll
        // With no start waiting, the set-up parks here: ZombieBase::FixedUpdate returns early on
        // this living state. The next sub-step is already noted, so it goes on from there later.
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        InitMeshes();
        ZombieModelData::ActivateModel(ZombieModel::Rocky, ModelStatus::Full, this);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        initZombieState = InitState::INIT_END;
        break;
    default: break;
    }
}

void ZombieBoss1::KindStart() {
    rHand = transform()->Find(kHandPath);
    // Stones left from an earlier start are destroyed before new ones are made, or they would pile
    // up with each start. The index goes back to 0 with the list it points into.
    for (const dg::Ref<dg::GameObject>& s : stones)
        if (dg::GameObject* g = s.get()) dg::Destroy(g);
    stones.clear();
    indexStone = 0;
    hasStone = false;
    wantThrow = false;
    walkTime = 0.f;
    enterCollider = false;
    deltaDrewBack = 2.f;
    // Without a direction a hit reaction does not slide; the first stagger supplies one.
    drewBack = Vector3();
    // The stones are made ahead and kept inactive, then used in turn. If the template is missing
    // the list stays empty, and the walk below then never asks for a throw.
    if (auto stone = dg::Template::Load(kStonePath)) {
        for (int i = 0; i < kStones; ++i) {
            dg::GameObject* g = dg::Instantiate(*stone);
            g->SetActive(false);
            stones.emplace_back(g);
        }
    } else {
        CDebug::Log("Rocky: no stone template at " + std::string(kStonePath));
    }
    CDebug::Log("Rocky came out at frame " + std::to_string(dg::Time::frameCount()));
    Appear(AnimAppearType::None);
    InitNavigation();
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
}

// ---- one physics step ----------------------------------------------------------------------------------------

bool ZombieBoss1::PlayerReached() const {
    // Reached means closer than the two radii together: with radii of 1 and 0.5, any distance
    // under 1.5. The cast is there because Target() is not const.
    const TargetPositionZombie* t = const_cast<ZombieBoss1*>(this)->Target();
    if (!t) return false;
    return Vector3::Distance(transform()->position(), t->transform()->position()) < t->radius + AGENT_RADIUS();
}

void ZombieBoss1::KindLogic() {
    const float h = dg::Time::fixedDeltaTime();
    // The blast clock runs ahead of the state switch and apart from it, since the death step
    // itself runs only once while the countdown needs many steps.
    if (beBoom) {
        currentTimeBoom += h;
        if (currentTimeBoom >= TimeBoom) {
            const Vector3 at = transform()->position();
            // The blast is placed at ground height under the boss. Without a player there is no
            // blast, but the battle result is still set.
            if (PlayerController* player = Player()) player->UseFireSpecial(Vector3(at.x, 0.f, at.z));
            currentTimeBoom = 0.f;
            beBoom = false;
            if (KelSystem* system = KelSystem::instance.get()) system->set_BattleResult(1);
            CDebug::Log("Rocky: the death blast; the battle is won");
        }
    }
    // Runs before the state is read, so a stagger that begins here is handled by the switch in the
    // same step.
    UpdateBossState();
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Idle:
        deltaDrewBack = 2.f;
        // Just out of a throw or the entrance, the boss sets off without waiting. Overwriting
        // prevState makes this happen once and not on every idle step.
        if (m->prevState == ZombieState::Throw || m->prevState == ZombieState::Appear) {
            if (IsSafeToChangeState()) {
                ResumeNavigation();
                moveDelay = 0.f;
            }
            m->prevState = ZombieState::Idle;
        }
        // The order is the priority: a player in reach cancels a pending throw, a throw goes
        // before the wait, and only after the wait does it walk again.
        if (PlayerReached()) {
            wantThrow = false;
            OnPlayerReached();
        } else if (wantThrow) {
            if (!m->IsLock() && IsSafeToChangeState()) {
                Throw();
                // The lock is the sign that the throw really began. If it was not taken, the wish
                // stays and the next step tries again.
                if (m->IsLock()) wantThrow = false;
            }
            RotateTowardsPlayer(h, true);
        } else if (moveDelay > 0.f) {
            moveDelay -= h;
            RotateTowardsPlayer(h, true);
        } else if (IsSafeToChangeState()) {
            ResumeNavigation();
            if (IsMovable()) Move();
        }
        return;
    case ZombieState::Attack: RotateTowardsPlayer(h, true); return;
    case ZombieState::Move: {
        // A paused animation also holds the body, which would otherwise glide along in a frozen
        // pose.
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        // Only walking time counts, and stops in between do not clear it; a throw or a new start
        // does. Several short walks can therefore add up to kWalkBeforeThrow.
        walkTime += h;
        const TargetPositionZombie* t = Target();
        const bool far = t && Vector3::Distance(transform()->position(), t->transform()->position()) > kThrowDistance;
        if (IsSafeToChangeState() && far && walkTime >= kWalkBeforeThrow && !stones.empty()) {
            walkTime = 0.f;
            // The throw is only noted here and carried out by the Idle state, which first makes
            // sure that the manager is free.
            wantThrow = true;
            Idle();
            PauseNavigation();
            return;
        }
        // While a change of state is not safe, the || ends at its first test and the stop rule is
        // not asked at all.
        if (!IsSafeToChangeState() || !IsStopable(h)) {
            if (PlayerReached()) OnPlayerReached();
            else UpdateNavigation(false, h, true);
        } else {
            Idle();
            PauseNavigation();
            // Idle counts this down while turning to the player, then walks again.
            moveDelay = MOVE_DELAY_PERIOD;
        }
        return;
    }
    case ZombieState::BeHit:
        // The stone in hand no longer counts after a hit, so the next throw takes it up afresh.
        hasStone = false;
        // No slide while touching a fence, or the boss would be pushed through it.
        if (!enterCollider) SlideBack(h);
        PauseNavigation();
        // Written again on each step of the reaction, so the 0.2 s wait begins when the reaction
        // ends.
        moveDelay = 0.2f;
        return;
    case ZombieState::Appear:
        PauseNavigation();
        moveDelay = 0.2f;
        return;
    case ZombieState::Dead:
        // DeadStep sets prevState to Dead, which closes this test behind it.
        if (m->prevState != ZombieState::Dead) DeadStep();
        return;
    case ZombieState::Throw:
        // TakeStone sets hasStone when it succeeds, so the stone is attached once; if the hand or
        // stone is missing, it is tried again on the next step.
        if (!hasStone) TakeStone();
        RotateTowardsPlayer(h, true);
        PauseNavigation();
        return;
    default: return;
    }
}

bool ZombieBoss1::IsStopable(float deltaTime) {
    const dg::NavMeshAgent* agent = navAgent.get();
    const dg::GameObject* e = explorer.get();
    // Without an enabled agent and an explorer there is nothing to measure, so the rule never
    // stops the walk.
    if (!agent || !agent->enabled() || !e) return false;
    return CountStop(stopDelay, stopMarker, *e, STOP_DELAY_PERIOD, deltaTime);
}

void ZombieBoss1::SlideBack(float deltaTime) {
    // The strength starts at 2 and loses a seventh per second, so 0.7 s of sliding brings it to
    // 1.9. Idle sets it back to 2, and the floor at 0 keeps a slide from turning round.
    deltaDrewBack = std::max(0.f, deltaDrewBack - deltaTime / 7.f);
    dg::GameObject* e = explorer.get();
    if (!e) return;
    // The explorer is moved, not the boss's own transform, and UpdateNavigation then works from
    // the new place. With a direction of length 1 and a step of 0.02 s the shift is about 0.04
    // units.
    Vector3 p = e->transform()->position() + drewBack * (deltaDrewBack * deltaTime);
    p.y = 0.f;
    e->transform()->set_position(p);
    UpdateNavigation(true, deltaTime, true);
}

void ZombieBoss1::OnPlayerReached() {
    ZombieStateManager* m = stateManager.get();
    // A locked manager is still busy with an action, and that action is left to finish.
    if (!m || m->IsLock()) return;
    // Navigation stops before the safety test, so the boss stands still at the player even when
    // the blow has to wait.
    StopNavigation();
    if (!IsSafeToChangeState()) return;
    UpdateNavigation(true, dg::Time::fixedDeltaTime(), false);
    RotateTowardsPlayer(dg::Time::fixedDeltaTime(), true);
    // The explorer takes over the new facing, so the two do not disagree when walking resumes.
    if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    PlayerController* player = Player();
    Attack(player ? player->gameObject() : nullptr);
}

// ---- stones ----------------------------------------------------------------------------------------------------

OBThrowByZombie* ZombieBoss1::Stone(std::int32_t i) const {
    // Null covers an index out of range, a destroyed stone and an object without the component, so
    // callers need one test only.
    if (i < 0 || i >= static_cast<std::int32_t>(stones.size())) return nullptr;
    const dg::GameObject* g = stones[static_cast<std::size_t>(i)].get();
    return g ? g->GetComponent<OBThrowByZombie>() : nullptr;
}

void ZombieBoss1::TakeStone() {
    OBThrowByZombie* stone = Stone(indexStone);
    dg::Transform* hand = rHand.get();
    if (!stone || !hand) return;
    dg::Transform* t = stone->transform();
    // Parented first, then the local values are reset: in this order the stone sits exactly in the
    // hand, unturned and at scale 1 relative to it.
    t->SetParent(hand, false);
    t->set_localPosition(Vector3());
    t->set_localRotation(dg::Quaternion::identity());
    t->set_localScale(Vector3(1.f, 1.f, 1.f));
    const Gameplay* battle = Gameplay::Find();
    // Outside a battle there is no health value to ask for, so the stone gets 0.
    stone->Create(this, battle ? battle->GetHealthStone() : 0);
    hasStone = true;
}

void ZombieBoss1::ThrowDone() {
    const KelSystem* system = KelSystem::instance.get();
    if (system && (system->isGameEnded || !system->isGameStarted)) return;
    // Unlocked before the stone is looked up, so a missing stone cannot leave the boss locked in
    // its throw.
    if (stateManager) stateManager->UnLockAll();
    OBThrowByZombie* stone = Stone(indexStone);
    if (!stone) return;
    if (auto* clips = stone->GetComponent<dg::Animation>()) clips->Stop();
    stone->damage = damage;
    const TargetPositionZombie* t = Target();
    // The aim is one unit above the target point. Without a target the stone goes to the point one
    // unit above the boss's own root.
    const Vector3 aim = t ? t->transform()->position() : transform()->position();
    stone->ZombieThrow(stone->transform()->position(), aim + Vector3(0.f, 1.f, 0.f));
    CDebug::Log("Rocky threw a stone at frame " + std::to_string(dg::Time::frameCount()));
    hasStone = false;
    // The stones go round: with three of them, 0, 1, 2, then 0 again. The list cannot be empty
    // here, because Stone() has just found one in it.
    indexStone = (indexStone + 1) % static_cast<std::int32_t>(stones.size());
}

// ---- armour and damage -----------------------------------------------------------------------------------------

void ZombieBoss1::UpdateBossState() {
    // The armour reports when a stagger is due; on other steps nothing below runs.
    if (!armour.Update(*this, dg::Time::fixedDeltaTime())) return;
    // The stagger: a fire hit reaction, and the slide back along the way the player looks.
    if (stateManager) stateManager->BeHit(ZombiePart::None, AnimSkill::Fire, false);
    if (const PlayerController* player = Player()) {
        const Vector3 f = player->transform()->forward();
        // Flattened to the ground but not made length 1 again, so a player looking steeply up or
        // down gives a shorter slide.
        drewBack = Vector3(f.x, 0.f, f.z);
    }
    armour.AfterStagger(eBossState::RegenArmor);
}

void ZombieBoss1::BeHit(std::int32_t amount, ZombiePart part, Vector3 pointHit, Vector3 dir, bool, bool byFlameThrower) {
    armour.BeHit(*this, false, amount, part, pointHit, dir, byFlameThrower);
}

void ZombieBoss1::BeHitSkill(ZombiePart part, AnimSkill skill, std::int32_t amount, bool, Vector3 pointHit, Vector3 dir,
                             Skill_Type skillType, bool isRagdoll, ShockWave*, Flame* flame) {
    armour.BeHitSkill(*this, false, part, skill, amount, pointHit, dir, skillType, isRagdoll, flame);
}

// Set-up clears isThrow, and while it is clear a skill takes no health by this path.
void ZombieBoss1::ReduceHPBySkill(AnimSkill skill, std::int32_t amount) {
    if (isThrow) ZombieWalkingBase::ReduceHPBySkill(skill, amount);
}

// ---- speed factors ---------------------------------------------------------------------------------------------

void ZombieBoss1::SetSlowMotion(float speed) {
    ZombieWalkingBase::SetSlowMotion(speed);
    // The factor is multiplied in, so repeated calls add up: 0.5 twice leaves a quarter. The next
    // stagger writes a fresh direction.
    drewBack = drewBack * speed;
    if (!Stone(indexStone)) return;
    // All stones are slowed, not just the current one, since earlier ones may still be in flight.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(stones.size()); ++i)
        if (OBThrowByZombie* s = Stone(i)) s->speedTweener = speed;
}

void ZombieBoss1::ResumeSlowMotion() {
    // A boss that is still frozen keeps its frozen animation speed when a slow effect runs out.
    if (!beingFrozen) SetAnimationSpeed(1.f);
    beingSlow = false;
    if (!Stone(indexStone)) return;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(stones.size()); ++i)
        if (OBThrowByZombie* s = Stone(i)) s->speedTweener = 1.f;
}

void ZombieBoss1::FreezeZombie() {
    if (!beingSlow) SetAnimationSpeed(0.01f);
    beingFrozen = true;
    SetSlowMotion(0.01f);
}

void ZombieBoss1::UnfreezeZombie() {
    // This runs while beingFrozen is still set and therefore leaves the animation alone, which is
    // why the speed is restored separately below. It also ends any slow effect.
    ResumeSlowMotion();
    beingFrozen = false;
    SetAnimationSpeed(1.f);
}

// ---- death -----------------------------------------------------------------------------------------------------

void ZombieBoss1::DeadStep() {
    ZombieStateManager* m = stateManager.get();
    StopNavigation();
    // A boss killed while slowed or frozen still plays its death at normal speed.
    SetAnimationSpeed(1.f);
    // A second latch besides prevState: the blast, the camera and the removal routine start once
    // per life, even if this step is entered again.
    if (!playedAnimDead) {
        if (hasStone)
            if (OBThrowByZombie* stone = Stone(indexStone)) stone->DeadImmediate();
        hasStone = false;
        if (PlayerController* player = Player()) player->CameraBossDead();
        if (SC_EF_LoadEF_01* fx = animDead.get()) fx->batAanim = true;
        playedAnimDead = true;
        beBoom = true;
        currentTimeBoom = 0.f;
        StartCoroutine(DestroyedObject());
        CDebug::Log("Rocky: died; the death blast follows in 3.5 s");
    }
    m->prevState = ZombieState::Dead;
}

void ZombieBoss1::DeadDone(float timeLength) {
    // The base is given at least the blast's delay: with the 3.5 s of the log, a clip of 2 s
    // becomes 3.5 and one of 5 s stays 5. A length that is not finite counts as 0.
    ZombieWalkingBase::DeadDone(std::max(std::isfinite(timeLength) ? timeLength : 0.f, TimeBoom));
}

dg::Routine ZombieBoss1::DestroyedObject() {
    // The body may have been taken off and started a new life within the 8 seconds. The id kept
    // here then no longer matches, and the old routine leaves the new life alone.
    const std::uint64_t life = lifeId;
    co_await dg::WaitForSeconds(8.f);
    if (life == lifeId) Despawn();
}

void ZombieBoss1::Despawn() {
    if (isDespawned) return;
    // Read before the base's Despawn, which may reset it. The guard above makes a kill count once,
    // whichever removal comes first.
    const bool killed = isDeadAlready;
    ZombieWalkingBase::Despawn();
    // Whichever comes first takes it off (the dissolve after the blast, or the 8-s routine); a boss taken off
    // alive (a battle left early) was not killed.
    if (killed) CountBossKill();
}

// ---- contacts --------------------------------------------------------------------------------------------------

void ZombieBoss1::OnTriggerEnter(dg::Collider* other) {
    if (!other) return;
    const int layer = other->gameObject()->layer();
    // This flag holds back the slide of a hit reaction until OnTriggerExit clears it. A grenade on
    // the Consumable layer is triggered by the touch itself.
    if (layer == dg::LayerMask::NameToLayer("Fence")) enterCollider = true;
    else if (layer == dg::LayerMask::NameToLayer("Consumable"))
        if (auto* grenade = other->gameObject()->GetComponent<GrenadesController>()) grenade->BumBum();
}

void ZombieBoss1::OnTriggerExit(dg::Collider* other) {
    if (other && other->gameObject()->layer() == dg::LayerMask::NameToLayer("Fence")) enterCollider = false;
}

} // namespace KelProject
