// A route follower's frame: a waiting start, the set-up step, then (once acting) the base's frame work, the
// rule of its state (moving along the route, striking at its end, dying) and the animation graph's step.
#include "zombies/kinds/ZombieRouteKinds.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle/ZombieSpawned.h"
#include "battle_view/NewHP.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieSbApEffControl.h"
#include "zombies/routes/KelRoute.h"
#include "zombies/routes/RouteManagers.h"
#include "zombies/state_managers/ZombieCeilingStateManager.h"
#include "zombies/state_managers/ZombieDesmodusStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Null until the system exists and has a player, so callers check the result before using it.
PlayerController* Player() {
    const KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}

// Falls back to 1 when the zombie has no record or the record has no config, so BlockedBySameKind
// still has a spacing to compare with.
float RecordSize(const ZombieBase& z) {
    const ZombieTraveler* t = z.zombieInfo ? z.zombieInfo->zombieConfig.get() : nullptr;
    return t ? t->size : 1.f;
}

} // namespace

// ---- hooks ---------------------------------------------------------------------------------------------------

void ZombieRouteFollower::FixedUpdate() {
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || !IsInitialized() || !isStartedAction) return;
    OnPhysicsStep();
}

// The order of the gates matters: a requested start comes first, then the phases that do nothing,
// then one set-up step per frame. The acting part runs only once set-up is complete and the action
// has started. The animation graph is stepped last, after FrameStep has settled this frame's
// state.
void ZombieRouteFollower::Update() {
    // While willStartAction stays set, the start is requested again each frame; KindStart clears
    // it.
    if (willStartAction) StartAction(zombieAppType, zombieStartPos, zombieRotateY);
    if (livingState == ZombieLivingState::ZOMBIE_DESPAWNED || livingState == ZombieLivingState::ZOMBIE_INIT_PENDING)
        return;
    if (!IsInitialized()) {
        UpdateInit();
        return;
    }
    if (!isStartedAction) return;
    OnFrame();
    FrameStep();
    if (animManager) animManager->Update();
}

// ---- set-up and start ----------------------------------------------------------------------------------------

void ZombieRouteFollower::KindInitStep() {
    // Each call does one step and names the next, so the work is spread over several calls. The
    // first step clears what a previous life left behind, above all routeFactor and targetReached;
    // without that a reused follower would begin at the end of its route.
    switch (initZombieState) {
    case InitState::INIT_STEP_SUB_1:
        misspart = 0;
        isDeadImmediate = false;
        targetReached = false;
        routeFactor = 0.f;
        // With all bits set, each push case in BeHitDelay is open, and the hit itself decides
        // which applies.
        myRagdollState = static_cast<std::int32_t>(RagdollState::All);
        initZombieState = InitState::INIT_STEP_SUB_2;
        break;
    case InitState::INIT_STEP_SUB_2:
        BindManager();
        // Parks the set-up when no start has been asked for: Update returns early on
        // ZOMBIE_INIT_PENDING, so the mesh step waits until the phase is changed. The next step is
        // still recorded below, so set-up resumes there and does not repeat.
        if (!willStartAction) livingState = ZombieLivingState::ZOMBIE_INIT_PENDING;
        initZombieState = InitState::INIT_STEP_SUB_3;
        break;
    case InitState::INIT_STEP_SUB_3:
        InitMeshes();
        ZombieModelData::ActivateModel(ZOMBIE_TYPE(), ModelStatus::Full, this);
        livingState = ZombieLivingState::ZOMBIE_INITIALIZED;
        initZombieState = InitState::INIT_END;
        break;
    default: break;
    }
}

void ZombieRouteFollower::KindStart() {
    route = RouteFor(routeIndex);
    // Without a route (the battle refuses such a spawn with its own error line) it waits where it was started.
    if (const KelRoute* r = route.get()) transform()->set_position(r->GetPositionOnRoute(0.f));
    else transform()->set_position(zombieStartPos);
    Move();
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
}

// ---- one frame -----------------------------------------------------------------------------------------------

void ZombieRouteFollower::FrameStep() {
    // Dispatches on the graph's current state, which Move, Attack and Dead change elsewhere;
    // states without a case need no work here.
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Dead:
        // prevState serves as a latch: FallDead runs on the first Dead frame only, so the ragdoll
        // is not applied again on later ones.
        if (m->prevState != ZombieState::Dead) {
            FallDead();
            m->prevState = ZombieState::Dead;
        }
        // A body shattered by ice or blown apart leaves nothing to dissolve.
        if (isDeadByIceExplosion || isDeadImmediate) Despawn();
        return;
    case ZombieState::Move:
        // A paused animation also holds the body in place, though the state remains Move.
        if (!isAnimPause) MoveAlong(dg::Time::deltaTime());
        return;
    case ZombieState::Idle:
        // Reached again after each strike: at the route's end it strikes once more, anywhere else
        // it resumes moving.
        if (targetReached) OnPlayerReached();
        else Move();
        return;
    default: return;
    }
}

// Tells whether a step to newFactor would leave this follower level with or behind a close one of
// its kind. With itself going from 0.40 to 0.41 and a neighbour at 0.45, 0.41 <= 0.45 blocks it.
// The neighbour's own step to 0.46 passes 0.41, so the one in front keeps moving and the two
// cannot block each other.
bool ZombieRouteFollower::BlockedBySameKind(float newFactor) const {
    const Gameplay* battle = Gameplay::Find();
    if (!battle) return false;
    const Vector3 here = transform()->position();
    for (const dg::Ref<ZombieBase>& r : battle->zombies) {
        const ZombieBase* other = r.get();
        // The exact type match is also what makes the static_cast below valid.
        if (!other || other == this || typeid(*other) != typeid(*this)) continue;
        if (!(Vector3::Distance(here, other->transform()->position()) < RecordSize(*other))) continue;
        // Factors are compared as numbers, even for two followers on different routes.
        if (newFactor <= static_cast<const ZombieRouteFollower*>(other)->routeFactor) return true;
    }
    return false;
}

// Advances the factor by distance over route length, then places the body from it. At speed 2 on a
// route of length 20, a frame of 0.05 s adds 0.05 * 2 / 20 = 0.005.
void ZombieRouteFollower::MoveAlong(float deltaTime) {
    const KelRoute* r = route.get();
    if (!r || !r->IsUsable()) return;
    const float old = routeFactor;
    const float next = std::clamp(old + deltaTime * moveSpeed / r->GetLength(), 0.f, 1.f);
    // std::clamp hands a NaN back unchanged, so the old factor is kept to stop it spreading into
    // the position and all later frames.
    routeFactor = std::isfinite(next) ? next : old;
    if (BlockedBySameKind(routeFactor)) routeFactor = old;
    transform()->set_position(r->GetPositionOnRoute(routeFactor));
    transform()->set_rotation(r->GetOrientationOnRoute(routeFactor));
    // The strike is tried in the same frame. If a lock prevents it, the factor stays clamped at 1
    // and the next Move frame tries again.
    if (routeFactor >= 1.f) {
        targetReached = true;
        OnPlayerReached();
    }
}

void ZombieRouteFollower::OnPlayerReached() {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock() || !IsSafeToChangeState()) return;
    PlayerController* player = Player();
    Attack(player ? player->gameObject() : nullptr);
}

// ---- the ceiling crawler -------------------------------------------------------------------------------------

void ZombieCrawlCeiling::Describe(dg::Fields& f) { ZombieBase::Describe(f); }
DG_REGISTER_COMPONENT(ZombieCrawlCeiling);

void ZombieCrawlCeiling::Init(std::shared_ptr<ZombieSpawned> record, float biasHealth) {
    ZombieRouteFollower::Init(std::move(record), biasHealth);
    if (NewHP* bar = newHP.get()) bar->reverse = -1; // it crawls upside down: the bar hangs below it
}

// An empty or absent route set gives null, which leaves the crawler at its start position.
KelRoute* ZombieCrawlCeiling::RouteFor(std::int32_t index) const {
    const CrawlRouteManager* set = CrawlRouteManager::instance();
    return set && !set->routes.empty() ? set->GetRoute(index) : nullptr;
}

void ZombieCrawlCeiling::BindManager() { SetStateManager<ZombieCeilingStateManager>(); }

void ZombieCrawlCeiling::FallDead() {
    // The push is zeroed before the ragdoll is applied, so the body drops from the ceiling without
    // being thrown by the explosion force.
    if (myRagdollEff) myRagdollEff->explosionForce = 0.f;
    ApplyRagdoll(RagdollBoneType::HumanBone);
}

// ---- the Desmodus --------------------------------------------------------------------------------------------

void ZombieDesmodus::Describe(dg::Fields& f) {
    ZombieBase::Describe(f);
    f.Field("boomExplore", &ZombieDesmodus::boomExplore);
}
DG_REGISTER_COMPONENT(ZombieDesmodus);

KelRoute* ZombieDesmodus::RouteFor(std::int32_t index) const {
    const FlyRouteManager* set = FlyRouteManager::instance();
    return set && !set->routes.empty() ? set->GetRoute(index) : nullptr;
}

void ZombieDesmodus::BindManager() { SetStateManager<ZombieDesmodusStateManager>(); }

void ZombieDesmodus::FallDead() { ApplyRagdoll(RagdollBoneType::Desmodus); }

// Resolves the queued hits in one go. Alive, each part goes to the state manager; dead, one push
// for the ragdoll is chosen and Dead is called with the last queued part. After a death by ice
// explosion neither happens.
void ZombieDesmodus::BeHitDelay(Vector3 pointHit, Vector3& dir, std::vector<ZombiePart>& queue) {
    if (!isDead()) {
        if (!beingFrozen) {
            if (stateManager)
                for (ZombiePart p : queue) stateManager->BeHit(p, AnimSkill::None, isExplore(p));
            queue.clear();
        }
        // Frozen, the parts stay queued and play with the next hit once it thaws.
    } else if (!isDeadByIceExplosion) {
        if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
        const Vector3 u = Vector3::Normalize(dir);
        const PlayerController* player = Player();
        const GunController* gun = player ? player->gun.get() : nullptr;
        const float force = gun && gun->gunConfig ? static_cast<float>(gun->gunConfig->ragdollForce()) : 0.f;
        const auto has = [this](RagdollState s) { return (myRagdollState & static_cast<std::int32_t>(s)) != 0; };
        // Cleared first so that a push from an earlier hit does not survive when no case below
        // matches. The cases run in order of precedence: special state, shotgun, normal death.
        myRagdollEff.reset();
        if (has(RagdollState::DeadSpecialState) && isSpecicalState()) {
            myRagdollEff = std::make_unique<RagdollEffect>();
            // A special state takes a hundredth of the gun's force: a ragdollForce of 6000 pushes
            // with 60.
            myRagdollEff->SetForceEffect(u * force / 100.f, pointHit);
        } else if (has(RagdollState::DeadByShortGun) && gun && gun->gunType() == GunType::ShotGun) {
            myRagdollEff = std::make_unique<RagdollEffect>();
            myRagdollEff->SetForceEffect(beingSlow ? u * force / 100.f : u * force, pointHit);
        } else if (has(RagdollState::DeadNormally)) {
            myRagdollEff = std::make_unique<RagdollEffect>();
            // The normal push ignores the gun's force and is a tenth as strong on a slowed body.
            // Its point lies one unit back along the shot from where the bullet hit.
            myRagdollEff->SetForceEffect(u * (beingSlow ? 600.f : 6000.f), pointHit - u);
        }
        Dead(queue.empty() ? ZombiePart::None : queue.back(), AnimSkill::None, AnimStrength::Normal);
        queue.clear();
    }
    saveOldHPBulletHit = curTotalHP;
}

} // namespace KelProject
