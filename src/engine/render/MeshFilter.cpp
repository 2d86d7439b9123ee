/*
 * Binds the scene fields to one mesh pointer and copies a shared mesh the first time a caller asks
 * to edit it; owned_ records that the copy is made.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Registry.h"

namespace dg {

void MeshFilter::Describe(Fields& f) {
    f.Field("mesh", &MeshFilter::mesh_);
    f.Field("primitive", &MeshFilter::mesh_);
}
DG_REGISTER_COMPONENT(MeshFilter);

Mesh* MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        owned_ = true;
    } else if (!owned_) {
        mesh_ = std::make_shared<Mesh>(*mesh_);
        mesh_->name += " (Instance)";
        owned_ = true;
    }
    return mesh_.get();
}

} // namespace dg
