#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Scene files name it by primitive or asset path:
// {"type": "MeshFilter", "mesh": "Cube"} (or "primitive": "Cube").
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

namespace dg {

class MeshFilter : public Component {
public:
    static void Describe(Fields& f);

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); owned_ = false; }
    // This filter's own copy of its mesh, made on first use (a new empty mesh when there is none), so that
    // changes do not reach other users of the shared mesh.
    Mesh* mesh();
    void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); owned_ = true; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

} // namespace dg
