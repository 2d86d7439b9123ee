// CPU skinning against the rule it must keep: each vertex is moved by the weighted blend of its bones' matrices
// (bone now times bind pose), the weights of missing, out-of-range or non-positive bones left out and the rest
// divided by their sum, and a vertex no bone moves stays with the renderer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using dg::Vector3;

// The rule, written plainly, in the renderer's own space (as BakeMesh gives it).
std::vector<Vector3> Reference(const dg::SkinnedMeshRenderer& r, const dg::Mesh& m) {
    std::vector<Vector3> out;
    const dg::Matrix4x4 toLocal = r.transform()->worldToLocalMatrix();
    for (std::size_t i = 0; i < m.vertices().size(); ++i) {
        const dg::BoneWeight& w = m.boneWeights()[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        Vector3 sum;
        float total = 0.f;
        for (int k = 0; k < 4; ++k) {
            if (!(wt[k] > 0.f) || idx[k] < 0 || idx[k] >= static_cast<int>(r.bones.size()) ||
                !r.bones[static_cast<std::size_t>(idx[k])]) {
                continue;
            }
            const dg::Matrix4x4 bone = r.bones[static_cast<std::size_t>(idx[k])]->localToWorldMatrix() *
                                       m.bindposes()[static_cast<std::size_t>(idx[k])];
            sum += bone.MultiplyPoint3x4(m.vertices()[i]) * wt[k];
            total += wt[k];
        }
        out.push_back(total > 1e-6f ? toLocal.MultiplyPoint3x4(sum / total) : m.vertices()[i]);
    }
    return out;
}

class SkinningTest : public render_test::RenderTest {};

// Vertices with one to four bones, unnormalised weights, a zero and a negative weight, an index past the bones
// and a negative one, a vertex with no bone at all; then a bone destroyed between frames.
TEST_F(SkinningTest, EveryVertexFollowsTheWeightedBlendOfItsBones) {
    auto* rig = dg::GameObject::Create("Rig");
    rig->transform()->set_position({0.5f, -1, 2});
    std::vector<dg::GameObject*> bones;
    for (int b = 0; b < 5; ++b) {
        auto* g = dg::GameObject::Create("Bone" + std::to_string(b));
        g->transform()->SetParent(b == 0 ? rig->transform() : bones.back()->transform(), false);
        g->transform()->set_localPosition({0.1f * static_cast<float>(b), 0.4f, 0.05f});
        g->transform()->set_localRotation(dg::Quaternion::Euler(10.f * static_cast<float>(b), 25.f, -7.f));
        bones.push_back(g);
    }
    auto mesh = std::make_shared<dg::Mesh>("Limb");
    mesh->set_vertices({{0, 0, 0}, {0.2f, 0.5f, 0}, {-0.1f, 1, 0.3f}, {0.3f, 1.4f, -0.2f}, {0, 1.8f, 0.1f},
                        {0.4f, 2.f, 0}, {1, 1, 1}, {-1, 0.5f, 0.5f}});
    mesh->set_normals(std::vector<Vector3>(8, Vector3(0, 0, 1)));
    mesh->set_boneWeights({{0, 0, 0, 0, 1, 0, 0, 0},
                           {0, 1, 0, 0, 0.7f, 0.3f, 0, 0},
                           {1, 2, 3, 0, 0.2f, 0.3f, 0.1f, 0},      // sums to 0.6
                           {0, 1, 2, 3, 0.25f, 0.25f, 0.25f, 0.25f},
                           {4, 3, 2, 1, 0.4f, 0.f, -0.5f, 0.6f},   // a zero and a negative weight
                           {9, 4, 0, 0, 0.5f, 0.5f, 0, 0},         // bone 9 does not exist
                           {-3, 2, 0, 0, 0.5f, 0.25f, 0, 0},
                           {0, 0, 0, 0, 0, 0, 0, 0}});             // no bone moves it
    std::vector<dg::Matrix4x4> binds;
    for (int b = 0; b < 5; ++b)
        binds.push_back(dg::Matrix4x4::TRS({0, 0.4f * static_cast<float>(b + 1), 0}, dg::Quaternion::identity(),
                                           Vector3::one()).inverse());
    mesh->set_bindposes(binds);
    mesh->SetTriangles({0, 1, 2, 3, 4, 5}, 0);
    auto* skin = rig->AddComponent<dg::SkinnedMeshRenderer>();
    skin->set_sharedMesh(mesh);
    for (auto* g : bones) skin->bones.emplace_back(g->transform());

    auto check = [&](const char* when) {
        dg::Mesh baked;
        skin->BakeMesh(baked);
        const std::vector<Vector3> want = Reference(*skin, *mesh);
        ASSERT_EQ(baked.vertices().size(), want.size()) << when;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_LT((baked.vertices()[i] - want[i]).magnitude(), 1e-5f) << when << ", vertex " << i;
    };
    check("at rest");
    bones[2]->transform()->set_localRotation(dg::Quaternion::Euler(-40, 5, 30));
    check("bent");
    dg::DestroyImmediate(bones[3]); // and bone 4, its child, with it
    check("two bones gone");
}

// A renderer given another mesh of the same size draws that mesh's triangles, not the ones it skinned before.
TEST_F(SkinningTest, AnotherMeshOfTheSameSizeIsDrawnWithItsOwnTriangles) {
    MakeCamera({0, 0, -10});
    auto* rig = dg::GameObject::Create("Rig");
    auto* bone = dg::GameObject::Create("Bone");
    bone->transform()->SetParent(rig->transform(), false);
    auto make = [](std::vector<int> triangles) {
        auto m = std::make_shared<dg::Mesh>("Quad");
        m->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        m->set_boneWeights(std::vector<dg::BoneWeight>(4, dg::BoneWeight{0, 0, 0, 0, 1, 0, 0, 0}));
        m->set_bindposes({dg::Matrix4x4::identity()});
        m->SetTriangles(std::move(triangles), 0);
        return m;
    };
    auto* skin = rig->AddComponent<dg::SkinnedMeshRenderer>();
    skin->bones = {bone->transform()};
    skin->set_sharedMesh(make({0, 2, 1}));
    dg::Engine::Step();
    skin->set_sharedMesh(make({0, 3, 2}));
    dg::Engine::Step();
    const auto& items = backend->views[0].plan.opaque;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh->GetTriangles(0), (std::vector<int>{0, 3, 2}));
}

} // namespace
