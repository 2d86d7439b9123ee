#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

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
    live_.assign(boneCount, 0);
    for (std::size_t b = 0; b < boneCount; ++b) {
        Transform* t = bones[b].get();
        live_[b] = t != nullptr;
        if (t) palette_[b] = t->localToWorldMatrix() * binds[b];
    }
    bool skinned = boneCount > 0 && weights.size() == verts.size();
    pos_.resize(verts.size());
    nrm_.resize(verts.size());
    // Each vertex blends its bones' matrices first and transforms once (one affine transform instead of one
    // per bone), and the bounds grow in the same pass: skinning thirty zombies is the CPU's biggest draw cost.
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vector3 v = verts[i];
        const Vector3 n = i < norms.size() ? norms[i] : Vector3::up();
        float a[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // columns 0..2 (rotation) and 3 (translation)
        float total = 0.f;
        if (skinned) {
            const BoneWeight& w = weights[i];
            const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                // Weights of bones that are missing or out of range are left out.
                if (!(wt[k] > 0.f) || idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= boneCount ||
                    !live_[static_cast<std::size_t>(idx[k])]) {
                    continue;
                }
                const float* b = palette_[static_cast<std::size_t>(idx[k])].m.data();
                const float f = wt[k];
                a[0] += b[0] * f; a[1] += b[1] * f; a[2] += b[2] * f;
                a[3] += b[4] * f; a[4] += b[5] * f; a[5] += b[6] * f;
                a[6] += b[8] * f; a[7] += b[9] * f; a[8] += b[10] * f;
                a[9] += b[12] * f; a[10] += b[13] * f; a[11] += b[14] * f;
                total += f;
            }
        }
        Vector3 p, q;
        if (total > 1e-6f) {
            const float inv = 1.f / total;
            p = Vector3((a[0] * v.x + a[3] * v.y + a[6] * v.z + a[9]) * inv,
                        (a[1] * v.x + a[4] * v.y + a[7] * v.z + a[10]) * inv,
                        (a[2] * v.x + a[5] * v.y + a[8] * v.z + a[11]) * inv);
            q = Vector3(a[0] * n.x + a[3] * n.y + a[6] * n.z, a[1] * n.x + a[4] * n.y + a[7] * n.z,
                        a[2] * n.x + a[5] * n.y + a[8] * n.z).normalized();
        } else {
            p = own.MultiplyPoint3x4(v);
            q = own.MultiplyVector(n).normalized();
        }
        pos_[i] = p;
        nrm_[i] = q;
        lo.x = p.x < lo.x ? p.x : lo.x; lo.y = p.y < lo.y ? p.y : lo.y; lo.z = p.z < lo.z ? p.z : lo.z;
        hi.x = p.x > hi.x ? p.x : hi.x; hi.y = p.y > hi.y ? p.y : hi.y; hi.z = p.z > hi.z ? p.z : hi.z;
    }
    bool same = skinned_.vertexCount() == m.vertexCount() && skinned_.subMeshCount() == m.subMeshCount();
    if (!same) {
        skinned_ = m; // streams and triangles once; later frames replace positions and normals only
        skinned_.set_boneWeights({});
    }
    skinned_.set_vertices(pos_);
    skinned_.set_normals(nrm_);
    Bounds box;
    box.SetMinMax(lo, hi);
    skinned_.set_bounds(box);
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
