#include "engine/nav/Crowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <DetourCommon.h>

#include "engine/core/Jobs.h"
#include "engine/nav/Lanes.h"

namespace dg::nav {

namespace {

constexpr int kMaxPath = 256;         // polygons in a corridor and in a path result
constexpr int kQueryNodes = 512;      // a worker's search nodes (short searches: shortcuts, the first try at a path)
constexpr int kQueueNodes = 4096;     // the path queue's search nodes (whole paths)
constexpr int kQueueIters = 100;      // search iterations the path queue spends a step, over all its requests
constexpr int kQueueAgents = 8;       // requests handed to the queue a step
constexpr int kQuickIters = 20;       // the first try at a new path, before it goes to the queue
constexpr int kQuickPath = 32;
constexpr int kLookAhead = 10;        // corridor polygons checked for validity each step
constexpr float kReplanDelay = 1.f;   // seconds before a path that ends short of its target is planned again
constexpr float kTopologyEvery = 0.5f; // seconds between one agent's corridor straightenings
constexpr int kGridIds = 32;          // agents taken from the grid around one agent
constexpr int kCollisionPasses = 4;
constexpr float kCollisionResolve = 0.7f;
// Agents a range of the per-agent passes: enough work that a range is worth handing to a thread.
constexpr int kGrain = 8;

bool Moving(const dtCrowdAgent& ag) { return ag.state == DT_CROWDAGENT_STATE_WALKING; }
bool Following(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Inserts item into list (n long, at most most) kept in rank order, ahead(x, y) saying x ranks before y. An
// item ranking with the last goes after it (or nowhere when the list is full); one ranking with an earlier
// item goes before it.
template <class T, class Ahead> int InsertRanked(const T& item, T* list, int n, int most, Ahead ahead) {
    int slot = n;
    if (n > 0 && !ahead(item, list[n - 1])) {
        if (n >= most) return n;
    } else if (n > 0) {
        int i = 0;
        while (i < n && ahead(list[i], item)) ++i;
        // The lists are a few entries long: the item goes in at the end (over the last, when full) and is
        // swapped forward to its place. A loop of moves would be compiled into a call to memmove.
        slot = std::min(n, most - 1);
        list[slot] = item;
        for (int k = slot; k > i; --k) std::swap(list[k], list[k - 1]);
        return std::min(n + 1, most);
    }
    list[slot] = item;
    return std::min(n + 1, most);
}

// Keeps the agents that waited longest first.
int InsertByTime(dtCrowdAgent* ag, float dtCrowdAgent::*key, dtCrowdAgent** list, int n, int most) {
    return InsertRanked(ag, list, n, most, [key](const dtCrowdAgent* x, const dtCrowdAgent* y) { return x->*key > y->*key; });
}

// Keeps the nearest neighbours, nearest first.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int n, int most) {
    dtCrowdNeighbour nei{};
    nei.idx = idx;
    nei.dist = dist;
    return InsertRanked(nei, neis, n, most, [](const dtCrowdNeighbour& x, const dtCrowdNeighbour& y) { return x.dist < y.dist; });
}

// Toward the next corner, bent toward the one after it so the agent cuts the turn.
void SmoothSteer(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float d0[3], d1[3];
    dtVsub(d0, p0, ag.npos);
    dtVsub(d1, p1, ag.npos);
    d0[1] = 0;
    d1[1] = 0;
    float len0 = dtVlen(d0);
    float len1 = dtVlen(d1);
    if (len1 > 0.001f) dtVscale(d1, d1, 1.0f / len1);
    dir[0] = d0[0] - d1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = d0[2] - d1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteer(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// How far the path's end is, up to range (beyond the corners known, range).
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) {
        return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    }
    return range;
}

} // namespace

Crowd::Crowd(int capacity, float maxRadius, dtNavMesh* mesh) : capacity_(capacity), mesh_(mesh) {
    dtVset(placeHalf_, maxRadius * 2.f, maxRadius * 1.5f, maxRadius * 2.f);
    grid_ = std::make_unique<NeighbourGrid>(capacity * 4, maxRadius * 3.f);
    pathq_.init(kMaxPath, kQueueNodes, mesh);
    pathResult_.resize(kMaxPath);
    agents_ = std::make_unique<dtCrowdAgent[]>(static_cast<std::size_t>(capacity));
    cornerKeys_ = std::make_unique<CornerKey[]>(static_cast<std::size_t>(capacity));
    known_ = std::make_unique<Known[]>(static_cast<std::size_t>(capacity));
    for (int i = 0; i < capacity; ++i) {
        dtCrowdAgent& ag = agents_[static_cast<std::size_t>(i)];
        ag.active = false;
        ag.corridor.init(kMaxPath);
    }
    active_.reserve(static_cast<std::size_t>(capacity));
    for (dtObstacleAvoidanceParams& p : avoidance_) p = Avoidance::defaults();
    EnsureWorkers(1);
}

Crowd::~Crowd() {
    for (Worker& w : workers_) {
        dtFreeNavMeshQuery(w.query);
        delete w.avoid;
        delete w.grid;
    }
}

void Crowd::EnsureWorkers(int n) {
    while (static_cast<int>(workers_.size()) < n) {
        Worker w;
        w.query = dtAllocNavMeshQuery();
        w.query->init(mesh_, kQueryNodes);
        w.avoid = new Avoidance();
        w.grid = new NeighbourGrid::Scratch();
        workers_.push_back(w);
    }
}

// ---- agents -------------------------------------------------------------------------------------------------

int Crowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
    int idx = -1;
    for (int i = 0; i < capacity_; ++i) {
        if (!agents_[static_cast<std::size_t>(i)].active) {
            idx = i;
            break;
        }
    }
    if (idx < 0) return -1;
    dtCrowdAgent& ag = agents_[static_cast<std::size_t>(idx)];
    ag.params = *params;
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, pos);
    if (dtStatusFailed(workers_[0].query->findNearestPoly(pos, placeHalf_, &filter_, &ref, nearest))) {
        dtVcopy(nearest, pos);
        ref = 0;
    }
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    ag.ncorners = 0;
    cornerKeys_[static_cast<std::size_t>(idx)].found = false;
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.disp, 0, 0, 0);
    dtVcopy(ag.npos, nearest);
    ag.desiredSpeed = 0;
    ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    ag.targetRef = 0;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.active = true;
    return idx;
}

void Crowd::removeAgent(int idx) {
    if (idx >= 0 && idx < capacity_) agents_[static_cast<std::size_t>(idx)].active = false;
}

const dtCrowdAgent* Crowd::getAgent(int idx) const {
    return idx >= 0 && idx < capacity_ ? &agents_[static_cast<std::size_t>(idx)] : nullptr;
}

dtCrowdAgent* Crowd::getEditableAgent(int idx) {
    return idx >= 0 && idx < capacity_ ? &agents_[static_cast<std::size_t>(idx)] : nullptr;
}

void Crowd::updateAgentParameters(int idx, const dtCrowdAgentParams* params) {
    if (idx >= 0 && idx < capacity_) agents_[static_cast<std::size_t>(idx)].params = *params;
}

bool Crowd::requestMoveTarget(int idx, dtPolyRef ref, const float* pos) {
    if (idx < 0 || idx >= capacity_ || !ref) return false;
    dtCrowdAgent& ag = agents_[static_cast<std::size_t>(idx)];
    Replan(ag, ref, pos);
    ag.targetReplan = false;
    return true;
}

void Crowd::Replan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, pos);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

bool Crowd::resetMoveTarget(int idx) {
    if (idx < 0 || idx >= capacity_) return false;
    dtCrowdAgent& ag = agents_[static_cast<std::size_t>(idx)];
    ag.targetRef = 0;
    dtVset(ag.targetPos, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    return true;
}

// ---- the passes ---------------------------------------------------------------------------------------------

bool Crowd::ValidRef(Known& k, dtPolyRef ref, dtNavMeshQuery* q) const {
    for (int i = 0; i < k.nrefs; ++i) {
        if (k.refs[i] == ref) return true;
    }
    if (!q->isValidPolyRef(ref, &filter_)) return false;
    if (k.nrefs < Known::kRefs) {
        k.refs[k.nrefs++] = ref;
    } else {
        k.refs[k.nextRef] = ref;
        k.nextRef = (k.nextRef + 1) % Known::kRefs;
    }
    return true;
}

// Whether the corridor's first most polygons are all valid: the corridor's own check, polygon by polygon.
bool Crowd::ValidAhead(Known& k, const dtPathCorridor& c, int most, dtNavMeshQuery* q) const {
    const int n = std::min(c.getPathCount(), most);
    const dtPolyRef* path = c.getPath();
    for (int i = 0; i < n; ++i) {
        if (!ValidRef(k, path[i], q)) return false;
    }
    return true;
}

bool Crowd::ValidBoundary(Known& k, dtLocalBoundary& b, dtNavMeshQuery* q) const {
    if (k.boundaryValid && std::memcmp(k.boundary, &b, sizeof k.boundary) == 0) return true;
    k.boundaryValid = b.isValid(q, &filter_);
    if (k.boundaryValid) std::memcpy(k.boundary, &b, sizeof k.boundary);
    return k.boundaryValid;
}

// The agent's polygon and target are still on the mesh, and its corridor ahead is still walkable; else it is
// put back on the mesh and its path planned again.
void Crowd::CheckPath(dtCrowdAgent& ag, float dt, dtNavMeshQuery* q) {
    if (!Moving(ag)) return;
    ag.targetReplanTime += dt;
    Known& known = known_[static_cast<std::size_t>(&ag - agents_.get())];
    bool replan = false;
    float at[3];
    dtPolyRef ref = ag.corridor.getFirstPoly();
    dtVcopy(at, ag.npos);
    if (!ValidRef(known, ref, q)) {
        float nearest[3];
        dtVcopy(nearest, at);
        ref = 0;
        q->findNearestPoly(ag.npos, placeHalf_, &filter_, &ref, nearest);
        dtVcopy(at, nearest);
        if (!ref) {
            ag.corridor.reset(0, at);
            ag.partial = false;
            ag.boundary.reset();
            ag.state = DT_CROWDAGENT_STATE_INVALID;
            return;
        }
        ag.corridor.fixPathStart(ref, at);
        ag.boundary.reset();
        dtVcopy(ag.npos, at);
        replan = true;
    }
    if (!Following(ag)) return;
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
        if (!ValidRef(known, ag.targetRef, q)) {
            float nearest[3];
            dtVcopy(nearest, ag.targetPos);
            ag.targetRef = 0;
            q->findNearestPoly(ag.targetPos, placeHalf_, &filter_, &ag.targetRef, nearest);
            dtVcopy(ag.targetPos, nearest);
            replan = true;
        }
        if (!ag.targetRef) {
            ag.corridor.reset(ref, at);
            ag.partial = false;
            ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        }
    }
    if (!ValidAhead(known, ag.corridor, kLookAhead, q)) replan = true;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
        ag.corridor.getPathCount() < kLookAhead && ag.corridor.getLastPoly() != ag.targetRef) {
        replan = true;
    }
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) Replan(ag, ag.targetRef, ag.targetPos);
}

// New paths: a short search first; what it does not reach goes to the path queue, which spends a fixed number
// of search iterations a step over the oldest requests. Serial: the queue is one.
void Crowd::MoveRequests() {
    dtNavMeshQuery* q = workers_[0].query;
    dtCrowdAgent* queue[kQueueAgents];
    int nqueue = 0;
    for (int i = 0; i < capacity_; ++i) {
        dtCrowdAgent& ag = agents_[static_cast<std::size_t>(i)];
        if (!ag.active || ag.state == DT_CROWDAGENT_STATE_INVALID || !Following(ag)) continue;
        if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            const dtPolyRef* path = ag.corridor.getPath();
            const int npath = ag.corridor.getPathCount();
            float reqPos[3];
            dtPolyRef reqPath[kQuickPath];
            int reqCount = 0;
            q->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, &filter_);
            q->updateSlicedFindPath(kQuickIters, nullptr);
            dtStatus status = ag.targetReplan
                                  ? q->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqCount, kQuickPath)
                                  : q->finalizeSlicedFindPath(reqPath, &reqCount, kQuickPath);
            if (!dtStatusFailed(status) && reqCount > 0) {
                if (reqPath[reqCount - 1] != ag.targetRef) {
                    // Short of the target: aim at the target's nearest point in the last polygon reached.
                    if (dtStatusFailed(q->closestPointOnPoly(reqPath[reqCount - 1], ag.targetPos, reqPos, nullptr))) {
                        reqCount = 0;
                    }
                } else {
                    dtVcopy(reqPos, ag.targetPos);
                }
            } else {
                reqCount = 0;
            }
            if (!reqCount) {
                dtVcopy(reqPos, ag.npos);
                reqPath[0] = path[0];
                reqCount = 1;
            }
            ag.corridor.setCorridor(reqPos, reqPath, reqCount);
            ag.boundary.reset();
            ag.partial = false;
            if (reqPath[reqCount - 1] == ag.targetRef) {
                ag.targetState = DT_CROWDAGENT_TARGET_VALID;
                ag.targetReplanTime = 0;
            } else {
                ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) {
            nqueue = InsertByTime(&ag, &dtCrowdAgent::targetReplanTime, queue, nqueue, kQueueAgents);
        }
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent& ag = *queue[i];
        ag.targetPathqRef = pathq_.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                           ag.targetPos, &filter_);
        if (ag.targetPathqRef != DT_PATHQ_INVALID) ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    pathq_.update(kQueueIters);

    for (int i = 0; i < capacity_; ++i) {
        dtCrowdAgent& ag = agents_[static_cast<std::size_t>(i)];
        if (!ag.active || !Following(ag) || ag.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = pathq_.getRequestStatus(ag.targetPathqRef);
        if (dtStatusFailed(status)) {
            ag.targetPathqRef = DT_PATHQ_INVALID;
            ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag.targetReplanTime = 0;
            continue;
        }
        if (!dtStatusSucceed(status)) continue;
        const dtPolyRef* path = ag.corridor.getPath();
        const int npath = ag.corridor.getPathCount();
        float targetPos[3];
        dtVcopy(targetPos, ag.targetPos);
        dtPolyRef* res = pathResult_.data();
        int nres = 0;
        status = pathq_.getPathResult(ag.targetPathqRef, res, &nres, kMaxPath);
        bool valid = !dtStatusFailed(status) && nres > 0;
        ag.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        // The queued search started where the short one ended; the corridor walked since then goes in front.
        if (valid && path[npath - 1] != res[0]) valid = false;
        if (valid) {
            if (npath > 1) {
                if ((npath - 1) + nres > kMaxPath) nres = kMaxPath - (npath - 1);
                std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<std::size_t>(nres));
                std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath - 1));
                nres += npath - 1;
                // Where the two meet the path may double back over a polygon: that detour goes.
                for (int j = 0; j < nres; ++j) {
                    if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                        std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * static_cast<std::size_t>(nres - (j + 1)));
                        nres -= 2;
                        j -= 2;
                    }
                }
            }
            if (res[nres - 1] != ag.targetRef) {
                float nearest[3];
                if (dtStatusSucceed(q->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr))) {
                    dtVcopy(targetPos, nearest);
                } else {
                    valid = false;
                }
            }
        }
        if (valid) {
            ag.corridor.setCorridor(targetPos, res, nres);
            ag.boundary.reset();
            ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        } else {
            ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
        }
        ag.targetReplanTime = 0;
    }
}

// One agent a step, the one waiting longest, has its corridor straightened by a short search.
void Crowd::OptimizeTopology(float dt) {
    dtCrowdAgent* pick = nullptr;
    for (int i : active_) {
        dtCrowdAgent& ag = agents_[static_cast<std::size_t>(i)];
        if (!Moving(ag) || !Following(ag) || !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
        ag.topologyOptTime += dt;
        if (ag.topologyOptTime >= kTopologyEvery) {
            InsertByTime(&ag, &dtCrowdAgent::topologyOptTime, &pick, pick ? 1 : 0, 1);
        }
    }
    if (pick) {
        pick->corridor.optimizePathTopology(workers_[0].query, &filter_);
        pick->topologyOptTime = 0;
    }
}

// The walls and neighbours near the agent, its corners, and the velocity it wants. Reads the other agents'
// places as the step found them; writes only this agent.
void Crowd::Sense(dtCrowdAgent& ag, Worker& w) {
    dtNavMeshQuery* q = w.query;
    if (!Moving(ag)) return;
    const float range = ag.params.collisionQueryRange;
    // The walls are gathered again after the agent has moved a quarter of the range, or when they changed.
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * 0.25f) ||
        !ValidBoundary(known_[static_cast<std::size_t>(&ag - agents_.get())], ag.boundary, q)) {
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, q, &filter_);
    }
    unsigned short ids[kGridIds];
    const float* p = ag.npos;
    int nids = grid_->query(p[0] - range, p[2] - range, p[0] + range, p[2] + range, ids, kGridIds, *w.grid);
    int n = 0;
    const int self = static_cast<int>(&ag - agents_.get());
    // Eight of the grid's agents at a time: the height and range tests in lanes (each the one-agent test's
    // operations), then the nearest kept in the grid's order.
    using lanes::F8;
    using lanes::Splat;
    const F8 px = Splat(p[0]), py = Splat(p[1]), pz = Splat(p[2]), height = Splat(ag.params.height);
    const F8 range2 = Splat(dtSqr(range));
    for (int k0 = 0; k0 < nids; k0 += lanes::kWidth) {
        const int m = std::min(lanes::kWidth, nids - k0);
        float ox[lanes::kWidth], oy[lanes::kWidth], oz[lanes::kWidth], oh[lanes::kWidth], d2[lanes::kWidth];
        for (int j = 0; j < lanes::kWidth; ++j) {
            const Spot& other = spots_[ids[k0 + std::min(j, m - 1)]];
            ox[j] = other.pos[0];
            oy[j] = other.pos[1];
            oz[j] = other.pos[2];
            oh[j] = other.height;
        }
        const F8 dx = px - lanes::Load(ox), dy = py - lanes::Load(oy), dz = pz - lanes::Load(oz);
        const F8 dd = (dx * dx + Splat(0.0f)) + dz * dz; // the squared length with the height difference put to 0
        lanes::Store(d2, dd);
        unsigned near = lanes::Bits(~(lanes::Abs(dy) >= (height + lanes::Load(oh)) / Splat(2.0f)) & ~(dd > range2));
        near &= (1u << m) - 1;
        for (; near; near &= near - 1) {
            const int j = __builtin_ctz(near);
            const int slot = spots_[ids[k0 + j]].slot;
            if (slot == self) continue;
            n = AddNeighbour(slot, d2[j], ag.neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
        }
    }
    ag.nneis = n;

    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(ag.dvel, ag.targetPos);
        ag.desiredSpeed = dtVlen(ag.targetPos);
        return;
    }
    // Without a target the agent keeps the velocity it last wanted (none after its target was reset).
    if (!Following(ag)) return;
    FindCorners(ag, q);
    float dvel[3];
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) SmoothSteer(ag, dvel);
    else StraightSteer(ag, dvel);
    // Slower over the last two radii of the path.
    const float slowDown = ag.params.radius * 2;
    const float scale = DistanceToGoal(ag, slowDown) / slowDown;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * scale);
    dtVcopy(ag.dvel, dvel);
}

bool Crowd::SameCorridor(const CornerKey& k, const dtPathCorridor& c) {
    const int n = c.getPathCount();
    return k.found && static_cast<int>(k.path.size()) == n && std::memcmp(k.pos, c.getPos(), sizeof k.pos) == 0 &&
           std::memcmp(k.target, c.getTarget(), sizeof k.target) == 0 &&
           std::memcmp(k.path.data(), c.getPath(), sizeof(dtPolyRef) * static_cast<std::size_t>(n)) == 0;
}

void Crowd::KeepCorridor(CornerKey& k, const dtPathCorridor& c) {
    k.found = true;
    std::memcpy(k.pos, c.getPos(), sizeof k.pos);
    std::memcpy(k.target, c.getTarget(), sizeof k.target);
    k.path.assign(c.getPath(), c.getPath() + c.getPathCount());
}

// The corners ahead, and the shortcut where the corner after the next one is in sight (the corners follow it
// next step). Both are Detour's answers for the corridor as it stands (and the mesh, which a crowd keeps for
// life): a corridor the same to the bit as when they were last found has the same corners, and a shortcut
// that then changed nothing changes nothing again. A standing agent's corridor stays so step after step.
void Crowd::FindCorners(dtCrowdAgent& ag, dtNavMeshQuery* q) {
    CornerKey& k = cornerKeys_[static_cast<std::size_t>(&ag - agents_.get())];
    const bool same = SameCorridor(k, ag.corridor);
    if (!same) {
        ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, q, &filter_);
        KeepCorridor(k, ag.corridor);
        k.shortcutKept = false;
    }
    if (!(ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) || ag.ncorners <= 0) return;
    const float range = ag.params.pathOptimizationRange;
    if (same && k.shortcutKept && std::memcmp(&k.shortcutRange, &range, sizeof range) == 0) return;
    const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    ag.corridor.optimizePathVisibility(target, range, q, &filter_);
    k.shortcutRange = range;
    k.shortcutKept = SameCorridor(k, ag.corridor);
}

// A safe velocity near the wanted one, sampled against the neighbours (their places, velocities and wanted
// velocities as this step's sensing left them) and the walls facing the agent.
void Crowd::Avoid(dtCrowdAgent& ag, Avoidance& avoid) {
    if (!Moving(ag)) return;
    if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    avoid.reset();
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent& nei = agents_[static_cast<std::size_t>(ag.neis[j].idx)];
        avoid.addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
    }
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
        const float* s = ag.boundary.getSegment(j);
        if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
        avoid.addSegment(s, s + 3);
    }
    avoid.sampleAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                         avoidance_[ag.params.obstacleAvoidanceType]);
}

// One collision pass for active agent i: half of each overlap with a neighbour pushed apart (softened), the
// pushes averaged; from holds every agent's place before the pass, to gets this agent's after it.
void Crowd::Push(int i, const float* from, float* to) const {
    const int slot = active_[static_cast<std::size_t>(i)];
    const dtCrowdAgent& ag = agents_[static_cast<std::size_t>(slot)];
    const float* at = from + static_cast<std::ptrdiff_t>(slot) * 3;
    float* out = to + static_cast<std::ptrdiff_t>(slot) * 3;
    dtVcopy(out, at);
    if (!Moving(ag)) return;
    float disp[3] = {0, 0, 0};
    float w = 0;
    for (int j = 0; j < ag.nneis; ++j) {
        const int other = ag.neis[j].idx;
        const dtCrowdAgent& nei = agents_[static_cast<std::size_t>(other)];
        float diff[3];
        dtVsub(diff, at, from + static_cast<std::ptrdiff_t>(other) * 3);
        diff[1] = 0;
        float dist = dtVlenSqr(diff);
        if (dist > dtSqr(ag.params.radius + nei.params.radius)) continue;
        dist = std::sqrt(dist);
        float pen = (ag.params.radius + nei.params.radius) - dist;
        if (dist < 0.0001f) {
            // On top of each other: each goes to its own side of the way it wants to go.
            if (slot > other) dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
            else dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
            pen = 0.01f;
        } else {
            pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolve;
        }
        dtVmad(disp, disp, diff, pen);
        w += 1.0f;
    }
    if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
    dtVadd(out, at, disp);
}

// The pushed place taken along the mesh; an agent without a path keeps only the polygon it stands on.
void Crowd::Settle(dtCrowdAgent& ag, const float* at, dtNavMeshQuery* q) {
    if (!Moving(ag)) return;
    ag.corridor.movePosition(at, q, &filter_);
    dtVcopy(ag.npos, ag.corridor.getPos());
    if (!Following(ag)) {
        ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
        ag.partial = false;
    }
}

void Crowd::update(float dt, Jobs& pool) {
    active_.clear();
    for (int i = 0; i < capacity_; ++i) {
        if (agents_[static_cast<std::size_t>(i)].active) active_.push_back(i);
    }
    const int n = static_cast<int>(active_.size());
    static Jobs alone(1);
    Jobs& jobs = steppedOnThreads(n) ? pool : alone;
    EnsureWorkers(jobs.threads());
    auto each = [&](auto&& fn) {
        jobs.For(n, kGrain, [&](int b, int e, int w) {
            for (int i = b; i < e; ++i) fn(agents_[static_cast<std::size_t>(active_[static_cast<std::size_t>(i)])], workers_[static_cast<std::size_t>(w)]);
        });
    };

    each([&](dtCrowdAgent& ag, Worker& w) { CheckPath(ag, dt, w.query); });
    MoveRequests();
    OptimizeTopology(dt);

    grid_->clear();
    spots_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const dtCrowdAgent& ag = agents_[static_cast<std::size_t>(active_[static_cast<std::size_t>(i)])];
        const float* p = ag.npos;
        const float r = ag.params.radius;
        grid_->add(static_cast<std::uint16_t>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
        Spot& s = spots_[static_cast<std::size_t>(i)];
        dtVcopy(s.pos, p);
        s.height = ag.params.height;
        s.slot = active_[static_cast<std::size_t>(i)];
    }
    grid_->build();
    each([&](dtCrowdAgent& ag, Worker& w) { Sense(ag, w); });
    // The avoidance, then the velocity changes toward the chosen one by at most the acceleration and the agent
    // moves by it, in one pass: the new velocity and place go aside (the collision passes' first places and
    // vel_), since the neighbours' avoidance in this pass still reads the old ones. The velocity is written
    // back when the agent settles.
    pos_.resize(static_cast<std::size_t>(capacity_) * 6);
    vel_.resize(static_cast<std::size_t>(capacity_) * 3);
    float* a = pos_.data();
    float* b = a + static_cast<std::ptrdiff_t>(capacity_) * 3;
    each([&](dtCrowdAgent& ag, Worker& w) {
        const std::ptrdiff_t at = (&ag - agents_.get()) * 3;
        float* pos = a + at;
        float* vel = vel_.data() + at;
        dtVcopy(pos, ag.npos);
        dtVcopy(vel, ag.vel);
        if (!Moving(ag)) return;
        Avoid(ag, *w.avoid);
        const float most = ag.params.maxAcceleration * dt;
        float dv[3];
        dtVsub(dv, ag.nvel, vel);
        const float ds = dtVlen(dv);
        if (ds > most) dtVscale(dv, dv, most / ds);
        dtVadd(vel, vel, dv);
        if (dtVlen(vel) > 0.0001f) dtVmad(pos, pos, vel, dt);
        else dtVset(vel, 0, 0, 0);
    });

    // Overlaps are pushed apart in a few passes, each reading the places the last one left; the last pass
    // settles each agent at its pushed place (no pass after it reads the places).
    for (int pass = 0; pass + 1 < kCollisionPasses; ++pass) {
        jobs.For(n, kGrain, [&](int lo, int hi, int) {
            for (int i = lo; i < hi; ++i) Push(i, a, b);
        });
        std::swap(a, b);
    }
    jobs.For(n, kGrain, [&](int lo, int hi, int w) {
        for (int i = lo; i < hi; ++i) {
            Push(i, a, b);
            const int slot = active_[static_cast<std::size_t>(i)];
            dtCrowdAgent& ag = agents_[static_cast<std::size_t>(slot)];
            dtVcopy(ag.vel, vel_.data() + static_cast<std::ptrdiff_t>(slot) * 3);
            Settle(ag, b + static_cast<std::ptrdiff_t>(slot) * 3, workers_[static_cast<std::size_t>(w)].query);
        }
    });
}

} // namespace dg::nav
