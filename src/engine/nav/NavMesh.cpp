/*
 * Answers scene-level navigation queries and writes the bake file, using the mesh and Detour query
 * held by the shared NavWorld. Each query first calls EnsureMesh, then snaps its input points to
 * mesh polygons with Nearest before it measures or plans anything. Output arguments are reset
 * before the checks, so a failed call leaves no result from an earlier one.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"

namespace dg {

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr char kBakeMagic[8] = {'D', 'G', 'N', 'A', 'V', 'M', 'S', 'H'};
} // namespace

bool NavMesh::SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = p;
    // Every polygon is in area 0, the walkable area.
    if (!(areaMask & 1) || !Finite(p) || !(maxDistance >= 0.f)) return false;
    auto& world = nav::NavWorld::Get();
    if (!world.EnsureMesh()) return false;
    // maxDistance may be infinite, its check only rejects negatives and NaN; the cap keeps the
    // search box finite.
    float reach = std::min(maxDistance, 1.0e6f);
    dtPolyRef ref;
    Vector3 q;
    if (!world.Nearest(p, {reach, reach, reach}, ref, q)) return false;
    float d = (q - p).magnitude();
    // The search covers a box, whose corners lie outside the sphere: with maxDistance 4, a point
    // off by (3, 0, 3) is 4.24 away and is refused here.
    if (d > maxDistance) return false;
    hit.position = q;
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    auto& world = nav::NavWorld::Get();
    if (!(areaMask & 1) || !Finite(source) || !Finite(target) || !world.EnsureMesh()) return false;
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!world.Nearest(source, {2, 2, 2}, startRef, start) || !world.Nearest(target, {2, 2, 2}, endRef, end)) return false;
    // Bounds both the polygon list and the corner list, so the stack buffers cannot overrun.
    constexpr int kMax = 256;
    dtPolyRef polys[kMax];
    int n = 0;
    dtNavMeshQuery* q = world.query();
    q->findPath(startRef, endRef, &start.x, &end.x, &world.filter(), polys, &n, kMax);
    if (n == 0) return false;
    // When the end cannot be reached, findPath stops at the polygon it found nearest to it, so a
    // different last polygon means a partial path.
    bool complete = polys[n - 1] == endRef;
    if (!complete) {
        float c[3];
        bool over;
        // Pulls the end point onto the last polygon reached; the straight path must finish inside
        // the corridor.
        q->closestPointOnPoly(polys[n - 1], &end.x, c, &over);
        end = {c[0], c[1], c[2]};
    }
    float straight[kMax * 3];
    int count = 0;
    q->findStraightPath(&start.x, &end.x, polys, n, straight, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i) path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return !path.corners.empty();
}

bool NavMesh::HasMesh() { return nav::NavWorld::Get().EnsureMesh(); }
void NavMesh::Rebuild() { nav::NavWorld::Get().Rebuild(); }
// Goes through HasMesh, so asking for the count may build the mesh.
int NavMesh::PolygonCount() { return HasMesh() ? nav::NavWorld::Get().polygonCount() : 0; }

bool NavMesh::SaveBaked(const std::filesystem::path& file) {
    auto& world = nav::NavWorld::Get();
    if (!world.EnsureMesh() || world.blob().empty()) {
        Debug::LogError("NavMesh::SaveBaked: there is no navigation mesh to save");
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto size = static_cast<std::uint32_t>(world.blob().size());
    // Layout: eight marker bytes, a 4-byte size in the machine's byte order, then the mesh data.
    out.write(kBakeMagic, sizeof(kBakeMagic));
    out.write(reinterpret_cast<const char*>(&size), 4);
    out.write(reinterpret_cast<const char*>(world.blob().data()), static_cast<std::streamsize>(size));
    // A failed open leaves the stream in a failed state that later writes keep, so this check
    // covers opening too.
    if (!out) {
        Debug::LogError("NavMesh::SaveBaked: could not write " + file.string());
        return false;
    }
    return true;
}

} // namespace dg
