#pragma once
// Engine-internal: one crowd of agents walking on the navigation mesh, stepped in passes. Each pass reads only
// what the passes before it wrote and writes only its own agent's state, so the per-agent work (neighbours,
// walls, corners, steering, avoidance, collision pushes, the move along the mesh) runs on the worker threads
// with the same answers, to the bit, in any order and on any number of threads. The agents are Detour's agent
// records (the path corridor, the local walls, the corners) and the building blocks are Detour's but for the avoidance sampler; the step
// keeps the order and the rules of Detour's own crowd, so walkers move as they did.
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>
#include "engine/nav/Avoidance.h"
#include "engine/nav/NeighbourGrid.h"

namespace dg {
class Jobs;
}

namespace dg::nav {

class Crowd {
public:
    static constexpr int kAvoidanceSettings = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS;

    // Room for capacity agents; maxRadius sizes the neighbour grid and the placement box.
    Crowd(int capacity, float maxRadius, dtNavMesh* mesh);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    int capacity() const { return capacity_; }
    // The first free slot, with the agent on the mesh point nearest pos; -1 when the crowd is full.
    int addAgent(const float* pos, const dtCrowdAgentParams* params);
    void removeAgent(int idx);
    const dtCrowdAgent* getAgent(int idx) const;
    dtCrowdAgent* getEditableAgent(int idx);
    void updateAgentParameters(int idx, const dtCrowdAgentParams* params);
    bool requestMoveTarget(int idx, dtPolyRef ref, const float* pos);
    bool resetMoveTarget(int idx);

    const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int i) const { return &avoidance_[i]; }
    void setObstacleAvoidanceParams(int i, const dtObstacleAvoidanceParams* p) { avoidance_[i] = *p; }

    // One step of dt seconds, its per-agent passes split over jobs once the crowd has at least parallelFrom
    // agents (a smaller crowd's passes are too short to be worth handing out).
    void update(float dt, Jobs& jobs);
    void setParallelFrom(int agents) { parallelFrom_ = agents; }
    // Whether a step of a crowd of this many agents (stand-ins included) goes to the worker threads.
    bool steppedOnThreads(int agents) const { return agents >= parallelFrom_; }

private:
    // What one worker thread queries with: Detour's query objects keep search state.
    struct Worker {
        dtNavMeshQuery* query = nullptr;
        Avoidance* avoid = nullptr;
        NeighbourGrid::Scratch* grid = nullptr;
    };
    void EnsureWorkers(int n);
    void Replan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos);
    void CheckPath(dtCrowdAgent& ag, float dt, dtNavMeshQuery* q);
    void MoveRequests();
    void OptimizeTopology(float dt);
    void Sense(dtCrowdAgent& ag, Worker& w);
    void Avoid(dtCrowdAgent& ag, Avoidance& avoid);
    void Push(int i, const float* from, float* to) const;
    void Settle(dtCrowdAgent& ag, const float* at, dtNavMeshQuery* q);
    void FindCorners(dtCrowdAgent& ag, dtNavMeshQuery* q);

    int capacity_ = 0;
    dtNavMesh* mesh_ = nullptr;
    std::unique_ptr<dtCrowdAgent[]> agents_;
    std::vector<int> active_; // the active agents' slots, in slot order (the grid's ids index this)
    std::unique_ptr<NeighbourGrid> grid_;
    // Per active agent, its place and height as the grid was filled: what sensing reads of a neighbour.
    struct Spot {
        float pos[3], height;
        int slot;
    };
    std::vector<Spot> spots_;
    dtPathQueue pathq_;
    std::vector<dtPolyRef> pathResult_;
    std::vector<Worker> workers_;
    dtQueryFilter filter_;
    float placeHalf_[3] = {};
    dtObstacleAvoidanceParams avoidance_[kAvoidanceSettings] = {};
    int parallelFrom_ = 64;
    std::vector<float> pos_; // the collision passes' positions, two per agent (read one, write the other)
    std::vector<float> vel_; // the velocities after this step's move, until the agents settle

    // Per slot: the corridor (place, end, polygons) the agent's corners were last found from. The corners are
    // Detour's answer for that corridor alone, so while it stays the same to the bit they are not looked for
    // again; and where the shortcut that followed left the corridor as it was, with the same range, it would
    // leave it so again and is not tried either.
    struct CornerKey {
        bool found = false;   // corners found from this corridor (none yet after the slot was taken)
        bool shortcutKept = false;
        float shortcutRange = 0.f;
        float pos[3] = {}, target[3] = {};
        std::vector<dtPolyRef> path;
    };
    std::unique_ptr<CornerKey[]> cornerKeys_;

    // Per slot: what the slot's checks already found valid. A crowd's mesh and filter stay as they are for the
    // crowd's life (a rebuilt mesh gets new crowds), so a polygon found valid stays valid, and a set of local
    // walls the same to the byte as when it was found valid is valid still: those checks are answered from here
    // instead of asking the mesh again, with the same answers.
    struct Known {
        static constexpr int kRefs = 16;
        dtPolyRef refs[kRefs] = {}; // polygons found valid (0 is never one)
        int nrefs = 0, nextRef = 0;
        bool boundaryValid = false;
        unsigned char boundary[sizeof(dtLocalBoundary)] = {}; // the walls as they were found valid
    };
    std::unique_ptr<Known[]> known_;
    bool ValidRef(Known& k, dtPolyRef ref, dtNavMeshQuery* q) const;
    bool ValidAhead(Known& k, const dtPathCorridor& c, int most, dtNavMeshQuery* q) const;
    bool ValidBoundary(Known& k, dtLocalBoundary& b, dtNavMeshQuery* q) const;
    static bool SameCorridor(const CornerKey& k, const dtPathCorridor& c);
    static void KeepCorridor(CornerKey& k, const dtPathCorridor& c);
};

} // namespace dg::nav
