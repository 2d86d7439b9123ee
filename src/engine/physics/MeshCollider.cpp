/*
 * Keeps a triangle mesh in local space and hands it out in world space. ComputeWorldShape marks
 * the shape as a mesh and places it, while AppendTriangles supplies the transformed geometry;
 * SetMesh calls ShapeChanged once both lists are replaced.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Registry.h"
#include "engine/physics/Shapes.h"

namespace dg {

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("vertices",  &MeshCollider::vertices_);
    f.Field("triangles", &MeshCollider::triangles_);
}

DG_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

bool MeshCollider::ComputeWorldShape(phys::WorldShape& out) const {
    out.kind = phys::WorldShape::Kind::Mesh;
    out.center = transform()->position();
    out.mesh = nullptr; // the physics world bakes the world-space triangles
    return triangles_.size() >= 3 && !vertices_.empty();
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& t) const {
    const Matrix4x4& w = transform()->localToWorldMatrix();
    // Indices are shifted past what v already holds: with 8 vertices there, local index 2 becomes
    // 10. Every vertex is appended, used or not, so the offset stays right when a triangle is
    // skipped.
    int base = static_cast<int>(v.size());
    const int n = static_cast<int>(vertices_.size());
    for (Vector3 p : vertices_) v.push_back(w.MultiplyPoint3x4(p));
    // An incomplete last triangle is ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        t.insert(t.end(), {base + a, base + b, base + c});
    }
}

} // namespace dg
