#pragma once
// Says that a scene has a navigation mesh and how to build it: from every enabled, non-trigger collider on the
// mask's layers that has no Rigidbody (dynamic and kinematic bodies move, so they are not ground), with the
// agent size and voxel sizes below; or, when bakedData names a readable bake file, from that file. One surface
// serves the loaded scenes; a second one logs a warning and waits until the first goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace dg {

class NavMeshSurface final : public Component {
public:
    static void Describe(Fields& f);

    float agentRadius = 0.5f;    // the mesh keeps this far from walls
    float agentHeight = 2.f;     // head room an agent needs
    float agentMaxClimb = 0.4f;  // steps it walks up
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.05f;    // mesh heights lie within half of it of the ground
    float minRegionArea = 1.f;   // square metres; smaller islands are dropped
    LayerMask layerMask = -1;    // layers whose colliders are walkable geometry
    std::string bakedData;       // asset path of a bake file (NavMesh::SaveBaked), empty to build

    // Builds the mesh again now (after the walkable geometry changed).
    void BuildNavMesh();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dg
