#include "engine/render/MeshClusters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dg {
namespace {

// The bone that moves a vertex most, -1 for a vertex no bone moves.
int MainBone(const BoneWeight& w) {
    const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    int best = -1;
    float most = 0.f;
    for (int s = 0; s < 4; ++s)
        if (wt[s] > most) {
            most = wt[s];
            best = idx[s];
        }
    return best;
}

// A cell coordinate, clamped: a NaN or far-off vertex lands in an edge cell instead of overflowing the key.
std::uint64_t CellOf(float value, float lo, float cell, int cells) {
    const float c = (value - lo) / cell;
    if (!(c > 0.f)) return 0;
    return static_cast<std::uint64_t>(std::min(c, static_cast<float>(cells)));
}

struct TriangleKey {
    std::array<std::uint32_t, 3> v;
    bool operator==(const TriangleKey&) const = default;
};
struct TriangleHash {
    std::size_t operator()(const TriangleKey& k) const {
        return (static_cast<std::size_t>(k.v[0]) * 73856093u) ^ (static_cast<std::size_t>(k.v[1]) * 19349663u) ^
               (static_cast<std::size_t>(k.v[2]) * 83492791u);
    }
};

} // namespace

std::shared_ptr<Mesh> ClusterMesh(const Mesh& m, int cellsAcross) {
    const auto& verts = m.vertices();
    const std::size_t n = verts.size();
    if (n == 0 || cellsAcross < 1) return nullptr;
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (const Vector3& p : verts) {
        lo = Vector3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = Vector3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    const float longest = std::fmax(hi.x - lo.x, std::fmax(hi.y - lo.y, hi.z - lo.z));
    if (!(longest > 0.f) || !std::isfinite(longest)) return nullptr;
    cellsAcross = std::min(cellsAcross, 1000); // ten bits a coordinate in the key
    const float cell = longest / static_cast<float>(cellsAcross);
    const auto& weights = m.boneWeights();
    const auto& uv = m.uv();
    const bool skinned = weights.size() == n, textured = uv.size() == n;

    // The key: three cell coordinates, the main bone and an eighth of the texture each way. Vertices either side
    // of a texture seam stay apart, and a hand resting on a hip in the mesh's pose never welds to it.
    std::unordered_map<std::uint64_t, std::uint32_t> clusterOf;
    std::vector<std::uint32_t> cluster(n);
    std::vector<Vector3> sum;
    std::vector<std::uint32_t> members;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = verts[i];
        std::uint64_t key = CellOf(p.x, lo.x, cell, cellsAcross) | CellOf(p.y, lo.y, cell, cellsAcross) << 10 |
                            CellOf(p.z, lo.z, cell, cellsAcross) << 20;
        const int bone = skinned ? MainBone(weights[i]) : -1;
        key |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(static_cast<unsigned>(bone) + 1u)) << 30;
        if (textured) {
            const auto quant = [](float t) -> std::uint64_t {
                const float f = (t - std::floor(t)) * 8.f;
                return f >= 0.f && f < 8.f ? static_cast<std::uint64_t>(f) : 0;
            };
            key |= quant(uv[i].x) << 46 | quant(uv[i].y) << 49;
        }
        auto [it, added] = clusterOf.try_emplace(key, static_cast<std::uint32_t>(sum.size()));
        if (added) {
            sum.push_back(Vector3());
            members.push_back(0);
        }
        cluster[i] = it->second;
        sum[it->second] += p;
        ++members[it->second];
    }
    // Each cluster's own vertex: the member nearest the members' middle.
    const std::size_t clusters = sum.size();
    // (A cluster's first member until a nearer one comes: with a NaN among them no distance compares.)
    std::vector<std::uint32_t> chosen(clusters, 0);
    std::vector<float> best(clusters, INFINITY);
    std::vector<char> any(clusters, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = cluster[i];
        const Vector3 middle = sum[c] / static_cast<float>(members[c]);
        const float d = (verts[i] - middle).sqrMagnitude();
        if (!any[c] || d < best[c]) {
            any[c] = 1;
            best[c] = d;
            chosen[c] = static_cast<std::uint32_t>(i);
        }
    }

    // Triangles over the clusters, without the folded ones and without repeats (a turned-over repeat stays:
    // a thin part seen from both sides).
    std::vector<std::vector<int>> tris(static_cast<std::size_t>(m.subMeshCount()));
    std::vector<std::int32_t> newIndex(clusters, -1);
    std::vector<std::uint32_t> keptSource;
    std::size_t before = 0, after = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        if (!m.SubmeshDrawable(s)) continue;
        const auto& src = m.GetTriangles(s);
        before += src.size() / 3;
        std::unordered_set<TriangleKey, TriangleHash> seen;
        for (std::size_t t = 0; t + 2 < src.size(); t += 3) {
            std::uint32_t a = cluster[static_cast<std::size_t>(src[t])], b = cluster[static_cast<std::size_t>(src[t + 1])],
                          c = cluster[static_cast<std::size_t>(src[t + 2])];
            if (a == b || b == c || a == c) continue;
            // The same triangle turned to start at its smallest cluster.
            while (a > b || a > c) {
                const std::uint32_t k = a;
                a = b;
                b = c;
                c = k;
            }
            if (!seen.insert(TriangleKey{{a, b, c}}).second) continue;
            for (std::uint32_t k : {a, b, c}) {
                if (newIndex[k] < 0) {
                    newIndex[k] = static_cast<std::int32_t>(keptSource.size());
                    keptSource.push_back(chosen[k]);
                }
                tris[static_cast<std::size_t>(s)].push_back(newIndex[k]);
            }
            ++after;
        }
    }
    if (after == 0 || after * 6 > before * 5) return nullptr;

    auto out = std::make_shared<Mesh>(m.name + " (clustered)");
    auto pick = [&keptSource](const auto& stream) {
        std::remove_cvref_t<decltype(stream)> o;
        if (stream.empty()) return o;
        o.reserve(keptSource.size());
        for (std::uint32_t i : keptSource) o.push_back(stream[i]);
        return o;
    };
    out->set_vertices(pick(verts));
    // The normal of a kept vertex is its cluster's average (one face of a folded fan would tilt it), else its own.
    if (m.normals().size() == n) {
        std::vector<Vector3> avg(clusters);
        for (std::size_t i = 0; i < n; ++i) avg[cluster[i]] += m.normals()[i];
        std::vector<Vector3> nrm;
        nrm.reserve(keptSource.size());
        for (std::uint32_t i : keptSource) {
            const Vector3 a = avg[cluster[i]];
            nrm.push_back(a.sqrMagnitude() > 1e-12f ? a.normalized() : m.normals()[i]);
        }
        out->set_normals(std::move(nrm));
    }
    out->set_tangents(pick(m.tangents()));
    out->set_uv(pick(uv));
    out->set_uv2(pick(m.uv2()));
    out->set_colors(pick(m.colors()));
    out->set_boneWeights(pick(weights));
    out->set_bindposes(m.bindposes());
    out->set_subMeshCount(m.subMeshCount());
    for (int s = 0; s < m.subMeshCount(); ++s) out->SetTriangles(std::move(tris[static_cast<std::size_t>(s)]), s, false);
    out->set_bounds(m.bounds());
    return out;
}

} // namespace dg
