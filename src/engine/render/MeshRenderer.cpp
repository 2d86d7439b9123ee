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
    if (const Mesh* coarse = Mesh::CoarsePrimitiveFor(*m)) {
        // A round primitive this small shows no difference at half the segments, and software GL pays for
        // every vertex.
        Vector3 size = TransformBounds(m->bounds(), model).size();
        float pixels = ctx.PixelHeight(centre, std::fmax(size.x, std::fmax(size.y, size.z))) * QualitySettings::lodBias;
        if (pixels < kCoarsePrimitiveBelowPixels) m = coarse;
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
