/*
 * Flies a damaging sphere along a line and passes each new contact to OnTriggerEnter, which hits a
 * zombie or a breakable object. Launch places the object before calling Init, because Init
 * measures the travel vector from the current position. Update then goes from Init to Move to
 * Destroy, one state a frame.
 */
#include "battle/ShockWave.h"

#include <algorithm>
#include <climits>

#include "battle/ControlDynamicObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

void ShockWave::Describe(dg::Fields& f) {
    f.Field("lifeTime", &ShockWave::lifeTime)
     .Field("speed",    &ShockWave::speed)
     .Field("radius",   &ShockWave::radius);
}
DG_REGISTER_COMPONENT(ShockWave);

namespace {

constexpr std::int32_t kContactMask = GlobalLayersMask::ZombieMask | GlobalLayersMask::DynamicObjectMask;

} // namespace

ShockWave* ShockWave::Launch(Vector3 from, Vector3 des, std::int32_t damage, bool isCrit) {
    dg::GameObject* g = dg::GameObject::Create("ShockWave");
    g->transform()->set_position(from);
    auto* wave = g->AddComponent<ShockWave>();
    wave->Init(des, damage, isCrit);
    return wave;
}

void ShockWave::Init(Vector3 des, std::int32_t dmg, bool crit) {
    move = des - transform()->position();
    currentState = eShockWave::Init;
    damage = dmg;
    isCrit = crit;
    kills = 0;
    // Clearing both the struck zombies and the contacts lets a wave that is started again hit the
    // same targets.
    hits.clear();
    contacts_.Clear();
}

void ShockWave::Update() {
    const float dt = dg::Time::deltaTime();
    switch (currentState) {
    case eShockWave::Init:
        currentState = eShockWave::Move;
        currentTime = 0.f;
        break;
    case eShockWave::Move:
        currentTime += dt;
        // Tested before moving, so the frame that uses up the life time neither moves the wave nor
        // strikes.
        if (lifeTime <= currentTime) {
            currentState = eShockWave::Destroy;
            break;
        }
        // The travel vector keeps its full length, so speed counts whole distances per second: 10
        // units away at speed 1 and a 0.02 s frame gives a step of 0.2.
        transform()->set_position(transform()->position() + move * (speed * dt));
        for (const dg::Ref<dg::Collider>& c : contacts_.Entered(transform()->position(), radius, kContactMask))
            if (dg::Collider* collider = c.get()) OnTriggerEnter(collider);
        break;
    case eShockWave::Destroy: dg::Destroy(gameObject()); break;
    }
}

void ShockWave::OnTriggerEnter(dg::Collider* other) {
    if (!other) return;
    ZombieBase* zombie = other->gameObject()->GetComponent<ZombieBase>();
    if (!zombie) {
        // A breakable scene object takes the projectile's hit as a bolt's; thrown stones take waves through a
        // receiver to come.
        if (auto* object = other->gameObject()->GetComponent<ControlDynamicObject>())
            object->BeHit(transform()->position(), GunType::Lightning);
        return;
    }
    // Contacts are per collider, so a zombie with several would otherwise be struck once for each.
    const bool already =
        std::any_of(hits.begin(), hits.end(), [zombie](const dg::Ref<ZombieBase>& z) { return z.get() == zombie; });
    if (already) return;
    hits.emplace_back(zombie);
    const KelSystem* system = KelSystem::instance.get();
    const float chance = system ? system->getPercentHeadShot() : 0.f;
    // Without a system the chance is 0 and no strike counts as a head hit.
    const bool head = dg::Random::Range(0.f, 1.f) < chance;
    const Vector3 at = transform()->position();
    // Doubled in 64 bits and capped on passing: 1,500,000,000 would become 3,000,000,000, which
    // does not fit 32 bits.
    const std::int64_t dealt = head ? 2 * std::int64_t{damage} : damage;
    zombie->BeHitSkill(head ? ZombiePart::Head : ZombiePart::None, Skill_Type::Lightning,
                       static_cast<std::int32_t>(std::min<std::int64_t>(dealt, INT32_MAX)), isCrit, at,
                       (zombie->transform()->position() + Vector3::up() - at) * 2.f, Skill_Type::Lightning, true, this,
                       nullptr);
}

} // namespace KelProject
