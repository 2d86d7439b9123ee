#pragma once
// Draws a mesh bent by bones: each vertex moves with up to four bones (Mesh::boneWeights), each bone through
// its bind pose (Mesh::bindposes) and its transform now. Skinning runs on the CPU, once a frame, for the
// renderers a camera draws. Bones are ordinary child transforms.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace dg {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    static void Describe(Fields& f);

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    // One transform per bind pose; a missing bone leaves its vertices where the renderer is.
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;  // the culling box follows it (else the renderer's own transform)
    Bounds localBounds;       // culling box in the root's space; empty size: the mesh's bounds
    bool updateWhenOffscreen = false; // skin even when no camera draws it (bounds then follow the pose)

    // The current pose in the renderer's own space.
    void BakeMesh(Mesh& out);
    Bounds bounds() const override;
    void PrepareFrame() override;
    bool PreparesFrames() const override { return true; }
    void Collect(DrawContext& ctx) override;

private:
    // Skins into world space once per frame; false when there is nothing to draw.
    bool Skin();
    std::shared_ptr<Mesh> mesh_;
    Mesh skinned_{"Skinned"};       // world space
    std::int64_t skinnedFrame_ = -1;
    std::vector<Matrix4x4> palette_;
    std::vector<Vector3> pos_, nrm_;
    std::vector<char> live_; // per bone: its transform exists
};

} // namespace dg
