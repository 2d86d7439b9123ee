#pragma once
// Draws a mesh bent by bones: each vertex moves with up to four bones (Mesh::boneWeights), each bone through
// its bind pose (Mesh::bindposes) and its transform now. Skinning runs on the CPU, once a frame, for the
// renderers a camera draws. Bones are ordinary child transforms.
#include <cstdint>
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
    bool updateWhenOffscreen = false; // skin even when no camera draws it (bounds then follow the pose); headless,
                                      // with no back end attached, nothing is skinned for drawing at all

    // The current pose in the renderer's own space, at full detail.
    void BakeMesh(Mesh& out);
    // The detail level drawn last: 0 the mesh itself, 1.. its clustered forms (see Collect).
    int detailLevel() const { return level_; }
    // A detailed mesh (this many vertices or more) small on screen draws a clustered form of itself, with a
    // sixth as many cells across its box as it stands pixels tall; the levels' heights are below.
    static constexpr int kDetailVertices = 300;
    static constexpr int kLevels = 3;
    static constexpr float kLevelPixels[kLevels] = {0.f, 160.f, 96.f}; // full detail from the first...
    static constexpr int kLevelCells[kLevels] = {0, 32, 16};
    Bounds bounds() const override;
    void PrepareFrame() override;
    bool PreparesFrames() const override { return true; }
    bool PreparesForDrawingOnly() const override { return true; }
    void Collect(DrawContext& ctx) override;

private:
    // Skins the mesh of the detail level into world space once per frame; false when there is nothing to draw.
    bool Skin(int level = 0);
    const Mesh& SourceFor(int level);
    int LevelFor(float pixels) const;
    // The influence table of the mesh's weights on the bones there are (see Skin).
    void BuildInfluences(const Mesh& m, std::size_t boneCount);
    std::shared_ptr<Mesh> mesh_;
    Mesh skinned_{"Skinned"};       // world space
    std::int64_t skinnedFrame_ = -1;
    std::vector<float> affine_;     // per bone: bone now x bind pose, its three axes and translation (12 floats)
    std::vector<Vector3> pos_, nrm_; // this frame's streams, before they move into skinned_
    std::vector<char> live_;        // per bone: its transform exists
    // The vertices in skinning order (one or two bones, then three or four, then none; see BuildInfluences)
    // and, in that order, four slots each: the bone and weight of every influence the skinning keeps (weight 0
    // past the last) and 1 / the kept weights' sum.
    std::vector<std::uint32_t> order_;
    std::size_t twoBones_ = 0, anyBones_ = 0; // ends of the first two runs in order_
    std::vector<std::int32_t> slot_;
    std::vector<float> slotWeight_, invTotal_;
    std::uint64_t tableMesh_ = 0;   // the mesh (uid, version) and bones the table was made for
    std::uint32_t tableVersion_ = 0;
    std::vector<char> tableLive_;
    std::uint64_t sourceUid_ = 0;   // the mesh (uid, version) whose streams skinned_ holds
    std::uint32_t sourceVersion_ = 0;
    int level_ = 0, skinnedLevel_ = 0;
};

} // namespace dg
