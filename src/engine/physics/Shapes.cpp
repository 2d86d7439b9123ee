/*
 * Answers ray, sphere-sweep, overlap and nearest-point queries against world-space spheres,
 * capsules, boxes and triangle meshes. The public functions switch on the shape's kind. Sweeps are
 * turned into rays against the shape grown by the moving radius, so the ray helpers serve both
 * kinds of query. Box work happens in the box's own frame, while meshes go through a Bullet tree
 * that hands candidate triangles to a visitor, which does the exact test and keeps the best
 * result. Directions must be unit length, because distances come straight from the ray parameter,
 * and a mesh answers nothing until MeshData::Build has made its tree.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace dg::phys {

namespace {

using V = Vector3;
// Stands for "no hit yet" in every search for a smallest distance, so a result still equal to it
// means a miss.
constexpr float kInf = std::numeric_limits<float>::infinity();

float Dot(V a, V b) { return V::Dot(a, b); }
btVector3 Bt(V v) { return {v.x, v.y, v.z}; }
V FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A ray against a sphere whose surface the origin is on or outside of; hits in [0, maxT].
bool RaySphere(V o, V d, V c, float r, float maxT, float& t) {
    V m = o - c;
    // With a unit d the quadratic is t² + 2bt + cq = 0. For a unit sphere at the origin, o =
    // (-3,0,0) and d = (1,0,0) give b = -3, cq = 8, disc = 1, and so t = 3 - 1 = 2.
    float b = Dot(m, d);
    float cq = Dot(m, m) - r * r;
    if (cq >= 0.f && b >= 0.f) return false; // outside (or on it) and not heading in
    float disc = b * b - cq;
    if (disc < 0.f) return false;
    // The smaller root is the entry. Rounding can put an origin on the surface slightly inside and
    // make that root negative, so it is raised to 0.
    t = std::max(0.f, -b - std::sqrt(disc));
    return t <= maxT;
}

// A ray against a capsule the origin is not inside of.
bool RayCapsule(V o, V d, V a, V b, float r, float maxT, float& t) {
    V ab = b - a;
    float h2 = Dot(ab, ab);
    float best = kInf, tt;
    if (h2 > 1e-12f) {
        V ao = o - a;
        float abd = Dot(ab, d), abao = Dot(ab, ao);
        // These are the coefficients for the infinite cylinder around ab, multiplied by h2 to
        // avoid a division. For a = (0,0,0), b = (0,2,0), r = 0.5, o = (-3,1,0), d = (1,0,0): A =
        // 4, B = -12, C = 35, disc = 4, and tt = (12 - 2) / 4 = 2.5.
        float A = h2 - abd * abd;
        float B = h2 * Dot(ao, d) - abao * abd;
        float C = h2 * Dot(ao, ao) - abao * abao - r * r * h2;
        // A near zero means the ray runs along the axis, and a negative C means the origin is
        // already within the infinite cylinder. Since the origin is not in the capsule, either
        // case leaves only the end spheres to be entered.
        if (A > 1e-9f * h2 && C >= 0.f) {
            float disc = B * B - A * C;
            if (disc >= 0.f) {
                tt = (-B - std::sqrt(disc)) / A;
                // The position along the segment, scaled by h2: 0 is at a and h2 is at b. Outside
                // that range the cylinder wall is not part of the capsule and the end spheres
                // decide.
                float y = abao + tt * abd;
                if (tt >= 0.f && tt <= maxT && y > 0.f && y < h2) best = tt;
            }
        }
    }
    if (RaySphere(o, d, a, r, maxT, tt)) best = std::min(best, tt);
    if (h2 > 1e-12f && RaySphere(o, d, b, r, maxT, tt)) best = std::min(best, tt);
    if (best == kInf) return false;
    t = best;
    return true;
}

// A ray against a box centred at the origin of its own frame. inside: the origin is in the box (or on a face
// it leaves through), so nothing is entered.
bool RayBoxLocal(V o, V d, V e, float maxT, float& tEnter, int& axis, float& sign, bool& inside) {
    // The interval [tmin, tmax] is cut down slab by slab to the stretch of ray inside all three,
    // and axis remembers which slab was entered last, since that is the face being hit.
    float tmin = 0.f, tmax = maxT;
    axis = -1;
    sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either stays between them
        // throughout or misses. Skipping the axis also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t1 = (d[i] > 0.f ? -e[i] - o[i] : e[i] - o[i]) * inv;
        float t2 = (d[i] > 0.f ? e[i] - o[i] : -e[i] - o[i]) * inv;
        // The second condition handles an origin lying exactly on a face and heading in: with e.x
        // = 1, o.x = -1 and d.x = 1, t1 is 0, which does not exceed tmin, yet it must count as an
        // entry at distance 0. Heading out from o.x = 1 gives t1 = -2, so no axis is set and
        // inside is reported.
        if (t1 > tmin || (t1 == tmin && t1 == 0.f && axis < 0 && std::fabs(o[i]) >= e[i])) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0.f ? -1.f : 1.f;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    inside = axis < 0;
    tEnter = tmin;
    return true;
}

// The axes must be orthonormal. Lengths then survive the change of frame, and a distance found
// locally can be used in world space unchanged.
V ToLocal(const WorldShape& s, V p) { return {Dot(p - s.center, s.axes[0]), Dot(p - s.center, s.axes[1]), Dot(p - s.center, s.axes[2])}; }
V DirToLocal(const WorldShape& s, V d) { return {Dot(d, s.axes[0]), Dot(d, s.axes[1]), Dot(d, s.axes[2])}; }
V ToWorld(const WorldShape& s, V p) { return s.center + s.axes[0] * p.x + s.axes[1] * p.y + s.axes[2] * p.z; }
V DirToWorld(const WorldShape& s, V d) { return s.axes[0] * d.x + s.axes[1] * d.y + s.axes[2] * d.z; }
// The half extents must not be negative, because std::clamp requires its low bound not to exceed
// its high bound.
V Clamp(V p, V e) {
    return {std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
}

// A sphere of radius R swept against a box (local frame): the ray against the box rounded by R. The origin is
// known to be farther than R from the box.
bool SweepBoxLocal(V o, V d, V e, float R, float maxT, float& t, int& faceAxis, float& faceSign) {
    float tE;
    bool inside = false;
    // The box grown by R on all axes contains the rounded box, so missing it rules out a hit. An
    // origin inside it, near an edge or corner, has no entry point to examine and goes on to the
    // full search below.
    if (!RayBoxLocal(o, d, e + V(R, R, R), maxT, tE, faceAxis, faceSign, inside)) return false;
    if (!inside) {
        V p = o + d * tE;
        // Counts the axes on which the entry point lies beyond the original box. With half extents
        // 1 and R = 0.5, entering at (-1.5, 0.2, 0) gives 1, a flat face, while (-1.5, 1.3, 0)
        // gives 2, where the rounded edge lies deeper than the grown box.
        int outside = 0;
        for (int i = 0; i < 3; ++i) if (std::fabs(p[i]) > e[i]) ++outside;
        if (outside <= 1) { // a face region: the rounded box is flat there
            t = tE;
            return true;
        }
    }
    // An edge or corner region: the first entry into the rounded box is into one of the three slabs grown along
    // one axis or into one of the twelve edge capsules.
    float best = kInf, tt;
    faceAxis = -1;
    for (int i = 0; i < 3; ++i) {
        V ee = e;
        ee[i] += R;
        int ax;
        float sg;
        bool in = false;
        if (RayBoxLocal(o, d, ee, maxT, tt, ax, sg, in) && !in && tt < best) {
            best = tt;
            faceAxis = ax;
            faceSign = sg;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Edges run along axis i, and the signs sj and sk pick one of the four edges parallel to
        // it.
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                V a, b;
                a[i] = -e[i];
                b[i] = e[i];
                a[j] = b[j] = sj * e[j];
                a[k] = b[k] = sk * e[k];
                if (RayCapsule(o, d, a, b, R, maxT, tt) && tt < best) {
                    best = tt;
                    // On a rounded part the normal comes from the nearest box point, so a face
                    // left over from a slab hit must not survive.
                    faceAxis = -1;
                }
            }
        }
    }
    if (best == kInf) return false;
    t = best;
    return true;
}

// n must point the way a, b, c wind, as Cross(b - a, c - a) does; the opposite normal would turn
// inside into outside. The small negative tolerance keeps points on an edge from being lost to
// rounding.
bool PointInTriangle(V p, V a, V b, V c, V n) {
    // The point lies on the triangle's plane; it is inside when it is on the inner side of every edge.
    return Dot(V::Cross(b - a, p - a), n) >= -1e-9f && Dot(V::Cross(c - b, p - b), n) >= -1e-9f &&
           Dot(V::Cross(a - c, p - c), n) >= -1e-9f;
}

// Triangle visitors over a mesh collider's tree.
struct RayTriangles : btTriangleCallback {
    V o, d;
    float maxT;
    float best = kInf;
    V normal;
    // Solves for the barycentric weights u and v and the distance t together. For a = (0,0,0), b =
    // (1,0,0), c = (0,1,0), a ray from (0.25,0.25,2) along (0,0,-1) gives u = 0.25, v = 0.25, t =
    // 2.
    void processTriangle(btVector3* tri, int, int) override {
        V a = FromBt(tri[0]), b = FromBt(tri[1]), c = FromBt(tri[2]);
        V e1 = b - a, e2 = c - a;
        V n = V::Cross(e1, e2);
        if (Dot(n, d) >= 0.f) return; // back faces and edge-on triangles are not hit
        V p = V::Cross(d, e2);
        float det = Dot(e1, p);
        if (std::fabs(det) < 1e-20f) return;
        float inv = 1.f / det;
        V s = o - a;
        float u = Dot(s, p) * inv;
        if (u < 0.f || u > 1.f) return;
        V q = V::Cross(s, e1);
        float v = Dot(d, q) * inv;
        if (v < 0.f || u + v > 1.f) return;
        float t = Dot(e2, q) * inv;
        // The tree's visiting order is not by distance, so each hit has to beat the best so far.
        if (t < 0.f || t > maxT || t >= best) return;
        best = t;
        normal = V::Normalize(n);
    }
};

// Finds the first front-facing triangle a moving sphere touches. Each triangle is tried as a flat
// face first and by its three edges, as capsules of radius R, only if that fails. The edge tests
// need a start that does not overlap the mesh, which SphereSweepShape checks beforehand.
struct SweepTriangles : btTriangleCallback {
    V o, d;
    float R, maxT;
    float best = kInf;
    V bestNormal;
    void processTriangle(btVector3* tri, int, int) override {
        V a = FromBt(tri[0]), b = FromBt(tri[1]), c = FromBt(tri[2]);
        V n = V::Cross(b - a, c - a);
        float len = n.magnitude();
        if (len < 1e-12f) return;
        n = n / len;
        float denom = Dot(n, d);
        if (denom >= 0.f) return;
        float dist0 = Dot(n, o - a);
        float t = kInf, tt;
        // The sphere meets the plane when its centre is R above it: dist0 = 3, R = 0.5 and denom =
        // -1 give tf = 2.5. The touching point is then the centre moved back by n * R. A centre
        // that starts closer than R to the plane can only meet the triangle at its border.
        if (dist0 >= R) {
            float tf = (dist0 - R) / -denom;
            if (tf <= maxT && PointInTriangle(o + d * tf - n * R, a, b, c, n)) t = tf;
        }
        if (t == kInf) {
            if (RayCapsule(o, d, a, b, R, maxT, tt)) t = std::min(t, tt);
            if (RayCapsule(o, d, b, c, R, maxT, tt)) t = std::min(t, tt);
            if (RayCapsule(o, d, c, a, R, maxT, tt)) t = std::min(t, tt);
        }
        if (t < best) {
            best = t;
            bestNormal = n;
        }
    }
};

// Works in two modes: with strict unset it only has to settle whether something is within limitSq,
// and with strict set it goes through the candidates for the true nearest point.
struct NearTriangles : btTriangleCallback {
    V p;
    float limitSq;  // stop early once a triangle is within this (squared) distance
    float bestSq = kInf;
    V bestPoint;
    bool strict = false;
    void processTriangle(btVector3* tri, int, int) override {
        // The callback cannot end the tree walk, so once the question is settled the remaining
        // triangles are merely skipped cheaply.
        if (bestSq <= limitSq && !strict) return;
        V q = ClosestPointOnTriangle(p, FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]));
        float dsq = (q - p).sqrMagnitude();
        if (dsq < bestSq) {
            bestSq = dsq;
            bestPoint = q;
        }
    }
};

// Only triangles whose boxes meet the cube of half-width reach around p are considered. The result
// is infinite when there are none, and may exceed reach² because the cube's corners are farther
// away, so callers still compare it themselves. Asking for a point needs a reach large enough to
// find a triangle.
float MeshNearestSq(const MeshData& m, V p, float reach, V* point = nullptr) {
    NearTriangles cb;
    cb.p = p;
    cb.limitSq = point ? -1.f : reach * reach;
    cb.strict = point != nullptr;
    btVector3 lo = Bt(p - V(reach, reach, reach)), hi = Bt(p + V(reach, reach, reach));
    m.tree->processAllTriangles(&cb, lo, hi);
    if (point) *point = cb.bestPoint;
    return cb.bestSq;
}

} // namespace

// ---- mesh data -------------------------------------------------------------------------------------------

MeshData::MeshData() = default;
// Defined here, where the Bullet types are complete, because the unique_ptr members cannot delete
// types the header only forward-declares.
MeshData::~MeshData() = default;

// The array points into vertices and indices rather than copying them, and the tree reads through
// the array. Neither vector may be changed after a build without building again, and the tree is
// released before the array it uses.
bool MeshData::Build() {
    tree.reset();
    array.reset();
    std::vector<int> kept;
    kept.reserve(indices.size());
    const int n = static_cast<int>(vertices.size());
    // Leftover indices that do not make a full triangle are dropped by the loop bound.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area, so this drops triangles whose doubled area
        // is below 1e-10. They have no usable normal.
        if (V::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).sqrMagnitude() < 1e-20f) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    indices = std::move(kept);
    if (indices.empty()) return false;
    // Starts from a vertex that is in use, so neither the origin nor stray vertices of dropped
    // triangles enlarge the box.
    bounds = Bounds(vertices[indices[0]], V());
    for (int i : indices) bounds.Encapsulate(vertices[i]);
    // The strides make Bullet step over whole index triples and whole Vector3 values, which relies
    // on x, y and z being consecutive floats.
    array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                         static_cast<int>(3 * sizeof(int)), n,
                                                         &vertices[0].x, static_cast<int>(sizeof(V)));
    tree = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    return true;
}

// ---- shapes ----------------------------------------------------------------------------------------------

Bounds WorldShape::ComputeBounds() const {
    Bounds b;
    switch (kind) {
    case Kind::Sphere: b = Bounds(center, V(2 * radius, 2 * radius, 2 * radius)); break;
    case Kind::Capsule: b.SetMinMax(V::Min(p0, p1) - V(radius, radius, radius), V::Max(p0, p1) + V(radius, radius, radius)); break;
    case Kind::Box: {
        V ext;
        for (int i = 0; i < 3; ++i) {
            // Each world extent adds up how far the three box axes reach in that direction. Half
            // extents (2,1,1) turned a quarter about z give a world x extent of 1 and a y extent
            // of 2.
            ext[i] = std::fabs(axes[0][i]) * half.x + std::fabs(axes[1][i]) * half.y + std::fabs(axes[2][i]) * half.z;
        }
        b.center = center;
        b.extents = ext;
        break;
    }
    case Kind::Mesh: if (mesh) b = mesh->bounds; break;
    case Kind::None: b = Bounds(center, V()); break;
    }
    return b;
}

float WorldShape::Volume() const {
    constexpr float kPi = 3.14159265358979f;
    switch (kind) {
    case Kind::Sphere: return 4.f / 3.f * kPi * radius * radius * radius;
    // The cylinder between the end points plus the two half-spheres, which together make one
    // sphere.
    case Kind::Capsule: return kPi * radius * radius * 2.f * halfHeight + 4.f / 3.f * kPi * radius * radius * radius;
    case Kind::Box: return 8.f * half.x * half.y * half.z;
    default: return 0.f;
    }
}

Vector3 ClosestPointOnSegment(V p, V a, V b) {
    V ab = b - a;
    float l2 = Dot(ab, ab);
    // A segment with almost no length would divide by nearly zero, so it is treated as the point
    // a.
    if (l2 < 1e-20f) return a;
    float t = std::clamp(Dot(p - a, ab) / l2, 0.f, 1.f);
    return a + ab * t;
}

// Checks which region p falls in: a corner, an edge or the face. With a = (0,0,0), b = (1,0,0), c
// = (0,1,0) and p = (0.5,-1,0), d1 = 0.5, d3 = -0.5 and vc = -1, so p lies beyond edge ab and the
// answer is a + ab * 0.5.
Vector3 ClosestPointOnTriangle(V p, V a, V b, V c) {
    V ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.f && d2 <= 0.f) return a;
    V bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    V cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face region is left, where va, vb and vc are the unscaled weights of a, b and c.
    // Their sum is the squared length of Cross(ab, ac), so the triangle must have area.
    float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 ClosestPointOnShape(const WorldShape& s, V p) {
    switch (s.kind) {
    case WorldShape::Kind::Sphere: {
        V d = p - s.center;
        // The inside test comes first, which also keeps a p at the very centre from dividing by
        // zero.
        return d.sqrMagnitude() <= s.radius * s.radius ? p : s.center + d * (s.radius / d.magnitude());
    }
    case WorldShape::Kind::Capsule: {
        V q = ClosestPointOnSegment(p, s.p0, s.p1);
        V d = p - q;
        return d.sqrMagnitude() <= s.radius * s.radius ? p : q + d * (s.radius / d.magnitude());
    }
    case WorldShape::Kind::Box: return ToWorld(s, Clamp(ToLocal(s, p), s.half));
    case WorldShape::Kind::Mesh: {
        if (!s.mesh || !s.mesh->tree) return p;
        V q = p;
        // The distance to the bounds plus their full diagonal takes in the whole mesh from
        // anywhere, so the nearest triangle cannot be left out of the search.
        float reach = std::sqrt(s.mesh->bounds.SqrDistance(p)) + s.mesh->bounds.size().magnitude() + 1.f;
        MeshNearestSq(*s.mesh, p, reach, &q);
        return q;
    }
    case WorldShape::Kind::None: break;
    }
    return s.center;
}

bool SphereOverlapsShape(const WorldShape& s, V c, float r) {
    switch (s.kind) {
    case WorldShape::Kind::Sphere: return (c - s.center).sqrMagnitude() <= (s.radius + r) * (s.radius + r);
    case WorldShape::Kind::Capsule:
        return (c - ClosestPointOnSegment(c, s.p0, s.p1)).sqrMagnitude() <= (s.radius + r) * (s.radius + r);
    case WorldShape::Kind::Box: {
        V l = ToLocal(s, c);
        return (l - Clamp(l, s.half)).sqrMagnitude() <= r * r;
    }
    case WorldShape::Kind::Mesh:
        return s.mesh && s.mesh->tree && MeshNearestSq(*s.mesh, c, r) <= r * r;
    case WorldShape::Kind::None: break;
    }
    return false;
}

bool RayShape(const WorldShape& s, V o, V d, float maxT, SurfaceHit& out) {
    float t;
    switch (s.kind) {
    case WorldShape::Kind::Sphere:
        // The strict comparison leaves an origin exactly on the surface out of "inside": heading
        // in, it hits at distance 0, and heading out, it misses.
        if ((o - s.center).sqrMagnitude() < s.radius * s.radius) return false;
        if (!RaySphere(o, d, s.center, s.radius, maxT, t)) return false;
        out.distance = t;
        out.point = o + d * t;
        out.normal = V::Normalize(out.point - s.center);
        return true;
    case WorldShape::Kind::Capsule:
        if ((o - ClosestPointOnSegment(o, s.p0, s.p1)).sqrMagnitude() < s.radius * s.radius) return false;
        if (!RayCapsule(o, d, s.p0, s.p1, s.radius, maxT, t)) return false;
        out.distance = t;
        out.point = o + d * t;
        out.normal = V::Normalize(out.point - ClosestPointOnSegment(out.point, s.p0, s.p1));
        return true;
    case WorldShape::Kind::Box: {
        int axis;
        float sign;
        bool inside = false;
        // A true result with inside unset means a face was entered, so axis is 0 to 2 and can
        // index the axes below.
        if (!RayBoxLocal(ToLocal(s, o), DirToLocal(s, d), s.half, maxT, t, axis, sign, inside) || inside) return false;
        out.distance = t;
        out.point = o + d * t;
        out.normal = s.axes[axis] * sign;
        return true;
    }
    case WorldShape::Kind::Mesh: {
        if (!s.mesh || !s.mesh->tree) return false;
        RayTriangles cb;
        cb.o = o;
        cb.d = d;
        cb.maxT = maxT;
        // Bullet takes a segment, so the end is maxT along the ray; it only picks candidates, and
        // the visitor measures the distance itself.
        s.mesh->tree->performRaycast(&cb, Bt(o), Bt(o + d * maxT));
        if (cb.best == kInf) return false;
        out.distance = cb.best;
        out.point = o + d * cb.best;
        out.normal = cb.normal;
        return true;
    }
    case WorldShape::Kind::None: break;
    }
    return false;
}

Sweep SphereSweepShape(const WorldShape& s, V o, float r, V d, float maxT, SurfaceHit& out) {
    float t;
    switch (s.kind) {
    case WorldShape::Kind::Sphere: {
        float R = s.radius + r;
        // Strictly closer than R, so a sphere that merely touches is free to move away or to hit
        // at distance 0, whereas SphereOverlapsShape counts touching as overlap.
        if ((o - s.center).sqrMagnitude() < R * R) return Sweep::Overlap;
        if (!RaySphere(o, d, s.center, R, maxT, t)) return Sweep::Miss;
        V ch = o + d * t;
        out.distance = t;
        out.normal = V::Normalize(ch - s.center);
        // The contact lies on the shape's own surface, not on the grown one. With radii 1 and 0.5
        // and a start at x = -5 heading +x, the centre stops at x = -1.5 after 3.5 and the point
        // is at x = -1.
        out.point = s.center + out.normal * s.radius;
        return Sweep::Hit;
    }
    case WorldShape::Kind::Capsule: {
        float R = s.radius + r;
        if ((o - ClosestPointOnSegment(o, s.p0, s.p1)).sqrMagnitude() < R * R) return Sweep::Overlap;
        if (!RayCapsule(o, d, s.p0, s.p1, R, maxT, t)) return Sweep::Miss;
        V ch = o + d * t;
        V q = ClosestPointOnSegment(ch, s.p0, s.p1);
        out.distance = t;
        out.normal = V::Normalize(ch - q);
        out.point = q + out.normal * s.radius;
        return Sweep::Hit;
    }
    case WorldShape::Kind::Box: {
        V lo = ToLocal(s, o), ld = DirToLocal(s, d);
        // Also establishes what SweepBoxLocal expects, a centre no closer than r to the box.
        if ((lo - Clamp(lo, s.half)).sqrMagnitude() < r * r) return Sweep::Overlap;
        int axis;
        float sign;
        if (!SweepBoxLocal(lo, ld, s.half, r, maxT, t, axis, sign)) return Sweep::Miss;
        V ch = lo + ld * t;
        V q = Clamp(ch, s.half);
        V n = V::Normalize(ch - q);
        if (n.sqrMagnitude() == 0.f) { // a zero radius touches the box itself: take the face it came through
            n = V();
            if (axis >= 0) n[axis] = sign;
        }
        out.distance = t;
        out.point = ToWorld(s, q);
        out.normal = DirToWorld(s, n);
        return Sweep::Hit;
    }
    case WorldShape::Kind::Mesh: {
        if (!s.mesh || !s.mesh->tree) return Sweep::Miss;
        if (r > 0.f && MeshNearestSq(*s.mesh, o, r) < r * r) return Sweep::Overlap;
        SweepTriangles cb;
        cb.o = o;
        cb.d = d;
        cb.R = r;
        cb.maxT = maxT;
        V ext(r, r, r);
        // The box of half-width r is swept only to gather candidate triangles; the visitor decides
        // the actual contact.
        s.mesh->tree->performConvexcast(&cb, Bt(o), Bt(o + d * maxT), Bt(-ext), Bt(ext));
        if (cb.best == kInf) return Sweep::Miss;
        V ch = o + d * cb.best;
        V q;
        // The normal points from the nearest mesh point to the stopped centre, so it is right for
        // edges and corners as well as faces. The extra 1e-3 of reach keeps the touched triangle
        // in the search despite rounding.
        MeshNearestSq(*s.mesh, ch, r + 1e-3f, &q);
        V n = V::Normalize(ch - q);
        // With no radius the centre ends on the surface itself and gives no direction, so the
        // struck triangle's own normal is used.
        if (n.sqrMagnitude() == 0.f) n = cb.bestNormal;
        out.distance = cb.best;
        out.point = r > 0.f ? q : ch;
        out.normal = n;
        return Sweep::Hit;
    }
    case WorldShape::Kind::None: break;
    }
    return Sweep::Miss;
}

} // namespace dg::phys
