/*
 * Keeps a registry of zombies by root object, passes action requests on to the bound state manager
 * and tests shots against a zombie's shapes. Register must run before a shot test: it enters the
 * zombie and gathers the head and body shapes that IsBulletHit walks. The registry is shared by
 * all zombies and carries a version that changes with its contents. Requests do nothing until a
 * state manager is bound, and the manager alone decides what comes of them.
 */
#include "zombies/ZombieBase.h"

#include <algorithm>
#include <unordered_map>

#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle/ZombieSpawned.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombieSbApEffControl.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

using dg::Vector3;

// The quoted names are independent of the member names, so a member can be renamed here, but a
// message string must stay equal to what the clip events call.
void ZombieBase::Describe(dg::Fields& f) {
    f.Field("model",           &ZombieBase::model)
     .Field("damage",          &ZombieBase::damage)
     .Field("walkSpeed",       &ZombieBase::walkSpeed)
     .Field("attackRange",     &ZombieBase::attackRange)
     .Field("myBounds",        &ZombieBase::myBounds)
     .Field("totalHP",         &ZombieBase::totalHP)
     .Field("headCollider",    &ZombieBase::headCollider)
     .Field("fastColliders",   &ZombieBase::fastColliders)
     .Field("zombieEquipment", &ZombieBase::zombieEquipment)
     .Field("hatPiece",        &ZombieBase::hatPiece)
     .Field("shieldPiece",     &ZombieBase::shieldPiece)
     .Field("eyes",            &ZombieBase::eyes)
     .Field("groundHeight",    &ZombieBase::groundHeight)
     .Field("hPPos",           &ZombieBase::hPPos)
     .Field("isInitPumpkin",   &ZombieBase::isInitPumpkin)
     .Field("isAnimPause",     &ZombieBase::isAnimPause)
     .Field("LocalRadaScale",  &ZombieBase::LocalRadaScale);
    // The clip events of the zombie graphs call these by name.
    f.Message("AttackDone",      &ZombieBase::AttackDone)
     .Message("ThrowDone",       &ZombieBase::ThrowDone)
     .Message("PowHitDone",      &ZombieBase::PowHitDone)
     .Message("DeadDone",        &ZombieBase::DeadDone)
     .Message("ChangeStateDone", &ZombieBase::ChangeStateDone)
     .Message("UnlockBeHit",     &ZombieBase::UnlockBeHit);
}
DG_REGISTER_COMPONENT(ZombieBase);

ZombieBase::ZombieBase() = default;

// Left to the language, members die in reverse order of declaration, which would destroy
// animManager before stateManager; the explicit resets turn that round.
ZombieBase::~ZombieBase() {
    // The manager unsubscribes from the runtime, so it goes first.
    stateManager.reset();
    retiredManager_.reset();
}

// ---- registry ----------------------------------------------------------------------------------------------

namespace {

// Root objects by instance id: ids are never reused, so a destroyed zombie can never answer for a new object.
std::unordered_map<std::int64_t, dg::Ref<ZombieBase>>& Registry() {
    // Built on first use, so a call from another file's static initialisation still finds a
    // constructed map.
    static std::unordered_map<std::int64_t, dg::Ref<ZombieBase>> zombies;
    return zombies;
}

// Only a change of value means anything to readers: registering the same zombie again also raises
// it, though the map gains no entry.
std::uint64_t registryChanges = 0;

bool Contains(const std::vector<dg::Ref<FastCollider>>& list, const FastCollider* c) {
    return std::any_of(list.begin(), list.end(), [c](const dg::Ref<FastCollider>& r) { return r.get() == c; });
}

} // namespace

const std::unordered_map<std::int64_t, dg::Ref<ZombieBase>>& ZombieBase::registered() { return Registry(); }

std::uint64_t ZombieBase::registryVersion() { return registryChanges; }

// Looks up by id and drops an entry whose zombie has been destroyed, so a lookup can change the
// map. A loop over registered() must allow for that, because the erase invalidates an iterator
// standing on that entry.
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
    // An authored head, or one found by an earlier Register, is kept. The search includes inactive
    // children and stops at the first part marked Head, even if that part has no FastCollider.
    if (!headCollider) {
        for (ZombiePartDetectOnHit* d : GetComponentsInChildren<ZombiePartDetectOnHit>(true)) {
            if (d->part != ZombiePart::Head) continue;
            headCollider = d->GetComponent<FastCollider>();
            break;
        }
    }
    // A piece the zombie does not wear this time still hangs in the hierarchy; it is no body shape either.
    std::vector<dg::Ref<FastCollider>> worn;
    // The same piece may be listed twice, once as authored and once through zombieEquipment; that
    // does no harm, as the list only answers whether a shape belongs to equipment.
    std::vector<dg::Ref<Equipment>> pieces{hatPiece, shieldPiece};
    if (zombieEquipment) {
        pieces.push_back(zombieEquipment->ShieldEquip);
        pieces.push_back(zombieEquipment->HatEquip);
    }
    for (const dg::Ref<Equipment>& e : pieces) {
        if (e) worn.insert(worn.end(), e->fastColliders.begin(), e->fastColliders.end());
    }
    // Rebuilt from nothing each time, so a zombie reused by the pool keeps no shapes from an
    // earlier life. Head and equipment shapes stay out because IsBulletHit tests them separately
    // and would otherwise add them twice.
    fastColliders.clear();
    for (FastCollider* c : GetComponentsInChildren<FastCollider>(false)) {
        if (c == headCollider.get() || Contains(worn, c)) continue;
        fastColliders.emplace_back(c);
    }
}

void ZombieBase::Unregister() {
    auto& reg = Registry();
    auto it = reg.find(gameObject()->GetInstanceID());
    // The raw pointer is compared so that the entry still matches while this zombie is being
    // destroyed, and so that an entry since taken over by another component on the same root is
    // left alone.
    if (it != reg.end() && it->second.rawUnchecked() == this) {
        reg.erase(it);
        ++registryChanges;
    }
}

void ZombieBase::OnDestroy() { Unregister(); }

// ---- queries -----------------------------------------------------------------------------------------------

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

// Inactivity counts as death, so a zombie waiting in the pool reads as dead whatever its HP.
bool ZombieBase::isDead() const { return curTotalHP <= 0 || !gameObject()->activeInHierarchy() || isDespawned; }

float ZombieBase::getHpPercent() const {
    // In floating point: the int division of the original gave 0 for every zombie not at full health.
    if (totalHP <= 0) return 0.f;
    // 50 HP left of 200 gives 0.25. The division is done in double because HP can be as large as
    // an int holds, beyond what a float stores exactly.
    return std::clamp(static_cast<float>(static_cast<double>(curTotalHP) / static_cast<double>(totalHP)), 0.f, 1.f);
}

// 0 also stands for a missing record or table row, so it does not prove that the row has index 0.
std::int32_t ZombieBase::getZombieUniqeId() const { return zombieInfo && zombieInfo->zombieConfig ? zombieInfo->zombieConfig->index : 0; }

bool ZombieBase::isAppearing() const { return stateManager && stateManager->currentState == ZombieState::Appear; }

bool ZombieBase::isJumpWindowAppear(AppearanceType t) {
    return t == AppearanceType::Jump_Window_1 || t == AppearanceType::Jump_Window_2 ||
           t == AppearanceType::Jump_Window_3 || t == AppearanceType::Jump_Window_4;
}

bool ZombieBase::isOnAir(float height) const {
    const dg::Transform* f = feet.get();
    if (!f) return transform()->position().y - groundHeight > height;
    return f->position().y - transform()->position().y > height;
}

bool ZombieBase::CanThrow() const {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    if (!player) return false;
    // Compares squared lengths, which spares a square root: 100 means closer than 10 units, with
    // height difference included.
    return (player->transform()->position() - transform()->position()).sqrMagnitude() < 100.f;
}

// ---- requests ----------------------------------------------------------------------------------------------

void ZombieBase::Idle() {
    // A request made before a manager is bound is dropped, not kept for later; the other requests
    // here behave the same way.
    if (stateManager) stateManager->Idle();
}
void ZombieBase::Move() {
    if (stateManager) stateManager->Move();
}
void ZombieBase::Jump() {
    if (stateManager) stateManager->Jump();
}
void ZombieBase::Throw() {
    if (stateManager) stateManager->Throw(AnimAttackType::LeftHandDown);
}
void ZombieBase::Buff() {
    if (stateManager) stateManager->Buff(AnimAttackType::LeftHandDown);
}
void ZombieBase::UnlockBeHit() {
    if (stateManager) stateManager->UnLock(AnimLock::BeHitting);
}

// The manager's kind decides which attack types its graph is asked for; kinds with several draw
// one at random, and a kind not listed keeps LeftHandDown.
void ZombieBase::Attack(dg::GameObject* obstacle) {
    if (!stateManager) return;
    AnimAttackType type = AnimAttackType::LeftHandDown;
    switch (stateManager->Kind()) {
    case StateManagerID::Normal: type = static_cast<AnimAttackType>(dg::Random::Range(1, 5)); break;
    case StateManagerID::Crawl:
    case StateManagerID::Boss: type = static_cast<AnimAttackType>(dg::Random::Range(1, 3)); break;
    case StateManagerID::Butcher: type = static_cast<AnimAttackType>(dg::Random::Range(6, 8)); break;
    case StateManagerID::Dog:
    case StateManagerID::Boomer:
    case StateManagerID::Toad: type = AnimAttackType::Head; break;
    case StateManagerID::Scientist: type = AnimAttackType::Throw_Poison; break;
    default: break;
    }
    // Only an accepted request plays the attack sound: the walker asks every step while it stands in reach.
    const int lockBefore = stateManager->curLock;
    // The lock is read before this call because accepting the attack may itself set one, and a
    // check afterwards could then mistake an accepted attack for a refused one.
    stateManager->Attack(type);
    if (lockBefore == 0 && SoundManager::IsInstanceValid()) SoundManager::instance()->ZombieAttack(obstacle);
}

void ZombieBase::Appear(AnimAppearType type) {
    if (!stateManager) return;
    stateManager->Appear(type);
    // Set after the manager's Appear, so the start position and yaw have the last word over any
    // placement made there. Both must be stored before this is called.
    transform()->set_position(zombieStartPos);
    transform()->set_rotation(dg::Quaternion::Euler(0.f, zombieRotateY, 0.f));
}

// ---- shot test -------------------------------------------------------------------------------------------

bool ZombieBase::IsBulletHit(Vector3 from, Vector3 to, float radius, std::vector<BulletHit>& hits,
                             std::int32_t penetrateLimit, bool isArmorPiercing, std::int32_t& count) {
    // With the limit already used up, the list, the count and isHeadshot stay as they were.
    if (count >= penetrateLimit) return false;
    auto touches = [&](FastCollider& shape, Vector3& point) {
        if (radius > 0.f) {
            Vector3 onShape;
            return shape.IsCylindricalIntersect(from, to, radius, point, onShape);
        }
        return shape.IsLineSegmentIntersect(from, to, point);
    };
    std::int32_t added = 0;
    // Hits go into the caller's list by distance from the muzzle end of the segment, while added
    // counts just this zombie's, which the count below needs.
    auto add = [&](dg::Transform* object, Vector3 point, ZombiePartDetectOnHit* detector) {
        BulletHit::InsertOrdered({object, point, Vector3::Distance(point, from), detector}, hits);
        ++added;
    };

    bool touched = false;
    Vector3 point;
    Equipment* shield = zombieEquipment ? zombieEquipment->ShieldEquip.get() : nullptr;
    Equipment* hat = zombieEquipment ? zombieEquipment->HatEquip.get() : nullptr;
    if (shield) {
        // One hit at most for the shield: the first touched shape in list order, which need not be
        // the nearest. The head and body are still tested after it, and the cut at the end decides
        // what the shield stopped.
        for (const dg::Ref<FastCollider>& s : shield->fastColliders) {
            if (s && touches(*s, point)) {
                add(s->transform(), point, s->detector());
                touched = true;
                break;
            }
        }
    }
    isHeadshot = false;
    if (headCollider && touches(*headCollider, point)) {
        // The hat takes the shot first; both sit at the head's point, so the list keeps the hat in front.
        if (hat) add(hat->transform(), point, nullptr);
        add(headCollider->transform(), point, headCollider->detector());
        isHeadshot = true;
        // The battle counts the heads one shot takes (a shot through two heads pays as a multiple head shot).
        if (Gameplay* battle = Gameplay::Find())
            battle->set_CountZBHeadShotAtOneShot(static_cast<std::uint16_t>(battle->CountZBHeadShotAtOneShot() + 1));
        touched = true;
    }
    for (const dg::Ref<FastCollider>& b : fastColliders) {
        if (b && touches(*b, point)) {
            add(b->transform(), point, b->detector());
            touched = true;
            break;
        }
    }

    if (isArmorPiercing) {
        count += added;
    } else {
        // Armour stops a normal bullet: count up to and including the first piece of equipment in shot order.
        for (std::int32_t i = 0; i < added; ++i) {
            // count is both the number of hits kept and the index of the next one. Starting at 0
            // with a shield in front of a head, hits[0] is equipment, so count ends at 1 and the
            // head is cut; with a bare head and body it ends at 2.
            const auto at = static_cast<std::size_t>(count);
            if (at >= hits.size()) break;
            ++count;
            const dg::Transform* object = hits[at].hitObject.get();
            if (object && IsLayerNamed(object->gameObject()->layer(), "Equipment")) break;
        }
    }
    // A piercing shot can overshoot: with a limit of 3, a count of 2 and two hits added, 4 comes
    // back to 3. As the list is ordered by distance, the resize drops the farthest hits.
    count = std::min(count, penetrateLimit);
    if (hits.size() > static_cast<std::size_t>(count)) hits.resize(static_cast<std::size_t>(count));
    // Tells whether a shape was touched, not whether its hit survived the cut.
    return touched;
}

} // namespace KelProject
