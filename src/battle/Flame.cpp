/*
 * Moves a flame along its shot vector, collects the colliders it newly touches each frame and
 * turns them into hits. Launch places the object before calling Init, because Init reads the start
 * point from the transform. Update then feeds each new contact to OnTriggerEnter and destroys the
 * object once its life has run out.
 */
#include "battle/Flame.h"

#include <cmath>

#include "battle/ControlDynamicObject.h"
#include "battle/FastCollider.h"
#include "battle/GameplayEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

void Flame::Describe(dg::Fields& f) {
    f.Field("lifeTime", &Flame::lifeTime)
     .Field("speed",    &Flame::speed)
     .Field("radius",   &Flame::radius);
}
DG_REGISTER_COMPONENT(Flame);

namespace {

constexpr std::int32_t kContactMask = GlobalLayersMask::ZombieMask | GlobalLayersMask::DynamicObjectMask;

// The cast radius of the gun the shot resolution holds (the flame tests the head as the gun's bullet would).
float CurrentRadiusCast() {
    KelSystem* system = KelSystem::instance.get();
    GameplayEvent* shots = system ? system->mainUIEvent.get() : nullptr;
    return shots && shots->gunConfigCur ? shots->gunConfigCur->radiusCast : 0.f;
}

} // namespace

Flame* Flame::Launch(Vector3 from, Vector3 des, std::int32_t damage, bool isCrit) {
    dg::GameObject* g = dg::GameObject::Create("Flame");
    g->transform()->set_position(from);
    auto* flame = g->AddComponent<Flame>();
    flame->Init(des, damage, isCrit);
    return flame;
}

void Flame::Init(Vector3 des, std::int32_t dmg, bool crit) {
    fromPoint = transform()->position();
    toPoint = des;
    direction = des - fromPoint;
    currentTime = lifeTime;
    hitcounter = 0;
    kills = 0;
    damage = dmg;
    isCrit = crit;
    contacts_.Clear();
    transform()->set_rotation(dg::Quaternion::LookRotation(direction));
    transform()->set_localScale(Vector3(1, 1, 1));
}

void Flame::Update() {
    const float dt = dg::Time::deltaTime();
    // Since direction is the whole shot vector, a speed of 1 covers a 20-unit shot at 20 units a
    // second and a 5-unit shot at 5.
    transform()->set_position(transform()->position() + direction * (speed * dt));
    for (const dg::Ref<dg::Collider>& c : contacts_.Entered(transform()->position(), radius, kContactMask))
        if (dg::Collider* collider = c.get()) OnTriggerEnter(collider);
    // Life is tested before it is reduced, so the frame that brings it to 0 still returns and the
    // flame goes on the next one.
    if (currentTime > 0.f) {
        currentTime -= dt;
        return;
    }
    dg::Destroy(gameObject());
}

void Flame::OnTriggerEnter(dg::Collider* other) {
    // Counts 0 and 1 pass and the third contact is turned away. The count rises before the kind of
    // object is known, so any collider uses one up.
    if (!other || hitcounter > 1) return;
    ++hitcounter;
    const Vector3 at = transform()->position();
    ZombieBase* zombie = other->gameObject()->GetComponent<ZombieBase>();
    if (!zombie) {
        // A breakable scene object takes the projectile's hit as a bolt's; thrown stones take flames through a
        // receiver to come.
        if (auto* object = other->gameObject()->GetComponent<ControlDynamicObject>())
            object->BeHit(transform()->position(), GunType::Lightning);
        return;
    }
    Vector3 point, onShape;
    FastCollider* head = zombie->headCollider.get();
    // The head is tested against the full line of the shot, not the flame's present place, so a
    // body contact can still count as a head hit.
    const bool headHit = head && head->IsCylindricalIntersect(fromPoint, toPoint, CurrentRadiusCast(), point, onShape);
    const ZombieEquipment* worn = zombie->zombieEquipment.get();
    if (worn && worn->ShieldEquip && worn->HatEquip) {
        zombie->BeHit(damage, ZombiePart::Shield, at, direction, isCrit, false);
        zombie->BeHit(damage, ZombiePart::Hat, at, direction, isCrit, false);
    } else if (headHit) {
        zombie->BeHit(damage, ZombiePart::Head, at, direction, isCrit, true);
    } else {
        // A draw of 33 stays at index 0, 34 moves to 1 and 67 to 2, giving OnFire1 or one of the
        // two values after it. The i + 1 bound stops the search at the last entry.
        const int r = dg::Random::Range(1, 101);
        std::size_t i = 0;
        while (i + 1 < ONFIRE_ANIM_PERCENT.size() && ONFIRE_ANIM_PERCENT[i] < r) ++i;
        const Skill_Type anim = zombie->CanEffectByFlame()
                                    ? static_cast<Skill_Type>(static_cast<int>(Skill_Type::OnFire1) + static_cast<int>(i))
                                    : Skill_Type::Fire;
        zombie->BeHitSkill(ZombiePart::None, anim, damage, isCrit, at, zombie->transform()->position(),
                           Skill_Type::FireEnvir, false, nullptr, this);
    }
}

} // namespace KelProject
