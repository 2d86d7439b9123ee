#pragma once
// Zombie bodies made in code: a biped skeleton with the bone paths the ragdoll looks up, and a full-body skinned
// mesh of six one-triangle pieces (submesh i holds triangle i) with its builder beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "zombie_body/MeshDynamicCutting.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieBase.h"

namespace body_test {

using dg::Vector3;

// Makes (or finds) the chain of transforms of `path` under `root`, each step offset by `step`.
inline dg::Transform* Bone(dg::Transform* root, const std::string& path, Vector3 step) {
    dg::Transform* at = root;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        dg::Transform* next = at->Find(name);
        if (!next) {
            next = dg::GameObject::Create(name)->transform();
            next->SetParent(at, false);
            next->set_localPosition(step);
        }
        at = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return at;
}

// The biped skeleton under `zombie`: legs down, arms out to the sides, head up.
inline void Biped(dg::Transform* zombie) {
    dg::Transform* bip = Bone(zombie, "Bip001", Vector3(0, 1, 0));
    Bone(bip, "Bip001 Pelvis/Bip001 Spine", Vector3(0, 0.1f, 0));
    dg::Transform* spine = bip->Find("Bip001 Pelvis/Bip001 Spine");
    dg::Transform* lt = Bone(spine, "Bip001 L Thigh", Vector3(-0.15f, -0.2f, 0));
    Bone(lt, "Bip001 L Calf/Bip001 L Foot", Vector3(0, -0.4f, 0));
    dg::Transform* rt = Bone(spine, "Bip001 R Thigh", Vector3(0.15f, -0.2f, 0));
    Bone(rt, "Bip001 R Calf/Bip001 R Foot", Vector3(0, -0.4f, 0));
    dg::Transform* spine2 = Bone(spine, "Bip001 Spine1/Bip001 Spine2", Vector3(0, 0.2f, 0));
    Bone(spine2, "Bip001 Neck/Bip001 Head", Vector3(0, 0.15f, 0));
    dg::Transform* neck = spine2->Find("Bip001 Neck");
    dg::Transform* la = Bone(neck, "Bip001 L Clavicle/Bip001 L UpperArm", Vector3(-0.15f, 0, 0));
    Bone(la, "Bip001 L Forearm/Bip001 L Hand/Bip001 L Finger1/Bip001 L Finger11/Bip001 L Finger12/Bip001 L Finger1Nub",
         Vector3(-0.25f, 0, 0));
    dg::Transform* ra = Bone(neck, "Bip001 R Clavicle/Bip001 R UpperArm", Vector3(0.15f, 0, 0));
    Bone(ra, "Bip001 R Forearm/Bip001 R Hand/Bip001 R Finger1/Bip001 R Finger11/Bip001 R Finger12/Bip001 R Finger1Nub",
         Vector3(0.25f, 0, 0));
}

// Bone paths of the test mesh's two bones.
inline const std::vector<std::string>& MeshBones() {
    static const std::vector<std::string> bones{"Bip001", "Bip001/Bip001 Pelvis/Bip001 Spine"};
    return bones;
}

// Six pieces, one triangle each: submesh i is triangle (3i, 3i+1, 3i+2).
inline std::shared_ptr<dg::Mesh> SixPieceMesh() {
    auto mesh = std::make_shared<dg::Mesh>("Full");
    std::vector<Vector3> v;
    std::vector<dg::Vector2> uv;
    std::vector<Vector3> n;
    std::vector<dg::BoneWeight> w;
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i);
        v.insert(v.end(), {Vector3(x, 0, 0), Vector3(x + 1, 0, 0), Vector3(x, 1, 0)});
        uv.insert(uv.end(), {dg::Vector2(0, 0), dg::Vector2(1, 0), dg::Vector2(0, 1)});
        for (int k = 0; k < 3; ++k) {
            n.emplace_back(0, 0, 1);
            dg::BoneWeight bw;
            bw.boneIndex0 = i % 2;
            bw.weight0 = 1;
            w.push_back(bw);
        }
    }
    mesh->set_vertices(v);
    mesh->set_uv(uv);
    mesh->set_normals(n);
    mesh->set_boneWeights(w);
    mesh->set_bindposes({dg::Matrix4x4::identity(), dg::Matrix4x4::identity()});
    mesh->set_subMeshCount(6);
    for (int i = 0; i < 6; ++i) mesh->SetTriangles({3 * i, 3 * i + 1, 3 * i + 2}, i);
    return mesh;
}

// A Homeless zombie body: the skeleton and the full mesh "ZM_Cutoff_0000_H" with its builder.
struct Body {
    KelProject::ZombieBase* zombie = nullptr;
    dg::GameObject* full = nullptr;
    KelProject::MeshDynamicCutting* cutter = nullptr;
};

inline Body MakeBody(KelProject::ZombieModel model = KelProject::ZombieModel::Homeless, bool withMesh = true) {
    Body b;
    dg::GameObject* root = dg::GameObject::Create("Zombie");
    b.zombie = root->AddComponent<KelProject::ZombieBase>();
    b.zombie->model = model;
    Biped(root->transform());
    if (!withMesh) return b;
    const std::string name =
        KelProject::ZombieModelData::GetMeshName(model, KelProject::ModelLOD::Hi, KelProject::ModelStatus::Full);
    b.full = dg::GameObject::Create(name);
    b.full->transform()->SetParent(root->transform(), false);
    auto* renderer = b.full->AddComponent<dg::SkinnedMeshRenderer>();
    renderer->set_sharedMesh(SixPieceMesh());
    auto* part = b.full->AddComponent<KelProject::SkinnedMeshPart>();
    part->bonesName = MeshBones();
    part->MapMeshToParentBones(root->transform());
    b.cutter = b.full->AddComponent<KelProject::MeshDynamicCutting>();
    b.cutter->s = renderer;
    b.cutter->OrigenalName = name;
    return b;
}

class BodyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        KelProject::ZombieModelData::Init();
    }
};

} // namespace body_test
