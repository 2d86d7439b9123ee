// Coarser forms of detailed skinned meshes for far renderers: what a clustered form keeps (real vertices of the
// mesh, never welding parts that different bones move), when it is refused, and that a skinned renderer small
// on screen draws one that bends as the full mesh does while BakeMesh keeps full detail.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshClusters.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using dg::Vector3;

// A finely cut upright sheet, `n` x `n` quads over 1 x 2 m: bone 0 moves its lower half, bone 1 the upper; the
// texture runs once across it.
std::shared_ptr<dg::Mesh> Sheet(int n) {
    auto m = std::make_shared<dg::Mesh>("Sheet");
    std::vector<Vector3> v, nrm;
    std::vector<dg::Vector2> uv;
    std::vector<dg::BoneWeight> w;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(n), fy = static_cast<float>(y) / static_cast<float>(n);
            v.emplace_back(fx - 0.5f, 2.f * fy, 0.f);
            nrm.emplace_back(0, 0, -1);
            uv.emplace_back(fx, fy);
            w.push_back(dg::BoneWeight{fy < 0.5f ? 0 : 1, 0, 0, 0, 1, 0, 0, 0});
        }
    m->set_vertices(v);
    m->set_normals(nrm);
    m->set_uv(uv);
    m->set_boneWeights(w);
    m->set_bindposes({dg::Matrix4x4::identity(), dg::Matrix4x4::identity()});
    std::vector<int> tris;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    m->SetTriangles(tris, 0);
    return m;
}

std::size_t Triangles(const dg::Mesh& m) {
    std::size_t n = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) n += m.GetTriangles(s).size() / 3;
    return n;
}

// The source vertex a clustered vertex was kept from: the same position, texture point and weights.
int SourceOf(const dg::Mesh& src, const dg::Mesh& out, std::size_t i) {
    for (std::size_t k = 0; k < src.vertices().size(); ++k)
        if ((src.vertices()[k] - out.vertices()[i]).sqrMagnitude() < 1e-12f && src.uv()[k] == out.uv()[i] &&
            src.boneWeights()[k] == out.boneWeights()[i]) {
            return static_cast<int>(k);
        }
    return -1;
}

TEST(MeshClusters, AClusteredFormKeepsRealVerticesAndNeverWeldsAcrossBones) {
    const auto sheet = Sheet(40);
    for (int cells : {32, 16, 8}) {
        const auto out = dg::ClusterMesh(*sheet, cells);
        ASSERT_TRUE(out) << cells;
        EXPECT_LT(Triangles(*out) * 6, Triangles(*sheet) * 5) << cells;
        EXPECT_GT(Triangles(*out), 0u) << cells;
        EXPECT_EQ(out->subMeshCount(), sheet->subMeshCount());
        EXPECT_EQ(out->bindposes().size(), 2u);
        for (std::size_t i = 0; i < out->vertices().size(); ++i)
            ASSERT_GE(SourceOf(*sheet, *out, i), 0) << cells << " cells, vertex " << i << " is no vertex of the mesh";
        // Every triangle still faces the way the sheet's do: none turned over.
        auto facing = [](const dg::Mesh& m, std::size_t k) {
            const auto& t = m.GetTriangles(0);
            const Vector3 a = m.vertices()[static_cast<std::size_t>(t[k])], b = m.vertices()[static_cast<std::size_t>(t[k + 1])],
                          c = m.vertices()[static_cast<std::size_t>(t[k + 2])];
            return Vector3::Cross(b - a, c - a).z;
        };
        const float sheetFacing = facing(*sheet, 0);
        for (std::size_t k = 0; k + 2 < out->GetTriangles(0).size(); k += 3)
            EXPECT_GE(facing(*out, k) * sheetFacing, 0.f) << cells << " cells, triangle " << k / 3;
    }
    // With five cells up the 2 m sheet, one cell spans 0.8..1.2 m, across the bones' seam at 1 m: it still keeps
    // a vertex of each bone, so neither half is dragged by the other's.
    const auto out = dg::ClusterMesh(*sheet, 5);
    ASSERT_TRUE(out);
    bool lower = false, upper = false;
    for (std::size_t i = 0; i < out->vertices().size(); ++i) {
        const float y = out->vertices()[i].y;
        if (y < 0.8f || y >= 1.2f) continue;
        (out->boneWeights()[i].boneIndex0 == 0 ? lower : upper) = true;
    }
    EXPECT_TRUE(lower);
    EXPECT_TRUE(upper);
}

TEST(MeshClusters, MeshesWithLittleToSaveOrNothingLeftAreRefused) {
    struct Case {
        const char* name;
        std::shared_ptr<dg::Mesh> mesh;
        int cells;
    };
    auto point = Sheet(10);
    point->set_vertices(std::vector<Vector3>(point->vertices().size(), Vector3(1, 2, 3)));
    auto far = Sheet(10);
    auto v = far->vertices();
    v[5] = Vector3(NAN, 0, 0); // a damaged vertex lands in an edge cell, not outside the key
    v[6] = Vector3(1e30f, 0, 0);
    far->set_vertices(v);
    const Case cases[] = {
        {"a cube", dg::Mesh::Primitive(dg::PrimitiveType::Cube), 16},
        {"cells finer than the mesh", Sheet(10), 200},
        {"every vertex in one place", point, 16},
        {"no cells", Sheet(10), 0},
        {"an empty mesh", std::make_shared<dg::Mesh>(), 16},
    };
    for (const Case& c : cases) EXPECT_FALSE(dg::ClusterMesh(*c.mesh, c.cells)) << c.name;
    (void)dg::ClusterMesh(*far, 16); // must simply not fail
}

class SkinnedDetailTest : public render_test::RenderTest {
protected:
    // A rig with the sheet on two bones, `distance` metres before a camera at the origin.
    dg::SkinnedMeshRenderer* Rig(float distance) {
        auto* rig = dg::GameObject::Create("Rig");
        rig->transform()->set_position({0, -1, distance});
        for (int b = 0; b < 2; ++b) {
            auto* g = dg::GameObject::Create("Bone" + std::to_string(b));
            g->transform()->SetParent(rig->transform(), false);
            bones.push_back(g->transform());
        }
        auto* skin = rig->AddComponent<dg::SkinnedMeshRenderer>();
        skin->set_sharedMesh(sheet);
        for (auto* t : bones) skin->bones.emplace_back(t);
        return skin;
    }
    const dg::Mesh& Drawn() const { return *backend->views.at(0).plan.opaque[0].mesh; }
    std::shared_ptr<dg::Mesh> sheet = Sheet(40);
    std::vector<dg::Transform*> bones;
};

// Near, the whole sheet; far, a clustered form whose vertices are among the full mesh's skinned ones in the same
// pose, and still after the upper bone moved; BakeMesh gives every vertex whatever the distance.
TEST_F(SkinnedDetailTest, ASkinnedMeshSmallOnScreenDrawsAClusteredFormThatBendsWithItsBones) {
    MakeCamera({0, 0, 0});
    auto* skin = Rig(3.f);
    dg::Engine::Step();
    ASSERT_EQ(skin->detailLevel(), 0);
    EXPECT_EQ(Drawn().vertexCount(), sheet->vertexCount());
    // Every level is the same kind of mesh to the back ends, which light it by that kind and not by its size:
    // a zombie's body changing level never changes how it is lit.
    EXPECT_TRUE(Drawn().isDynamic());
    const std::size_t full = Triangles(Drawn());

    auto drawnAmongFull = [&](const char* when) {
        dg::Mesh baked;
        skin->BakeMesh(baked);
        ASSERT_EQ(baked.vertexCount(), sheet->vertexCount()) << when;
        const dg::Matrix4x4 toWorld = skin->transform()->localToWorldMatrix();
        dg::Engine::Step();
        const dg::Mesh& drawn = Drawn();
        EXPECT_LT(Triangles(drawn) * 2, full) << when;
        EXPECT_TRUE(drawn.isDynamic()) << when;
        for (const Vector3& p : drawn.vertices()) {
            bool found = false;
            for (const Vector3& q : baked.vertices()) found = found || (toWorld.MultiplyPoint3x4(q) - p).sqrMagnitude() < 1e-8f;
            ASSERT_TRUE(found) << when << ": a drawn vertex the full mesh does not have";
        }
    };
    skin->transform()->set_position({0, -1, 60.f});
    dg::Engine::Step();
    EXPECT_EQ(skin->detailLevel(), dg::SkinnedMeshRenderer::kLevels - 1);
    drawnAmongFull("far");
    bones[1]->set_localPosition({0.4f, 0.3f, 0.f});
    bones[1]->set_localRotation(dg::Quaternion::Euler(0, 0, 30));
    drawnAmongFull("bent");

    // Back near, full detail again.
    skin->transform()->set_position({0, -1, 3.f});
    dg::Engine::Step();
    EXPECT_EQ(skin->detailLevel(), 0);
    EXPECT_EQ(Triangles(Drawn()), full);
}

// A level changes only a tenth past its threshold, so a zombie walking about one does not flicker.
TEST_F(SkinnedDetailTest, TheLevelHoldsUntilATenthPastItsThreshold) {
    dg::Camera* cam = MakeCamera({0, 0, 0});
    auto* skin = Rig(3.f);
    // The distance at which the sheet's box (2 m tall) stands `pixels` tall.
    auto at = [&](float pixels) {
        const float perMetre = 2.f * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.f) / static_cast<float>(dg::Screen::height());
        return 2.f / (pixels * perMetre);
    };
    const float edge = dg::SkinnedMeshRenderer::kLevelPixels[1];
    struct Step {
        float pixels;
        int level;
    };
    const Step steps[] = {{edge * 1.2f, 0}, {edge * 0.95f, 0}, {edge * 0.85f, 1}, {edge * 1.05f, 1}, {edge * 1.15f, 0}};
    for (const Step& s : steps) {
        skin->transform()->set_position({0, -1, at(s.pixels)});
        dg::Engine::Step();
        EXPECT_EQ(skin->detailLevel(), s.level) << s.pixels << " pixels";
    }
}

} // namespace
