#pragma once
// The mesh variant builder. A zombie's full body is one skinned mesh split into six submeshes (right foot,
// body, right hand, head, left foot, left hand); a variant keeps the triangles of the pieces it keeps, merged
// into one list, over a copy of the full mesh's vertex streams and skinning, and lives in a new object beside
// the full body. Variants are built once, on first need, and stay under the zombie.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace dg {
class Material;
class SkinnedMeshRenderer;
class Transform;
} // namespace dg

namespace KelProject {

// Binds a mesh to a skeleton by bone paths: the bone list names each bone of the mesh's weights by its path
// under the skeleton root, so a mesh made on one zombie binds to the bones of any copy of it.
class SkinnedMeshPart : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override; // binds to the parent's skeleton when autoMapBones is set
    // The renderer's bones become the transforms at bonesName under root; a path not found stays empty.
    // Nothing without a renderer, a bone list or a root.
    void MapMeshToParentBones(dg::Transform* root);

    std::vector<std::string> bonesName;
    bool autoMapBones = false;
};

// One variant's piece selection; `cache` marks the variants built when a template is prepared.
struct charactorPart {
    bool Head = true, Body = true, RightHand = true, LeftHand = true, RightFoot = true, LeftFoot = true;
    bool cache = false;
};

// Which pieces each variant keeps, by variant number (0..25).
struct ZombieMeshPartConfig {
    static const std::array<charactorPart, 26>& MechanicMeshPart();
};

class MeshDynamicCutting : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Builds the cached variants (full and headless) from OrigenalName, then hides this object and appends
    // "_Unused" to its name. Once per template.
    void GenerateMeshes();
    // Builds variant `index` beside this object and returns its transform (null for an index out of range or
    // without a source mesh).
    dg::Transform* GenerateMissingMesh(std::int32_t index);
    void CreateAllMeshPart(const std::string& newName);
    dg::Transform* CreateOneMeshPart(const std::string& newName, std::int32_t index);
    // The submesh indexes a record keeps, in the order right foot, body, right hand, head, left foot, left hand.
    std::vector<int> initThisPart(const std::array<charactorPart, 26>& records, std::int32_t index) const;
    void createNewMesh(const std::vector<int>& submeshes, dg::GameObject& target);
    // Tangents from the texture gradients of the triangles (Lengyel's method).
    static void Solve(dg::Mesh& mesh);

    dg::Ref<dg::SkinnedMeshRenderer> s;      // the full-body source
    std::shared_ptr<dg::Material> MatCharator;
    std::string OrigenalName;                // the full-body object's name, holding "0000"
    std::vector<dg::Ref<dg::GameObject>> ListMeshPartCreated;
    std::int32_t HeadIndex = 3;
    std::int32_t BodyIndex = 1;
    std::int32_t RightHandIndex = 2;
    std::int32_t LeftHandIndex = 5;
    std::int32_t RightFootIndex = 0;
    std::int32_t LeftFootIndex = 4;

private:
    // The source's tangents, solved once per source mesh version: every variant keeps a subset of the same
    // triangles over the same vertices, so a kept vertex's tangent is the source's (up to the few seam vertices
    // two pieces share, whose tangent then also weighs the piece left out).
    const std::vector<dg::Vector4>& SourceTangents(const dg::Mesh& source);
    std::vector<int> tempListOnCreatePart;
    std::vector<dg::Vector4> sourceTangents_;
    std::uint64_t tangentsOf_ = 0;
    std::uint32_t tangentsVersion_ = 0;
    bool tangentsSolved_ = false;
};

} // namespace KelProject
