/*
 * Mirrors the engine's colliders, rigid bodies and character joints into a Bullet world and a
 * separate query tree, steps that world once per fixed update and writes the moved bodies back to
 * their transforms. Registration and change calls mostly raise dirty flags, which SyncAll works
 * off at the start of Step. A solid, non-mesh collider under a body becomes a part of that body's
 * compound; the rest get collision objects of their own. Comparing transform change versions shows
 * which poses were changed since the last sync. Bullet objects, tree leaves and components hold
 * raw pointers to the entries owned here.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace dg::phys {

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The user pointer is stored as an Owner*, not as the derived entry, because a void* may only be
// cast back to the type it came from.
const Owner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }
// isBody is the tag that makes the static downcast valid here and in AsBody.
const ColliderEntry* AsCollider(const Owner* o) { return o && !o->isBody ? static_cast<const ColliderEntry*>(o) : nullptr; }
const BodyEntry* AsBody(const Owner* o) { return o && o->isBody ? static_cast<const BodyEntry*>(o) : nullptr; }

// A body answers with itself, a collider with the nearest body at or above it, which may be null.
// Triggers and meshes have such a body without being part of its compound.
const BodyEntry* AttachedOf(const Owner* o) {
    if (const BodyEntry* b = AsBody(o)) return b;
    if (const ColliderEntry* c = AsCollider(o)) return c->attached;
    return nullptr;
}

// Asks about layers once more for pairs that already exist, reading the entries' layers instead of
// the masks stored in the proxies. Bullet's own test runs first.
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* c, PhysicsWorld* w) : btCollisionDispatcher(c), world_(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && world_->LayersAllow(OwnerOf(a), OwnerOf(b));
    }

private:
    PhysicsWorld* world_;
};

class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(PhysicsWorld* w) : world_(w) {}
    // The layer matrix decides here, before a pair exists: colliders that may never touch (one zombie's hit
    // shapes against another's) cost the step nothing. A change of layer or matrix files the objects again
    // (PhysicsWorld::RefilePairs), so that pairs the change allows are found.
    // The layers are read from the proxies (PhysicsWorld::FilterOf): a crowd's ignored pairs are turned away
    // without reaching the objects.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // One direction is enough because the matrix is symmetric. An object on layer 3 has group
        // 8, and the pair goes on only if the other object's mask has bit 3 set.
        if (!(static_cast<std::uint32_t>(p0->m_collisionFilterGroup) & static_cast<std::uint32_t>(p1->m_collisionFilterMask)))
            return false;
        return world_->MayPair(OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                               OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    PhysicsWorld* world_;
};

// Contacts are read between the narrow phase and the solver, so that the relative velocity is the one before
// the impact and points that must not push can still be reported.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  PhysicsWorld* w)
        : btDiscreteDynamicsWorld(d, b, s, c), world_(w) {}
    void solveConstraints(btContactSolverInfo& info) override {
        world_->OnNarrowphaseDone();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    PhysicsWorld* world_;
};

// The tolerance is relative with a floor of 1: sizes up to 1 must differ by more than 0.00001, a
// size of 20 by more than 0.0002. Rounding in the world scale therefore does not rebuild shapes.
bool KeyDiffers(const float* a, const float* b) {
    for (int i = 0; i < 5; ++i) if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.f, std::fabs(a[i]))) return true;
    return false;
}

// The kind comes first, so that a sphere and a box with equal numbers still differ. Meshes are
// never compared by key; a new bake replaces their object.
void KeyOf(const WorldShape& s, float* key) {
    key[0] = static_cast<float>(s.kind);
    key[1] = s.kind == WorldShape::Kind::Box ? s.half.x : s.radius;
    key[2] = s.kind == WorldShape::Kind::Box ? s.half.y : s.halfHeight;
    key[3] = s.kind == WorldShape::Kind::Box ? s.half.z : static_cast<float>(s.axis);
    key[4] = 0.f;
}

// Bullet measures a capsule between the centres of its caps, so halfHeight covers only the
// straight part: radius 0.5 and halfHeight 0.5 make a capsule 2 tall. A mesh yields null here
// because its shape is the tree inside its baked MeshData.
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
    case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case WorldShape::Kind::Capsule:
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.f * s.halfHeight);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.f * s.halfHeight);
        return std::make_unique<btCapsuleShape>(s.radius, 2.f * s.halfHeight);
    case WorldShape::Kind::Box: return std::make_unique<btBoxShape>(Bt(s.half));
    default: return nullptr;
    }
}

// Mesh vertices are baked in world space, so a mesh sits at the identity; another pose would move
// it twice.
btTransform ShapePose(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Mesh) return btTransform::getIdentity();
    return btTransform(Bt(s.rotation), Bt(s.center));
}

// A root has depth 1 and each parent adds one, so a parent sorts before its children in WriteBack.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

// Bullet damping for the classic engines' drag, which scales the velocity by 1 / (1 + dt * drag) per step.
float DampingOf(float drag, float dt) {
    // The negated tests also turn away NaN, and the division by dt below needs a positive dt.
    if (!(drag > 0.f) || !(dt > 0.f)) return 0.f;
    float keep = 1.f / (1.f + dt * drag);
    // Bullet multiplies the velocity by (1 - damping)^dt, so this solves for the damping that
    // gives keep. With drag 1 and dt 0.02, keep is about 0.980 and the damping about 0.63;
    // 0.37^0.02 is 0.980 again.
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

// Bullet takes a mass of zero as static, so a dynamic body gets at least this much.
constexpr float kMinMass = 1e-7f;

} // namespace

// ---- the world ---------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: component destructors may still reach it while the program shuts down.
    static PhysicsWorld* world = new PhysicsWorld();
    // This runs on every call and returns at once after the first.
    world->EnsureSystems();
    return *world;
}

// Each Bullet part keeps raw pointers to the parts made before it, so the order of construction
// matters, and all of them must outlive the dynamics world.
PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // A moving collider's box is stretched ahead by half its size, so that a walking zombie files its box again
    // every few dozen frames rather than every few, each time meeting every box of the crowd around it. Only the
    // broad phase's candidates change; the contacts are the narrow phase's.
    broadphase->setVelocityPrediction(0.5f);
    broadphase_ = std::move(broadphase);
    filter_ = std::make_unique<BroadphaseFilter>(this);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), this);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// The flag is set before the systems are added, so a Get reached on the way does not add them
// twice. The second system handles the engine's reset.
void PhysicsWorld::EnsureSystems() {
    if (systemsAdded_) return;
    systemsAdded_ = true;
    Engine::AddSystem(Phase::FixedPhysics, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
    Engine::AddSystem(Phase::Reset, [] { PhysicsWorld::Get().Reset(); });
}

void PhysicsWorld::Reset() {
    // Every component has gone with its object; what is left is the settings and last step's contacts.
    current_.clear();
    // The Bullet world and the added systems live on; only the contacts and the settings start
    // anew.
    previous_.clear();
    PhysicsSettings::Invalidate();
    gravityDirty_ = true; // read with the settings at the next step
}

// The value goes into the loaded settings too, so a pending gravityDirty_ applies the same one,
// until Invalidate has them read again. Bullet hands new gravity only to bodies that are awake;
// marking the settings dirty lets ApplySettings reach the sleeping ones and wake them.
void PhysicsWorld::SetGravity(Vector3 g) {
    PhysicsSettings::Get().gravity = g;
    dynamics_->setGravity(Bt(g));
    for (auto& b : bodies_) b->settingsDirty = true;
}

// Scale is left out, since Bullet poses are rigid; it reaches the shapes through their world-space
// sizes.
btTransform PhysicsWorld::TransformPose(const Transform* t) const {
    return btTransform(Bt(t->rotation()), Bt(t->position()));
}

// The search starts at t itself and stops at the first hit, so with nested bodies a collider
// belongs to the nearest one.
BodyEntry* PhysicsWorld::FindBodyAbove(Transform* t) const {
    for (; t; t = t->parent()) {
        auto it = bodyByTransform_.find(t);
        if (it != bodyByTransform_.end()) return it->second;
    }
    return nullptr;
}

// Holds the pairing rules other than layers. It is asked when a pair would be created, so a change
// to anything it reads takes effect only once the object is filed again, as RebuildCompound and
// ResolveAttachments do.
bool PhysicsWorld::MayPair(const Owner* a, const Owner* b) const {
    if (!a || !b) return false;
    const BodyEntry* ba = AttachedOf(a);
    const BodyEntry* bb = AttachedOf(b);
    // The null test matters: two colliders without a body would otherwise count as parts of the
    // same one.
    if (ba && ba == bb) return false; // one body never touches itself
    const ColliderEntry* ca = AsCollider(a);
    const ColliderEntry* cb = AsCollider(b);
    // Two static solids never meet (a static collider under a body is still static: meshes).
    bool staticA = ca && !ca->trigger;
    bool staticB = cb && !cb->trigger;
    // A trigger counts as neither, so it still pairs with static solids and with other triggers.
    if (staticA && staticB) return false;
    // A body without children has an empty compound and nothing to touch.
    if (const BodyEntry* x = AsBody(a); x && (x->children.empty() || !x->rb->detectCollisions())) return false;
    if (const BodyEntry* x = AsBody(b); x && (x->children.empty() || !x->rb->detectCollisions())) return false;
    // Triggers and meshes under a body have their own objects but obey that body's
    // detectCollisions.
    if (ca && ca->attached && !ca->attached->rb->detectCollisions()) return false;
    if (cb && cb->attached && !cb->attached->rb->detectCollisions()) return false;
    return true;
}

namespace {
// A body answers with the union of its children's layers: children on layers 0 and 8 give 0x101. A
// pair thus passes as soon as one child's layer allows it.
std::uint32_t LayersOf(const Owner* o) {
    if (const ColliderEntry* c = AsCollider(o)) return 1u << c->layer;
    if (const BodyEntry* b = AsBody(o)) return b->layers;
    return 0u;
}
} // namespace

bool PhysicsWorld::LayersAllow(const Owner* a, const Owner* b) const {
    return PhysicsSettings::Get().MasksCollide(LayersOf(a), LayersOf(b));
}

// The object's user pointer must be set and its entry's layers up to date before this is called. A
// body without shapes gets two zero masks and pairs with nothing.
PhysicsWorld::Filter PhysicsWorld::FilterOf(const btCollisionObject& o) const {
    const std::uint32_t layers = LayersOf(OwnerOf(&o));
    const PhysicsSettings& settings = PhysicsSettings::Get();
    std::uint32_t meets = 0;
    // Takes the set bits from the lowest up and joins their matrix rows. For layers 2 and 5 (36),
    // it reads row 2, clears that bit, reads row 5 and stops. The loop ends at zero, for which
    // __builtin_ctz is undefined.
    for (std::uint32_t rest = layers; rest; rest &= rest - 1) meets |= settings.collides[__builtin_ctz(rest)];
    // Bullet keeps the two masks as ints: the bits are carried over as they are.
    return {static_cast<int>(layers), static_cast<int>(meets)};
}

// ---- registration ------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // A second registration is ignored, so a collider never has two entries.
    if (c->entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->transform = c->transform();
    e->isMesh = dynamic_cast<MeshCollider*>(c) != nullptr;
    e->trigger = c->isTrigger();
    e->layer = c->gameObject()->layer();
    c->entry_ = e.get();
    // The entry lives on the heap, so its address holds when the vector grows; the tree, the
    // Bullet object and the body's child list all rely on that.
    colliders_.push_back(std::move(e));
    attachmentsDirty_ = true;
}

// Takes the entry out of everything that points to it before erasing it; e must not be used after
// the last line.
void PhysicsWorld::Unregister(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return;
    if (e->leaf) tree_.remove(e->leaf);
    e->leaf = nullptr;
    RemoveOwnObject(*e);
    if (e->body) {
        std::erase(e->body->children, e);
        // The next SyncAll then takes this child out of the compound before Bullet steps again.
        e->body->compoundDirty = true;
    }
    DropPairsOf(c);
    c->entry_ = nullptr;
    std::erase_if(colliders_, [e](const std::unique_ptr<ColliderEntry>& p) { return p.get() == e; });
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (ColliderEntry* e = c->entry_) {
        // The query shape and the Bullet shape are brought up to date in separate passes, so each
        // has its own flag. The transform's version would not reveal a change of size alone.
        e->queryStale = true;
        e->bulletStale = true;
        // A body's mass spreads over its colliders by volume.
        if (e->body) e->body->compoundDirty = true;
    }
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->entry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->isBody = true;
    b->rb = rb;
    b->transform = rb->transform();
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass zero and an empty compound are placeholders. The body enters the world only in
    // RebuildCompound, which also gives it its real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, b->compound.get(), btVector3(0, 0, 0));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<Owner*>(b.get()));
    btTransform pose = TransformPose(b->transform);
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    // Unregister saves the velocities in the component, so a body that is registered again goes on
    // moving as before.
    b->body->setLinearVelocity(Bt(rb->velocity_));
    b->body->setAngularVelocity(Bt(rb->angularVelocity_));
    // These lie well below Bullet's defaults, so slow motion goes on being simulated instead of
    // being put to sleep.
    b->body->setSleepingThresholds(0.05f, 0.05f);
    // Recording the version here keeps the first sync from taking the starting pose for a
    // teleport.
    b->version = b->transform->changeVersion();
    b->stale = false;
    rb->entry_ = b.get();
    bodyByTransform_[b->transform] = b.get();
    bodies_.push_back(std::move(b));
    // Colliders registered earlier may now have a nearer body.
    attachmentsDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyEntry* b = rb->entry_;
    if (!b) return;
    rb->velocity_ = V3(b->body->getLinearVelocity());
    rb->angularVelocity_ = V3(b->body->getAngularVelocity());
    // The constraints refer to the btRigidBody, so they go first, then the body leaves the world,
    // and the entry that owns it is erased last.
    DestroyJointsOf(b);
    RemoveBodyFromWorld(*b);
    for (auto& e : colliders_) {
        if (e->body == b) {
            e->body = nullptr;
            // The collider no longer has a compound to live in. At the next sync it gets an object
            // of its own or joins a body further up.
            e->bulletStale = true;
        }
        if (e->attached == b) e->attached = nullptr;
    }
    bodyByTransform_.erase(b->transform);
    rb->entry_ = nullptr;
    attachmentsDirty_ = true;
    std::erase_if(bodies_, [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
}

// The rebuild files the body again, so that MayPair sees a changed detectCollisions. It also
// destroys the body's joints, which SyncJoints makes anew within the same sync.
void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (BodyEntry* b = rb->entry_) {
        b->settingsDirty = true;
        // The centre of mass and the pairing rules depend on these: rebuild the body.
        b->compoundDirty = true;
    }
}

// Only notes the joint; SyncJoints makes the constraint once the bodies it needs are in the world.
void PhysicsWorld::Register(CharacterJoint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    joints_.push_back(j);
}

void PhysicsWorld::Unregister(CharacterJoint* j) {
    if (!j->registered_) return;
    DestroyJoint(j);
    j->registered_ = false;
    std::erase(joints_, j);
}

// ---- sync ---------------------------------------------------------------------------------------------------

void PhysicsWorld::SyncQueries() {
    for (auto& p : colliders_) {
        ColliderEntry& e = *p;
        // The version catches moves, the flag catches changes to the collider itself; a collider
        // with neither costs one comparison.
        if (e.queryStale || e.transform->changeVersion() != e.queryVersion) UpdateQueryShape(e);
    }
}

// Baking the vertices through the full matrix carries over scale, even an uneven one, but each
// move of the transform then means a whole new mesh. Null means the mesh could not be built, and
// UpdateQueryShape then treats the collider as shapeless.
std::unique_ptr<MeshData> BakeWorldMesh(const MeshCollider& m) {
    auto mesh = std::make_unique<MeshData>();
    const Matrix4x4& w = m.transform()->localToWorldMatrix();
    mesh->vertices.reserve(m.vertices().size());
    for (Vector3 v : m.vertices()) mesh->vertices.push_back(w.MultiplyPoint3x4(v));
    mesh->indices = m.triangles();
    if (!mesh->Build()) return nullptr;
    return mesh;
}

// Recomputes the world shape and its box in the query tree. A collider that yields no shape leaves
// the tree but keeps its entry, so a later change can bring it back.
void PhysicsWorld::UpdateQueryShape(ColliderEntry& e) {
    e.queryVersion = e.transform->changeVersion();
    e.queryStale = false;
    WorldShape s;
    bool ok = e.collider->ComputeWorldShape(s);
    if (ok && e.isMesh) {
        // The Bullet object shares the tree: let go of it before the old mesh goes.
        RemoveOwnObject(e);
        e.mesh = BakeWorldMesh(*static_cast<MeshCollider*>(e.collider));
        s.mesh = e.mesh.get();
        ok = s.mesh != nullptr;
        // The object built on the old mesh is gone, so UpdateBulletCollider has to make one for
        // the new mesh even if nothing else changed.
        e.bulletStale = true;
    }
    e.shape = s;
    e.hasShape = ok;
    if (!ok) {
        if (e.leaf) tree_.remove(e.leaf);
        e.leaf = nullptr;
        return;
    }
    Bounds b = s.ComputeBounds();
    Vector3 lo = b.min(), hi = b.max();
    btDbvtVolume vol = btDbvtVolume::FromMM(Bt(lo), Bt(hi));
    if (!e.leaf) {
        // The leaf carries the entry's address, which leads a query from a box back to its
        // collider.
        e.leaf = tree_.insert(vol, &e);
    } else {
        // A little slack keeps small moves from reshaping the tree.
        tree_.update(e.leaf, vol, btScalar(0.05));
    }
}

void PhysicsWorld::RemoveOwnObject(ColliderEntry& e) {
    if (!e.object) return;
    btVector3 lo, hi;
    // The box is read before the object goes, because it is needed below to find the bodies
    // nearby.
    e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
    dynamics_->removeCollisionObject(e.object.get());
    e.object.reset();
    // The object is released before the shape it points to. A mesh collider's shape belongs to
    // e.mesh and is left alone.
    if (!e.isMesh) e.btShape.reset();
    // Bodies resting on it must notice it is gone.
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btVector3 blo, bhi;
        b->body->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
    }
}

// Brings the Bullet side up to the query shape, which must be current already. A collider in a
// compound marks its body for a rebuild when its size changed and otherwise only moves its child;
// one with its own object rebuilds or moves that object.
void PhysicsWorld::UpdateBulletCollider(ColliderEntry& e) {
    e.bulletVersion = e.transform->changeVersion();
    e.bulletStale = false;
    if (!e.hasShape) {
        RemoveOwnObject(e);
        // The rebuild leaves out children without a shape.
        if (e.body) e.body->compoundDirty = true;
        return;
    }
    float key[5];
    KeyOf(e.shape, key);
    if (e.body) {
        // An index below zero means that the collider is not in the compound yet, or had no shape
        // at the last rebuild.
        if (!e.btShape || KeyDiffers(key, e.shapeKey) || e.childIndex < 0) {
            e.body->compoundDirty = true;
            return;
        }
        // The body's pose comes from its transform, not from Bullet. When the whole object is
        // moved, both poses change alike and local stays the same, so only a child that moved
        // within its body passes the test below.
        btTransform bodyWorld = TransformPose(e.body->transform) * e.body->frame;
        btTransform local = bodyWorld.inverse() * ShapePose(e.shape);
        const btTransform& old = e.body->compound->getChildTransform(e.childIndex);
        // The distance is squared, so the limit is 0.000001 units. The absolute value of the dot
        // product is taken because q and -q are the same rotation; the limit on it is roughly
        // 0.001 radians.
        if ((old.getOrigin() - local.getOrigin()).length2() > 1e-12f ||
            std::fabs(std::fabs(old.getRotation().dot(local.getRotation())) - 1.f) > 1e-7f) {
            // The last argument puts off the compound's box, which SyncAll then recomputes once
            // for all moved children. The centre of mass and the inertia stay as the last rebuild
            // left them.
            e.body->compound->updateChildTransform(e.childIndex, local, false);
            e.body->childMoved = true;
        }
        return;
    }
    // A re-baked mesh has already lost its object in UpdateQueryShape, so the first test covers
    // it.
    bool rebuild = !e.object || (!e.isMesh && KeyDiffers(key, e.shapeKey));
    if (rebuild) {
        RemoveOwnObject(e);
        btCollisionShape* shape = nullptr;
        if (e.isMesh) {
            shape = e.mesh ? e.mesh->tree.get() : nullptr;
        } else {
            e.btShape = MakeShape(e.shape);
            shape = e.btShape.get();
            std::copy(key, key + 5, e.shapeKey);
        }
        if (!shape) return;
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(shape);
        e.object->setUserPointer(static_cast<Owner*>(&e));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Contacts with a trigger are still found, but the solver does not push on them.
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setWorldTransform(ShapePose(e.shape));
        // FilterOf reads the owner through the user pointer, so this has to follow setUserPointer.
        Filter f = FilterOf(*e.object);
        dynamics_->addCollisionObject(e.object.get(), f.group, f.mask);
    } else {
        e.object->setWorldTransform(ShapePose(e.shape));
        dynamics_->updateSingleAabb(e.object.get());
    }
}

// Each collider has two links: attached is the nearest body at or above it, and body is the same
// one only if the collider becomes part of its compound. For triggers and meshes body stays null
// while attached still serves the same-body and detectCollisions rules.
void PhysicsWorld::ResolveAttachments() {
    attachmentsDirty_ = false;
    for (auto& p : colliders_) {
        ColliderEntry& e = *p;
        BodyEntry* attached = FindBodyAbove(e.transform);
        BodyEntry* body = attached && !e.trigger && !e.isMesh ? attached : nullptr;
        // Comparing with the old attachment logs the error when the link changes, not each time
        // attachments are resolved.
        if (e.isMesh && attached && attached != e.attached) {
            Debug::LogError("MeshCollider on \"" + e.collider->gameObject()->path() +
                            "\" is static only: its Rigidbody does not move it");
        }
        if (body != e.body) {
            if (e.body) {
                std::erase(e.body->children, &e);
                e.body->compoundDirty = true;
            }
            if (body) {
                // If its own object stayed, the collider would exist twice, once static and once
                // in the body.
                RemoveOwnObject(e);
                body->children.push_back(&e);
                body->compoundDirty = true;
            }
            e.body = body;
            // The old index pointed into another compound. The stale flag is needed because the
            // transform's version may not have changed.
            e.childIndex = -1;
            e.bulletStale = true;
        }
        if (attached != e.attached) {
            e.attached = attached;
            // The same-body rule changed for its own object: file it again so pairs are re-filtered.
            if (e.object) {
                dynamics_->removeCollisionObject(e.object.get());
                Filter f = FilterOf(*e.object);
                dynamics_->addCollisionObject(e.object.get(), f.group, f.mask);
            }
        }
    }
}

// Builds the compound, mass, centre of mass and inertia from the current children, then files the
// body again. The compound is emptied first, so that replacing a child's shape leaves no pointer
// to the old one in it.
void PhysicsWorld::RebuildCompound(BodyEntry& b) {
    b.compoundDirty = false;
    b.childMoved = false;
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

    Rigidbody* rb = b.rb;
    const float mass = std::max(rb->mass_, kMinMass);
    btTransform pose = TransformPose(b.transform);
    btTransform poseInv = pose.inverse();

    struct Part {
        ColliderEntry* e;
        btTransform local; // in the transform's frame
        float volume;
    };
    std::vector<Part> parts;
    float total = 0.f;
    for (ColliderEntry* e : b.children) {
        if (e->queryStale || e->transform->changeVersion() != e->queryVersion) UpdateQueryShape(*e);
        e->childIndex = -1;
        // The loop does the work of UpdateBulletCollider for this child, so it is marked as
        // current.
        e->bulletVersion = e->transform->changeVersion();
        e->bulletStale = false;
        if (!e->hasShape) continue;
        float key[5];
        KeyOf(e->shape, key);
        if (!e->btShape || KeyDiffers(key, e->shapeKey)) {
            e->btShape = MakeShape(e->shape);
            std::copy(key, key + 5, e->shapeKey);
        }
        if (!e->btShape) continue;
        // The floor keeps total above zero whenever there is a part, so the divisions by it are
        // sound.
        float v = std::max(e->shape.Volume(), 1e-9f);
        parts.push_back({e, poseInv * ShapePose(e->shape), v});
        total += v;
    }

    // Centre of mass: by volume unless set; inertia about it, turned to its principal axes.
    btVector3 com(0, 0, 0);
    if (rb->centerOfMassSet_) {
        com = Bt(rb->centerOfMass_);
    } else if (total > 0.f) {
        // Volumes of 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
        for (auto& p : parts) com += p.local.getOrigin() * (p.volume / total);
    }
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (auto& p : parts) {
        // Mass is shared out by volume: with mass 10, volumes of 1 and 3 get 2.5 and 7.5.
        float m = mass * p.volume / total;
        btVector3 i;
        p.e->btShape->calculateLocalInertia(m, i);
        btMatrix3x3 r = p.local.getBasis();
        // Turns the part's own inertia from its local axes to the transform's axes.
        btMatrix3x3 local = r.scaled(i) * r.transpose();
        btVector3 d = p.local.getOrigin() - com;
        float d2 = d.length2();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The second term is the parallel axis theorem, for a part whose centre lies d
                // away from the common one. With m = 2 and d = (1, 0, 0) it adds nothing about x
                // and 2 about y and z.
                tensor[row][col] += local[row][col] + m * ((row == col ? d2 : 0.f) - d[row] * d[col]);
            }
        }
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    btVector3 inertia;
    if (parts.empty()) {
        // No collider: the inertia of a solid ball of radius 0.25.
        float k = 0.4f * mass * 0.0625f;
        inertia = btVector3(k, k, k);
    } else {
        // A Bullet body stores its inertia as three numbers only, so the tensor is turned until it
        // is diagonal, and axes keeps the rotation for the body's frame.
        tensor.diagonalize(axes, btScalar(1e-7), 32);
        inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        // Bullet reads an inertia of zero as infinite, and the body could then not turn about that
        // axis.
        float floor = 1e-6f * mass;
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], floor);
    }
    // The frame leads from Bullet's body space (centre of mass, principal axes) to the transform's
    // space. The rule everywhere is: Bullet pose = transform pose * frame; WriteBack applies the
    // inverse.
    b.frame = btTransform(axes, com);
    b.inertia = inertia;

    btTransform frameInv = b.frame.inverse();
    b.layers = 0;
    for (auto& p : parts) {
        p.e->childIndex = compound.getNumChildShapes();
        compound.addChildShape(frameInv * p.local, p.e->btShape.get());
        b.layers |= 1u << p.e->collider->gameObject()->layer();
    }
    compound.recalculateLocalAabb();

    btTransform world = pose * b.frame;
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    b.version = b.transform->changeVersion();
    b.settingsDirty = true;
    ApplySettings(b);
    // File the body again so that its pairs are filtered with its new colliders.
    RemoveBodyFromWorld(b);
    // FilterOf reads b.layers on the way, so the layers must have been gathered before this.
    AddBodyToWorld(b);
    // The constraints hold frames relative to the old centre of mass and axes. SyncJoints makes
    // them again from the current poses.
    DestroyJointsOf(&b);
}

// Copies the component's settings to the Bullet body. It needs the inertia and the compound's box
// from RebuildCompound.
void PhysicsWorld::ApplySettings(BodyEntry& b) {
    b.settingsDirty = false;
    Rigidbody* rb = b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb->isKinematic_;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // setMassProps marks a massless body static: the flags are set after it.
    if (kinematic) {
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is never put to sleep.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(std::max(rb->mass_, kMinMass), b.inertia);
        body.setCollisionFlags(flags);
        // Bullet's plain state setter, which activate uses, will not leave DISABLE_DEACTIVATION,
        // so the state is forced when a body becomes dynamic again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (rb->useGravity_ && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // setGravity turns the acceleration into a force with the mass of the moment, so it comes
        // after setMassProps.
        body.setGravity(dynamics_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    int c = rb->constraints_;
    // A factor of 0 takes away all response to forces and impulses along that axis, 1 leaves it
    // whole.
    body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
    // Bullet's own continuous detection skips compound shapes (all our bodies): SweepFastBodies does it.
    b.sweepRadius = 0.f;
    if (rb->ccd_ == CollisionDetectionMode::Continuous && !b.children.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // The sweeping ball has a diameter of 0.8 times the body's smallest side, so it stays
        // inside that side: 0.2 gives a radius of 0.08. A radius of zero marks a body that is not
        // swept.
        b.sweepRadius = std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f) * 0.4f;
    }
    body.updateInertiaTensor();
    if (b.inWorld && kinematic != b.kinematicInWorld) {
        RemoveBodyFromWorld(b);
        AddBodyToWorld(b);
    }
}

void PhysicsWorld::AddBodyToWorld(BodyEntry& b) {
    if (b.inWorld) return;
    Filter f = FilterOf(*b.body);
    dynamics_->addRigidBody(b.body.get(), f.group, f.mask);
    if (b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    // Remembers how the body was filed, so that ApplySettings can tell when it has switched
    // between kinematic and dynamic.
    b.kinematicInWorld = b.rb->isKinematic_;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Puts the body where its changed transform is. Both poses are set, so Bullet does not read the
// jump as motion. A dynamic body keeps its velocity and is woken.
void PhysicsWorld::TeleportBody(BodyEntry& b) {
    btTransform world = TransformPose(b.transform) * b.frame;
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    b.version = b.transform->changeVersion();
    if (b.rb->isKinematic_) {
        b.teleported = true;
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->activate(true);
    }
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
}

// The order matters. Collider updates read the query shapes and need to know whether the collider
// belongs to a body; they mark compounds that the body loop then rebuilds; rebuilding files bodies
// again and destroys joints, so joints come last.
void PhysicsWorld::SyncAll() {
    SyncQueries();
    if (attachmentsDirty_) ResolveAttachments();
    // The broad phase filters pairs by layer: a changed matrix or layer files the objects concerned again.
    const PhysicsSettings& settings = PhysicsSettings::Get();
    // The whole matrix is compared with the one last used for filing, so an edit is found however
    // it was made.
    bool refileAll = settings.collides != filteredMatrix_;
    filteredMatrix_ = settings.collides;
    refile_.clear();
    for (auto& p : colliders_) {
        ColliderEntry& e = *p;
        int layer = e.collider->gameObject()->layer();
        bool relayered = layer != e.layer;
        if (relayered) {
            e.layer = layer;
            if (e.body) e.body->layersDirty = true;
        }
        if (e.bulletStale || e.transform->changeVersion() != e.bulletVersion) UpdateBulletCollider(e);
        if (relayered && e.object) refile_.push_back(e.object.get()); // after the update, which may replace it
    }
    for (auto& p : bodies_) {
        BodyEntry& b = *p;
        // A rebuild already covers settings, pose and moved children, so the other branch is
        // needed only without one.
        if (b.compoundDirty) {
            RebuildCompound(b);
        } else {
            if (b.settingsDirty) ApplySettings(b);
            if (b.transform->changeVersion() != b.version) TeleportBody(b);
            if (b.childMoved) {
                b.childMoved = false;
                b.compound->recalculateLocalAabb();
                if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
            }
        }
        if (b.layersDirty) {
            b.layersDirty = false;
            std::uint32_t before = b.layers;
            b.layers = 0;
            for (ColliderEntry* e : b.children) b.layers |= 1u << e->layer;
            // Only a changed union needs filing. If one of two children on layer 3 moves to 5, the
            // union goes from 8 to 40 and the body is filed again; with a third child already on 5
            // it stays 40.
            if (b.layers != before && b.inWorld) refile_.push_back(b.body.get());
        }
    }
    if (refileAll) {
        // The list is cleared first so that no object is filed twice.
        refile_.clear();
        btCollisionObjectArray& all = dynamics_->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) refile_.push_back(all[i]);
    }
    RefilePairs();
    SyncJoints();
}

void PhysicsWorld::RefilePairs() {
    // A new proxy meets every proxy it overlaps at once, through the broad-phase filter: the pairs are those the
    // layers allow now. Pairs that were dropped go with their contact points; the next step finds the points
    // of the pairs that stay.
    for (btCollisionObject* o : refile_) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // An object outside the world has no proxy; it gets its masks when it is added.
        if (!proxy) continue;
        Filter f = FilterOf(*o);
        proxy->m_collisionFilterGroup = f.group; // the new proxy takes these over
        proxy->m_collisionFilterMask = f.mask;
        dynamics_->refreshBroadphaseProxy(o);
    }
    refile_.clear();
}

// ---- the step -----------------------------------------------------------------------------------------------

void PhysicsWorld::ApplyForces(BodyEntry& b, float dt) {
    btRigidBody& body = *b.body;
    Rigidbody* rb = b.rb;
    // A pending move is given as a transform pose, hence the frame. It is used once and then
    // forgotten.
    if (b.hasMove) {
        b.hasMove = false;
        btTransform target = btTransform(Bt(b.moveRotation), Bt(b.movePosition)) * b.frame;
        if (rb->isKinematic_) {
            // The interpolation pose stays where it was: the step derives the body's velocity from the move.
            body.setWorldTransform(target);
            b.moved = true;
        } else {
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
    }
    if (rb->isKinematic_) {
        // What was gathered is thrown away, so that it does not strike later when the body becomes
        // dynamic.
        b.force = b.torque = b.impulse = b.angularImpulse = b.deltaV = b.deltaW = btVector3(0, 0, 0);
        b.accel = b.angularAccel = btVector3(0, 0, 0);
        return;
    }
    body.setDamping(DampingOf(rb->drag_, dt), DampingOf(rb->angularDrag_, dt));
    // Accelerations act regardless of mass, so they become a change of velocity: 10 over a step of
    // 0.02 adds 0.2.
    btVector3 dv = b.deltaV + b.accel * dt, dw = b.deltaW + b.angularAccel * dt;
    bool any = !b.force.isZero() || !b.torque.isZero() || !b.impulse.isZero() || !b.angularImpulse.isZero() ||
               !dv.isZero() || !dw.isZero();
    // Without this test every body would be woken at each step and none could sleep.
    if (any) {
        body.activate(true);
        body.applyCentralForce(b.force);
        body.applyTorque(b.torque);
        body.applyCentralImpulse(b.impulse);
        body.applyTorqueImpulse(b.angularImpulse);
        // Setting a velocity bypasses Bullet's factors, so frozen axes are masked here by hand.
        body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
    }
    b.force = b.torque = b.impulse = b.angularImpulse = b.deltaV = b.deltaW = btVector3(0, 0, 0);
    b.accel = b.angularAccel = btVector3(0, 0, 0);
}

// Sync and forces come before the simulation; the sweep corrects its result before the poses reach
// the transforms. Messages about joints and contacts go out last, so that their receivers see the
// new poses.
void PhysicsWorld::Step(float dt) {
    // Zero, negative and NaN steps all end here.
    if (!(dt > 0.f)) return;
    stepDt_ = dt;
    if (gravityDirty_) {
        gravityDirty_ = false;
        dynamics_->setGravity(Bt(PhysicsSettings::Get().gravity));
        for (auto& b : bodies_) b->settingsDirty = true;
    }
    SyncAll();
    for (auto& b : bodies_) if (b->inWorld) ApplyForces(*b, dt);
    // Read after ApplyForces, so that a requested move of the body does not count as travel.
    for (auto& b : bodies_) if (b->sweepRadius > 0.f) b->sweepFrom = b->body->getWorldTransform().getOrigin();
    gathered_ = false;
    current_.clear();
    // With no substeps allowed, Bullet takes exactly one step of dt and keeps no time over for the
    // next call.
    dynamics_->stepSimulation(dt, 0, dt);
    SweepFastBodies();
    WriteBack();
    for (auto& b : bodies_) b->teleported = false;
    // Joints that broke this step go, as the classic engines remove them.
    for (CharacterJoint* j : std::vector<CharacterJoint*>(joints_)) {
        // Bullet disables a constraint whose impulse passed its breaking threshold.
        if (j->constraint_ && !j->constraint_->isEnabled()) {
            DestroyJoint(j);
            // Keeps SyncJoints from building the joint again before it is gone.
            j->broken_ = true;
            j->gameObject()->SendMessage("OnJointBreak", MessageArg(j->breakForce));
            Destroy(j);
        }
    }
    if (gathered_) DeliverContacts();
}

// Looks back along the path of each fast body after the simulation and returns it to the first
// solid surface it would have passed through. A body with sweep radius 0.08 at speed 50 travels 1
// unit in a step of 0.02, so it is checked.
void PhysicsWorld::SweepFastBodies() {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    for (auto& p : bodies_) {
        BodyEntry& b = *p;
        if (b.sweepRadius <= 0.f || !b.inWorld || b.rb->isKinematic_ || !b.rb->detectCollisions_) continue;
        btVector3 to = b.body->getWorldTransform().getOrigin();
        btVector3 move = to - b.sweepFrom;
        float travel = move.length();
        if (travel <= b.sweepRadius) continue; // slow enough for the discrete step
        Vector3 from = V3(b.sweepFrom), dir = V3(move / travel);
        // Starts at the full distance and shrinks with each hit, so later colliders only count if
        // they are nearer.
        float best = travel;
        Vector3 normal;
        bool hit = false;
        // The ball meets the first solid collider in its way (queries see every collider where it was).
        VisitRay(from, dir, travel, b.sweepRadius, [&](ColliderEntry& e) {
            // Triggers do not stop a body, and neither do its own parts or the colliders attached
            // to it.
            if (!e.hasShape || e.trigger || e.body == &b || e.attached == &b) return;
            if (!settings.MasksCollide(1u << e.layer, b.layers)) return;
            SurfaceHit h;
            if (SphereSweepShape(e.shape, from, b.sweepRadius, dir, best, h) == Sweep::Hit && h.distance < best) {
                best = h.distance;
                normal = h.normal;
                hit = true;
            }
        });
        if (!hit) continue;
        btTransform pose = b.body->getWorldTransform();
        pose.setOrigin(Bt(from + dir * best));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        // The motion into the surface stops; the contact takes over at the next step.
        btVector3 n = Bt(normal);
        btVector3 v = b.body->getLinearVelocity();
        float into = v.dot(n);
        // Only the part against the normal is removed, so the body slides on: (5, -30, 0) on a
        // floor with normal (0, 1, 0) becomes (5, 0, 0).
        if (into < 0.f) b.body->setLinearVelocity(v - n * into);
    }
}

void PhysicsWorld::WriteBack() {
    std::vector<std::pair<int, BodyEntry*>> moving;
    for (auto& p : bodies_) {
        BodyEntry& b = *p;
        if (!b.inWorld) continue;
        // Sleeping bodies are left out, so their transforms are not written and their versions
        // stay put.
        bool dynamic = !b.rb->isKinematic_ && b.body->isActive();
        if (dynamic || b.moved) moving.emplace_back(Depth(b.transform), &b);
    }
    // Parents first, so that a child's world pose is written after its parent has moved.
    std::stable_sort(moving.begin(), moving.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, b] : moving) {
        // Undoes the frame, since the transform's origin is not the centre of mass.
        btTransform pose = b->body->getWorldTransform() * b->frame.inverse();
        b->transform->SetPositionAndRotation(V3(pose.getOrigin()), Q(pose.getRotation()));
        if (!b->rb->isKinematic_) {
            btVector3 w = b->body->getAngularVelocity();
            float limit = b->rb->maxAngularVelocity_;
            // Scales the whole vector, which keeps the axis of rotation: with a limit of 7, a
            // speed of 14 is halved.
            if (w.length2() > limit * limit) b->body->setAngularVelocity(w * (limit / w.length()));
        } else {
            // A kinematic move ends where it was told to: it does not drift on.
            b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        }
        b->moved = false;
    }
    // Writing a parent also changes the versions of the bodies below it, so they are recorded only
    // after every pose is written. Otherwise the next SyncAll would take the step's own results
    // for teleports.
    for (auto& [depth, b] : moving) b->version = b->transform->changeVersion();
}

// ---- joints -------------------------------------------------------------------------------------------------

void PhysicsWorld::DestroyJoint(CharacterJoint* j) {
    if (!j->constraint_) return;
    // The world holds a raw pointer, so the constraint leaves it before being deleted. The null
    // afterwards lets SyncJoints build it again.
    dynamics_->removeConstraint(j->constraint_);
    delete j->constraint_;
    j->constraint_ = nullptr;
}

// A body may be either end of a joint, so both are compared. DestroyJoint leaves joints_ itself
// unchanged, which allows the loop.
void PhysicsWorld::DestroyJointsOf(BodyEntry* b) {
    for (CharacterJoint* j : joints_) {
        if (!j->constraint_) continue;
        if (&j->constraint_->getRigidBodyA() == b->body.get() || &j->constraint_->getRigidBodyB() == b->body.get()) {
            DestroyJoint(j);
        }
    }
}

// Makes the constraints that are missing. A joint whose bodies are not both in the world is passed
// over and tried again at the next sync. Both frames come from one world frame, so the pose at
// this moment is the zero from which the limits are measured.
void PhysicsWorld::SyncJoints() {
    for (CharacterJoint* j : joints_) {
        if (j->constraint_ || j->broken_) continue;
        Rigidbody* own = j->GetComponent<Rigidbody>();
        if (!own || !own->entry_ || !own->entry_->inWorld) continue;
        Rigidbody* other = j->connectedBody.get();
        if (j->connectedBody.block() && !other) continue; // its body is gone: the joint waits
        if (other && (!other->entry_ || !other->entry_->inWorld || other == own)) continue;

        Transform* t = j->transform();
        Quaternion rot = t->rotation();
        btVector3 twist = Bt(Vector3::Normalize(rot * j->axis));
        btVector3 swing = Bt(rot * j->swingAxis);
        if (twist.isZero()) twist = btVector3(1, 0, 0);
        // Removes the part of swing along twist, since the axes must be at right angles: twist (1,
        // 0, 0) and swing (1, 1, 0) leave (0, 1, 0). If the two are parallel nothing is left, and
        // any perpendicular direction is taken.
        swing -= twist * twist.dot(swing);
        if (swing.length2() < 1e-10f) {
            btVector3 q;
            btPlaneSpace1(twist, swing, q);
        }
        swing.normalize();
        btVector3 third = twist.cross(swing);
        // The constructor takes rows, so the three axes end up as columns: x is twist, y is swing,
        // z is the third.
        btMatrix3x3 basis(twist.x(), swing.x(), third.x(), twist.y(), swing.y(), third.y(), twist.z(), swing.z(), third.z());
        btTransform jointWorld(basis, Bt(t->TransformPoint(j->anchor)));

        btRigidBody& self = *own->entry_->body;
        btTransform frameSelf = self.getWorldTransform().inverse() * jointWorld;
        btGeneric6DofSpring2Constraint* c;
        if (other) {
            btRigidBody& parent = *other->entry_->body;
            btTransform frameParent = parent.getWorldTransform().inverse() * jointWorld;
            // The connected body goes in first and the joint's own second, so angles are those of
            // the child against its parent.
            c = new btGeneric6DofSpring2Constraint(parent, self, frameParent, frameSelf, RO_XYZ);
        } else {
            // Without a connected body the joint is fixed to the world.
            c = new btGeneric6DofSpring2Constraint(self, frameSelf, RO_XYZ);
        }
        auto rad = [](float deg) { return deg * 3.14159265358979f / 180.f; };
        float lo = j->lowTwistLimit.limit, hi = j->highTwistLimit.limit;
        if (lo > hi) std::swap(lo, hi);
        // The middle Euler angle must stay short of a right angle.
        float s1 = std::min(std::fabs(j->swing1Limit.limit), 85.f), s2 = std::min(std::fabs(j->swing2Limit.limit), 177.f);
        // Equal lower and upper limits lock the three linear axes, which pins the anchor.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        // This constraint reads its angles turned the other way (a right-handed turn of the child about the twist
        // axis is a negative angle to it), so the twist limits go in mirrored; the swing limits are symmetric.
        c->setAngularLowerLimit(btVector3(-rad(std::min(hi, 177.f)), -rad(s1), -rad(s2)));
        // Twist limits of -20 and 70 become -70 and 20. The cap at 177 degrees keeps the angle
        // from wrapping round at 180.
        c->setAngularUpperLimit(btVector3(-rad(std::max(lo, -177.f)), rad(s1), rad(s2)));
        // Indices 3 to 5 are the angular axes. The twist axis takes one bounce for both of its
        // ends, so the two values are averaged.
        c->setBounce(3, std::clamp(0.5f * (j->lowTwistLimit.bounciness + j->highTwistLimit.bounciness), 0.f, 1.f));
        c->setBounce(4, std::clamp(j->swing1Limit.bounciness, 0.f, 1.f));
        c->setBounce(5, std::clamp(j->swing2Limit.bounciness, 0.f, 1.f));
        float breakAt = std::min(j->breakForce, j->breakTorque);
        // Bullet compares an impulse, so the force is multiplied by the step: 500 at 0.02 gives
        // 10. There is one threshold per constraint, so the smaller of force and torque counts. An
        // infinite value leaves the joint unbreakable.
        if (std::isfinite(breakAt)) c->setBreakingImpulseThreshold(std::max(breakAt, 0.f) * stepDt_);
        // Ragdoll limits and anchors are firm: most of an overshoot is corrected in the next step.
        for (int axis = 0; axis < 6; ++axis) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.f, axis);
        }
        c->setOverrideNumSolverIterations(20);
        // The second argument turns off collisions between the two linked bodies.
        dynamics_->addConstraint(c, !j->enableCollision);
        j->constraint_ = c;
    }
}

} // namespace dg::phys
