#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshClusters.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/Time.h"

namespace dg {

namespace {

// The clustered forms of each detailed mesh, shared by every renderer that draws it (a crowd shares one body):
// made on first need, per level, for the mesh as it is now; a mesh that changed or is gone loses its forms.
struct ClusteredForms {
    std::weak_ptr<const Mesh> source;
    std::uint32_t version = 0;
    std::shared_ptr<Mesh> form[SkinnedMeshRenderer::kLevels]; // null: none saves enough at that level
    bool tried[SkinnedMeshRenderer::kLevels] = {};
};

ClusteredForms& FormsOf(const std::shared_ptr<Mesh>& mesh) {
    static std::unordered_map<std::uint64_t, ClusteredForms> forms;
    auto it = forms.find(mesh->uid());
    if (it == forms.end()) {
        // A new mesh: the forms of meshes no longer loaded go first, so the table holds the live meshes only.
        std::erase_if(forms, [](const auto& e) { return e.second.source.expired(); });
        it = forms.emplace(mesh->uid(), ClusteredForms{mesh, mesh->version()}).first;
    }
    ClusteredForms& f = it->second;
    if (f.source.expired() || f.version != mesh->version()) f = ClusteredForms{mesh, mesh->version()};
    return f;
}

} // namespace

void SkinnedMeshRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f.Field("mesh", &SkinnedMeshRenderer::mesh_);
    f.Field("bones", &SkinnedMeshRenderer::bones);
    f.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    f.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}
DG_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::BuildInfluences(const Mesh& m, std::size_t boneCount) {
    const auto& weights = m.boneWeights();
    const std::size_t n = weights.size();
    struct Kept {
        std::int32_t bone[4] = {0, 0, 0, 0};
        float weight[4] = {0, 0, 0, 0};
        int count = 0;
        float inv = 0.f;
    };
    std::vector<Kept> kept(n);
    for (std::size_t i = 0; i < n; ++i) {
        const BoneWeight& w = weights[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        Kept& k = kept[i];
        float total = 0.f;
        for (int s = 0; s < 4; ++s) {
            // Weights of bones that are missing or out of range are left out; the kept ones stay in order.
            if (!(wt[s] > 0.f) || idx[s] < 0 || static_cast<std::size_t>(idx[s]) >= boneCount ||
                !live_[static_cast<std::size_t>(idx[s])]) {
                continue;
            }
            k.bone[k.count] = idx[s];
            k.weight[k.count] = wt[s];
            ++k.count;
            total += wt[s];
        }
        k.inv = total > 1e-6f ? 1.f / total : 0.f;
        if (k.inv == 0.f) k.count = 0;
    }
    // Vertices of one or two bones first (most of a body), then those of three or four, then those no bone
    // moves: each run blends only the slots it needs, without a branch per vertex.
    order_.clear();
    order_.reserve(n);
    auto run = [&](int least, int most) {
        for (std::size_t i = 0; i < n; ++i)
            if (kept[i].count >= least && kept[i].count <= most) order_.push_back(static_cast<std::uint32_t>(i));
        return order_.size();
    };
    twoBones_ = run(1, 2);
    anyBones_ = run(3, 4);
    run(0, 0);
    slot_.assign(4 * n, 0);
    slotWeight_.assign(4 * n, 0.f);
    invTotal_.assign(n, 0.f);
    for (std::size_t at = 0; at < n; ++at) {
        const Kept& k = kept[order_[at]];
        for (int s = 0; s < 4; ++s) {
            slot_[4 * at + static_cast<std::size_t>(s)] = k.bone[s];
            slotWeight_[4 * at + static_cast<std::size_t>(s)] = k.weight[s];
        }
        invTotal_[at] = k.inv;
    }
    tableMesh_ = m.uid();
    tableVersion_ = m.version();
    tableLive_ = live_;
}

const Mesh& SkinnedMeshRenderer::SourceFor(int level) {
    if (level <= 0 || level >= kLevels) return *mesh_;
    ClusteredForms& forms = FormsOf(mesh_);
    // A level that would not save enough draws the next finer one that does (made now if it never was).
    for (int l = level; l > 0; --l) {
        if (!forms.tried[l]) {
            forms.tried[l] = true;
            forms.form[l] = ClusterMesh(*mesh_, kLevelCells[l]);
        }
        if (forms.form[l]) return *forms.form[l];
    }
    return *mesh_;
}

int SkinnedMeshRenderer::LevelFor(float pixels) const {
    if (!mesh_ || mesh_->vertexCount() < kDetailVertices || !(pixels >= 0.f)) return 0;
    // A tenth either way before the level changes, so a zombie at a threshold does not flicker between two.
    int level = 0;
    for (int l = 1; l < kLevels; ++l) {
        float edge = kLevelPixels[l] * (l <= level_ ? 1.1f : 0.9f);
        if (pixels < edge) level = l;
    }
    return level;
}

bool SkinnedMeshRenderer::Skin(int level) {
    if (!mesh_ || mesh_->vertexCount() == 0) return false;
    std::int64_t frame = Time::frameCount();
    if (skinnedFrame_ == frame && skinnedLevel_ == level) return true;
    skinnedFrame_ = frame;
    skinnedLevel_ = level;

    const Mesh& m = SourceFor(level);
    const auto& verts = m.vertices();
    const auto& norms = m.normals();
    const auto& binds = m.bindposes();
    const Matrix4x4& own = transform()->localToWorldMatrix();
    std::size_t boneCount = std::min(bones.size(), binds.size());
    // The palette once per bone: its three axes and its translation, the rows the vertices read.
    affine_.assign(12 * std::max<std::size_t>(boneCount, 1), 0.f);
    live_.assign(boneCount, 0);
    for (std::size_t b = 0; b < boneCount; ++b) {
        Transform* t = bones[b].get();
        live_[b] = t != nullptr;
        if (!t) continue;
        const Matrix4x4 bone = t->localToWorldMatrix() * binds[b];
        const float* src = bone.m.data();
        float* dst = &affine_[12 * b];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r) dst[3 * c + r] = src[4 * c + r];
    }
    const bool skinned = boneCount > 0 && m.boneWeights().size() == verts.size();
    if (skinned && (tableMesh_ != m.uid() || tableVersion_ != m.version() || tableLive_ != live_))
        BuildInfluences(m, boneCount);
    const std::size_t count = verts.size();
    pos_.resize(count);
    nrm_.resize(count);
    const bool hasNormals = norms.size() == count;
    Vector3* outP = pos_.data();
    Vector3* outN = nrm_.data();
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    auto grow = [&lo, &hi](Vector3 p) {
        lo.x = std::min(lo.x, p.x); lo.y = std::min(lo.y, p.y); lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x); hi.y = std::max(hi.y, p.y); hi.z = std::max(hi.z, p.z);
    };
    // A vertex blends its slots' matrices (a slot past its bones weighs 0, which adds nothing to the sums),
    // transforms once, and the bounds grow in the same pass: skinning thirty zombies is the CPU's biggest
    // draw cost.
    const float* pal = affine_.data();
    auto blend = [&]<int Slots>(std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            const std::size_t i = order_[at];
            const Vector3 v = verts[i];
            const Vector3 n = hasNormals ? norms[i] : Vector3::up();
            const std::int32_t* s = &slot_[4 * at];
            const float* w = &slotWeight_[4 * at];
            const float* b[Slots];
            for (int k = 0; k < Slots; ++k) b[k] = pal + 12 * s[k];
            float a[12];
            for (int j = 0; j < 12; ++j) a[j] = b[0][j] * w[0];
            for (int k = 1; k < Slots; ++k)
                for (int j = 0; j < 12; ++j) a[j] += b[k][j] * w[k];
            const float inv = invTotal_[at];
            const Vector3 p((a[0] * v.x + a[3] * v.y + a[6] * v.z + a[9]) * inv,
                            (a[1] * v.x + a[4] * v.y + a[7] * v.z + a[10]) * inv,
                            (a[2] * v.x + a[5] * v.y + a[8] * v.z + a[11]) * inv);
            outP[i] = p;
            // Left at the blend's length: the shaders normalise every normal they light with, and a square root
            // and a division per vertex were a third of the skinning.
            outN[i] = Vector3(a[0] * n.x + a[3] * n.y + a[6] * n.z, a[1] * n.x + a[4] * n.y + a[7] * n.z,
                              a[2] * n.x + a[5] * n.y + a[8] * n.z);
            grow(p);
        }
    };
    std::size_t rigidFrom = 0;
    if (skinned) {
        blend.template operator()<2>(0, twoBones_);
        blend.template operator()<4>(twoBones_, anyBones_);
        rigidFrom = anyBones_;
    }
    // Vertices no bone moves stay with the renderer.
    for (std::size_t at = rigidFrom; at < count; ++at) {
        const std::size_t i = skinned ? order_[at] : at;
        const Vector3 p = own.MultiplyPoint3x4(verts[i]);
        outP[i] = p;
        outN[i] = own.MultiplyVector(hasNormals ? norms[i] : Vector3::up());
        grow(p);
    }
    // Streams and triangles once per source mesh (and again when it changes); later frames trade positions and
    // normals only. Another mesh of the same size would otherwise be drawn with the old one's triangles.
    if (sourceUid_ != m.uid() || sourceVersion_ != m.version() || skinned_.vertexCount() != m.vertexCount()) {
        skinned_ = m;
        skinned_.MarkDynamic();
        skinned_.set_boneWeights({});
        sourceUid_ = m.uid();
        sourceVersion_ = m.version();
    }
    // The new streams move in (no copy); the next frame writes into fresh buffers.
    skinned_.set_vertices(std::move(pos_));
    skinned_.set_normals(std::move(nrm_));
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
    if (updateWhenOffscreen) Skin(level_);
}

void SkinnedMeshRenderer::Collect(DrawContext& ctx) {
    // The level by the culling box's height on screen (its longest side, so a zombie lying down keeps its
    // detail as well as one standing), scaled as the primitives' detail is by the quality's LOD bias.
    const Bounds box = bounds();
    const float across = 2.f * std::fmax(box.extents.x, std::fmax(box.extents.y, box.extents.z));
    level_ = LevelFor(ctx.PixelHeight(box.center, across) * QualitySettings::lodBias);
    if (!Skin(level_)) return;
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
