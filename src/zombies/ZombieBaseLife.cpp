// The zombie's life: Init from the pool, the set-up steps, the start, the base's frame and physics-step work,
// death, the death wait and dissolve, and Despawn back into the pool; the speed factors and manager binding.
#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "battle/ObstacleBase.h"
#include "battle/PlayerController.h"
#include "battle/ZombieSpawned.h"
#include "battle_view/NewHP.h"
#include "battle_view/NewHPController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigZombie.h"
#include "foundation/CDebug.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombieModelNames.h"
#include "zombies/ZombiePoolManager.h"
#include "zombies/ZombieSbApEffControl.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Which of a piece's two looks the zombie wears: the light one while the piece holds less than five times the
// zombie's own hit points.
std::int32_t PieceId(std::int32_t pieceHp, std::int32_t zombieHp, std::int32_t light) {
    if (pieceHp <= 0) return 0;
    return std::int64_t{pieceHp} < 5 * std::int64_t{zombieHp} ? light : light + 1;
}

// "Zombie <kind> #id <what> at frame N": one line at each start and each death, whatever the kind, so that a
// battle's log shows which kinds fought and fell.
std::string LifeLine(const char* what, const ZombieBase& z) {
    return "Zombie " + std::string(ZombieModelName(z.zombieType())) + " #" + std::to_string(z.getZombieUniqeId()) +
           " " + what + " at frame " + std::to_string(dg::Time::frameCount());
}

void Post(ZombieEvent& message) {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->eventBus) system->eventBus->Post(message);
}

void EnableCollider(dg::GameObject* o, bool on) {
    if (auto* c = o->GetComponent<dg::Collider>()) c->set_enabled(on);
}

} // namespace

// ---- Init --------------------------------------------------------------------------------------------------

void ZombieBase::Init(std::shared_ptr<ZombieSpawned> record, float) {
    // Whatever an earlier life left running (a death wait, an attack interval) ends here.
    StopAllCoroutines();
    destroyedMe_ = {};
    ++lifeId;
    zombieInfo = std::move(record);
    const ZombieTraveler* traveller = zombieInfo ? zombieInfo->zombieConfig.get() : nullptr;
    if (!traveller) {
        dg::Debug::LogError("Zombie " + gameObject()->name() +
                            ": set up without a traveller; it keeps its authored hit points and deals no damage");
    }

    Register(); // the live body shapes and the registry entry
    InitMeshes(); // once per zombie object: the variants of its detail levels
    // The body shows whole from the hand-out (at the hidden place); the kind's last set-up step shows it again.
    misspart = 0;
    ZombieModelData::ActivateModel(model, ModelStatus::Full, this);
    if (!zombieSbApEffControl) zombieSbApEffControl = GetComponent<ZombieSbApEffControl>();
    if (!hasBeenInitialised_) {
        InitShadow();
        hasBeenInitialised_ = true;
    }
    if (!feet) feet = transform()->Find("Bip001/Bip001 Footsteps");
    if (!zombieEquipment) zombieEquipment = GetComponent<ZombieEquipment>();

    livingState = ZombieLivingState::ZOMBIE_INITIALIZING;
    ++curZombieId;
    willStartAction = isStartedAction = isDeadAlready = isDespawned = isDestroying = false;

    zombieConfig.reset();
    if (traveller) {
        if (const auto& table = ConfigManager::instance().configZombie) {
            zombieConfig = table->GetZombieRecord(traveller->id);
            // Said once per id: a battle spawns dozens.
            static std::set<std::int32_t> missing;
            if (!zombieConfig && missing.insert(traveller->id).second)
                dg::Debug::LogWarning("Zombie table: no row " + std::to_string(traveller->id) + " for " +
                                      gameObject()->name() + "; its armour and attack-speed values stay 0");
        }
    }
    const std::int32_t hp = traveller ? traveller->hp : totalHP;
    curTotalHP = totalHP = hp > 0 ? hp : INT32_MAX;
    damage = traveller ? traveller->damage : 0;
    attackSpeed = zombieConfig ? zombieConfig->attackSpeed : 0;
    armor = zombieConfig ? zombieConfig->armor : 0;
    speedRegenArmor = zombieConfig ? zombieConfig->speedRegenArmor : 0.f;
    rightAimBoss = zombieConfig ? zombieConfig->rightAimBoss : 0.f;

    moveSpeed = 0.f;
    beingSlow = isDeadByIceExplosion = isDeadImmediate = false;
    EnableCollider(gameObject(), false);
    // The hit shapes answer shots from the hand-out on (the hidden place is out of every shot's reach).
    SetDetect(true);
    initZombieState = InitState::INIT_STEP_BASE_1;
    isHeadshot = false;
    onFireTime = -1.f;
    onFireDamage = 0;
    currentflame = nullptr;
    beingFire = false;
    _beHitPart.clear();
    countFrameCheckDead = -1;
    curWayPoint = nullptr;
    if (isDead()) dg::Debug::LogError("Config zombie chet CMNR !!!");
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
        bar->SetData(NewHPController::MyType::ZombieNormal, anchor, totalHP, static_cast<float>(curTotalHP));
    }
}

void ZombieBase::SubHP(int kind, std::int64_t amount, bool isPlayer) {
    NewHP* bar = newHP.get();
    if (!bar || amount <= 0) return;
    bar->SubHP(static_cast<NewHPNumberController::MyType>(kind), totalHP, static_cast<float>(amount), isPlayer);
}

// ---- set-up ------------------------------------------------------------------------------------------------

void ZombieBase::UpdateInit() {
    switch (initZombieState) {
    case InitState::INIT_STEP_BASE_1: {
        const ZombieTraveler* traveller = zombieInfo ? zombieInfo->zombieConfig.get() : nullptr;
        const std::int32_t hat = traveller ? traveller->hat : 0;
        const std::int32_t shield = traveller ? traveller->shield : 0;
        hatId = PieceId(hat, totalHP, 1);
        shieldId = PieceId(shield, totalHP, 3);
        if (ZombieEquipment* worn = zombieEquipment.get()) {
            // What an earlier life left on goes first (InitEquipment), then this life's pieces: the template's
            // own, or new ones from the equipment templates.
            const auto hatNow = static_cast<std::uint16_t>(hatPiece ? 0 : hatId);
            const auto shieldNow = static_cast<std::uint16_t>(shieldPiece ? 0 : shieldId);
            worn->InitEquipment(hatNow, hat, shieldNow, shield);
            worn->WearAuthored(hatPiece.get(), EquipType::Hat, static_cast<std::uint16_t>(hatId), hat);
            worn->WearAuthored(shieldPiece.get(), EquipType::Shield, static_cast<std::uint16_t>(shieldId), shield);
            Register(); // the pieces worn now are no body shapes
        } else {
            hatId = shieldId = 0;
        }
        float size = traveller ? traveller->size : 1.f;
        float fat = traveller ? traveller->fat : 1.f;
        // A broken record must not collapse the body (and its hit shapes) to nothing.
        if (!std::isfinite(size) || size <= 0.f) size = 1.f;
        if (!std::isfinite(fat) || fat <= 0.f) fat = 1.f;
        transform()->set_localScale(Vector3(size * fat, size, size * fat));
        initZombieState = InitState::INIT_STEP_BASE_2;
        break;
    }
    case InitState::INIT_STEP_BASE_2:
        myRagdollState = static_cast<std::int32_t>(RagdollState::DeadByShortGun) |
                         static_cast<std::int32_t>(RagdollState::DeadSpecialState) |
                         static_cast<std::int32_t>(RagdollState::DeadBySkill);
        RemoveRagdoll();
        initZombieState = InitState::INIT_STEP_BASE_3;
        break;
    case InitState::INIT_STEP_BASE_3:
        OnZombieInit.Invoke();
        initZombieState = InitState::INIT_STEP_BASE_4;
        break;
    case InitState::INIT_STEP_BASE_4:
        saveOldHPBulletHit = totalHP;
        setEyes(false);
        initZombieState = InitState::INIT_STEP_SUB_1;
        break;
    case InitState::INIT_STEP_SUB_1:
    case InitState::INIT_STEP_SUB_2:
    case InitState::INIT_STEP_SUB_3: KindInitStep(); break;
    default: break;
    }
}

// ---- start -------------------------------------------------------------------------------------------------

bool ZombieBase::StartAction(AppearanceType appType, Vector3 pos, float zombieRotate) {
    appearShadowDelay = 0.3f;
    ForceDead = false;
    timeDead = 0.f;
    zombieAppType = appType;
    zombieRotateY = std::isfinite(zombieRotate) ? zombieRotate : 0.f;
    zombieStartPos = pos;
    triggerAppear = true;
    if (livingState == ZombieLivingState::ZOMBIE_INIT_PENDING) livingState = ZombieLivingState::ZOMBIE_LIVING;
    if (isDespawned || initZombieState != InitState::INIT_END) {
        willStartAction = true;
        return false;
    }
    if (isJumpWindowAppear(appType)) {
        zombieStartPos.x += dg::Random::Range(-0.5f, 0.5f);
        zombieStartPos.z += dg::Random::Range(-0.5f, 0.5f);
    }
    ResetDissolve();
    isStartedAction = true;
    EnableCollider(gameObject(), true);
    SetDetect(true);
    _beHitPart.clear();
    ShowHeadPumpkin(true, true);
    setEyes(true);
    ZombieEvent spawn(ZombieEvent::Reason::Spawn, this);
    Post(spawn);
    CDebug::Log(LifeLine("in battle", *this));
    KindStart();
    return true;
}

void ZombieBase::startZombieOnMap() {
    if (dg::Renderer* r = shadowRenderer.get()) r->set_enabled(true);
}

void ZombieBase::ShowHeadPumpkin(bool show, bool keepFlag) {
    if (!isInitPumpkin) return;
    ZombieEquipment* worn = zombieEquipment.get();
    if (show) {
        if (hatId != 0 || shieldId != 0 || !worn) return;
        // The equipment has no pumpkin head to show yet: the roll only records it.
        if (dg::Random::Range(0, 100) <= PERCENT_PUMPKIN - 1) hasPumpkin = true;
        return;
    }
    if (keepFlag) hasPumpkin = false;
}

// ---- the base's frame and physics-step work ----------------------------------------------------------------

void ZombieBase::OnFrame() {
    if (isDespawned) return;
    UpdateDissolve();
    if (countFrameCheckDead == dg::Time::frameCount() && !_beHitPart.empty()) BeHitDelay(_pointHit, _dir, _beHitPart);
    UpdateShadow();
    if (triggerAppear && !isAppearing()) {
        triggerAppear = false;
        ZombieEvent appear(ZombieEvent::Reason::Appear, this);
        Post(appear);
    }
    if (isDead() && livingState == ZombieLivingState::ZOMBIE_LIVING && !ForceDead && isDeadAlready) {
        dg::Debug::Log("Force dead 1");
        isDeadAlready = false;
        ForceDead = true;
        Dead(ZombiePart::None, AnimSkill::None, AnimStrength::Normal);
    }
    if (beingFire) Burning();
}

void ZombieBase::OnPhysicsStep() {
    updateEyes();
    if (myRagdollState != 0 && ragdoll_ && (beingSlow || beingFrozen)) ragdoll_->BalanceGraviy(0.01f);
}

// ---- attack ------------------------------------------------------------------------------------------------

void ZombieBase::AttackDone() {
    KelSystem* system = KelSystem::instance.get();
    if (system && (system->isGameEnded || !system->isGameStarted)) return;
    // A blow at an obstacle in the way goes to it while it stands; the first blow after it fell only forgets it.
    if (ObstacleBase* obs = curObs.get()) {
        if (obs->State == ObstacleBase::ObstacleState::Normal) obs->AttackByZombie(damage);
        else curObs = nullptr;
        return;
    }
    PlayerController* player = system ? system->player.get() : nullptr;
    if (player && !player->isDead()) player->BeHit(damage, ZombieModel::None, this);
}

// ---- death -------------------------------------------------------------------------------------------------

void ZombieBase::Dead(ZombiePart part, AnimSkill skill, AnimStrength strength) {
    if (!isDeadAlready) Dead(part, skill, strength, Skill_Type::None);
}

void ZombieBase::Dead(ZombiePart part, AnimSkill skill, AnimStrength strength, Skill_Type skillType) {
    if (!deadEvent) deadEvent = std::make_unique<ZombieEvent>(ZombieEvent::Reason::Dead, this);
    if (!isDeadAlready) {
        EnableCollider(gameObject(), false);
        SetDetect(false);
        livingState = ZombieLivingState::ZOMBIE_DYING;
        timeDead = dg::Time::time();
        if (Gameplay* battle = Gameplay::Find()) battle->ReallyDead(*this);
        isDeadAlready = true;
        CDebug::Log(LifeLine("is dead", *this));
        OnZombieDie.Invoke();
        if (ZombieEquipment* worn = zombieEquipment.get()) {
            if (worn->hasShield()) worn->Remove(EquipType::Shield);
            if (worn->hasHat()) worn->Remove(EquipType::Hat);
        }
        if (stateManager) stateManager->Dead(part, skill, strength);
        deadEvent->setHit(part, skillType);
        Post(*deadEvent);
    }
}

float ZombieBase::RemainingSlowMotion() const {
    const Gameplay* battle = Gameplay::Find();
    if (!battle || !beingSlow) return 0.f;
    const float r = battle->timePow - battle->currentTimePow;
    return r > 0.f && r < battle->timePow ? r : 0.f;
}

void ZombieBase::DeadDone(float timeLength) {
    if (livingState != ZombieLivingState::ZOMBIE_DYING) return;
    SubHP(static_cast<int>(NewHPNumberController::MyType::Normal), curTotalHP, false);
    timeDestroying = std::isfinite(timeLength) ? std::max(timeLength, 0.f) : 0.f;
    // Started without stopping a running one, as the death clip may start twice (a death after a special state).
    if (!destroyedMe_) destroyedMe_ = StartCoroutine(DestroyedMe(timeDestroying + RemainingSlowMotion()));
}

void ZombieBase::RestartDestroyedMe(float waitingTime) {
    if (destroyedMe_) StopCoroutine(destroyedMe_);
    destroyedMe_ = StartCoroutine(DestroyedMe(waitingTime));
}

dg::Routine ZombieBase::DestroyedMe(float waitingTime) {
    const std::uint64_t life = lifeId;
    ResetDissolve();
    isDestroying = true;
    co_await dg::WaitForSeconds(waitingTime);
    if (life != lifeId) co_return;
    setEyes(false);
    DisposeMe();
    beingFire = false;
    onFireTime = 0.f;
    if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
    co_await dg::WaitForSeconds(disposeDuration);
    if (life != lifeId) co_return;
    ResetDissolve();
    Despawn();
    isDestroying = false;
    ShowHeadPumpkin(false, true);
    destroyedMe_ = {};
    StopAllCoroutines();
}

void ZombieBase::Despawn() {
    if (isDespawned) return;
    ResetDissolve();
    EnableCollider(gameObject(), false);
    SetDetect(false);
    if (shadowRenderer) {
        updateShadowAlpha(0.f);
        shadowRenderer->set_enabled(false);
    }
    transform()->set_position(Gameplay::ZOMBIE_HIDDEN_PLACE);
    OnZombieDestroyed.Invoke();
    if (Gameplay* battle = Gameplay::Find()) battle->ZombieDestroyed(*this);
    for (const dg::Ref<dg::GameObject>& shown : skinnedMesh)
        if (dg::GameObject* g = shown.get()) g->SetActive(false);
    skinnedMesh.clear();
    if (auto* lod = GetComponent<dg::LODGroup>()) dg::DestroyImmediate(lod);
    RemoveRagdoll();
    if (ZombieSbApEffControl* fx = zombieSbApEffControl.get()) fx->DeActiveEffect();
    livingState = ZombieLivingState::ZOMBIE_DESPAWNED;
    isDespawned = true;
    Unregister();
    // The routines of this life end with it (a death wait, an attack interval); Init stops them as well.
    StopAllCoroutines();
    destroyedMe_ = {};
    // The pool that made the zombie holds it; a zombie made elsewhere goes to the battle's pool.
    ZombiePoolManager* pool = GetComponentInParent<ZombiePoolManager>();
    if (!pool) {
        KelSystem* system = KelSystem::instance.get();
        pool = system ? system->zombilePool.get() : nullptr;
    }
    if (pool) pool->Return(*this);
    else gameObject()->SetActive(false);
}

// ---- speed factors -----------------------------------------------------------------------------------------

void ZombieBase::SetAnimationSpeed(float factor) {
    if (!stateManager) return;
    moveSpeed = originalSpeed * factor;
    SetMoveSpeed(originalSpeed * factor);
    stateManager->SetAnimationSpeed(factor);
}

void ZombieBase::SetMoveSpeed(float newSpeed) {
    if (isDespawned || initZombieState != InitState::INIT_END) return;
    moveSpeed = newSpeed;
    if (stateManager) stateManager->SetMoveSpeed(newSpeed);
}

void ZombieBase::SlowDown() { SetMoveSpeed(0.3f * originalSpeed); }

void ZombieBase::SetSlowMotion(float animSp) {
    beingSlow = true;
    SetAnimationSpeed(animSp);
    if (isDestroying) {
        const Gameplay* battle = Gameplay::Find();
        RestartDestroyedMe(timeDestroying + (battle ? battle->timePow : 0.f));
    }
}

void ZombieBase::ResumeSlowMotion() {
    if (!beingFrozen) SetAnimationSpeed(1.f);
    beingSlow = false;
}

void ZombieBase::FreezeZombie() {
    if (!beingSlow) SetAnimationSpeed(0.01f);
    beingFrozen = true;
}

void ZombieBase::UnfreezeZombie() {
    beingFrozen = false;
    if (!beingSlow) SetAnimationSpeed(1.f);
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

} // namespace KelProject
