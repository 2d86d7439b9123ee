// Zombie bodies: building every variant of one model's mesh, and skinning thirty zombies on the CPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "zombie_body/MeshDynamicCutting.h"

namespace {

using dg::Vector3;

// A body of the size the zombie templates carry: `rings` rings of 16 vertices per piece, six pieces, two
// bones per piece.
std::shared_ptr<dg::Mesh> BodyMesh(int rings) {
    auto mesh = std::make_shared<dg::Mesh>("Full");
    std::vector<Vector3> v, n;
    std::vector<dg::Vector2> uv;
    std::vector<dg::BoneWeight> w;
    std::vector<std::vector<int>> subs(6);
    for (int piece = 0; piece < 6; ++piece) {
        // The six pieces share one vertex list, so this is where the piece begins: with 16 rings
        // each piece holds 256 vertices and piece 2 starts at 512.
        const int base = static_cast<int>(v.size());
        for (int r = 0; r < rings; ++r)
            for (int k = 0; k < 16; ++k) {
                // 0.3927 is about a sixteenth of a full turn in radians, so k from 0 to 15 goes
                // round once without doubling the first vertex. The shift of 3 in x keeps the
                // pieces, each of radius 1, apart.
                const float a = static_cast<float>(k) * 0.3927f;
                v.emplace_back(std::cos(a) + static_cast<float>(piece) * 3.f, static_cast<float>(r) * 0.1f, std::sin(a));
                n.emplace_back(std::cos(a), 0.f, std::sin(a));
                uv.emplace_back(static_cast<float>(k) / 16.f, static_cast<float>(r) / static_cast<float>(rings));
                dg::BoneWeight bw;
                bw.boneIndex0 = piece * 2;
                bw.boneIndex1 = piece * 2 + 1;
                // The weight slides from the piece's first bone to its second and the pair adds up
                // to 1: with 16 rings, ring 0 has 1 and 0, ring 8 has 0.5 each, ring 15 has 0.0625
                // and 0.9375.
                bw.weight0 = 1.f - static_cast<float>(r) / static_cast<float>(rings);
                bw.weight1 = 1.f - bw.weight0;
                w.push_back(bw);
            }
        for (int r = 0; r + 1 < rings; ++r)
            for (int k = 0; k < 16; ++k) {
                // The modulo closes the tube: for base 0, r 0, k 15 the corners are a = 15, b = 0,
                // c = 31, d = 16, giving triangles 15, 0, 31 and 0, 16, 31. The outer loop stops
                // one ring short because c and d lie on the next ring.
                const int a = base + r * 16 + k, b = base + r * 16 + (k + 1) % 16, c = a + 16, d = b + 16;
                subs[static_cast<std::size_t>(piece)].insert(subs[static_cast<std::size_t>(piece)].end(), {a, b, c, b, d, c});
            }
    }
    mesh->set_vertices(v);
    mesh->set_normals(n);
    mesh->set_uv(uv);
    mesh->set_boneWeights(w);
    mesh->set_bindposes(std::vector<dg::Matrix4x4>(12));
    mesh->set_subMeshCount(6);
    for (int i = 0; i < 6; ++i) mesh->SetTriangles(subs[static_cast<std::size_t>(i)], i);
    return mesh;
}

dg::SkinnedMeshRenderer* Skinned(dg::GameObject* g, const std::shared_ptr<dg::Mesh>& mesh) {
    auto* r = g->AddComponent<dg::SkinnedMeshRenderer>();
    r->set_sharedMesh(mesh);
    // Count and order matter: piece p is weighted to entries 2p and 2p + 1 of this list, and the
    // twelve bones match the twelve bind poses BodyMesh sets.
    for (int b = 0; b < 12; ++b) {
        dg::GameObject* bone = dg::GameObject::Create("Bone" + std::to_string(b));
        bone->transform()->SetParent(g->transform(), false);
        r->bones.emplace_back(bone->transform());
    }
    return r;
}

// Every one of the 26 variants of a 1,500-vertex body.
void BM_BuildEveryVariant(benchmark::State& state) {
    dg::Engine::Reset();
    auto mesh = BodyMesh(16);
    dg::GameObject* root = dg::GameObject::Create("Zombie");
    dg::GameObject* full = dg::GameObject::Create("ZM_Cutoff_0000_H");
    full->transform()->SetParent(root->transform(), false);
    auto* cutter = full->AddComponent<KelProject::MeshDynamicCutting>();
    cutter->s = Skinned(full, mesh);
    cutter->OrigenalName = full->name();
    for (auto _ : state) {
        for (int i = 0; i < 26; ++i) benchmark::DoNotOptimize(cutter->GenerateMissingMesh(i));
        // Destroying the meshes stays out of the measured time, and clearing the list drops the
        // pointers to them before the next round.
        state.PauseTiming();
        for (const auto& made : cutter->ListMeshPartCreated) dg::DestroyImmediate(made.get());
        cutter->ListMeshPartCreated.clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(mesh->vertexCount()) + " vertices");
}
BENCHMARK(BM_BuildEveryVariant)->Unit(benchmark::kMillisecond);

// One frame's CPU skinning of thirty such bodies.
void BM_SkinThirtyZombies(benchmark::State& state) {
    dg::Engine::Reset();
    auto mesh = BodyMesh(16);
    std::vector<dg::SkinnedMeshRenderer*> bodies;
    for (int i = 0; i < 30; ++i) {
        auto* r = Skinned(dg::GameObject::Create("Zombie"), mesh);
        r->updateWhenOffscreen = true;
        bodies.push_back(r);
    }
    float t = 0.f;
    for (auto _ : state) {
        t += 0.02f;
        // Bone 0 moves before the step so that every frame has a new pose; only the first piece
        // has weight on it. The step is timed along with the skinning.
        for (auto* r : bodies) r->bones[0]->set_localPosition(Vector3(0, std::sin(t), 0));
        dg::Engine::Step();
        for (auto* r : bodies) r->PrepareFrame();
    }
}
BENCHMARK(BM_SkinThirtyZombies)->Unit(benchmark::kMillisecond);

} // namespace
