#pragma once
// Coarser forms of a detailed mesh for drawing it small on screen, by vertex clustering: the mesh's box is cut
// into cells, the vertices of one cell (and one bone, and one patch of the texture) become the one among them
// nearest their middle, and the triangles that fold to a line or a point go. What is left keeps each kept
// vertex as it was (position, weights, texture coordinates), so a skinned form bends with the same bones.
#include <memory>

#include "engine/render/Mesh.h"

namespace dg {

// The clustered form of `m` with `cellsAcross` cells along the box's longest side; null when it would not
// draw at least a sixth fewer triangles (a coarse mesh already) or nothing would be left of it.
std::shared_ptr<Mesh> ClusterMesh(const Mesh& m, int cellsAcross);

} // namespace dg
