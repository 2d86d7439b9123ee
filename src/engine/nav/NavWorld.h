#pragma once
// Engine-internal: the navigation mesh of the loaded scenes, its query object, and the crowds that move the
// agents. Game code uses NavMesh, NavMeshSurface, NavMeshAgent and NavMeshObstacle, never this header.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector.h"
#include "engine/nav/Crowd.h"

namespace dg {
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class Transform;
} // namespace dg

namespace dg::nav {

struct AgentEntry {
    NavMeshAgent* agent = nullptr;
    Transform* transform = nullptr;
    std::uint64_t key = 0;
    std::uint32_t version = 0; // the transform version the agent last wrote or read
    int priority = 50;         // the crowd (tier) it walks in
    int idx = -1;              // its slot in that crowd; -1 while it is off the mesh
    float cap = 0.f;           // the speed it may have after this step
    Vector3 before;            // its velocity before this step
};

struct ObstacleEntry {
    NavMeshObstacle* obstacle = nullptr;
    std::uint64_t key = 0;
    bool placed = false;
    dtPolyRef ref = 0;
    Vector3 pos, last;
    bool hasLast = false;
    // What the mesh point above was found for: it is looked up again only when one of these changed.
    bool found = false; // false until the first look-up on the current mesh
    std::uint32_t version = 0;
    Vector3 center;
    float radius = 0.f, height = 0.f;
};

// One crowd per avoidance priority. Agents of more important priorities and the obstacles appear in it as
// stand-ins (shadows) that other agents avoid.
struct Tier {
    std::unique_ptr<Crowd> crowd;
    int capacity = 0;
    int used = 0;
    std::vector<AgentEntry*> agents;
    std::map<std::uint64_t, int> shadows; // key -> slot
};

class NavWorld {
public:
    static NavWorld& Get();

    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    // Builds the mesh if the surface asks for one; true when a mesh is in place.
    bool EnsureMesh();
    void Rebuild();

    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);

    // Puts an agent on the mesh (at the point nearest its object) if it is not on it yet.
    bool Place(AgentEntry& e);
    bool Warp(AgentEntry& e, Vector3 foot);
    bool RequestTarget(AgentEntry& e);
    void ResetTarget(AgentEntry& e);
    void ParamsChanged(AgentEntry& e);
    dtCrowdAgent* CrowdAgent(const AgentEntry& e);

    void Step(float dt);
    void Reset();

    // The mesh point nearest p among the polygons in the box p +- half; false when there is none.
    bool Nearest(Vector3 p, Vector3 half, dtPolyRef& ref, Vector3& point) const;
    dtNavMeshQuery* query() { return query_; }
    const dtQueryFilter& filter() const { return filter_; }
    int polygonCount() const { return polygons_; }
    const std::vector<unsigned char>& blob() const { return blob_; }

private:
    NavWorld();
    void EnsureSystems();
    void DropMesh();
    bool InitMesh(const unsigned char* data, int size);
    bool BuildFromScene(const NavMeshSurface& s);
    Tier& TierFor(int priority);
    void MakeCrowd(Tier& t, int capacity);
    void EnsureCapacity(Tier& t, int extra);
    void RemoveFromTier(AgentEntry& e);
    int AddToTier(AgentEntry& e, Tier& t, Vector3 pos, Vector3 vel);
    void PlaceObstacle(ObstacleEntry& o);
    void SyncShadows(int priority, Tier& t, float dt);
    void ApplyParams(AgentEntry& e);
    void AfterStep(AgentEntry& e, float dt);

    std::vector<NavMeshSurface*> surfaces_;
    bool dirty_ = false;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<unsigned char> blob_;
    int polygons_ = 0;
    std::vector<std::unique_ptr<AgentEntry>> agents_;
    std::vector<std::unique_ptr<ObstacleEntry>> obstacles_;
    std::map<int, Tier> tiers_;
    std::uint64_t nextKey_ = 1;
    bool systemsAdded_ = false;
    bool stepping_ = false;
};

} // namespace dg::nav
