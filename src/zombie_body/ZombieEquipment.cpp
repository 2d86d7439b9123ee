/*
 * Puts hats and shields on a zombie, passes damage to them and throws them off when their hit
 * points run out. A hit goes from the wearer to the piece in that slot; a piece that breaks first
 * calls back OnBroken, which undoes its bonuses and empties the slot, and then detaches itself.
 * Bonuses are added straight onto the zombie's fields, so every AddBonus with 1 must be matched by
 * one with -1. A shield also overwrites originalSpeed, and speedBeforeShield holds the old value
 * until the shield breaks or is taken off.
 */
#include "zombie_body/ZombieEquipment.h"

#include <algorithm>
#include <cmath>

#include "battle/FastCollider.h"
#include "battle/PlayerController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Time.h"
#include "engine/scene/Template.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"
#include "zombies/state_managers/ZombieShieldStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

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

void ShieldEquipment::PlayShieldAnimation(ShieldAnimation anim, float speed) {
    dg::Animation* clips = gameObject()->GetComponent<dg::Animation>();
    // This return comes before the switch, so a broken shield ignores even AnimDead and its Stop.
    if (!clips || broken_) return;
    const char* name = nullptr;
    switch (anim) {
    case ShieldAnimation::AnimIdle: name = "Zombie_0001_Idle_Shield_0001"; break;
    case ShieldAnimation::AnimMove: name = "Zombie_0001_WalkShield_0001"; break;
    case ShieldAnimation::AnimAttack: name = "Zombie_0001_Attack_Shield_0001"; break;
    case ShieldAnimation::AnimBehit: name = "Zombie_0001_Shield_Body_0001"; break;
    case ShieldAnimation::AnimDead: clips->Stop(); return;
    default: return;
    }
    // The state is looked up first, so a shield lacking this clip keeps playing what it has, and
    // the speed is set before the fade starts.
    dg::Ref<dg::AnimationState> state = (*clips)[name];
    if (!state) return;
    state->set_speed(speed);
    clips->CrossFade(name);
}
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
    // Must run once per shield: a second call before the speed is restored would record the capped
    // value as the speed to go back to.
    before = z->originalSpeed;
    // A carrier slower than the cap is not sped up: 1.5 stays 1.5, while 3.5 becomes 2.
    z->originalSpeed = std::min(z->originalSpeed, ZombieEquipment::kShieldSpeedCap);
}

// The box around the meshes under `piece`, in its own space.
dg::Bounds MeshBox(dg::Transform& piece) {
    // Corners go from each mesh's space through the world into the space of the piece, so the
    // offsets, rotations and scales of child objects count in the box.
    const dg::Matrix4x4 toPiece = piece.worldToLocalMatrix();
    dg::Bounds box;
    bool any = false;
    for (dg::MeshFilter* f : piece.gameObject()->GetComponentsInChildren<dg::MeshFilter>(true)) {
        if (!f->sharedMesh()) continue;
        const dg::Bounds local = f->sharedMesh()->bounds();
        const dg::Matrix4x4 m = toPiece * f->transform()->localToWorldMatrix();
        // The three bits of corner choose the signs of x, y and z: corner 5, binary 101, gives +x,
        // -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 e = local.extents;
            const Vector3 p = m.MultiplyPoint3x4(local.center + Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                                                        corner & 4 ? e.z : -e.z));
            // The first corner replaces the default box; growing the default one instead could
            // stretch the result to a point that belongs to no mesh.
            if (!any) box = dg::Bounds(p, Vector3());
            else box.Encapsulate(p);
            any = true;
        }
    }
    // A piece without meshes still gets a small box, so it has something to land on.
    if (!any) box = dg::Bounds(Vector3(), Vector3(0.2f, 0.2f, 0.2f));
    return box;
}

void SetShapes(Equipment& piece, bool on) {
    for (const dg::Ref<FastCollider>& c : piece.fastColliders)
        if (c) c->isActive = on;
}

} // namespace

// ---- a piece -----------------------------------------------------------------------------------------------

void Equipment::Init(std::uint16_t id, std::int32_t hp) {
    // Prepares the piece for a new wearer, clearing an earlier break. A negative hp counts as 0,
    // and a piece starting at 0 is not broken yet: the next hit breaks it, even one of 0 damage.
    equipId = id;
    damage = 0;
    curHp = totalHp = std::max(hp, 0);
    broken_ = false;
}

void Equipment::BeHit(std::int32_t amount, Vector3 point, Vector3 force) {
    if (broken_) return;
    // A negative amount counts as 0, so a hit never adds hit points. The subtraction runs in 64
    // bits and is clamped back, so an extreme amount cannot wrap round to a positive value.
    curHp = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{curHp} - std::max(amount, 0), INT32_MIN,
                                                               INT32_MAX));
    if (curHp > 0) return;
    // Set before the wearer is told, so any further hit returns at the top and the piece breaks
    // once.
    broken_ = true;
    SetShapes(*this, false);
    // The wearer hears of the break while the piece still hangs on its bone; Throw changes its
    // parent and layer only afterwards.
    if (ZombieEquipment* w = wearer.get()) w->OnBroken(*this);
    Throw(point, force);
}

void Equipment::Throw(Vector3 point, Vector3 force) {
    // The bone and the local pose are saved before the piece is detached, because detaching
    // changes them. Recall puts back exactly these values.
    if (authored) {
        home_ = transform()->parent();
        homePosition_ = transform()->localPosition();
        homeRotation_ = transform()->localRotation();
        homeScale_ = transform()->localScale();
        flying_ = true;
        landsAt_ = dg::Time::time() + kBrokenLifetime;
    }
    transform()->SetParent(nullptr, true);
    // A piece in the air is no target: on the "Fence" layer (where its dissolve puts a broken piece) the shots'
    // candidate casts pass it, as they would have to pass every hat knocked off in a fight.
    wornLayer_ = gameObject()->layer();
    gameObject()->set_layer(dg::LayerMask::NameToLayer("Fence"));
    // Without a shape of its own the piece would fall through the floor: a box around its meshes.
    addedShape_ = !gameObject()->GetComponent<dg::Collider>();
    if (addedShape_) {
        auto* box = gameObject()->AddComponent<dg::BoxCollider>();
        const dg::Bounds b = MeshBox(*transform());
        box->set_center(b.center);
        box->set_size(b.size());
    }
    // A virtual call: a hat is pushed by KnockOffForce, a shield by its own sideways push. Both
    // add the rigid body here, once the piece has a collider.
    OnBeHit(point, force);
    // Both kinds of piece fly for kBrokenLifetime. This one is destroyed by a delayed call, while
    // an authored one waits for Update to see that landsAt_ has been reached.
    if (!authored) dg::Destroy(gameObject(), kBrokenLifetime);
}

void Equipment::Update() {
    if (flying_ && !(dg::Time::time() < landsAt_)) Recall();
}

void Equipment::Recall() {
    // A piece that is not flying is left alone, which lets WearAuthored call this without checking
    // first.
    if (!flying_) return;
    flying_ = false;
    dg::Transform* home = home_.get();
    if (!home) { // the zombie it fell from is gone with its scene
        dg::Destroy(gameObject());
        return;
    }
    // Removed at once rather than at the end of the frame: WearAuthored may show the piece again
    // within the same call, and a body still attached would go on moving it off its bone.
    if (auto* body = gameObject()->GetComponent<dg::Rigidbody>()) dg::DestroyImmediate(body);
    // Only the box that Throw added goes; a collider the piece came with stays.
    if (addedShape_) {
        if (auto* box = gameObject()->GetComponent<dg::BoxCollider>()) dg::DestroyImmediate(box);
        addedShape_ = false;
    }
    gameObject()->SetActive(false);
    gameObject()->set_layer(wornLayer_);
    // The parent is set first because the saved position, rotation and scale are relative to that
    // bone.
    transform()->SetParent(home, false);
    transform()->set_localPosition(homePosition_);
    transform()->set_localRotation(homeRotation_);
    transform()->set_localScale(homeScale_);
}

Vector3 Equipment::KnockOffForce(Vector3 force, Vector3 playerPosition, Vector3 objectPosition) {
    const float length = force.magnitude();
    // A force of (0, 0, 200) has length 200 and gains 50 upward, giving (0, 50, 200), which is
    // under the limit. A level force of 1000 gains 250, reaches about 1031 and is scaled back to
    // 1000.
    if (length >= 100.f) {
        Vector3 f = force + Vector3::up() * (length * 0.25f);
        const float l = f.magnitude();
        return l > 1000.f ? f * (1000.f / l) : f;
    }
    // The fixed 2 upward is added before normalizing, so nearness matters: an object 2 units away
    // on the level leaves at 45 degrees, about 283 outward and 283 up, and a closer one leaves
    // more steeply.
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
    // The side depends on world x: a hit at x 1.0 with the centre of mass at 1.2 turns the push to
    // -200 along the shield's right axis.
    if (point.x < centre.x) push = push * -1.f;
    // Pushing 2 units below the centre of mass, rather than through it, gives the leverage that
    // makes the shield spin.
    body->AddForceAtPosition(push, Vector3(point.x, centre.y - 2.f, point.z));
}

// ---- the wearer --------------------------------------------------------------------------------------------

ZombieBase* ZombieEquipment::zombie() {
    // Found on this same object when the field was not filled in, then kept. A failed lookup is
    // tried again on the next call.
    if (!zombieRoot) zombieRoot = GetComponent<ZombieBase>();
    return zombieRoot.get();
}

// The piece's bonus fields must not change between the call with 1 and the call with -1, or the
// zombie keeps the difference.
void ZombieEquipment::AddBonus(const Equipment& piece, int sign) {
    ZombieBase* z = zombie();
    if (!z) return;
    z->damage += sign * piece.damage;
    z->attackSpeed += sign * piece.attackSpeed;
    z->moveSpeed += static_cast<float>(sign * piece.moveSpeed);
}

// Goes round OnBroken, so there is no event and no flight. An authored piece is part of the zombie
// and is only hidden, with its shapes off; a piece made by Put is destroyed at once.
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
        // TakeOff undoes the bonuses but not the speed cap. Without this line the next shield
        // would record the capped speed as the original one.
        if (ZombieBase* z = zombie()) z->originalSpeed = speedBeforeShield;
        TakeOff(ShieldEquip);
    }
    // Called for its side effect: zombieRoot gets filled in even when there is nothing to wear.
    zombie();
    if (hatId != 0) EquipHat(hatId, hatHP);
    if (shieldId != 0) EquipShield(shieldId, shieldHP);
}

// Returns null when the id has no path, the template does not load or it holds no Equipment; the
// callers then leave the slot and the bonuses untouched.
Equipment* ZombieEquipment::Put(std::uint16_t id, std::int32_t hp, dg::Transform* bone) {
    const std::string path = KelUtil::GetEquipmentSourcePath(id);
    if (path.empty()) return nullptr;
    auto t = dg::Template::Load(path);
    if (!t) return nullptr;
    dg::GameObject* made = dg::Instantiate(t);
    Equipment* piece = made ? made->GetComponent<Equipment>() : nullptr;
    if (!piece) {
        // An instance without an Equipment has no owner to remove it later, so it must not stay in
        // the scene.
        if (made) dg::DestroyImmediate(made);
        return nullptr;
    }
    piece->Init(id, hp);
    piece->wearer = this;
    // The template decides the rotation on the bone, so it is carried over the change of parent,
    // while the position becomes the bone's origin. Without a bone the piece hangs on the wearer's
    // own transform.
    const dg::Quaternion kept = made->transform()->localRotation();
    made->transform()->SetParent(bone ? bone : transform(), false);
    made->transform()->set_localPosition(Vector3());
    made->transform()->set_localRotation(kept);
    return piece;
}

void ZombieEquipment::EquipHat(std::uint16_t id, std::int32_t hp) {
    Equipment* hat = Put(id, hp, Head.get());
    if (!hat) return;
    // The slot must be empty by now: this assignment neither removes an earlier hat nor undoes its
    // bonuses, which InitEquipment does beforehand.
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
    // Replaces the rotation Put kept from the template, so the pose in the hand depends on these
    // angles alone.
    shield->transform()->set_localRotation(dg::Quaternion::Euler(84.463f, 131.530f, 129.681f));
}

void ZombieEquipment::WearAuthored(Equipment* piece, EquipType type, std::uint16_t id, std::int32_t hp) {
    // Every type other than Shield uses the hat slot here, whereas BeHit and Remove look for Hat
    // and Shield exactly.
    dg::Ref<Equipment>& slot = type == EquipType::Shield ? ShieldEquip : HatEquip;
    if (!piece) return;
    piece->Recall(); // still flying off from the last life
    piece->authored = true;
    const bool worn = hp > 0;
    piece->gameObject()->SetActive(worn);
    SetShapes(*piece, worn);
    if (!worn) return;
    // Also clears the broken mark of an earlier life, without which the piece would ignore hits.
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

void ZombieEquipment::PlayShieldAnimation(ShieldAnimation anim, float speed) {
    if (Equipment* shield = ShieldEquip.get()) shield->PlayShieldAnimation(anim, speed);
}

void ZombieEquipment::Remove(EquipType type) {
    Vector3 point, force;
    // Without a zombie both vectors keep their defaults. A weak push still sends a hat off,
    // through the lower branch of KnockOffForce.
    if (ZombieBase* z = zombie()) z->getForceEffect(point, force);
    Equipment* piece = type == EquipType::Shield ? ShieldEquip.get() : type == EquipType::Hat ? HatEquip.get() : nullptr;
    if (piece) piece->Destroy(point, force);
}

void ZombieEquipment::OnBroken(Equipment& piece) {
    const bool shield = ShieldEquip.get() == &piece;
    // A piece in neither slot has already had its bonuses undone; going on would subtract them
    // twice.
    if (!shield && HatEquip.get() != &piece) return;
    ZombieBase* z = zombie();
    dg::Debug::Log("Zombie " + (z ? z->gameObject()->name() : std::string("?")) + ": its " +
                   (shield ? "shield" : "hat") + " breaks");
    ZombieEvent broken(ZombieEvent::Reason::BrokenAmmor);
    broken.zombie = z;
    broken.equip = &piece;
    // Posted while the slot still holds the piece and its bonuses still stand; both are undone
    // below.
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) system->eventBus->Post(broken);
    AddBonus(piece, -1);
    if (shield) {
        // Emptied before the state manager changes, so hasShield is already false for whatever
        // that change runs.
        ShieldEquip = nullptr;
        if (z) {
            z->originalSpeed = speedBeforeShield;
            z->SetMoveSpeed(speedBeforeShield);
            // Without its shield the bearer walks as a walker. Only the shield bearer's own manager gives way:
            // a crawler dropping its shield stays crawling, and a body already dying keeps its death.
            const ZombieStateManager* m = z->stateManager.get();
            // typeid compares the exact type, so a manager derived from ZombieShieldStateManager
            // would not be replaced.
            if (m && typeid(*m) == typeid(ZombieShieldStateManager) && !m->IsLock(AnimLock::BeingDead))
                z->ChangeStateManager<ZombieWalkStateManager>();
        }
    } else {
        HatEquip = nullptr;
    }
}

} // namespace KelProject
