#pragma once
// A static triangle-mesh collider (level geometry). Its triangles are authored on the component (vertices in the
// object's local space, three indices per triangle, front faces wound as the renderer winds them) or set from
// code. Rays and sweeps hit front faces only; a mesh is a surface, not a solid. A mesh collider never joins a
// body: under a Rigidbody it stays static (with an error line), and moving its transform re-bakes it.
#include <vector>

#include "engine/physics/Collider.h"

namespace dg {

class MeshCollider final : public Collider {
public:
    static void Describe(Fields& f);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Replaces the mesh; indices outside the vertex list and degenerate triangles are dropped.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool ComputeWorldShape(phys::WorldShape& out) const override;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

} // namespace dg
