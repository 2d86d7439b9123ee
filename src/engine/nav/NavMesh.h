#pragma once
// The navigation mesh of the loaded scene: built from the walkable geometry that the scene's NavMeshSurface
// names (or loaded from the file it was baked to), at the first navigation use after the scene's objects woke
// (at the latest in the first fixed step). Queries on it, and the bake file.
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/math/Vector.h"

namespace dg {

struct NavMeshHit {
    Vector3 position;    // the point found (the query's own point when nothing was found)
    Vector3 normal;      // up on a hit
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;        // area bits of the polygon found (1: the walkable area)
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point of the mesh within maxDistance of p (a sphere), if any.
    static bool SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // A path between the mesh points nearest to source and target (within 2 units).
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    // True once a mesh is in place (building it now if the scene's surface asks for one).
    static bool HasMesh();
    // Builds again from the current geometry (agents are placed again on the new mesh).
    static void Rebuild();
    static int PolygonCount();
    // Writes the current mesh for NavMeshSurface.bakedData; false with an error line when it cannot.
    static bool SaveBaked(const std::filesystem::path& file);
};

} // namespace dg
