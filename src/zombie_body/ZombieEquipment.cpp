#include "zombie_body/ZombieEquipment.h"

#include <algorithm>
#include <cmath>

#include "battle/FastCollider.h"
#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"

namespace KelProject {

using dg::Vector3;

void Equipment::Describe(dg::Fields& f) {
    f.Field("totalHp",       &Equipment::totalHp)
     .Field("attackSpeed",   &Equipment::attackSpeed)
     .Field("moveSpeed",     &Equipment::moveSpeed)
     .Field("fastColliders", &Equipment::fastColliders);
}
DG_REGISTER_COMPONENT(Equipment);

void ShieldEquipment::Describe(dg::Fields& f) { Equipment::Describe(f); }
DG_REGISTER_COMPONENT(ShieldEquipment);

void ZombieEquipment::Describe(dg::Fields& f) {
    f.Field("Head",        &ZombieEquipment::Head)
     .Field("RightHand",   &ZombieEquipment::RightHand)
     .Field("zombieRoot",  &ZombieEquipment::zombieRoot)
     .Field("ShieldEquip", &ZombieEquipment::ShieldEquip)
     .Field("HatEquip",    &ZombieEquipment::HatEquip);
}
DG_REGISTER_COMPONENT(ZombieEquipment);

namespace {

Vector3 PlayerPosition() {
    const KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->transform()->position() : Vector3();
}

// A shield slows its carrier: the speed is kept for the break and held to the cap meanwhile.
void CapSpeed(ZombieBase* z, float& before) {
    if (!z) return;
    before = z->originalSpeed;
    z->originalSpeed = std::min(z->originalSpeed, ZombieEquipment::kShieldSpeedCap);
}

void SetShapes(Equipment& piece, bool on) {
    for (const dg::Ref<FastCollider>& c : piece.fastColliders)
        if (c) c->isActive = on;
}

} // namespace

// ---- a piece -----------------------------------------------------------------------------------------------

void Equipment::Init(std::uint16_t id, std::int32_t hp) {
    equipId = id;
    damage = 0;
    curHp = totalHp = std::max(hp, 0);
    broken_ = false;
}

void Equipment::BeHit(std::int32_t amount, Vector3 point, Vector3 force) {
    if (broken_) return;
    curHp = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{curHp} - std::max(amount, 0), INT32_MIN,
                                                               INT32_MAX));
    if (curHp > 0) return;
    broken_ = true;
    SetShapes(*this, false);
    if (ZombieEquipment* w = wearer.get()) w->OnBroken(*this);
    if (authored) {
        gameObject()->SetActive(false);
        return;
    }
    transform()->SetParent(nullptr, true);
    OnBeHit(point, force);
    dg::Destroy(gameObject(), kBrokenLifetime);
}

Vector3 Equipment::KnockOffForce(Vector3 force, Vector3 playerPosition, Vector3 objectPosition) {
    const float length = force.magnitude();
    if (length >= 100.f) {
        Vector3 f = force + Vector3::up() * (length * 0.25f);
        const float l = f.magnitude();
        return l > 1000.f ? f * (1000.f / l) : f;
    }
    return Vector3::Normalize(objectPosition - playerPosition + Vector3::up() * 2.f) * 400.f;
}

void Equipment::OnBeHit(Vector3, Vector3 force) {
    auto* body = gameObject()->AddComponent<dg::Rigidbody>();
    const Vector3 at = transform()->position();
    body->AddForceAtPosition(KnockOffForce(force, PlayerPosition(), at), at);
}

void ShieldEquipment::OnBeHit(Vector3 point, Vector3) {
    auto* body = gameObject()->AddComponent<dg::Rigidbody>();
    const Vector3 centre = body->worldCenterOfMass();
    Vector3 push = transform()->right() * 200.f;
    if (point.x < centre.x) push = push * -1.f;
    body->AddForceAtPosition(push, Vector3(point.x, centre.y - 2.f, point.z));
}

// ---- the wearer --------------------------------------------------------------------------------------------

ZombieBase* ZombieEquipment::zombie() {
    if (!zombieRoot) zombieRoot = GetComponent<ZombieBase>();
    return zombieRoot.get();
}

void ZombieEquipment::AddBonus(const Equipment& piece, int sign) {
    ZombieBase* z = zombie();
    if (!z) return;
    z->damage += sign * piece.damage;
    z->attackSpeed += sign * piece.attackSpeed;
    z->moveSpeed += static_cast<float>(sign * piece.moveSpeed);
}

void ZombieEquipment::TakeOff(dg::Ref<Equipment>& slot) {
    Equipment* piece = slot.get();
    slot = nullptr;
    if (!piece) return;
    AddBonus(*piece, -1);
    if (piece->authored) {
        piece->gameObject()->SetActive(false);
        SetShapes(*piece, false);
    } else {
        dg::DestroyImmediate(piece->gameObject());
    }
}

void ZombieEquipment::InitEquipment(std::uint16_t hatId, std::int32_t hatHP, std::uint16_t shieldId,
                                    std::int32_t shieldHP) {
    // A zombie back from the pool without dying still wears its last pieces: they go now, without a break
    // message, so the new life neither wears two hats nor keeps the old bonuses.
    TakeOff(HatEquip);
    if (ShieldEquip) {
        if (ZombieBase* z = zombie()) z->originalSpeed = speedBeforeShield;
        TakeOff(ShieldEquip);
    }
    zombie();
    if (hatId != 0) EquipHat(hatId, hatHP);
    if (shieldId != 0) EquipShield(shieldId, shieldHP);
}

Equipment* ZombieEquipment::Put(std::uint16_t id, std::int32_t hp, dg::Transform* bone) {
    const std::string path = KelUtil::GetEquipmentSourcePath(id);
    if (path.empty()) return nullptr;
    auto t = dg::Template::Load(path);
    if (!t) return nullptr;
    dg::GameObject* made = dg::Instantiate(t);
    Equipment* piece = made ? made->GetComponent<Equipment>() : nullptr;
    if (!piece) {
        if (made) dg::DestroyImmediate(made);
        return nullptr;
    }
    piece->Init(id, hp);
    piece->wearer = this;
    const dg::Quaternion kept = made->transform()->localRotation();
    made->transform()->SetParent(bone ? bone : transform(), false);
    made->transform()->set_localPosition(Vector3());
    made->transform()->set_localRotation(kept);
    return piece;
}

void ZombieEquipment::EquipHat(std::uint16_t id, std::int32_t hp) {
    Equipment* hat = Put(id, hp, Head.get());
    if (!hat) return;
    HatEquip = hat;
    AddBonus(*hat, 1);
    const float scale = id == 1 ? 1.2f : 1.f;
    hat->transform()->set_localScale(Vector3(scale, scale, scale));
}

void ZombieEquipment::EquipShield(std::uint16_t id, std::int32_t hp) {
    Equipment* shield = Put(id, hp, RightHand.get());
    if (!shield) return;
    ShieldEquip = shield;
    AddBonus(*shield, 1);
    CapSpeed(zombie(), speedBeforeShield);
    shield->transform()->set_localScale(Vector3(1, 1, 1));
    shield->transform()->set_localRotation(dg::Quaternion::Euler(84.463f, 131.530f, 129.681f));
}

void ZombieEquipment::WearAuthored(Equipment* piece, EquipType type, std::uint16_t id, std::int32_t hp) {
    dg::Ref<Equipment>& slot = type == EquipType::Shield ? ShieldEquip : HatEquip;
    if (!piece) return;
    piece->authored = true;
    const bool worn = hp > 0;
    piece->gameObject()->SetActive(worn);
    SetShapes(*piece, worn);
    if (!worn) return;
    piece->Init(id, hp);
    piece->wearer = this;
    slot = piece;
    AddBonus(*piece, 1);
    if (type == EquipType::Shield) CapSpeed(zombie(), speedBeforeShield);
}

void ZombieEquipment::BeHit(std::int32_t amount, EquipType type, Vector3 point, Vector3 force) {
    Equipment* piece = type == EquipType::Shield ? ShieldEquip.get() : type == EquipType::Hat ? HatEquip.get() : nullptr;
    if (piece) piece->BeHit(amount, point, force);
}

void ZombieEquipment::Remove(EquipType type) {
    Vector3 point, force;
    if (ZombieBase* z = zombie()) z->getForceEffect(point, force);
    Equipment* piece = type == EquipType::Shield ? ShieldEquip.get() : type == EquipType::Hat ? HatEquip.get() : nullptr;
    if (piece) piece->Destroy(point, force);
}

void ZombieEquipment::OnBroken(Equipment& piece) {
    const bool shield = ShieldEquip.get() == &piece;
    if (!shield && HatEquip.get() != &piece) return;
    ZombieBase* z = zombie();
    dg::Debug::Log("Zombie " + (z ? z->gameObject()->name() : std::string("?")) + ": its " +
                   (shield ? "shield" : "hat") + " breaks");
    ZombieEvent broken(ZombieEvent::Reason::BrokenAmmor);
    broken.zombie = z;
    broken.equip = &piece;
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) system->eventBus->Post(broken);
    AddBonus(piece, -1);
    if (shield) {
        if (z) {
            z->originalSpeed = speedBeforeShield;
            z->SetMoveSpeed(speedBeforeShield);
        }
        ShieldEquip = nullptr;
    } else {
        HatEquip = nullptr;
    }
}

} // namespace KelProject
