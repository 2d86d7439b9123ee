/*
 * Hands a text's renderer its material, font texture and sorting order. Start and refresh() only
 * raise a flag, which the next Update consumes. Fields changed afterwards show only after another
 * refresh().
 */
#include "front_end/VRTextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace KelProject {

void VRTextMesh::Describe(dg::Fields& f) {
    f.Field("textMesh",     &VRTextMesh::textMesh);
    f.Field("meshRenderer", &VRTextMesh::meshRenderer);
    f.Field("material",     &VRTextMesh::material);
    f.Field("sortingOrder", &VRTextMesh::sortingOrder);
}

DG_REGISTER_COMPONENT(VRTextMesh);

void VRTextMesh::Start() { refresh(); }

void VRTextMesh::Update() {
    if (!bRefresh) return;
    // Lowered before the renderer is looked for, so a pass that finds none is not repeated until
    // refresh() is called again.
    bRefresh = false;
    if (!textMesh) textMesh = gameObject()->GetComponent<dg::TextMesh>();
    if (!meshRenderer) meshRenderer = gameObject()->GetComponent<dg::MeshRenderer>();
    // Without a renderer there is nothing to hand the material to (a text mesh adds its renderer at wake).
    if (!meshRenderer) return;
    if (!block) block.emplace();
    block->Clear();
    if (textMesh && textMesh->font()) {
        const std::shared_ptr<dg::Material>& fontMaterial = textMesh->font()->material();
        block->SetTexture("_MainTex", fontMaterial ? fontMaterial->mainTexture() : textMesh->font()->texture());
    }
    // An unset material leaves the renderer with the one it has; the texture and order still
    // apply.
    if (material) meshRenderer->set_sharedMaterial(material);
    meshRenderer->SetPropertyBlock(*block);
    meshRenderer->sortingOrder = sortingOrder;
}

} // namespace KelProject
