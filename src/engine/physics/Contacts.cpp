// Contacts: read after the narrow phase of each step, compared with the step before, and delivered to the
// components of both objects (and of each collider's body object) as enter, stay and exit hooks.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace dg {

// Null once the other collider is gone, so a hook that keeps the Collision must check the result.
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

namespace phys {

namespace {

Vector3 V3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Relies on each collision object's user pointer holding an Owner or null.
const Owner* OwnerOf(const btCollisionObject* o) { return static_cast<const Owner*>(o->getUserPointer()); }

// Finds the collider behind one contact point. An owner that is not a body is itself a collider
// entry; for a body, the point's child index picks the collider within its compound. A negative or
// unmatched index gives null, and OnNarrowphaseDone then removes the point.
const ColliderEntry* Resolve(const Owner* o, int childIndex) {
    if (!o) return nullptr;
    if (!o->isBody) return static_cast<const ColliderEntry*>(o);
    auto* b = static_cast<const BodyEntry*>(o);
    for (const ColliderEntry* e : b->children) if (e->childIndex == childIndex && childIndex >= 0) return e;
    return nullptr;
}

bool TeleportedKinematic(const Owner* o) {
    return o && o->isBody && static_cast<const BodyEntry*>(o)->teleported;
}

// The body's linear velocity only, without the part its spin adds at the contact. It is zero
// without a body or while the body is outside the world.
Vector3 VelocityOf(const ColliderEntry& e) {
    const BodyEntry* b = e.body ? e.body : e.attached;
    return b && b->inWorld ? V3(b->body->getLinearVelocity()) : Vector3();
}

Rigidbody* BodyOf(const ColliderEntry& e) {
    const BodyEntry* b = e.body ? e.body : e.attached;
    return b ? b->rb : nullptr;
}

enum class Stage { Enter, Stay, Exit };

std::uint32_t HookMask(bool trigger, Stage s) {
    if (trigger) return s == Stage::Enter ? kHookTriggerEnter : s == Stage::Stay ? kHookTriggerStay : kHookTriggerExit;
    return s == Stage::Enter ? kHookCollisionEnter : s == Stage::Stay ? kHookCollisionStay : kHookCollisionExit;
}

// The components that hear about a contact of `self`: those of its object, then those of its body's object.
// As in the classic engines, a component hears it whether or not it is enabled.
std::vector<Ref<Component>> Receivers(Collider* self, Rigidbody* body, std::uint32_t mask) {
    // The list is complete before any hook runs, and holds Refs because a hook may destroy
    // components that are still waiting.
    std::vector<Ref<Component>> out;
    auto add = [&](GameObject* g) {
        if (!g || !g->IsAlive() || !g->activeInHierarchy()) return;
        for (auto& c : g->components()) {
            if (c->IsAlive() && (c->type().hooks & mask)) out.emplace_back(c.get());
        }
    };
    add(self->gameObject());
    // Skipped when the body sits on the collider's own object, or its components would hear the
    // contact twice.
    if (body && body->IsAlive() && body->gameObject() != self->gameObject()) add(body->gameObject());
    return out;
}

// Holds copies, so delivery does not depend on the pair maps, which may change while hooks run.
struct Event {
    PairContact pair;
    Ref<Rigidbody> bodyA, bodyB;
    Stage stage;
};

// Tells one side of a pair. The pair is stored as collider a sees it; flip turns it round for b by
// negating the velocity and normals and swapping the two colliders. If a moves at 2 along x toward
// a resting b, a receives -2 and b receives +2.
void DeliverSide(Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody, const PairContact& pair,
                 bool flip, Stage stage) {
    std::uint32_t mask = HookMask(pair.trigger, stage);
    auto receivers = Receivers(self, selfBody, mask);
    if (receivers.empty()) return;
    Ref<Collider> otherRef(other);
    if (pair.trigger) {
        const char* name = stage == Stage::Enter ? "OnTriggerEnter" : stage == Stage::Stay ? "OnTriggerStay" : "OnTriggerExit";
        for (auto& r : receivers) {
            // Both Refs are read again for each receiver, since the hook before may have destroyed
            // either object or switched the receiver's object off.
            Component* c = r.get();
            Collider* o = otherRef.get();
            if (!c || !o || !c->gameObject()->activeInHierarchy()) continue;
            GuardedCall(c, name, [&] {
                if (stage == Stage::Enter) c->OnTriggerEnter(o);
                else if (stage == Stage::Stay) c->OnTriggerStay(o);
                else c->OnTriggerExit(o);
            });
        }
        return;
    }
    Collision col;
    col.collider = otherRef;
    col.rigidbody = Ref<Rigidbody>(otherBody);
    col.relativeVelocity = flip ? pair.relativeVelocity * -1.f : pair.relativeVelocity;
    // An exit carries no points, but keeps the relative velocity stored when the pair was last
    // gathered.
    if (stage != Stage::Exit) {
        col.contacts = pair.points;
        if (flip) {
            for (auto& p : col.contacts) {
                p.normal = p.normal * -1.f;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
    }
    const char* name = stage == Stage::Enter ? "OnCollisionEnter" : stage == Stage::Stay ? "OnCollisionStay" : "OnCollisionExit";
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !otherRef || !c->gameObject()->activeInHierarchy()) continue;
        GuardedCall(c, name, [&] {
            if (stage == Stage::Enter) c->OnCollisionEnter(col);
            else if (stage == Stage::Stay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
        });
    }
}

} // namespace

// Turns Bullet's manifolds into the pairs of this step and strips out contacts that must not push.
// It has to run before the solver, which acts on whatever points remain, and while the bodies
// still have the velocities they met with.
void PhysicsWorld::OnNarrowphaseDone() {
    gathered_ = true;
    const PhysicsSettings& settings = PhysicsSettings::Get();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const Owner* oa = OwnerOf(m->getBody0());
        const Owner* ob = OwnerOf(m->getBody1());
        if (!MayPair(oa, ob) || !LayersAllow(oa, ob)) {
            m->clearManifold();
            continue;
        }
        // A kinematic body moved by its transform teleported: it reports what it touches and pushes nothing.
        bool noPush = TeleportedKinematic(oa) || TeleportedKinematic(ob);
        // Runs backwards because removeContactPoint fills the gap with the last point; going down,
        // that point has already been handled.
        for (int j = m->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const ColliderEntry* ca = Resolve(oa, p.m_index0);
            const ColliderEntry* cb = Resolve(ob, p.m_index1);
            // Layers are checked again for each point, as colliders within one body can be on
            // different layers.
            if (!ca || !cb || !settings.LayersCollide(ca->layer, cb->layer)) {
                m->removeContactPoint(j);
                continue;
            }
            // Bullet also keeps points whose surfaces are still slightly apart. Those beyond
            // kTouchDistance are not reported, yet stay in the manifold for the solver.
            if (p.getDistance() <= kTouchDistance) {
                // The lower instance ID goes first, so a pair has the same key whichever way round
                // Bullet lists it: IDs 7 and 4 are stored as 4, 7 in both cases.
                bool swap = ca->collider->GetInstanceID() > cb->collider->GetInstanceID();
                const ColliderEntry* first = swap ? cb : ca;
                const ColliderEntry* second = swap ? ca : cb;
                bool trigger = ca->trigger || cb->trigger;
                auto key = std::make_pair(PairKey(first->collider->GetInstanceID(), second->collider->GetInstanceID()), trigger);
                // Further points of the same pair, even from another manifold, join the existing
                // entry; its velocity is set only once.
                auto [it, fresh] = current_.try_emplace(key);
                PairContact& pc = it->second;
                if (fresh) {
                    pc.a = Ref<Collider>(first->collider);
                    pc.b = Ref<Collider>(second->collider);
                    pc.trigger = trigger;
                    pc.relativeVelocity = VelocityOf(*second) - VelocityOf(*first);
                }
                if (!trigger) {
                    ContactPoint cp;
                    cp.point = (V3(p.getPositionWorldOnA()) + V3(p.getPositionWorldOnB())) * 0.5f;
                    // Bullet's normal points from body 1 to body 0.
                    Vector3 n0 = V3(p.m_normalWorldOnB);
                    // Brings the normal to the stored order, so that it points toward the first
                    // collider, the receiver when flip is false.
                    cp.normal = swap ? n0 * -1.f : n0;
                    cp.separation = p.getDistance();
                    cp.thisCollider = pc.a;
                    cp.otherCollider = pc.b;
                    pc.points.push_back(std::move(cp));
                }
            }
            // Comes after the recording above, so the touch is still reported although the solver
            // never sees the point.
            if (noPush) m->removeContactPoint(j);
        }
    }
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
    // A collider that goes away ends its contacts without an exit, as in the classic engines.
    auto id = c->GetInstanceID();
    auto drop = [id](auto& map) {
        std::erase_if(map, [id](const auto& kv) { return kv.first.first.first == id || kv.first.first.second == id; });
    };
    // Both maps must forget it: an entry left in previous_ could still produce an exit, and one
    // left in current_ an enter or stay.
    drop(previous_);
    drop(current_);
}

// Compares the two steps: a pair only in previous_ exits, one only in current_ enters, and one in
// both stays. All events are queued before the first hook is called.
void PhysicsWorld::DeliverContacts() {
    std::vector<Event> events;
    // Looks the body up through the collider's present entry, so a collider that is gone or not
    // registered yields null.
    auto bodyRef = [](const Ref<Collider>& c) {
        ColliderEntry* e = c ? c->entry_ : nullptr;
        return Ref<Rigidbody>(e ? BodyOf(*e) : nullptr);
    };
    for (auto& [key, pc] : previous_) {
        if (!current_.count(key)) events.push_back({pc, bodyRef(pc.a), bodyRef(pc.b), Stage::Exit});
    }
    for (auto& [key, pc] : current_) {
        Stage s = previous_.count(key) ? Stage::Stay : Stage::Enter;
        events.push_back({pc, bodyRef(pc.a), bodyRef(pc.b), s});
    }
    // Done before any hook runs, so a hook that removes a collider edits the maps the next step
    // will compare. The clear is needed because a moved-from map has no guaranteed content.
    previous_ = std::move(current_);
    current_.clear();
    // Exits first, then enters, then stays, each in pair order.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        auto rank = [](Stage s) { return s == Stage::Exit ? 0 : s == Stage::Enter ? 1 : 2; };
        return rank(x.stage) < rank(y.stage);
    });
    for (auto& ev : events) {
        Collider* a = ev.pair.a.get();
        Collider* b = ev.pair.b.get();
        if (!a || !b) continue;
        DeliverSide(a, ev.bodyA.get(), b, ev.bodyB.get(), ev.pair, false, ev.stage);
        // The first side's hooks may have destroyed either collider, so both are fetched again
        // before the second side is told.
        a = ev.pair.a.get();
        b = ev.pair.b.get();
        if (!a || !b) continue;
        DeliverSide(b, ev.bodyB.get(), a, ev.bodyA.get(), ev.pair, true, ev.stage);
    }
}

} // namespace phys
} // namespace dg
