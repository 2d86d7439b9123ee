// The zombie's life in battle: set-up from its spawn record, entrance, walk, attack, death and return to the pool.
#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "battle/FastCollider.h"
#include "battle/Flame.h"
#include "battle/ShockWave.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/TargetPositionZombie.h"
#include "battle/ZombieSpawned.h"
#include "battle_view/NewHP.h"
#include "battle_view/NewHPController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigZombie.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Hit points after `loss`, never below 0 and computed wide: hit points can be the largest int and a head shot
// doubles the damage.
std::int32_t Reduced(std::int32_t hp, std::int64_t loss) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{hp} - std::max<std::int64_t>(loss, 0), 0,
                                                              INT32_MAX));
}

// Which of a piece's two looks the zombie wears: the light one while the piece holds less than five times the
// zombie's own hit points.
std::int32_t PieceId(std::int32_t pieceHp, std::int32_t zombieHp, std::int32_t light) {
    if (pieceHp <= 0) return 0;
    return std::int64_t{pieceHp} < 5 * std::int64_t{zombieHp} ? light : light + 1;
}

// Distance on the ground: zombies walk on the floor whatever the height of the point they head for.
float GroundDistance(Vector3 a, Vector3 b) { return Vector3(b.x - a.x, 0.f, b.z - a.z).magnitude(); }

void Post(ZombieEvent& message) {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->eventBus) system->eventBus->Post(message);
}

} // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

void ZombieBase::Init(std::shared_ptr<ZombieSpawned> record, float) {
    zombieInfo = std::move(record);
    const ZombieTraveler* traveller = zombieInfo ? zombieInfo->zombieConfig.get() : nullptr;
    if (!traveller) {
        dg::Debug::LogError("Zombie " + gameObject()->name() +
                            ": set up without a traveller; it keeps its authored hit points and deals no damage");
    }
    zombieConfig.reset();
    if (traveller) {
        if (const auto& table = ConfigManager::instance().configZombie) {
            zombieConfig = table->GetZombieRecord(traveller->id);
            // Said once per id: the base walker reads nothing it needs from the row, and a battle spawns dozens.
            static std::set<std::int32_t> missing;
            if (!zombieConfig && missing.insert(traveller->id).second)
                dg::Debug::LogWarning("Zombie table: no row " + std::to_string(traveller->id) + " for " +
                                      gameObject()->name() + "; its armour and attack-speed values stay 0");
        }
    }
    attackSpeed = zombieConfig ? zombieConfig->attackSpeed : 0;
    armor = zombieConfig ? zombieConfig->armor : 0;
    speedRegenArmor = zombieConfig ? zombieConfig->speedRegenArmor : 0.f;
    rightAimBoss = zombieConfig ? zombieConfig->rightAimBoss : 0.f;

    // Hit points 0 or less mean a zombie without a limit. The health bias is deliberately not applied.
    const std::int32_t hp = traveller ? traveller->hp : totalHP;
    totalHP = hp > 0 ? hp : INT32_MAX;
    hpAtStart = totalHP;
    damage = traveller ? traveller->damage : 0;

    const std::int32_t hat = traveller ? traveller->hat : 0;
    const std::int32_t shield = traveller ? traveller->shield : 0;
    hatId = PieceId(hat, totalHP, 1);
    shieldId = PieceId(shield, totalHP, 3);
    hatHp_ = hat;
    shieldHp_ = shield;
    if (!zombieEquipment) zombieEquipment = GetComponent<ZombieEquipment>();
    if (ZombieEquipment* worn = zombieEquipment.get()) {
        // What an earlier life left on goes first (InitEquipment), then this life's pieces: the template's own,
        // or new ones from the equipment templates.
        const auto hatNow = static_cast<std::uint16_t>(hatPiece ? 0 : hatId);
        const auto shieldNow = static_cast<std::uint16_t>(shieldPiece ? 0 : shieldId);
        worn->InitEquipment(hatNow, hat, shieldNow, shield);
        worn->WearAuthored(hatPiece.get(), EquipType::Hat, static_cast<std::uint16_t>(hatId), hat);
        worn->WearAuthored(shieldPiece.get(), EquipType::Shield, static_cast<std::uint16_t>(shieldId), shield);
    }

    float size = traveller ? traveller->size : 1.f;
    float fat = traveller ? traveller->fat : 1.f;
    // A broken record must not collapse the body (and its hit shapes) to nothing.
    if (!std::isfinite(size) || size <= 0.f) size = 1.f;
    if (!std::isfinite(fat) || fat <= 0.f) fat = 1.f;
    transform()->set_localScale(Vector3(size * fat, size, size * fat));

    // A body reused from the pool lies down no more, and shows its whole self again.
    RemoveRagdoll();
    InitMeshes();
    misspart = 0;
    ZombieModelData::ActivateModel(model, ModelStatus::Full, this);
    isDeadAlready = false;
    isHeadshot = false;
    isInPool = false;
    slowMotion = 1.f;
    curWayPoint = nullptr;
    shadowVisible = false;
    setEyes(true);
    state = State::Waiting;
    stateTime = 0.f;
    attackTimer = 0.f;
    nextTargetSearch_ = 0;
    Register();
    SetDetect(true);
    initialized = true;
    TakeHPBar();
}

void ZombieBase::TakeHPBar() {
    NewHPController* bars = NewHPController::Instance.get();
    // A zombie taken from the pool again gives its last bar back before it takes a new one.
    if (NewHP* old = newHP.get(); old && bars) bars->Despawn(old->gameObject());
    newHP = nullptr;
    if (!bars) return;
    dg::Transform* anchor = hPPos ? hPPos.get() : headCollider ? headCollider->transform() : transform();
    if (NewHP* bar = bars->Spawn()) {
        newHP = dg::Ref<NewHP>(bar);
        bar->SetData(NewHPController::MyType::ZombieNormal, anchor, hpAtStart, static_cast<float>(totalHP));
    }
}

void ZombieBase::ShowLoss(std::int64_t amount, ZombiePart part, bool isPlayer) {
    NewHP* bar = newHP.get();
    if (!bar || amount <= 0) return;
    const auto kind = part == ZombiePart::Head ? NewHPNumberController::MyType::HeadShot
                                               : NewHPNumberController::MyType::Normal;
    bar->SubHP(kind, hpAtStart, static_cast<float>(amount), isPlayer);
}

bool ZombieBase::StartAction(AppearanceType type, Vector3 position, float yawDegrees) {
    if (!initialized || isInPool || isDeadAlready) return false;
    transform()->set_position(position);
    transform()->set_rotation(dg::Quaternion::Euler(0.f, std::isfinite(yawDegrees) ? yawDegrees : 0.f, 0.f));
    // The battle writes the zombie's speed after the set-up: a shield caps the speed it starts with.
    if (ZombieEquipment* worn = zombieEquipment.get(); worn && worn->hasShield()) {
        worn->speedBeforeShield = originalSpeed;
        originalSpeed = std::min(originalSpeed, ZombieEquipment::kShieldSpeedCap);
    }
    appearance = type;
    const float t = KelSystem::TimePlayZombieAppear(type);
    appearTime = std::isfinite(t) && t > 0.f ? t : 0.f;
    state = State::Appearing;
    stateTime = 0.f;
    attackTimer = 0.f;
    return true;
}

void ZombieBase::startZombieOnMap() { shadowVisible = true; }

void ZombieBase::SetSlowMotion(float factor) { slowMotion = std::isfinite(factor) ? std::max(factor, 0.f) : 1.f; }

bool ZombieBase::isOnAir() const { return transform()->position().y - groundHeight > 0.3f; }

Vector3 ZombieBase::getTopPosition() const {
    const FastCollider* head = headCollider.get();
    if (!head) return transform()->position();
    if (head->colliderNodes.empty()) return head->transform()->position();
    const FastColliderNode& node = head->colliderNodes.front();
    return node.GetWorldCenter() + Vector3::up() * node.GetWorldRadius();
}

// ---- the frame ---------------------------------------------------------------------------------------------

void ZombieBase::Update() {
    const float dt = dg::Time::deltaTime();
    switch (state) {
    case State::Appearing:
        stateTime += dt * slowMotion;
        if (stateTime >= appearTime) {
            state = State::Walking;
            stateTime = 0.f;
            ZombieEvent appear(ZombieEvent::Reason::Appear);
            appear.zombie = this;
            Post(appear);
        }
        break;
    case State::Walking:
        stateTime += dt;
        Walk(dt * slowMotion);
        break;
    case State::Attacking:
        stateTime += dt;
        Attack(dt * slowMotion);
        break;
    case State::Dying:
        // The body lies for the delay in game time, slowed or not.
        stateTime += dt;
        if (!(stateTime < despawnDelay - kDissolveSeconds)) StartDissolve();
        if (!(stateTime < despawnDelay)) Despawn(); // a broken delay leaves at once rather than never
        break;
    default: break;
    }
}

dg::Transform* ZombieBase::GroundTarget() {
    // A scene without the point would have every zombie search every object every frame; once a second will do.
    if (!target_ && dg::Time::frameCount() >= nextTargetSearch_) {
        target_ = TargetPositionZombie::IsInstanceValid() ? TargetPositionZombie::instance()
                                                          : dg::FindObjectOfType<TargetPositionZombie>();
        if (!target_) nextTargetSearch_ = dg::Time::frameCount() + kTargetSearchFrames;
    }
    TargetPositionZombie* t = target_.get();
    return t ? t->transform() : nullptr;
}

void ZombieBase::Walk(float dt) {
    Vector3 at = transform()->position();
    if (dg::Transform* wayPoint = curWayPoint.get()) {
        if (!(GroundDistance(at, wayPoint->position()) > kWayPointReach)) curWayPoint = nullptr;
    }
    dg::Transform* player = GroundTarget();
    dg::Transform* goal = curWayPoint ? curWayPoint.get() : player;
    if (!goal) return; // nothing to walk to: stand
    const Vector3 to = goal->position();
    const float distance = GroundDistance(at, to);
    if (!std::isfinite(distance)) return;
    if (goal == player && distance <= attackRange) {
        state = State::Attacking;
        stateTime = 0.f;
        attackTimer = 0.f;
        return;
    }
    const Vector3 direction = Vector3::Normalize(Vector3(to.x - at.x, 0.f, to.z - at.z));
    if (direction == Vector3()) return;
    float step = walkSpeed * originalSpeed * dt;
    if (!std::isfinite(step) || step <= 0.f) step = 0.f;
    // Stop at the attack range (or on the way point) rather than walk through the player.
    const float stopAt = goal == player ? std::max(attackRange, 0.f) : 0.f;
    step = std::min(step, std::max(distance - stopAt, 0.f));
    transform()->set_position(at + direction * step);
    transform()->set_rotation(dg::Quaternion::LookRotation(direction));
}

void ZombieBase::Attack(float dt) {
    dg::Transform* player = GroundTarget();
    if (!player) return;
    // The player may step away (stand points); the zombie follows once it is clearly out of reach.
    const float distance = GroundDistance(transform()->position(), player->position());
    if (std::isfinite(distance) && distance > attackRange + kWayPointReach) {
        state = State::Walking;
        stateTime = 0.f;
        return;
    }
    const float interval = std::isfinite(attackInterval) ? std::max(attackInterval, kMinAttackInterval)
                                                         : kMinAttackInterval;
    attackTimer += dt;
    if (attackTimer < interval) return;
    attackTimer -= interval;
    if (attackTimer >= interval) attackTimer = 0.f; // a long frame hits once, not a burst
    KelSystem* system = KelSystem::instance.get();
    PlayerController* target = system ? system->player.get() : nullptr;
    if (target && !target->isDead()) target->BeHit(damage, model, this);
}

// ---- hits and death ----------------------------------------------------------------------------------------

void ZombieBase::BeHit(std::int32_t amount, ZombiePart part, Vector3 point, Vector3 direction, bool, bool) {
    if (!initialized || isDeadAlready || isDead()) return;
    const std::int64_t hit = std::max<std::int64_t>(amount, 0);
    if (part == ZombiePart::Shield || part == ZombiePart::Hat) {
        if (ZombieEquipment* worn = zombieEquipment.get())
            worn->BeHit(amount, part == ZombiePart::Shield ? EquipType::Shield : EquipType::Hat, point,
                        Vector3::Normalize(direction) * kShotPush);
        return;
    }
    if (part == ZombiePart::Head) isHeadshot = true;
    totalHP = Reduced(totalHP, part == ZombiePart::Head ? 2 * hit : hit);
    ShowLoss(part == ZombiePart::Head ? 2 * hit : hit, part, true);
    if (totalHP != 0) {
        SeverLimb(part, hit, point, direction);
        return;
    }
    // The killing shot pushes the body over along its flight (slowed bodies barely).
    forceEffect = std::make_unique<RagdollEffect>();
    forceEffect->SetForceEffect(Vector3::Normalize(direction) * (kShotPush * (slowMotion < 1.f ? 0.01f : 1.f)), point);
    Die(part, Skill_Type::None);
}

void ZombieBase::BeHitSkill(ZombiePart part, Skill_Type, std::int32_t amount, bool, Vector3, Vector3,
                            Skill_Type skillType, bool, ShockWave* wave, Flame* flame) {
    if (!initialized || isDeadAlready || isDead()) return;
    if (part == ZombiePart::Head) isHeadshot = true;
    totalHP = Reduced(totalHP, amount);
    if (totalHP != 0) return;
    Die(part, skillType);
    if (wave) wave->AddKill();
    if (flame) flame->AddKill();
}

void ZombieBase::Kill(ZombiePart part, Skill_Type hitType) {
    if (isDeadAlready || isInPool) return;
    // The developer kill stands for the player's shot: the bar shows what was left of the hit points go.
    ShowLoss(totalHP, part, true);
    totalHP = 0;
    Die(part, hitType);
}

void ZombieBase::Die(ZombiePart part, Skill_Type hitType) {
    if (isDeadAlready) return;
    isDeadAlready = true;
    totalHP = 0;
    SetDetect(false);
    // The kill reward reads the state the zombie died in (a head shot while it still appears pays ten times),
    // so the message goes out before the zombie turns to dying.
    ZombieEvent dead(ZombieEvent::Reason::Dead);
    dead.zombie = this;
    dead.hitPart = part;
    dead.hitType = hitType;
    Post(dead);
    state = State::Dying;
    stateTime = 0.f;
    if (ZombieEquipment* worn = zombieEquipment.get()) {
        worn->Remove(EquipType::Hat);
        worn->Remove(EquipType::Shield);
    }
    ApplyRagdoll(ragdollLayout());
    if (Gameplay* battle = Gameplay::Find()) battle->ReallyDead(*this);
}

void ZombieBase::SetDetect(bool on) {
    if (FastCollider* head = headCollider.get()) head->isActive = on;
    for (const dg::Ref<FastCollider>& c : fastColliders)
        if (c) c->isActive = on;
    if (ZombieEquipment* worn = zombieEquipment.get()) {
        for (Equipment* piece : {worn->HatEquip.get(), worn->ShieldEquip.get()}) {
            if (!piece) continue;
            for (const dg::Ref<FastCollider>& c : piece->fastColliders)
                if (c) c->isActive = on;
        }
    }
}

void ZombieBase::Despawn() {
    if (isInPool || !gameObject()->activeInHierarchy()) return;
    state = State::Dead;
    if (Gameplay* battle = Gameplay::Find()) battle->ZombieDestroyed(*this);
    for (const dg::Ref<dg::GameObject>& shown : skinnedMesh)
        if (dg::GameObject* g = shown.get()) g->SetActive(false);
    if (auto* dissolve = GetComponent<ZombieDissolve>()) dissolve->Stop();
    skinnedMesh.clear();
    RemoveRagdoll();
    // The pool that made the zombie holds it; a zombie made elsewhere goes to the battle's pool.
    ZombiePoolManager* pool = GetComponentInParent<ZombiePoolManager>();
    if (!pool) {
        KelSystem* system = KelSystem::instance.get();
        pool = system ? system->zombilePool.get() : nullptr;
    }
    if (pool) pool->Return(*this);
    else gameObject()->SetActive(false);
}

} // namespace KelProject
