#pragma once
// Engine-internal: Recast's voxel pipeline from world-space triangles to one Detour tile.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace dg::nav {

struct BuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;   // degrees
    float cellSize = 0.15f;       // horizontal voxel size
    float cellHeight = 0.05f;     // vertical voxel size: mesh heights lie within half of it of the ground
    float minRegionArea = 1.f;    // square metres: smaller islands are dropped
    float mergeRegionArea = 6.f;  // square metres: smaller regions merge into neighbours
    float maxEdgeLength = 12.f;
    float maxSimplificationError = 1.3f;
};

// Builds the tile; data is allocated with dtAlloc (hand it to dtNavMesh::init with DT_TILE_FREE_DATA).
// False with a reason when the geometry gives no walkable polygon or the settings are unusable.
bool BuildTile(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const BuildSettings& s,
               unsigned char** data, int* size, std::string& error);

} // namespace dg::nav
