// The flight: with t = distance / speed, the root moves in a straight line to the aim point over t (arrival when
// it gets there). The visible child rises by amountY over the rise time with a cubic ease-out, holds its offset
// (stones only) and falls with a cubic ease-in to amouttYDown below the aim point; a stone rises for a quarter of
// t, holds a quarter and falls half, anything else rises a fifth and falls the rest. The child turns once about
// the vertical over t.
#include "zombies/kinds/OBThrowByZombie.h"

#include <algorithm>
#include <cmath>

#include "battle/FastCollider.h"
#include "battle/PlayerController.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/CDebug.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/routes/ButcherPositionManager.h"

namespace KelProject {

using dg::Vector3;

void OBThrowByZombie::Describe(dg::Fields& f) {
    f.Field("damage", &OBThrowByZombie::damage)
        .Field("amountY", &OBThrowByZombie::amountY)
        .Field("amouttYDown", &OBThrowByZombie::amouttYDown)
        .Field("speed", &OBThrowByZombie::speed)
        .Field("obThrow", &OBThrowByZombie::obThrow)
        .Field("posEffect", &OBThrowByZombie::posEffect)
        .Field("nameEffectDestroyed", &OBThrowByZombie::nameEffectDestroyed)
        // "type" names the component in a file: the flight shape is authored as "throwType".
        .Field("throwType", &OBThrowByZombie::type);
}
DG_REGISTER_COMPONENT(OBThrowByZombie);

OBThrowByZombie::OBThrowByZombie() { ++existing_; }
OBThrowByZombie::~OBThrowByZombie() { --existing_; }

void OBThrowByZombie::Awake() {
    // Kept at the first activation rather than at the start: a pooled ball is thrown in the frame it is spawned,
    // before its start, and the rise has moved the child by then.
    if (const dg::GameObject* o = obThrow.get(); o && !localPosKept_) {
        localPos = o->transform()->localPosition();
        localPosKept_ = true;
    }
}

void OBThrowByZombie::Start() {
    speedTweener = 1.f;
    currentHealth = health;
}

void OBThrowByZombie::Update() {
    for (dg::Tween* t : {&tweener1, &tweener2, &tweener3, &tweener4})
        if (t->IsActive()) t->SetTimeScale(speedTweener);
}

void OBThrowByZombie::OnDestroy() {
    KillTweens();
    Leave();
}

void OBThrowByZombie::Leave() {
    std::erase_if(throwList, [this](const dg::Ref<OBThrowByZombie>& r) { return !r || r.get() == this; });
}

bool OBThrowByZombie::IsShootable() const {
    const dg::GameObject* o = obThrow.get();
    if (!o || !o->activeInHierarchy()) return false;
    const FastCollider* capsule = o->GetComponent<FastCollider>();
    return capsule && capsule->isActive;
}

void OBThrowByZombie::SetShootable(bool on) {
    dg::GameObject* o = obThrow.get();
    if (!o) return;
    if (FastCollider* capsule = o->GetComponent<FastCollider>()) capsule->isActive = on;
    // The shot's candidate search meets the object through its physics shape.
    if (dg::Collider* c = o->GetComponent<dg::Collider>()) c->set_enabled(on);
}

void OBThrowByZombie::KillTweens() {
    tweener1.Kill();
    tweener2.Kill();
    tweener3.Kill();
    tweener4.Kill();
}

void OBThrowByZombie::SetVisibleHeight(float y) {
    dg::GameObject* o = obThrow.get();
    if (!o || !o->activeSelf()) return;
    Vector3 p = o->transform()->position();
    p.y = y;
    o->transform()->set_position(p);
}

// ---- holding and throwing ----------------------------------------------------------------------------------

void OBThrowByZombie::Create(ZombieBase* thrower, std::int32_t newHealth) {
    attacker = dg::Ref<ZombieBase>(thrower);
    model = thrower ? thrower->zombieType() : ZombieModel::None;
    health = currentHealth = newHealth;
    cankill = false;
    reach = false;
    // A thrower may arm the object it already holds again (the stone boss re-arms its stone when hit): the
    // list keeps it once, so the battle's end finishes it once.
    if (std::none_of(throwList.begin(), throwList.end(), [this](const auto& r) { return r.get() == this; }))
        throwList.emplace_back(this);
    SetShootable(false);
    gameObject()->SetActive(true);
}

void OBThrowByZombie::ZombieThrow(Vector3 fromPoint, Vector3 toPoint) {
    SetShootable(true);
    if (type == ObjectThrowType::Poison) {
        // Flasks land spread over the butcher arena's target frame; without that frame (any other scene) they
        // fly straight at the aim point.
        const ButcherPositionManager* arena = ButcherPositionManager::instance();
        if (const dg::Transform* frame = arena ? arena->Target.get() : nullptr) {
            const int i = dg::Random::Range(0, 3);
            const int j = dg::Random::Range(-2, 3);
            toPoint = toPoint + frame->forward() * (0.5f * static_cast<float>(i)) +
                      frame->right() * (0.5f * static_cast<float>(j));
        }
    }
    cankill = true;
    desP = Vector3(toPoint.x, toPoint.y - amouttYDown, toPoint.z);
    // A flight still running ends here without arriving: completing it (as the design does) would hit the
    // player and finish the very object being thrown again.
    KillTweens();
    transform()->set_position(fromPoint);
    saveY = fromPoint.y;
    const float distance = Vector3::Distance(fromPoint, toPoint);
    timeThrow = time1 = speed > 0.f && std::isfinite(speed) && std::isfinite(distance) ? distance / speed : 0.f;
    if (type == ObjectThrowType::Stone) {
        timeUp = 0.25f * time1;
        timeStill = 0.25f * time1;
        timeDown = 0.5f * time1;
    } else {
        timeUp = time1 / 5.f;
        timeStill = 0.f;
        timeDown = 0.8f * time1;
    }

    tweener1 = dg::Tweens::Move(transform(), toPoint, time1)
                   .SetEase(dg::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([this] { ReachPlayer(); });
    tempYRecord = 0.f;
    tweener2 = dg::Tweens::To([this] { return tempYRecord; }, [this](float v) { tempYRecord = v; }, amountY, timeUp)
                   .SetEase(dg::Ease::OutCubic)
                   .SetTarget(this)
                   .OnUpdate([this] { SetVisibleHeight(saveY + tempYRecord); })
                   .OnComplete([this] {
                       if (timeStill <= 0.f) {
                           Fall();
                           return;
                       }
                       // The hold: no update, so the child rides along at its offset from the travelling root.
                       tweener2 = dg::Tweens::To([this] { return tempYRecord; },
                                                 [this](float v) { tempYRecord = v; }, 0.f, timeStill)
                                      .SetEase(dg::Ease::Linear)
                                      .SetTarget(this)
                                      .OnComplete([this] { Fall(); });
                   });
    if (dg::GameObject* o = obThrow.get()) {
        o->transform()->set_localRotation(dg::Quaternion::identity());
        tweener4 = dg::Tweens::RotateLocalEuler(o->transform(), Vector3(0.f, 360.f, 0.f), time1)
                       .SetEase(dg::Ease::Linear)
                       .SetTarget(this);
    }
    Update(); // the thrower's slow motion applies from the first step of the flight
    CDebug::Log("Thrown " + gameObject()->name() + " flies " + std::to_string(time1) + " s at frame " +
                std::to_string(dg::Time::frameCount()));
}

void OBThrowByZombie::Fall() {
    const dg::GameObject* o = obThrow.get();
    tempYRecord = o ? o->transform()->position().y : saveY;
    tweener3 = dg::Tweens::To([this] { return tempYRecord; }, [this](float v) { tempYRecord = v; }, desP.y, timeDown)
                   .SetEase(dg::Ease::InCubic)
                   .SetTarget(this)
                   .SetTimeScale(speedTweener)
                   .OnUpdate([this] { SetVisibleHeight(tempYRecord); });
}

void OBThrowByZombie::ReachPlayer() {
    CDebug::Log("Thrown " + gameObject()->name() + " lands on the player for " + std::to_string(damage));
    KelSystem* system = KelSystem::instance.get();
    if (PlayerController* player = system ? system->player.get() : nullptr)
        player->BeHit(damage, model, attacker.get());
    reach = true;
    if (cankill) DeadImmediate();
}

// ---- being shot and finishing ------------------------------------------------------------------------------

void OBThrowByZombie::Behit(Vector3 pointHitFast, std::int32_t hitDamage, bool) {
    if (EffectPoolManager* fx = EffectPoolManager::instance()) {
        if (dg::GameObject* e = fx->SpawnEff(KelUtil::GetPathEffByID(EffectID::GunHitGround)))
            e->transform()->set_position(pointHitFast);
    }
    const std::int64_t left = std::int64_t{currentHealth} - std::max<std::int64_t>(hitDamage, 0);
    currentHealth = static_cast<std::int32_t>(std::max<std::int64_t>(left, INT32_MIN));
    if (currentHealth > 0) return;
    currentHealth = 0;
    if (!cankill) return;
    CDebug::Log("Thrown " + gameObject()->name() + " shot down");
    DeadImmediate();
}

void OBThrowByZombie::OBDead() {
    if (cankill) DeadImmediate();
}

void OBThrowByZombie::DeadImmediate() {
    Leave();
    KillTweens();
    cankill = false;
    SetShootable(false);
    EffectPoolManager* fx = EffectPoolManager::instance();
    // The effect and the child's reset come before the hand-off: a pooled object is switched off by it.
    const bool effectShowing = goEff && goEff->activeInHierarchy();
    if (!reach && !nameEffectDestroyed.empty() && !effectShowing && fx) {
        if (dg::GameObject* e = fx->SpawnEff(nameEffectDestroyed)) {
            const dg::Transform* at = posEffect ? posEffect.get() : transform();
            e->transform()->set_position(at->position());
            goEff = dg::Ref<dg::GameObject>(e);
        }
    }
    if (dg::GameObject* o = obThrow.get()) {
        o->transform()->set_localPosition(localPos);
        o->transform()->set_localRotation(dg::Quaternion::identity());
    }
    SpawnPool* pool = fx ? fx->pool.get() : nullptr;
    if (pool && pool->IsSpawned(transform())) fx->DeSpawnEff(transform());
    else gameObject()->SetActive(false); // its thrower creates it again for the next throw
}

void OBThrowByZombie::ClearTweener() {
    const std::vector<dg::Ref<OBThrowByZombie>> listed = throwList;
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        if (OBThrowByZombie* o = it->get()) o->DeadImmediate();
    throwList.clear();
}

} // namespace KelProject
