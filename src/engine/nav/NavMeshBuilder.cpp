/*
 * Turns world-space triangles into the bytes of one Detour tile, keeping no state between calls.
 * Settings are checked and converted to voxel counts, the triangles fill a voxel grid, and the
 * grid is reduced to regions, outlines, polygons and height detail. Stages work on earlier
 * results, so their order is fixed, and a failing one ends the build with a reason. Detour then
 * packs the polygons into a buffer that the caller must free.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace dg::nav {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Recast objects must go back through Recast's own free functions; the pointer type picks the
// overload.
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, Freer>;

// Voxel grids past this many columns would take seconds and hundreds of megabytes.
constexpr long long kMaxColumns = 40'000'000;

bool Positive(float v) { return std::isfinite(v) && v > 0.f; }

// Recast counts voxels in ints: a count from an infinite or absurd size (or from NaN) is refused, not cast.
bool FitsInt(float v) { return std::isfinite(v) && v > -2147483648.f && v < 2147483648.f; }

} // namespace

bool BuildTile(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const BuildSettings& s,
               unsigned char** data, int* size, std::string& error) {
    *data = nullptr;
    *size = 0;
    if (triangles.size() < 3 || vertices.empty()) { error = "no walkable geometry"; return false; }
    // The negated comparisons also refuse NaN, since comparing with NaN gives false. An infinite
    // radius or climb passes here and is caught by FitsInt below.
    if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) || !(s.agentRadius >= 0.f) ||
        !(s.agentMaxClimb >= 0.f) || !(s.agentMaxSlope >= 0.f && s.agentMaxSlope < 90.f)) {
        error = "build settings out of range (sizes must be positive, the slope below 90 degrees)";
        return false;
    }
    const float* verts = &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    // Leftover indices are ignored: 7 indices give 2 triangles.
    const int nt = static_cast<int>(triangles.size() / 3);

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding to voxels does not shrink the
    // agent or raise its step. With the defaults, height is 2 / 0.05 = 40 cells, climb 0.4 / 0.05
    // = 8, and radius 0.5 / 0.15 = 3.33, which becomes 4.
    const float height = std::ceil(s.agentHeight / cfg.ch), climb = std::floor(s.agentMaxClimb / cfg.ch);
    const float radius = std::ceil(s.agentRadius / cfg.cs), edge = s.maxEdgeLength / cfg.cs;
    // Areas become cell counts: by default 1 / 0.0225 = 44.4, cast down to 44.
    const float minArea = s.minRegionArea / (cfg.cs * cfg.cs), mergeArea = s.mergeRegionArea / (cfg.cs * cfg.cs);
    if (!FitsInt(height) || !FitsInt(climb) || !FitsInt(radius) || !FitsInt(edge) || !FitsInt(minArea) ||
        !FitsInt(mergeArea)) {
        error = "build settings out of range (a size is not finite or too large for the cell size)";
        return false;
    }
    cfg.walkableHeight = static_cast<int>(height);
    cfg.walkableClimb = static_cast<int>(climb);
    cfg.walkableRadius = static_cast<int>(radius);
    cfg.maxEdgeLen = static_cast<int>(edge);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(minArea);
    cfg.mergeRegionArea = static_cast<int>(mergeArea);
    // Detour refuses polygons of more than six vertices.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Head room above the highest surface, so agents standing on it fit.
    cfg.bmax[1] += s.agentHeight;
    // The same sums rcCalcGridSize casts: far-flung or non-finite geometry must not reach its casts.
    if (!FitsInt((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5f) || !FitsInt((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5f)) {
        error = "the geometry's bounds are not finite or too far apart for one tile; raise cellSize";
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, because 50000 x 50000 cells would overflow an int.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxColumns || cfg.width <= 0 || cfg.height <= 0) {
        error = "the walkable area is too large for one tile at this cell size (" + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells); raise cellSize";
        return false;
    }

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not make the voxel grid";
        return false;
    }
    // Zero means not walkable. Marking changes only triangles within the slope limit; steeper ones
    // are still rasterized, so they block the space they fill.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "could not rasterize the geometry";
        return false;
    }
    // This filter makes low obstacles walkable and has to run first: after the other two, it could
    // restore spans they had ruled out as ledges or for lack of head room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not compact the voxel grid";
        return false;
    }
    // The compact copy replaces the full grid, so its memory is released before the later stages
    // allocate theirs.
    solid.reset();
    // Erosion comes first so that regions grow only where an agent's centre fits. The distance
    // field must exist before the regions are built from it, and the short-circuit keeps that
    // order.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build walkable regions";
        return false;
    }
    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not trace region outlines";
        return false;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not build polygons";
        return false;
    }
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact grid again, which is why chf has to outlive the
    // contours and polygons.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the height detail";
        return false;
    }
    // Recast reports success for an empty mesh, so it is caught here with a clearer reason than
    // Detour's refusal.
    if (pmesh->npolys == 0) {
        error = "no walkable polygon (surfaces too steep, too small or without head room)";
        return false;
    }
    // One area (walkable, 0) and one flag (1) for every polygon.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        // The flag must not be zero: a Detour query filter passes only polygons that share a bit
        // with its include flags.
        pmesh->flags[i] = 1;
    }
    // The params only borrow these arrays, so pmesh and dmesh must live until dtCreateNavMeshData
    // has copied them.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes agent sizes in world units, not the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = pmesh->bmin[i];
        params.bmax[i] = pmesh->bmax[i];
    }
    // Rasterizing puts a flat surface's top between just above it and one cell above it: lowering the whole
    // mesh by half a cell centres that error on the surface.
    const float half = cfg.ch * 0.5f;
    params.bmin[1] -= half;
    params.bmax[1] -= half;
    // Polygon vertices are cell offsets from bmin, so lowering bmin moved them already. Detail
    // vertices hold world heights and are shifted one by one; params.detailVerts points at this
    // same array and sees the change.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= half;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, data, size)) {
        error = "Detour refused the polygon mesh (too many vertices for one tile?)";
        return false;
    }
    return true;
}

} // namespace dg::nav
