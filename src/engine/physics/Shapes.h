#pragma once
// Engine-internal: collider shapes in world space and the exact tests the queries run on them. The physics
// world steps bodies with Bullet, but queries answer from these closed-form tests so that their edge cases
// (a ray starting inside, a sweep starting in overlap, touching at the start) follow our rules exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace dg::phys {

// Triangles of a static mesh collider, baked into world space, with a bounding-volume tree over them.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> indices; // three per triangle
    Bounds bounds;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree;

    MeshData();
    ~MeshData();
    // Builds the tree; false (and no tree) when there is no valid triangle.
    bool Build();
};

struct WorldShape {
    enum class Kind : std::uint8_t { None, Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::None;
    Vector3 center;        // sphere and box centre, capsule midpoint
    Quaternion rotation;   // box and capsule orientation
    float radius = 0.f;    // sphere and capsule
    Vector3 p0, p1;        // capsule segment
    int axis = 1;          // capsule direction (0 x, 1 y, 2 z)
    float halfHeight = 0.f; // capsule: half the segment length
    Vector3 half;          // box half extents
    Vector3 axes[3];       // box axes
    const MeshData* mesh = nullptr;

    Bounds ComputeBounds() const;
    float Volume() const;
};

struct SurfaceHit {
    float distance = 0.f;
    Vector3 point;
    Vector3 normal;
};

enum class Sweep { Miss, Hit, Overlap };

// A ray (unit direction) against a shape. A ray that starts inside a solid shape does not hit it.
bool RayShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, SurfaceHit& out);
// A sphere swept along a unit direction. Overlap when the sphere already overlaps the shape at the start.
Sweep SphereSweepShape(const WorldShape& s, Vector3 origin, float radius, Vector3 dir, float maxDistance,
                       SurfaceHit& out);
// Whether a sphere overlaps or touches the shape (a mesh is its surface, not a solid).
bool SphereOverlapsShape(const WorldShape& s, Vector3 center, float radius);
// The nearest point of the shape to p (p itself inside a solid shape).
Vector3 ClosestPointOnShape(const WorldShape& s, Vector3 p);

// Geometry helpers shared with the tests.
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

} // namespace dg::phys
