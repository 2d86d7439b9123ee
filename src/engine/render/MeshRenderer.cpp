#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextMesh.h"

namespace dg {

void MeshRenderer::Describe(Fields& f) { Renderer::Describe(f); }
DG_REGISTER_COMPONENT(MeshRenderer);

const Mesh* MeshRenderer::FindMesh() const {
    // Cached handles, looked up again while missing: a filter may be added after the renderer.
    if (!filter_ && !text_) {
        filter_ = gameObject()->GetComponent<MeshFilter>();
        if (!filter_) text_ = gameObject()->GetComponent<TextMesh>();
    }
    if (MeshFilter* f = filter_.get()) return f->sharedMesh().get();
    if (TextMesh* t = text_.get()) return &t->GeneratedMesh();
    return nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = FindMesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(DrawContext& ctx) {
    const Mesh* m = FindMesh();
    if (!m || m->vertexCount() == 0) return;
    const Matrix4x4& model = transform()->localToWorldMatrix();
    Vector3 centre = model.MultiplyPoint3x4(m->bounds().center);
    {
        // Round primitives draw fewer segments while they are small on screen (software GL pays for every
        // vertex). Their outline is the unit diameter times the largest scale, whatever the rotation.
        float scale = 0.f;
        for (int c = 0; c < 3; ++c)
            scale = std::fmax(scale, Vector3(model(0, c), model(1, c), model(2, c)).magnitude());
        m = &Mesh::PrimitiveDetailFor(*m, ctx.PixelHeight(centre, scale) * QualitySettings::lodBias);
    }
    const auto& mats = sharedMaterials();
    const Material* fallback = Graphics::DefaultMeshMaterial().get();
    if (TextMesh* t = text_.get(); t && !filter_) {
        if (t->font()) fallback = t->font()->material().get();
    }
    for (int s = 0; s < m->subMeshCount(); ++s) {
        if (!m->SubmeshDrawable(s) || m->GetTriangles(s).empty()) continue;
        // With materials set, submeshes past the list are not drawn, as the classic engines do.
        const Material* mat = nullptr;
        if (!mats.empty()) {
            if (static_cast<std::size_t>(s) >= mats.size()) break;
            mat = mats[static_cast<std::size_t>(s)].get();
        }
        ctx.AddMesh(*this, *m, s, model, mat ? mat : fallback, centre);
    }
}

} // namespace dg
