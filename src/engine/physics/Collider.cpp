/*
 * Turns a collider's fields and its transform into a world-space shape, and answers bounds,
 * closest-point, ray and triangle requests from it. Each primitive supplies ComputeWorldShape, and
 * the shared Collider methods call it afresh on each request, so they follow the transform without
 * waiting for a physics step. The physics world is told separately, through registration and
 * ShapeChanged, and entry_ marks a collider it holds.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"

namespace dg {

void Collider::Describe(Fields& f) { f.Field("isTrigger", &Collider::isTrigger_); }

// The derived Describe functions call the base one first, so isTrigger is listed for them too.
// Fields are bound by member pointer, so a write through one runs no setter and makes no
// ShapeChanged call.
void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("center", &BoxCollider::center_);
    f.Field("size",   &BoxCollider::size_);
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("center", &SphereCollider::center_);
    f.Field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("center",    &CapsuleCollider::center_);
    f.Field("radius",    &CapsuleCollider::radius_);
    f.Field("height",    &CapsuleCollider::height_);
    f.Field("direction", &CapsuleCollider::direction_);
}

DG_REGISTER_COMPONENT(BoxCollider);
DG_REGISTER_COMPONENT(SphereCollider);
DG_REGISTER_COMPONENT(CapsuleCollider);

namespace {

float AbsMax(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// A shape's queries need a mesh tree; a collider not in the world bakes a temporary one.
struct ShapeWithMesh {
    phys::WorldShape shape;
    // Owns the baked mesh that shape.mesh points to, so this object must outlive any query on the
    // shape.
    std::unique_ptr<phys::MeshData> temp;
    bool ok = false;
    explicit ShapeWithMesh(const Collider& c) {
        ok = c.ComputeWorldShape(shape);
        if (ok && shape.kind == phys::WorldShape::Kind::Mesh && !shape.mesh) {
            // The cast relies on the Mesh kind coming only from a MeshCollider. If nothing is
            // baked, ok turns false and callers take their no-shape path.
            temp = phys::BakeWorldMesh(static_cast<const MeshCollider&>(c));
            shape.mesh = temp.get();
            ok = shape.mesh != nullptr;
        }
    }
};

// Splits the quad along its a-c diagonal and keeps the corner order, so the caller's order decides
// which way both triangles face. Indices start at the current vertex count, so earlier geometry in
// the arrays stays valid.
void AddQuad(std::vector<Vector3>& v, std::vector<int>& t, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A sphere-swept segment as a coarse closed surface: rings of eight around the axis, caps of two rings.
void AppendCapsule(const phys::WorldShape& s, std::vector<Vector3>& v, std::vector<int>& t) {
    constexpr int kSides = 8;
    constexpr float kPi = 3.14159265358979f;
    Vector3 up = Vector3::Normalize(s.p1 - s.p0);
    // Coinciding ends, as in a sphere, give no direction, so the shape's own up axis stands in.
    if (up.sqrMagnitude() == 0.f) up = s.rotation * Vector3::up();
    // Crossing with world up would give almost nothing for a nearly vertical axis, so from |up.y|
    // = 0.9 on, world right is used.
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Normalize(Vector3::Cross(up, Vector3::up()))
                                           : Vector3::Normalize(Vector3::Cross(up, Vector3::right()));
    Vector3 side2 = Vector3::Cross(up, side);
    // Rings from the bottom pole to the top pole; latitude angles for the lower and upper caps.
    const float lats[] = {-kPi / 2, -kPi / 4, 0.f, 0.f, kPi / 4, kPi / 2};
    int base = static_cast<int>(v.size());
    for (int r = 0; r < 6; ++r) {
        Vector3 c = r < 3 ? s.p0 : s.p1;
        for (int k = 0; k < kSides; ++k) {
            float a = 2.f * kPi * k / kSides;
            Vector3 radial = side * std::cos(a) + side2 * std::sin(a);
            v.push_back(c + (radial * std::cos(lats[r]) + up * std::sin(lats[r])) * s.radius);
        }
    }
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < kSides; ++k) {
            // The modulo closes each ring: side 7 joins side 0. Going around by increasing angle
            // and then up a ring makes the triangles face outward, as the box faces do.
            int a = base + r * kSides + k, b = base + r * kSides + (k + 1) % kSides;
            int c = b + kSides, d = a + kSides;
            t.insert(t.end(), {a, b, c, a, c, d});
        }
    }
}

} // namespace

// The derived part is already destroyed here, so nothing reached from this call may use
// ComputeWorldShape on the collider.
Collider::~Collider() {
    if (entry_) phys::PhysicsWorld::Get().Unregister(this);
}

void Collider::OnEnable() { phys::PhysicsWorld::Get().Register(this); }
void Collider::OnDisable() { phys::PhysicsWorld::Get().Unregister(this); }

void Collider::set_isTrigger(bool on) {
    if (on == isTrigger_) return;
    // The flag changes before the collider is registered again, so registration reads the new
    // value.
    isTrigger_ = on;
    // A trigger lives outside its body's compound: the world files it again.
    if (entry_) {
        phys::PhysicsWorld::Get().Unregister(this);
        phys::PhysicsWorld::Get().Register(this);
    }
}

void Collider::ShapeChanged() {
    if (entry_) phys::PhysicsWorld::Get().ShapeChanged(this);
}

// Climbs from the collider's own object to the root and returns the first living, enabled body.
// Inactive objects are passed over and do not end the search.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        for (auto& c : g->components()) {
            if (!c->IsAlive()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    phys::WorldShape s;
    if (!ComputeWorldShape(s)) return Bounds(transform()->position(), Vector3());
    if (s.kind == phys::WorldShape::Kind::Mesh) {
        auto* m = static_cast<const MeshCollider*>(this);
        const Matrix4x4& w = transform()->localToWorldMatrix();
        // The box starts at a real vertex, because starting at the origin would stretch it to a
        // point the mesh may not reach. With no vertices it is an empty box at the transform's
        // origin.
        Bounds b(w.MultiplyPoint3x4(m->vertices().empty() ? Vector3() : m->vertices()[0]), Vector3());
        for (Vector3 p : m->vertices()) b.Encapsulate(w.MultiplyPoint3x4(p));
        return b;
    }
    return s.ComputeBounds();
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    ShapeWithMesh s(*this);
    // Without a usable shape the query point comes back unchanged, which a caller cannot tell from
    // a point inside.
    return s.ok ? phys::ClosestPointOnShape(s.shape, p) : p;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    ShapeWithMesh s(*this);
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    // An infinite distance passes and is cut to kMaxQueryDistance below; hit is written only on
    // success.
    if (!s.ok || ray.direction.sqrMagnitude() == 0.f || !(maxDistance >= 0.f)) return false;
    phys::SurfaceHit h;
    if (!phys::RayShape(s.shape, ray.origin, ray.direction, std::min(maxDistance, phys::kMaxQueryDistance), h)) return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

void Collider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& t) const {
    phys::WorldShape s;
    if (!ComputeWorldShape(s)) return;
    switch (s.kind) {
    case phys::WorldShape::Kind::Box: {
        Vector3 c[8];
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
            // (binary 101) is therefore +x, -y, +z.
            Vector3 l((i & 1) ? s.half.x : -s.half.x, (i & 2) ? s.half.y : -s.half.y, (i & 4) ? s.half.z : -s.half.z);
            c[i] = s.center + s.axes[0] * l.x + s.axes[1] * l.y + s.axes[2] * l.z;
        }
        // Each face wound so that Cross(b - a, c - a) points out of the box.
        AddQuad(v, t, c[2], c[6], c[7], c[3]); // +y
        AddQuad(v, t, c[0], c[1], c[5], c[4]); // -y
        AddQuad(v, t, c[1], c[3], c[7], c[5]); // +x
        AddQuad(v, t, c[0], c[4], c[6], c[2]); // -x
        AddQuad(v, t, c[4], c[5], c[7], c[6]); // +z
        AddQuad(v, t, c[0], c[2], c[3], c[1]); // -z
        break;
    }
    case phys::WorldShape::Kind::Sphere: {
        // A sphere is drawn as a capsule whose two ends meet at the centre.
        phys::WorldShape cap = s;
        cap.p0 = cap.p1 = s.center;
        AppendCapsule(cap, v, t);
        break;
    }
    case phys::WorldShape::Kind::Capsule: AppendCapsule(s, v, t); break;
    default: break;
    }
}

// ---- shapes of the primitives ------------------------------------------------------------------------------

namespace {
// The axes come from the rotation alone and carry no scale, so each caller must scale its own
// sizes.
void Frame(const Transform* tr, Vector3 center, phys::WorldShape& out) {
    out.center = tr->TransformPoint(center);
    out.rotation = tr->rotation();
    out.axes[0] = out.rotation * Vector3::right();
    out.axes[1] = out.rotation * Vector3::up();
    out.axes[2] = out.rotation * Vector3::forward();
}
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

bool BoxCollider::ComputeWorldShape(phys::WorldShape& out) const {
    Vector3 s = transform()->lossyScale();
    out.kind = phys::WorldShape::Kind::Box;
    Frame(transform(), center_, out);
    // Absolute values keep the half sizes positive under mirrored scale: size 2 at scale -3 gives
    // 3.
    out.half = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
    return Finite(out.center) && Finite(out.half);
}

bool SphereCollider::ComputeWorldShape(phys::WorldShape& out) const {
    Vector3 s = transform()->lossyScale();
    out.kind = phys::WorldShape::Kind::Sphere;
    Frame(transform(), center_, out);
    // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at scale
    // (1, 2, -3) becomes 1.5.
    out.radius = std::fabs(radius_) * AbsMax(s.x, AbsMax(s.y, s.z));
    return Finite(out.center) && std::isfinite(out.radius);
}

bool CapsuleCollider::ComputeWorldShape(phys::WorldShape& out) const {
    Vector3 s = transform()->lossyScale();
    int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    out.kind = phys::WorldShape::Kind::Capsule;
    Frame(transform(), center_, out);
    out.axis = axis;
    // The radius grows with the larger scale of the two axes across the capsule, the height with
    // the scale along it. Radius 0.5 and height 2 on y at scale (2, 3, 1) give radius 1, height 6
    // and halfHeight 3 - 1 = 2.
    float across = axis == 0 ? AbsMax(s.y, s.z) : axis == 1 ? AbsMax(s.x, s.z) : AbsMax(s.x, s.y);
    out.radius = std::fabs(radius_) * across;
    float h = std::fabs(height_ * s[axis]);
    out.halfHeight = std::max(h * 0.5f - out.radius, 0.f);
    Vector3 dir = out.axes[axis];
    out.p0 = out.center - dir * out.halfHeight;
    out.p1 = out.center + dir * out.halfHeight;
    return Finite(out.center) && std::isfinite(out.radius) && std::isfinite(out.halfHeight);
}

} // namespace dg
