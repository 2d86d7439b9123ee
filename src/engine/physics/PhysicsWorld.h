#pragma once
// Engine-internal: the one physics world of the loaded scenes. Components register here on enable; the world
// keeps a Bullet dynamics world for the step and contacts, and a tree of collider bounds for the queries.
// Game code uses Physics, Collider, Rigidbody and CharacterJoint, never this header.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shapes.h"

namespace dg {
class Collider;
class MeshCollider;
class Rigidbody;
class CharacterJoint;
class Transform;
} // namespace dg

namespace dg::phys {

// Queries reach at most this far, so that an infinite distance stays finite inside the tree.
constexpr float kMaxQueryDistance = 1.0e6f;
// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.005f;

struct BodyEntry;

// The user pointer of every Bullet object: a collider with its own object, or a body.
struct Owner {
    bool isBody = false;
};

struct ColliderEntry : Owner {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    std::uint32_t queryVersion = 0; // the transform version the query shape was read at
    std::uint32_t bulletVersion = 0; // ... and the Bullet side
    bool queryStale = true;
    bool bulletStale = true;
    WorldShape shape;
    bool hasShape = false;
    std::unique_ptr<MeshData> mesh;
    btDbvtNode* leaf = nullptr;
    BodyEntry* body = nullptr;     // the body whose compound holds this collider
    BodyEntry* attached = nullptr; // the attached body (triggers and meshes too), null when static
    std::unique_ptr<btCollisionObject> object; // own object: static colliders, triggers, mesh colliders
    std::unique_ptr<btCollisionShape> btShape;
    float shapeKey[5] = {};        // the dimensions btShape was made with
    int childIndex = -1;           // index in the body's compound
    int layer = 0;
    bool trigger = false;
    bool isMesh = false;
};

struct BodyEntry : Owner {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    std::uint32_t version = 0;
    bool stale = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children; // in compound order
    btTransform frame = btTransform::getIdentity(); // centre of mass and principal axes in the transform's frame
    bool compoundDirty = true;
    bool settingsDirty = true;
    bool kinematicInWorld = false;
    bool inWorld = false;
    bool teleported = false;  // moved by its transform this step (kinematic: pushes nothing)
    bool moved = false;       // a kinematic move was applied this step: write the transform back
    bool childMoved = false;  // a compound child was re-posed: the body's bounds need refreshing
    bool layersDirty = true;
    btVector3 inertia{0, 0, 0};
    float sweepRadius = 0.f;  // continuous bodies: the ball swept along each step's motion
    btVector3 sweepFrom{0, 0, 0};
    bool hasMove = false;     // a MovePosition/MoveRotation target for the next step
    Vector3 movePosition;
    Quaternion moveRotation;
    std::uint32_t layers = 0; // union of the children's layers
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    btVector3 impulse{0, 0, 0}, angularImpulse{0, 0, 0};
    btVector3 deltaV{0, 0, 0}, deltaW{0, 0, 0};
    btVector3 accel{0, 0, 0}, angularAccel{0, 0, 0};
};

// One touching pair of colliders after a step.
struct PairContact {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> points; // from a's side
    Vector3 relativeVelocity;         // b's velocity minus a's
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    void Register(CharacterJoint* j);
    void Unregister(CharacterJoint* j);

    // Brings every query shape up to date with the transforms (before each query).
    void SyncQueries();
    // Brings the Bullet world up to date too (before each step).
    void SyncAll();
    // One fixed step: sync, forces, Bullet, transforms, contacts.
    void Step(float dt);
    void Reset();

    void SetGravity(Vector3 g);

    // Query visitors: f(ColliderEntry&) for every collider whose bounds the ray (grown by radius) or box meets.
    template <class F> void VisitRay(Vector3 origin, Vector3 dir, float maxDistance, float radius, F&& f);
    template <class F> void VisitBox(const Bounds& box, F&& f);

    // Internal hooks of the Bullet subclasses.
    bool MayPair(const Owner* a, const Owner* b) const;
    bool LayersAllow(const Owner* a, const Owner* b) const;
    // The broad-phase masks of an object: its layers, and every layer that collides with one of them.
    struct Filter {
        int group, mask;
    };
    Filter FilterOf(const btCollisionObject& o) const;
    void OnNarrowphaseDone(); // contacts are gathered and non-responding points dropped here

    btDiscreteDynamicsWorld* dynamics() { return dynamics_.get(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    PhysicsWorld();
    void EnsureSystems();
    void SyncCollider(ColliderEntry& e, bool bullet);
    void UpdateQueryShape(ColliderEntry& e);
    void UpdateBulletCollider(ColliderEntry& e);
    void RemoveOwnObject(ColliderEntry& e);
    void ResolveAttachments();
    void RebuildCompound(BodyEntry& b);
    void ApplySettings(BodyEntry& b);
    void AddBodyToWorld(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    void TeleportBody(BodyEntry& b);
    void ApplyForces(BodyEntry& b, float dt);
    void WriteBack();
    void SweepFastBodies();
    void SyncJoints();
    void DestroyJoint(CharacterJoint* j);
    void DestroyJointsOf(BodyEntry* b);
    void DropPairsOf(const Collider* c);
    void RefilePairs(); // files refile_ again in the broad phase
    void DeliverContacts();
    BodyEntry* FindBodyAbove(Transform* t) const;
    btTransform TransformPose(const Transform* t) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    btDbvt tree_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const Transform*, BodyEntry*> bodyByTransform_;
    std::vector<CharacterJoint*> joints_;
    bool attachmentsDirty_ = false;
    bool systemsAdded_ = false;
    bool gravityDirty_ = true;
    float stepDt_ = 0.02f;
    float dampingDt_ = -1.f;

    // Contacts of the last two steps by collider pair (instance ids, smaller first), in a fixed order.
    using PairKey = std::pair<std::int64_t, std::int64_t>;
    std::map<std::pair<PairKey, bool>, PairContact> current_, previous_;
    bool gathered_ = false;
    // The layer matrix the broad phase last filtered with, and the objects to file again at the next sync.
    std::array<std::uint32_t, 32> filteredMatrix_{};
    std::vector<btCollisionObject*> refile_;
};

// A mesh collider's triangles in world space, with their tree (null when it has no valid triangle).
std::unique_ptr<MeshData> BakeWorldMesh(const MeshCollider& m);

// ---- query traversal ---------------------------------------------------------------------------------------

namespace detail {
template <class F>
struct LeafVisitor : btDbvt::ICollide {
    F* f;
    void Process(const btDbvtNode* leaf) override { (*f)(*static_cast<ColliderEntry*>(leaf->data)); }
};
} // namespace detail

template <class F>
void PhysicsWorld::VisitRay(Vector3 origin, Vector3 dir, float maxDistance, float radius, F&& f) {
    if (!tree_.m_root) return;
    btVector3 from(origin.x, origin.y, origin.z);
    btVector3 to = from + btVector3(dir.x, dir.y, dir.z) * maxDistance;
    btVector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
    unsigned int signs[3] = {inv[0] < 0.0, inv[1] < 0.0, inv[2] < 0.0};
    detail::LeafVisitor<std::remove_reference_t<F>> v;
    v.f = &f;
    btVector3 grow(radius, radius, radius);
    tree_.rayTestInternal(tree_.m_root, from, to, inv, signs, maxDistance, -grow, grow, stack_, v);
}

template <class F>
void PhysicsWorld::VisitBox(const Bounds& box, F&& f) {
    if (!tree_.m_root) return;
    Vector3 lo = box.min(), hi = box.max();
    btDbvtVolume vol = btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    detail::LeafVisitor<std::remove_reference_t<F>> v;
    v.f = &f;
    tree_.collideTV(tree_.m_root, vol, v);
}

} // namespace dg::phys
