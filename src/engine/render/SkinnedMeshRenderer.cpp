#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/time/Time.h"

namespace dg {

void SkinnedMeshRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("mesh", &SkinnedMeshRenderer::mesh_);
    f.Field("bones", &SkinnedMeshRenderer::bones);
    f.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    f.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}
DG_REGISTER_COMPONENT(SkinnedMeshRenderer);

bool SkinnedMeshRenderer::Skin() {
    if (!mesh_ || mesh_->vertexCount() == 0) return false;
    std::int64_t frame = Time::frameCount();
    if (skinnedFrame_ == frame) return true;
    skinnedFrame_ = frame;

    const Mesh& m = *mesh_;
    const auto& verts = m.vertices();
    const auto& norms = m.normals();
    const auto& weights = m.boneWeights();
    const auto& binds = m.bindposes();
    const Matrix4x4& own = transform()->localToWorldMatrix();
    std::size_t boneCount = std::min(bones.size(), binds.size());
    palette_.resize(boneCount);
    std::vector<bool> live(boneCount);
    for (std::size_t b = 0; b < boneCount; ++b) {
        Transform* t = bones[b].get();
        live[b] = t != nullptr;
        if (t) palette_[b] = t->localToWorldMatrix() * binds[b];
    }
    bool skinned = boneCount > 0 && weights.size() == verts.size();
    pos_.resize(verts.size());
    nrm_.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        Vector3 n = i < norms.size() ? norms[i] : Vector3::up();
        if (!skinned) {
            pos_[i] = own.MultiplyPoint3x4(verts[i]);
            nrm_[i] = own.MultiplyVector(n).normalized();
            continue;
        }
        const BoneWeight& w = weights[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        Vector3 p, q;
        float total = 0.f;
        for (int k = 0; k < 4; ++k) {
            // Weights of bones that are missing or out of range are left out.
            if (!(wt[k] > 0.f) || idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= boneCount ||
                !live[static_cast<std::size_t>(idx[k])]) {
                continue;
            }
            const Matrix4x4& bm = palette_[static_cast<std::size_t>(idx[k])];
            p += bm.MultiplyPoint3x4(verts[i]) * wt[k];
            q += bm.MultiplyVector(n) * wt[k];
            total += wt[k];
        }
        if (total > 1e-6f) {
            pos_[i] = p / total;
            nrm_[i] = q.normalized();
        } else {
            pos_[i] = own.MultiplyPoint3x4(verts[i]);
            nrm_[i] = own.MultiplyVector(n).normalized();
        }
    }
    bool same = skinned_.vertexCount() == m.vertexCount() && skinned_.subMeshCount() == m.subMeshCount();
    if (!same) {
        skinned_ = m; // streams and triangles once; later frames replace positions and normals only
        skinned_.set_boneWeights({});
    }
    skinned_.set_vertices(pos_);
    skinned_.set_normals(nrm_);
    skinned_.RecalculateBounds();
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    skinnedFrame_ = -1;
    if (!Skin()) {
        out.Clear();
        return;
    }
    out = skinned_;
    Matrix4x4 inv = transform()->worldToLocalMatrix();
    std::vector<Vector3> v = skinned_.vertices(), n = skinned_.normals();
    for (auto& p : v) p = inv.MultiplyPoint3x4(p);
    for (auto& d : n) d = inv.MultiplyVector(d).normalized();
    out.set_vertices(std::move(v));
    out.set_normals(std::move(n));
    out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (updateWhenOffscreen && skinnedFrame_ == Time::frameCount()) return skinned_.bounds();
    const Transform* root = rootBone ? rootBone.get() : transform();
    Bounds local = localBounds.extents.sqrMagnitude() > 0.f ? localBounds : (mesh_ ? mesh_->bounds() : Bounds());
    return TransformBounds(local, root->localToWorldMatrix());
}

void SkinnedMeshRenderer::PrepareFrame() {
    if (updateWhenOffscreen) Skin();
}

void SkinnedMeshRenderer::Collect(DrawContext& ctx) {
    if (!Skin()) return;
    const auto& mats = sharedMaterials();
    const Material* fallback = Graphics::DefaultMeshMaterial().get();
    Vector3 centre = skinned_.bounds().center;
    for (int s = 0; s < skinned_.subMeshCount(); ++s) {
        if (!skinned_.SubmeshDrawable(s) || skinned_.GetTriangles(s).empty()) continue;
        const Material* mat = nullptr;
        if (!mats.empty()) {
            if (static_cast<std::size_t>(s) >= mats.size()) break;
            mat = mats[static_cast<std::size_t>(s)].get();
        }
        ctx.AddMesh(*this, skinned_, s, Matrix4x4::identity(), mat ? mat : fallback, centre);
    }
}

} // namespace dg
