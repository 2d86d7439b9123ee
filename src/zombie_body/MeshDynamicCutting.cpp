/*
 * Builds body variants by copying a full skinned mesh and keeping only the triangles of chosen
 * submeshes. GenerateMeshes makes the variants whose record has cache set and GenerateMissingMesh
 * makes a single one; both go through CreateOneMeshPart, which creates the object, and
 * createNewMesh, which fills it. The variant starts with the source renderer's bones, and its
 * SkinnedMeshPart can rebind them by path when it starts. Tangents are solved on the whole source
 * mesh and reused for later variants.
 */
#include "zombie_body/MeshDynamicCutting.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/DeviceInfo.h"

namespace KelProject {

void SkinnedMeshPart::Describe(dg::Fields& f) {
    f.Field("bonesName",    &SkinnedMeshPart::bonesName)
     .Field("autoMapBones", &SkinnedMeshPart::autoMapBones);
}
DG_REGISTER_COMPONENT(SkinnedMeshPart);

void MeshDynamicCutting::Describe(dg::Fields& f) {
    f.Field("s",              &MeshDynamicCutting::s)
     .Field("MatCharator",    &MeshDynamicCutting::MatCharator)
     .Field("OrigenalName",   &MeshDynamicCutting::OrigenalName)
     .Field("HeadIndex",      &MeshDynamicCutting::HeadIndex)
     .Field("BodyIndex",      &MeshDynamicCutting::BodyIndex)
     .Field("RightHandIndex", &MeshDynamicCutting::RightHandIndex)
     .Field("LeftHandIndex",  &MeshDynamicCutting::LeftHandIndex)
     .Field("RightFootIndex", &MeshDynamicCutting::RightFootIndex)
     .Field("LeftFootIndex",  &MeshDynamicCutting::LeftFootIndex);
}
DG_REGISTER_COMPONENT(MeshDynamicCutting);

// ---- bone binding ----------------------------------------------------------------------------------------

void SkinnedMeshPart::Start() {
    // A variant is placed beside the full body, so their common parent is the root from which the
    // bone paths are followed.
    if (autoMapBones) MapMeshToParentBones(transform()->parent());
}

void SkinnedMeshPart::MapMeshToParentBones(dg::Transform* root) {
    auto* renderer = GetComponent<dg::SkinnedMeshRenderer>();
    // With an empty list the renderer keeps the bones it has, which for a new variant are the
    // source's.
    if (!renderer || bonesName.empty() || !root) return;
    std::vector<dg::Ref<dg::Transform>> bones;
    bones.reserve(bonesName.size());
    // Each path adds an entry even when nothing is found, because bone weights refer to bones by
    // position; leaving one out would shift all the bones after it.
    for (const std::string& path : bonesName) bones.emplace_back(root->Find(path));
    renderer->bones = std::move(bones);
}

// ---- the variant table -------------------------------------------------------------------------------------

const std::array<charactorPart, 26>& ZombieMeshPartConfig::MechanicMeshPart() {
    // The row position is the variant number, so rows must not be reordered. Row 5 reads Y Y N Y N
    // Y N: the right hand and right foot are left out, and the variant is not built in advance.
    constexpr bool Y = true, N = false;
    //                 head body RH LH RF LF cache
    static const std::array<charactorPart, 26> records{{
        {Y, Y, Y, Y, Y, Y, Y}, // 0 Full
        {Y, Y, Y, Y, N, Y, N}, // 1 RightLeg
        {Y, Y, Y, Y, Y, N, N}, // 2 LeftLeg
        {Y, Y, Y, Y, N, N, N}, // 3 Legs
        {Y, Y, N, Y, Y, Y, N}, // 4 RightHand
        {Y, Y, N, Y, N, Y, N}, // 5 RightLeg_RightHand
        {Y, Y, N, Y, Y, N, N}, // 6 LeftLeg_RightHand
        {Y, Y, N, Y, N, N, N}, // 7 Legs_RightHand
        {Y, Y, Y, N, N, Y, N}, // 8 RightLeg_LeftHand
        {Y, Y, Y, N, Y, N, N}, // 9 LeftLeg_LeftHand
        {Y, Y, Y, N, N, N, N}, // 10 Legs_LeftHand
        {Y, Y, Y, N, Y, Y, N}, // 11 LeftHand
        {Y, Y, N, N, N, Y, N}, // 12 RightLeg_Hands
        {Y, Y, N, N, Y, N, N}, // 13 LeftLeg_Hands
        {N, Y, Y, Y, Y, Y, Y}, // 14 Head
        {N, Y, Y, Y, N, Y, N}, // 15 RightLeg_Head
        {N, Y, Y, Y, Y, N, N}, // 16 LeftLeg_Head
        {N, Y, Y, Y, N, N, N}, // 17 Legs_Head
        {N, Y, N, Y, Y, Y, N}, // 18 RightHand_Head
        {N, Y, N, Y, N, Y, N}, // 19 RightLeg_RightHand_Head
        {N, Y, N, Y, Y, N, N}, // 20 LeftLeg_RightHand_Head
        {N, Y, Y, N, Y, Y, N}, // 21 LeftHand_Head
        {N, Y, Y, N, N, Y, N}, // 22 RightLeg_LeftHand_Head
        {N, Y, Y, N, Y, N, N}, // 23 LeftLeg_LeftHand_Head
        {N, Y, N, N, Y, Y, N}, // 24 Hands_Head
        {Y, Y, N, N, Y, Y, N}, // 25 Hands
    }};
    return records;
}

// ---- building ----------------------------------------------------------------------------------------------

void MeshDynamicCutting::GenerateMeshes() {
    CreateAllMeshPart(OrigenalName);
    gameObject()->SetActive(false);
    gameObject()->set_name(gameObject()->name() + "_Unused");
}

dg::Transform* MeshDynamicCutting::GenerateMissingMesh(std::int32_t index) {
    return CreateOneMeshPart(OrigenalName, index);
}

void MeshDynamicCutting::CreateAllMeshPart(const std::string& newName) {
    ListMeshPartCreated.clear();
    const auto& records = ZombieMeshPartConfig::MechanicMeshPart();
    // Rows 0 and 14 have cache set, so two variants are built here. Variants made later through
    // GenerateMissingMesh are appended to the same list.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].cache) CreateOneMeshPart(newName, static_cast<std::int32_t>(i));
}

dg::Transform* MeshDynamicCutting::CreateOneMeshPart(const std::string& newName, std::int32_t index) {
    const auto& records = ZombieMeshPartConfig::MechanicMeshPart();
    if (index < 0 || index >= static_cast<std::int32_t>(records.size())) return nullptr;
    // Tested before the object is created, so a refused build leaves no empty object under the
    // parent.
    if (!s || !s->sharedMesh()) {
        dg::Debug::LogError("MeshDynamicCutting on " + gameObject()->name() + ": no source mesh; variant " +
                            std::to_string(index) + " is not built");
        return nullptr;
    }
    // Variant 14 gives "0014", which turns a name like "Body_0000" into "Body_0014". Only the
    // first "0000" is replaced, and a name without one is used unchanged.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(index));
    std::string name = newName;
    if (const auto at = name.find("0000"); at != std::string::npos) name.replace(at, 4, digits);
    dg::GameObject* made = dg::GameObject::Create(name);
    made->transform()->SetParent(transform()->parent(), false);
    made->set_layer(gameObject()->layer());
    tempListOnCreatePart = initThisPart(records, index);
    // The variant is returned inactive; showing it is up to the caller.
    made->SetActive(false);
    createNewMesh(tempListOnCreatePart, *made);
    ListMeshPartCreated.emplace_back(made);
    return made->transform();
}

std::vector<int> MeshDynamicCutting::initThisPart(const std::array<charactorPart, 26>& records,
                                                  std::int32_t index) const {
    std::vector<int> out;
    if (index < 0 || index >= static_cast<std::int32_t>(records.size())) return out;
    const charactorPart& r = records[static_cast<std::size_t>(index)];
    // The order of these tests sets the order of the merged triangles. With the default indexes it
    // is ascending: record 5, without right foot and right hand, gives 1, 3, 4, 5.
    if (r.RightFoot) out.push_back(RightFootIndex);
    if (r.Body) out.push_back(BodyIndex);
    if (r.RightHand) out.push_back(RightHandIndex);
    if (r.Head) out.push_back(HeadIndex);
    if (r.LeftFoot) out.push_back(LeftFootIndex);
    if (r.LeftHand) out.push_back(LeftHandIndex);
    return out;
}

// Needs s and its shared mesh to be present; CreateOneMeshPart tests both before calling.
void MeshDynamicCutting::createNewMesh(const std::vector<int>& submeshes, dg::GameObject& target) {
    auto* renderer = target.GetComponent<dg::SkinnedMeshRenderer>();
    if (!renderer) renderer = target.AddComponent<dg::SkinnedMeshRenderer>();
    auto* part = target.AddComponent<SkinnedMeshPart>();
    // Without a SkinnedMeshPart on this object the path list stays empty, and the bones copied
    // from the source below remain in use.
    if (const SkinnedMeshPart* own = GetComponent<SkinnedMeshPart>()) part->bonesName = own->bonesName;
    part->autoMapBones = true;
    renderer->receiveShadows = false;
    renderer->updateWhenOffscreen = true;

    const dg::Mesh& source = *s->sharedMesh();
    auto mesh = std::make_shared<dg::Mesh>(target.name());
    // The vertex streams are copied whole, including vertices that no kept triangle uses. The
    // source's triangle indexes, bone weights and tangents therefore fit the variant without
    // renumbering.
    mesh->set_vertices(source.vertices());
    mesh->set_uv(source.uv());
    mesh->set_uv2(source.uv2());
    mesh->set_normals(source.normals());
    mesh->set_colors(source.colors()); // bodies painted in vertex colours keep their paint
    std::vector<int> triangles;
    for (int sub : submeshes) {
        if (sub < 0 || sub >= source.subMeshCount()) {
            // A source with fewer pieces than the indexes name: the variant lacks that piece, said once here.
            dg::Debug::LogError("MeshDynamicCutting on " + gameObject()->name() + ": the source mesh has no submesh " +
                                std::to_string(sub));
            continue;
        }
        // Indexes are appended unchanged: pieces of 300 and 120 indexes become one list of 420,
        // drawn with one material.
        const std::vector<int>& t = source.GetTriangles(sub);
        triangles.insert(triangles.end(), t.begin(), t.end());
    }
    mesh->set_triangles(std::move(triangles));
    mesh->set_tangents(SourceTangents(source));
    renderer->set_sharedMaterial(MatCharator ? MatCharator : s->sharedMaterial());
    mesh->set_boneWeights(source.boneWeights());
    mesh->set_bindposes(source.bindposes());
    renderer->bones = s->bones;
    renderer->rootBone = s->rootBone;
    renderer->set_sharedMesh(std::move(mesh));
    if (DeviceInfo::instance().isDeviceLowPerformance()) {
        // The shader is changed on a copy, because the material is shared and changing it in place
        // would alter the source body and other variants as well.
        const auto& shown = renderer->sharedMaterial();
        auto simple = shown ? std::make_shared<dg::Material>(*shown) : std::make_shared<dg::Material>();
        simple->set_shader("Mobile/Diffuse");
        renderer->set_sharedMaterial(std::move(simple));
    }
    // Each build hides the full body, also when only one missing variant was asked for.
    s->gameObject()->SetActive(false);
}

void MeshDynamicCutting::Solve(dg::Mesh& mesh) { mesh.RecalculateTangents(); }

const std::vector<dg::Vector4>& MeshDynamicCutting::SourceTangents(const dg::Mesh& source) {
    // A different mesh or a new version of the same one causes a fresh solve. The flag lets an
    // empty result count as solved, so a mesh without texture mapping is not examined again for
    // each variant.
    if (!tangentsSolved_ || tangentsOf_ != source.uid() || tangentsVersion_ != source.version()) {
        sourceTangents_.clear();
        // A body painted in vertex colours has no texture mapping, hence no tangent space: its variants go
        // without tangents, as the source itself does, rather than failing the solve for every variant.
        const std::size_t count = source.vertices().size();
        // With 500 vertices and no uv entries, 0 differs from 500 and the cached tangents stay
        // empty.
        if (source.uv().size() == count && source.normals().size() == count) {
            // The solve works on a copy, which keeps the source's own triangles and tangents as
            // they were.
            dg::Mesh whole(source);
            whole.set_triangles(source.triangles());
            Solve(whole);
            sourceTangents_ = whole.tangents();
        }
        tangentsSolved_ = true;
        tangentsOf_ = source.uid();
        tangentsVersion_ = source.version();
    }
    // This refers to the cached member, which a later solve overwrites, so use it before asking
    // for another mesh.
    return sourceTangents_;
}

} // namespace KelProject
