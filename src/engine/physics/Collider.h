#pragma once
// Colliders: a shape on an object that queries find and bodies bump into. A collider belongs to the nearest
// Rigidbody on its object or above it (its attached body) and moves with it; without one it is static and
// follows its transform. Triggers report overlaps (OnTrigger*) and push nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

namespace dg {

class Fields;

class Rigidbody;
namespace phys {
struct WorldShape;
struct ColliderEntry;
class PhysicsWorld;
} // namespace phys

class Collider : public Component {
public:
    static void Describe(Fields& f);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool on);
    // The body this collider moves with: the nearest active Rigidbody on this object or above it.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider, from its transform as it is now.
    Bounds bounds() const;
    // The nearest point of the collider to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    // A ray against this collider alone (whatever its layer; a ray starting inside does not hit).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The collider's surface as world-space triangles (navigation mesh baking). Front faces point outward.
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const;
    // Engine-internal: the shape in world space from the transform as it is now; false when it has none.
    virtual bool ComputeWorldShape(phys::WorldShape& out) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    void ShapeChanged(); // a field setter changed the shape: the physics world re-reads it
    bool isTrigger_ = false;

private:
    friend class phys::PhysicsWorld;
    phys::ColliderEntry* entry_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Fields& f);
    Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
    Vector3 size() const { return size_; }
    void set_size(Vector3 s) { size_ = s; ShapeChanged(); }
    bool ComputeWorldShape(phys::WorldShape& out) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
public:
    static void Describe(Fields& f);
    Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; ShapeChanged(); }
    bool ComputeWorldShape(phys::WorldShape& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(Fields& f);
    Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; ShapeChanged(); }
    // Full height including both caps; a height below twice the radius makes a sphere.
    float height() const { return height_; }
    void set_height(float h) { height_ = h; ShapeChanged(); }
    // The axis the capsule lies along: 0 x, 1 y, 2 z (values outside 0..2 read as y).
    int direction() const { return direction_; }
    void set_direction(int d) { direction_ = d; ShapeChanged(); }
    bool ComputeWorldShape(phys::WorldShape& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace dg
