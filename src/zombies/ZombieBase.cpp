#include "zombies/ZombieBase.h"

#include <algorithm>
#include <unordered_map>

#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"

namespace KelProject {

using dg::Vector3;

void ZombieBase::Describe(dg::Fields& f) {
    f.Field("model",           &ZombieBase::model)
     .Field("damage",          &ZombieBase::damage)
     .Field("walkSpeed",       &ZombieBase::walkSpeed)
     .Field("attackRange",     &ZombieBase::attackRange)
     .Field("attackInterval",  &ZombieBase::attackInterval)
     .Field("despawnDelay",    &ZombieBase::despawnDelay)
     .Field("myBounds",        &ZombieBase::myBounds)
     .Field("totalHP",         &ZombieBase::totalHP)
     .Field("headCollider",    &ZombieBase::headCollider)
     .Field("fastColliders",   &ZombieBase::fastColliders)
     .Field("zombieEquipment", &ZombieBase::zombieEquipment)
     .Field("hatPiece",        &ZombieBase::hatPiece)
     .Field("shieldPiece",     &ZombieBase::shieldPiece)
     .Field("eyes",            &ZombieBase::eyes)
     .Field("groundHeight",    &ZombieBase::groundHeight)
     .Field("hPPos",           &ZombieBase::hPPos);
}
DG_REGISTER_COMPONENT(ZombieBase);

// ---- registry ----------------------------------------------------------------------------------------------

namespace {

// Root objects by instance id: ids are never reused, so a destroyed zombie can never answer for a new object.
std::unordered_map<std::int64_t, dg::Ref<ZombieBase>>& Registry() {
    static std::unordered_map<std::int64_t, dg::Ref<ZombieBase>> zombies;
    return zombies;
}

std::uint64_t registryChanges = 0;

bool Contains(const std::vector<dg::Ref<FastCollider>>& list, const FastCollider* c) {
    return std::any_of(list.begin(), list.end(), [c](const dg::Ref<FastCollider>& r) { return r.get() == c; });
}

} // namespace

const std::unordered_map<std::int64_t, dg::Ref<ZombieBase>>& ZombieBase::registered() { return Registry(); }

std::uint64_t ZombieBase::registryVersion() { return registryChanges; }

ZombieBase* ZombieBase::findZombie(const dg::GameObject* root) {
    if (!root) return nullptr;
    auto& reg = Registry();
    auto it = reg.find(root->GetInstanceID());
    if (it == reg.end()) return nullptr;
    if (ZombieBase* z = it->second.get()) return z;
    reg.erase(it);
    ++registryChanges;
    return nullptr;
}

void ZombieBase::Register() {
    Registry()[gameObject()->GetInstanceID()] = this;
    ++registryChanges;
    if (!headCollider) {
        for (ZombiePartDetectOnHit* d : GetComponentsInChildren<ZombiePartDetectOnHit>(true)) {
            if (d->part != ZombiePart::Head) continue;
            headCollider = d->GetComponent<FastCollider>();
            break;
        }
    }
    // A piece the zombie does not wear this time still hangs in the hierarchy; it is no body shape either.
    std::vector<dg::Ref<FastCollider>> worn;
    std::vector<dg::Ref<Equipment>> pieces{hatPiece, shieldPiece};
    if (zombieEquipment) {
        pieces.push_back(zombieEquipment->ShieldEquip);
        pieces.push_back(zombieEquipment->HatEquip);
    }
    for (const dg::Ref<Equipment>& e : pieces) {
        if (e) worn.insert(worn.end(), e->fastColliders.begin(), e->fastColliders.end());
    }
    fastColliders.clear();
    for (FastCollider* c : GetComponentsInChildren<FastCollider>(true)) {
        if (c == headCollider.get() || Contains(worn, c)) continue;
        fastColliders.emplace_back(c);
    }
}

void ZombieBase::Unregister() {
    auto& reg = Registry();
    auto it = reg.find(gameObject()->GetInstanceID());
    if (it != reg.end() && it->second.rawUnchecked() == this) {
        reg.erase(it);
        ++registryChanges;
    }
}

void ZombieBase::OnDestroy() { Unregister(); }

void ZombieBase::setEyes(bool visible) {
    eyesVisible = visible;
    if (dg::GameObject* e = eyes.get()) e->SetActive(visible);
}

bool ZombieBase::CanEffectByFlame() const {
    switch (model) {
    case ZombieModel::Homeless:
    case ZombieModel::CrawlCeiling:
    case ZombieModel::HomelessFastAppear:
    case ZombieModel::HomelessJump:
    case ZombieModel::Machinist:
    case ZombieModel::Policeman:
    case ZombieModel::Venom: return true;
    default: return false;
    }
}

bool ZombieBase::isDead() const { return totalHP <= 0 || !gameObject()->activeInHierarchy() || isInPool; }

// ---- shot test -------------------------------------------------------------------------------------------

bool ZombieBase::IsBulletHit(Vector3 from, Vector3 to, float radius, std::vector<BulletHit>& hits,
                             std::int32_t penetrateLimit, bool isArmorPiercing, std::int32_t& count) {
    if (count >= penetrateLimit) return false;
    auto touches = [&](FastCollider& shape, Vector3& point) {
        if (radius > 0.f) {
            Vector3 onShape;
            return shape.IsCylindricalIntersect(from, to, radius, point, onShape);
        }
        return shape.IsLineSegmentIntersect(from, to, point);
    };
    std::int32_t added = 0;
    auto add = [&](dg::Transform* object, Vector3 point) {
        BulletHit::InsertOrdered({object, point, Vector3::Distance(point, from)}, hits);
        ++added;
    };

    bool touched = false;
    Vector3 point;
    Equipment* shield = zombieEquipment ? zombieEquipment->ShieldEquip.get() : nullptr;
    Equipment* hat = zombieEquipment ? zombieEquipment->HatEquip.get() : nullptr;
    if (shield) {
        for (const dg::Ref<FastCollider>& s : shield->fastColliders) {
            if (s && touches(*s, point)) {
                add(s->transform(), point);
                touched = true;
                break;
            }
        }
    }
    if (headCollider && touches(*headCollider, point)) {
        // The hat takes the shot first; both sit at the head's point, so the list keeps the hat in front.
        if (hat) add(hat->transform(), point);
        add(headCollider->transform(), point);
        isHeadshot = true;
        // The battle counts the heads one shot takes (a shot through two heads pays as a multiple head shot).
        if (Gameplay* battle = Gameplay::Find())
            battle->set_CountZBHeadShotAtOneShot(static_cast<std::uint16_t>(battle->CountZBHeadShotAtOneShot() + 1));
        touched = true;
    }
    for (const dg::Ref<FastCollider>& b : fastColliders) {
        if (b && touches(*b, point)) {
            add(b->transform(), point);
            touched = true;
            break;
        }
    }

    if (isArmorPiercing) {
        count += added;
    } else {
        // Armour stops a normal bullet: count up to and including the first piece of equipment in shot order.
        const int equipmentLayer = dg::LayerMask::NameToLayer("Equipment");
        for (std::int32_t i = 0; i < added; ++i) {
            const auto at = static_cast<std::size_t>(count);
            if (at >= hits.size()) break;
            ++count;
            const dg::Transform* object = hits[at].hitObject.get();
            if (object && object->gameObject()->layer() == equipmentLayer) break;
        }
    }
    count = std::min(count, penetrateLimit);
    if (hits.size() > static_cast<std::size_t>(count)) hits.resize(static_cast<std::size_t>(count));
    return touched;
}

} // namespace KelProject
