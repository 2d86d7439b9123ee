#pragma once
// A 3D text label drawn with a chosen material: its renderer gets the material, the font's texture through a
// property block and a sorting order, so that world-space texts share one material and draw in a set order.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace dg {
class MeshRenderer;
class TextMesh;
}

namespace KelProject {

class VRTextMesh : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;

    // Applies material, texture and order on the next frame.
    void refresh() { bRefresh = true; }

    dg::Ref<dg::TextMesh> textMesh;           // the 3D text (the object's own when unset)
    dg::Ref<dg::MeshRenderer> meshRenderer;   // its renderer (the object's own when unset)
    std::shared_ptr<dg::Material> material;   // the material to use
    int sortingOrder = 0;
    std::optional<dg::MaterialPropertyBlock> block;
    bool bRefresh = false;                    // refresh on the next frame
};

} // namespace KelProject
