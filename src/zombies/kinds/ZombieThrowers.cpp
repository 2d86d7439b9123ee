/*
 * Runs the walkers that attack from range: a shared step function reads the animation graph's
 * state each physics step and chooses between striking, throwing, waiting and walking. The choice
 * only requests an animation; the projectile is made or released later, when clip events call
 * AttackDone or ThrowDone. The scientist reuses a small ring of flasks and needs two events per
 * throw, while the venom spitter takes a ball from the effect pool at each event. Both aim at the
 * same raised point over the player's ground position and hand their damage to the projectile
 * before it is thrown.
 */
#include "zombies/kinds/ZombieThrowers.h"

#include <cmath>

#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle_view/EffectPoolManager.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombies/kinds/OBThrowByZombie.h"
#include "zombies/state_managers/ZombieScientistStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Centred at 1.05 with a height of 2, the standing collider reaches from 0.05 to 2.05 above the
// zombie's origin.
const Vector3 kStandCenter{0.f, 1.05f, 0.f};
const Vector3 kStandSize{1.f, 2.f, 1.f};

bool BattleRunning() {
    const KelSystem* system = KelSystem::instance.get();
    return system && system->isGameStarted && !system->isGameEnded;
}

} // namespace

void ZombieThrowingWalker::Describe(dg::Fields& f) {
    ZombieWalkerKind::Describe(f);
    f.Field("distance", &ZombieThrowingWalker::distance);
}

void ZombieScientist::Describe(dg::Fields& f) {
    ZombieThrowingWalker::Describe(f);
    f.Field("leftHand", &ZombieScientist::leftHand)
        .Field("boomExplore", &ZombieScientist::boomExplore);
}
DG_REGISTER_COMPONENT(ZombieScientist);

void ZombieVenom::Describe(dg::Fields& f) {
    ZombieThrowingWalker::Describe(f);
    f.Field("mouth", &ZombieVenom::mouth)
        .Field("venom", &ZombieVenom::venom)
        .Field("effectVenom", &ZombieVenom::effectVenom);
}
DG_REGISTER_COMPONENT(ZombieVenom);

// ---- the shared walker pattern -------------------------------------------------------------------------------

void ZombieThrowingWalker::ChooseDestination() {
    // A destination is set only while the agent stands on the mesh; otherwise the previous one is
    // left alone.
    dg::NavMeshAgent* agent = navAgent.get();
    if (agent && agent->isOnNavMesh()) agent->SetDestination(ShuffledDestination());
}

void ZombieThrowingWalker::SetMoveSpeed(float newSpeed) {
    ZombieWalkingBase::SetMoveSpeed(newSpeed);
    SetNavigationMaxSpeed(newSpeed);
}

// Compares squared lengths to avoid a root. With a distance of 12 the limit is 144, so a player
// offset by (8, 0, 8) gives 128 and is in range. Height difference counts too.
bool ZombieThrowingWalker::CanThrow() const {
    const dg::GameObject* player = PlayerObject();
    if (misspart != 0 || !player) return false;
    return (player->transform()->position() - transform()->position()).sqrMagnitude() < distance * distance;
}

// Without a target the aim falls back to the point one unit above the world origin.
Vector3 ZombieThrowingWalker::AimPoint() {
    TargetPositionZombie* t = Target();
    const Vector3 ground = t ? t->getTarget()->position() : Vector3();
    return ground + Vector3(0.f, 1.f, 0.f);
}

AnimAppearType ZombieThrowingWalker::AppearFor(AppearanceType t) const { return EntranceAnimation(t); }

void ZombieThrowingWalker::KindStart() {
    // The colliders stay as authored whatever the entrance.
    moveDelay = 0.f;
    stopDelay = kNotStarted;
    stopbyobstacle = false;
    Appear(AppearFor(zombieAppType));
    InitNavigation();
    // Follows InitNavigation because this class's SetMoveSpeed also writes the agent's top speed.
    SetMoveSpeed(originalSpeed);
    willStartAction = false;
    livingState = ZombieLivingState::ZOMBIE_LIVING;
}

void ZombieThrowingWalker::KindLogic() { Step(dg::Time::fixedDeltaTime()); }

// Navigation is stopped before the safety check, so a frozen or slowed zombie at the player stands
// still without attacking. A lock returns earlier and leaves navigation as it is.
void ZombieThrowingWalker::OnPlayerReached(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m || m->IsLock()) return;
    StopNavigation();
    if (!IsSafeToChangeState()) return;
    UpdateNavigation(true, deltaTime, false);
    RotateTowardsPlayer(deltaTime, true);
    if (dg::GameObject* e = explorer.get()) e->transform()->set_rotation(transform()->rotation());
    Attack(PlayerObject());
}

void ZombieThrowingWalker::Step(float deltaTime) {
    ZombieStateManager* m = stateManager.get();
    if (!m) return;
    switch (m->currentState) {
    case ZombieState::Idle:
        // The first Idle step after the entrance gives the body its standing collider and lets the
        // agent go. Overwriting prevState keeps this from running again.
        if (m->prevState == ZombieState::Appear) {
            SetMainCollider(kStandCenter, kStandSize);
            ResumeNavigation();
            m->prevState = ZombieState::Idle;
        }
        // The order is the priority: strike when at the player, else throw, else wait out
        // moveDelay, else walk. A throw therefore does not wait for the delay.
        if (PlayerReached()) {
            OnPlayerReached(deltaTime);
        } else if (IsSafeToChangeState() && CanThrow()) {
            RequestThrow();
            UpdateNavigation(true, deltaTime, true);
            PauseNavigation();
        } else if (moveDelay > 0.f) {
            // Counts down by the physics step while turning to the player; a delay of 1 s at 0.02
            // s per step lasts about 50 steps.
            moveDelay -= deltaTime;
            RotateTowardsPlayer(deltaTime, true);
        } else if (IsSafeToChangeState()) {
            ResumeNavigation();
            if (IsMovable()) Move();
        }
        return;
    case ZombieState::Move:
        // Written on each Move step, so the agent stops while the animation is paused and regains
        // its speed on the first step after.
        SetNavigationMaxSpeed(isAnimPause ? 0.f : moveSpeed);
        if (PlayerReached()) {
            OnPlayerReached(deltaTime);
        } else if (IsSafeToChangeState() && (CanThrow() || IsStopable(deltaTime, true))) {
            // Coming into range only leads to Idle here; the throw is requested by a later Idle
            // step. The delay set below thus matters mainly when an obstacle check stopped the
            // walk or the player has left the range again.
            Idle();
            PauseNavigation();
            moveDelay = MOVE_DELAY_PERIOD;
        } else {
            UpdateNavigation(false, deltaTime, true);
        }
        return;
    case ZombieState::Attack: RotateTowardsPlayer(deltaTime, true); return;
    case ZombieState::BeHit:
        PauseNavigation();
        // Rewritten on each step of the hit, so the 0.2 s wait starts counting only once the
        // zombie is back in Idle.
        moveDelay = 0.2f;
        return;
    case ZombieState::Appear:
        PauseNavigation();
        moveDelay = 0.2f;
        // Only the venom spitter's collider follows the entrance; the scientist keeps its own.
        if (dynamic_cast<ZombieVenom*>(this)) UpdateAppearCollider();
        return;
    case ZombieState::Dead:
        if (m->prevState != ZombieState::Dead) DeadStep();
        return;
    case ZombieState::ChangeState:
        // On the change to crawling the box grows to 2.5 along z, to cover a body stretched out on
        // the ground.
        if (m->nextStateManager == StateManagerID::Crawl) SetMainCollider(kStandCenter, {1.f, 2.f, 2.5f});
        return;
    case ZombieState::Throw:
        RotateTowardsPlayer(deltaTime, true);
        StopNavigation();
        return;
    default: return;
    }
}

// ---- the scientist -----------------------------------------------------------------------------------------

ZombieScientist::ZombieScientist() = default;

void ZombieScientist::Awake() {
    ZombieThrowingWalker::Awake();
    if (EffectPoolManager* fx = EffectPoolManager::instance(); fx && !boomExplore.empty())
        fx->InitOneTime(boomExplore, 5);
}

void ZombieScientist::CacheStateManager() { SetStateManager<ZombieScientistStateManager>(); }

void ZombieScientist::RequestThrow() {
    if (stateManager) stateManager->Throw(AnimAttackType::Throw_Poison);
}

void ZombieScientist::ThrowPoison() { RequestThrow(); }

void ZombieScientist::KindStart() {
    if (goPoisons.empty()) {
        // All slots are added before any flask is made, since Flask rejects an index beyond the
        // current size.
        for (int i = 0; i < NUMBER_OF_POISON; ++i) goPoisons.emplace_back();
        for (int i = 0; i < NUMBER_OF_POISON; ++i) Flask(i);
    }
    // A flask left in the hand by an earlier life is put away; the throw cycle starts afresh.
    if (hasPoison)
        if (OBThrowByZombie* held = Flask(indexPoison)) held->DeadImmediate();
    hasPoison = false;
    attackStep = 0;
    ZombieThrowingWalker::KindStart();
}

// Returns null for an index out of range, a prefab that fails to load or an object without the
// throw component, so each caller checks it. A new flask is kept inactive until it is used.
OBThrowByZombie* ZombieScientist::Flask(int index) {
    if (index < 0 || index >= static_cast<int>(goPoisons.size())) return nullptr;
    dg::Ref<dg::GameObject>& slot = goPoisons[static_cast<std::size_t>(index)];
    if (!slot) {
        // Made at the first start, and again whenever one was lost (a scene reset destroys loose objects).
        static std::shared_ptr<dg::Template> poison = dg::Template::Load(kPoisonPath);
        if (!poison) return nullptr;
        dg::GameObject* made = dg::Instantiate(*poison, transform()->position(), dg::Quaternion::identity());
        if (!made) return nullptr;
        made->SetActive(false);
        slot = dg::Ref<dg::GameObject>(made);
    }
    return slot->GetComponent<OBThrowByZombie>();
}

// One throw takes two events, and attackStep remembers which comes next. An event outside a
// running battle leaves the step unchanged, and KindStart resets it so that a new life begins with
// preparing.
void ZombieScientist::AttackDone() {
    if (!BattleRunning()) return;
    CDebug::LogG("AttackDone");
    if (attackStep == 0) {
        PreparePoison();
        attackStep = 1;
    } else {
        ShootPoison();
        attackStep = 0;
    }
}

void ZombieScientist::PreparePoison() {
    OBThrowByZombie* flask = Flask(indexPoison);
    if (!flask) return;
    dg::Transform* hand = leftHand ? leftHand->transform() : transform();
    // Attached first, because the position and rotation set next are relative to the hand, or to
    // the body when no hand is authored.
    flask->transform()->SetParent(hand, false);
    flask->transform()->set_localPosition(poisonPos);
    flask->transform()->set_localRotation(dg::Quaternion::identity());
    const Gameplay* battle = Gameplay::Find();
    // The flask's health comes from the battle, or is 0 when none is found.
    flask->Create(this, battle ? battle->GetHealthStone() : 0);
    hasPoison = true;
}

void ZombieScientist::ShootPoison() {
    OBThrowByZombie* flask = hasPoison ? Flask(indexPoison) : nullptr;
    if (flask) {
        // Detached before the throw so that the hand's further movement no longer carries the
        // flask along.
        flask->transform()->SetParent(nullptr, true);
        flask->damage = damage;
        flask->ZombieThrow(flask->transform()->position(), AimPoint());
    }
    // Moves on even when nothing was held, going 0, 1, 0, so the flask just thrown can still be
    // flying while the other is prepared.
    indexPoison = (indexPoison + 1) % NUMBER_OF_POISON;
    hasPoison = false;
}

// Reaches all flasks, not just the one in hand, so one already in flight slows down and recovers
// with its thrower. Before the first start there are none and nothing happens.
void ZombieScientist::SetFlaskSpeed(float speed) {
    if (goPoisons.empty() || indexPoison < 0 || indexPoison >= static_cast<int>(goPoisons.size())) return;
    for (const dg::Ref<dg::GameObject>& g : goPoisons)
        if (OBThrowByZombie* o = g ? g->GetComponent<OBThrowByZombie>() : nullptr) o->speedTweener = speed;
}

void ZombieScientist::SetSlowMotion(float speed) {
    ZombieThrowingWalker::SetSlowMotion(speed);
    SetFlaskSpeed(speed);
}

void ZombieScientist::ResumeSlowMotion() {
    ZombieThrowingWalker::ResumeSlowMotion();
    SetFlaskSpeed(1.f);
}

void ZombieScientist::Explose() { StartCoroutine(ExploseLater(lifeId)); }

// The life number is taken when the wait begins. If lifeId has changed after 1.6 s, the body
// belongs to another life and the effect is dropped. Only the effect is spawned here; no damage is
// dealt.
dg::Routine ZombieScientist::ExploseLater(std::uint64_t life) {
    co_await dg::WaitForSeconds(1.6f);
    if (life != lifeId || boomExplore.empty()) co_return;
    if (EffectPoolManager* fx = EffectPoolManager::instance())
        if (dg::GameObject* e = fx->SpawnEff(boomExplore))
            e->transform()->set_position(transform()->position() + Vector3(0.f, 0.5f, 0.f));
}

// ---- the venom spitter -------------------------------------------------------------------------------------

ZombieVenom::ZombieVenom() { distance = 4.f; }

void ZombieVenom::CacheStateManager() { SetStateManager<ZombieWalkStateManager>(); }

void ZombieVenom::RequestThrow() { Throw(); }

AnimAppearType ZombieVenom::AppearFor(AppearanceType t) const {
    // Its body has no container entrance: it comes out as from a tube.
    if (t == AppearanceType::Jump_Container) return AnimAppearType::Jump_Tube;
    return ZombieThrowingWalker::AppearFor(t);
}

// Gives up quietly when the pool, the effect name or the ball's throw component is missing.
// Otherwise the ball is set up, placed, turned and given its damage before ZombieThrow sends it
// off.
void ZombieVenom::ThrowDone() {
    if (!BattleRunning()) return;
    EffectPoolManager* fx = EffectPoolManager::instance();
    dg::GameObject* ball = fx && !effectVenom.empty() ? fx->SpawnEff(effectVenom) : nullptr;
    OBThrowByZombie* thrown = ball ? ball->GetComponent<OBThrowByZombie>() : nullptr;
    if (!thrown) return;
    thrown->Create(this, 0); // any hit brings it down
    // Without an authored mouth the ball starts 1.5 units above the zombie's origin.
    const Vector3 from = mouth ? mouth->position() : transform()->position() + Vector3(0.f, 1.5f, 0.f);
    ball->transform()->set_position(from);
    if (const dg::GameObject* player = PlayerObject()) {
        const Vector3 toward = player->transform()->position() - transform()->position();
        // A nearly zero offset has no usable direction, so the ball then keeps the facing it had;
        // 1e-6 squared corresponds to 0.001 units.
        if (toward.sqrMagnitude() > 1e-6f) ball->transform()->set_forward(toward);
    }
    thrown->damage = damage;
    thrown->ZombieThrow(from, AimPoint());
}

} // namespace KelProject
