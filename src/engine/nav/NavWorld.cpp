#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Jobs.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

namespace dg::nav {

namespace {

constexpr int kFirstCapacity = 64;
constexpr float kMaxAgentRadius = 1.f;  // sizes the crowds' neighbour grid; larger agents still work
const Vector3 kPlaceHalf{1.f, 2.f, 1.f}; // how far an enabled agent is looked for on the mesh
const Vector3 kTargetHalf{2.f, 2.f, 2.f};
constexpr float kArrive = 0.01f;        // an agent this close to its stopping point has arrived
constexpr char kBakeMagic[8] = {'D', 'G', 'N', 'A', 'V', 'M', 'S', 'H'};

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

dtCrowdAgentParams AgentParams(const NavMeshAgent& a, AgentEntry* user) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius(), 0.01f);
    p.height = std::max(a.height(), 0.01f);
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    // Neighbours and walls within eight radii are avoided (2.8 units for a walker); the nearest six are taken.
    p.collisionQueryRange = std::max(p.radius * 8.f, 2.f);
    p.pathOptimizationRange = std::max(p.radius * 30.f, 5.f);
    p.separationWeight = 0.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    auto type = a.obstacleAvoidanceType();
    if (type != ObstacleAvoidanceType::NoObstacleAvoidance) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(type) - 1);
    }
    p.userData = user;
    return p;
}

// A stand-in holds its place and velocity as set before each update: no acceleration, no steering.
dtCrowdAgentParams ShadowParams(float radius, float height) {
    dtCrowdAgentParams p{};
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.collisionQueryRange = p.radius * 2.f;
    p.pathOptimizationRange = 1.f;
    return p;
}

// Path length from the agent along its corners to the end of the request.
float Remaining(const dtCrowdAgent* ag) {
    Vector3 pos = V(ag->npos);
    if (ag->ncorners == 0) return (V(ag->targetPos) - pos).magnitude();
    float d = (V(&ag->cornerVerts[0]) - pos).magnitude();
    for (int i = 1; i < ag->ncorners; ++i) d += (V(&ag->cornerVerts[i * 3]) - V(&ag->cornerVerts[(i - 1) * 3])).magnitude();
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        d += (V(ag->targetPos) - V(&ag->cornerVerts[(ag->ncorners - 1) * 3])).magnitude();
    }
    return d;
}

} // namespace

NavWorld& NavWorld::Get() {
    static NavWorld* world = new NavWorld(); // never destroyed: agents may reach it while the program ends
    world->EnsureSystems();
    return *world;
}

NavWorld::NavWorld() {
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

void NavWorld::EnsureSystems() {
    if (systemsAdded_) return;
    systemsAdded_ = true;
    Engine::AddSystem(Phase::FixedBeforeUpdate, [] { NavWorld::Get().Step(Time::fixedDeltaTime()); });
    Engine::AddSystem(Phase::Reset, [] { NavWorld::Get().Reset(); });
}

void NavWorld::Reset() {
    DropMesh();
    surfaces_.clear();
    for (auto& a : agents_) a->agent->entry_ = nullptr;
    agents_.clear();
    for (auto& o : obstacles_) o->obstacle->registered_ = false;
    obstacles_.clear();
    dirty_ = false;
}

// ---- the mesh -----------------------------------------------------------------------------------------------

void NavWorld::AddSurface(NavMeshSurface* s) {
    if (std::find(surfaces_.begin(), surfaces_.end(), s) != surfaces_.end()) return;
    surfaces_.push_back(s);
    if (surfaces_.size() == 1) {
        dirty_ = true;
    } else {
        Debug::LogWarning("NavMeshSurface on \"" + s->gameObject()->path() +
                          "\": another surface already gives the navigation mesh; this one waits");
    }
}

void NavWorld::RemoveSurface(NavMeshSurface* s) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), s);
    if (it == surfaces_.end()) return;
    bool active = it == surfaces_.begin();
    surfaces_.erase(it);
    if (active) {
        DropMesh();
        dirty_ = !surfaces_.empty();
    }
}

void NavWorld::Rebuild() {
    if (surfaces_.empty()) return;
    DropMesh();
    dirty_ = true;
    EnsureMesh();
}

void NavWorld::DropMesh() {
    for (auto& a : agents_) {
        a->idx = -1;
        if (a->agent->pathState_ != NavMeshAgent::PathState::None) a->agent->pathState_ = NavMeshAgent::PathState::Pending;
    }
    tiers_.clear();
    for (auto& o : obstacles_) o->placed = o->found = false;
    if (query_) dtFreeNavMeshQuery(query_);
    if (mesh_) dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    blob_.clear();
    polygons_ = 0;
}

bool NavWorld::InitMesh(const unsigned char* data, int size) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, data, static_cast<std::size_t>(size));
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(copy, size, DT_TILE_FREE_DATA))) {
        if (mesh_) dtFreeNavMesh(mesh_);
        else dtFree(copy);
        mesh_ = nullptr;
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) {
        DropMesh();
        return false;
    }
    blob_.assign(data, data + size);
    polygons_ = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header) polygons_ += tile->header->polyCount;
    }
    return true;
}

bool NavWorld::BuildFromScene(const NavMeshSurface& s) {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    const auto mask = static_cast<std::uint32_t>(s.layerMask.value);
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger() || !(mask >> c->gameObject()->layer() & 1u)) continue;
        if (c->attachedRigidbody()) continue;
        c->AppendTriangles(verts, tris);
    }
    BuildSettings b;
    b.agentRadius = s.agentRadius;
    b.agentHeight = s.agentHeight;
    b.agentMaxClimb = s.agentMaxClimb;
    b.agentMaxSlope = s.agentMaxSlope;
    b.cellSize = s.cellSize;
    b.cellHeight = s.cellHeight;
    b.minRegionArea = s.minRegionArea;
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
    if (!BuildTile(verts, tris, b, &data, &size, error)) {
        Debug::LogError("Navigation mesh of \"" + s.gameObject()->path() + "\": " + error);
        return false;
    }
    bool ok = InitMesh(data, size);
    dtFree(data);
    if (!ok) Debug::LogError("Navigation mesh of \"" + s.gameObject()->path() + "\": Detour could not load the tile");
    return ok;
}

bool NavWorld::EnsureMesh() {
    if (!dirty_) return mesh_ != nullptr;
    dirty_ = false;
    DropMesh();
    if (surfaces_.empty()) return false;
    const NavMeshSurface& s = *surfaces_.front();
    if (!s.bakedData.empty()) {
        auto bytes = Resources::LoadBytes(s.bakedData);
        const std::size_t head = sizeof(kBakeMagic) + 4;
        if (!bytes || bytes->size() <= head || std::memcmp(bytes->data(), kBakeMagic, sizeof(kBakeMagic)) != 0) {
            Debug::LogError("Navigation mesh bake \"" + s.bakedData + "\" is missing or not a bake file; building from the scene");
        } else {
            std::uint32_t size = 0;
            std::memcpy(&size, bytes->data() + sizeof(kBakeMagic), 4);
            if (size != bytes->size() - head || !InitMesh(bytes->data() + head, static_cast<int>(size))) {
                Debug::LogError("Navigation mesh bake \"" + s.bakedData + "\" is damaged; building from the scene");
                DropMesh();
            }
        }
    }
    if (!mesh_) BuildFromScene(s);
    return mesh_ != nullptr;
}

bool NavWorld::Nearest(Vector3 p, Vector3 half, dtPolyRef& ref, Vector3& point) const {
    if (!query_) return false;
    // Detour's nearest polygon is a candidate (it favours polygons under the point); the true nearest point
    // lies no farther than that candidate's, so only the polygons within that reach are compared.
    dtPolyRef first = 0;
    float c[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &half.x, &filter_, &first, c)) || !first) return false;
    float reach = (V(c) - p).magnitude() + 1e-3f;
    Vector3 box(std::min(half.x, reach), std::min(half.y, reach), std::min(half.z, reach));
    constexpr int kMax = 256;
    dtPolyRef polys[kMax];
    int n = 0;
    query_->queryPolygons(&p.x, &box.x, &filter_, polys, &n, kMax);
    ref = first;
    point = V(c);
    float best = (point - p).sqrMagnitude();
    for (int i = 0; i < n; ++i) {
        bool over = false;
        if (dtStatusFailed(query_->closestPointOnPoly(polys[i], &p.x, c, &over))) continue;
        float d = (V(c) - p).sqrMagnitude();
        if (d < best) {
            best = d;
            ref = polys[i];
            point = V(c);
        }
    }
    return true;
}

// ---- crowds -------------------------------------------------------------------------------------------------

void NavWorld::MakeCrowd(Tier& t, int capacity) {
    t.crowd = std::make_unique<Crowd>(capacity, kMaxAgentRadius, mesh_);
    t.capacity = capacity;
    t.used = 0;
    // Avoidance quality by ObstacleAvoidanceType (low, medium, good, high): the sampler tries 1 + divs x rings
    // velocities a pass, depth passes, each against up to six neighbours and the nearby walls. One pass of
    // 11 to 13 velocities keeps a crowd of walkers apart at about a third of the sampling three passes cost.
    const unsigned char divs[] = {5, 5, 6, 7}, rings[] = {1, 2, 2, 2}, depth[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams q = *t.crowd->getObstacleAvoidanceParams(i);
        q.velBias = 0.5f;
        q.adaptiveDivs = divs[i];
        q.adaptiveRings = rings[i];
        q.adaptiveDepth = depth[i];
        t.crowd->setObstacleAvoidanceParams(i, &q);
    }
}

Tier& NavWorld::TierFor(int priority) {
    Tier& t = tiers_[priority];
    if (!t.crowd) MakeCrowd(t, kFirstCapacity);
    return t;
}

void NavWorld::EnsureCapacity(Tier& t, int extra) {
    if (t.used + extra <= t.capacity) return;
    // A full crowd is made again, larger: the agents keep their places, speeds and targets; stand-ins return
    // with the next shadow sync.
    struct Saved {
        AgentEntry* e;
        Vector3 pos, vel;
        bool target;
        dtPolyRef ref;
        Vector3 targetPos;
    };
    std::vector<Saved> saved;
    for (AgentEntry* e : t.agents) {
        const dtCrowdAgent* ag = t.crowd->getAgent(e->idx);
        bool target = ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                      ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
        saved.push_back({e, V(ag->npos), V(ag->vel), target, ag->targetRef, V(ag->targetPos)});
    }
    int capacity = std::max(t.capacity * 2, t.used + extra);
    t.crowd.reset();
    t.shadows.clear();
    MakeCrowd(t, capacity);
    t.agents.clear();
    for (auto& s : saved) {
        if (AddToTier(*s.e, t, s.pos, s.vel) >= 0 && s.target && s.ref) {
            t.crowd->requestMoveTarget(s.e->idx, s.ref, &s.targetPos.x);
        }
    }
}

int NavWorld::AddToTier(AgentEntry& e, Tier& t, Vector3 pos, Vector3 vel) {
    dtCrowdAgentParams p = AgentParams(*e.agent, &e);
    int idx = t.crowd->addAgent(&pos.x, &p);
    e.idx = idx;
    if (idx < 0) return -1;
    e.priority = e.agent->avoidancePriority();
    t.agents.push_back(&e);
    ++t.used;
    dtCrowdAgent* ag = t.crowd->getEditableAgent(idx);
    dtVcopy(ag->vel, &vel.x);
    dtVcopy(ag->nvel, &vel.x);
    return idx;
}

void NavWorld::RemoveFromTier(AgentEntry& e) {
    if (e.idx < 0) return;
    auto it = tiers_.find(e.priority);
    if (it != tiers_.end()) {
        it->second.crowd->removeAgent(e.idx);
        --it->second.used;
        std::erase(it->second.agents, &e);
    }
    e.idx = -1;
}

dtCrowdAgent* NavWorld::CrowdAgent(const AgentEntry& e) {
    if (e.idx < 0) return nullptr;
    auto it = tiers_.find(e.priority);
    return it == tiers_.end() ? nullptr : it->second.crowd->getEditableAgent(e.idx);
}

// ---- agents -------------------------------------------------------------------------------------------------

void NavWorld::Register(NavMeshAgent* a) {
    if (a->entry_) return;
    auto e = std::make_unique<AgentEntry>();
    e->agent = a;
    e->transform = a->transform();
    e->key = nextKey_++;
    e->priority = a->avoidancePriority();
    a->entry_ = e.get();
    agents_.push_back(std::move(e));
}

void NavWorld::Unregister(NavMeshAgent* a) {
    AgentEntry* e = a->entry_;
    if (!e) return;
    RemoveFromTier(*e);
    a->entry_ = nullptr;
    a->pathState_ = NavMeshAgent::PathState::None;
    a->remaining_ = 0.f;
    a->velocity_ = Vector3();
    std::erase_if(agents_, [e](const std::unique_ptr<AgentEntry>& p) { return p.get() == e; });
}

void NavWorld::Register(NavMeshObstacle* o) {
    if (o->registered_) return;
    o->registered_ = true;
    auto e = std::make_unique<ObstacleEntry>();
    e->obstacle = o;
    e->key = nextKey_++;
    obstacles_.push_back(std::move(e));
}

void NavWorld::Unregister(NavMeshObstacle* o) {
    if (!o->registered_) return;
    o->registered_ = false;
    std::erase_if(obstacles_, [o](const std::unique_ptr<ObstacleEntry>& p) { return p->obstacle == o; });
}

bool NavWorld::Place(AgentEntry& e) {
    if (e.idx >= 0) return true;
    if (!EnsureMesh()) return false;
    NavMeshAgent& a = *e.agent;
    Vector3 foot = e.transform->position() - Vector3(0, a.baseOffset(), 0);
    dtPolyRef ref;
    Vector3 p;
    if (!Nearest(foot, kPlaceHalf, ref, p)) return false;
    Tier& t = TierFor(a.avoidancePriority());
    EnsureCapacity(t, 1);
    if (AddToTier(e, t, p, Vector3()) < 0) return false;
    // Enabled (or warped) agents stand on the mesh.
    if (a.updatePosition) e.transform->set_position(p + Vector3(0, a.baseOffset(), 0));
    e.version = e.transform->changeVersion();
    if (a.hasDestination_ && a.pathState_ != NavMeshAgent::PathState::None) RequestTarget(e);
    return true;
}

bool NavWorld::Warp(AgentEntry& e, Vector3 foot) {
    if (!EnsureMesh()) return false;
    dtPolyRef ref;
    Vector3 p;
    if (!Nearest(foot, kPlaceHalf, ref, p)) return false;
    NavMeshAgent& a = *e.agent;
    RemoveFromTier(e);
    Tier& t = TierFor(a.avoidancePriority());
    EnsureCapacity(t, 1);
    if (AddToTier(e, t, p, Vector3()) < 0) return false;
    if (a.updatePosition) e.transform->set_position(p + Vector3(0, a.baseOffset(), 0));
    e.version = e.transform->changeVersion();
    a.velocity_ = Vector3();
    if (a.hasDestination_ && a.pathState_ != NavMeshAgent::PathState::None) RequestTarget(e);
    return true;
}

bool NavWorld::RequestTarget(AgentEntry& e) {
    NavMeshAgent& a = *e.agent;
    dtCrowdAgent* ag = CrowdAgent(e);
    if (!ag) return false;
    dtPolyRef ref;
    Vector3 p;
    if (!Nearest(a.destination_, kTargetHalf, ref, p)) {
        a.pathState_ = NavMeshAgent::PathState::Failed;
        return false;
    }
    tiers_[e.priority].crowd->requestMoveTarget(e.idx, ref, &p.x);
    a.pathState_ = NavMeshAgent::PathState::Pending;
    a.remaining_ = std::numeric_limits<float>::infinity();
    return true;
}

void NavWorld::ResetTarget(AgentEntry& e) {
    if (e.idx >= 0) tiers_[e.priority].crowd->resetMoveTarget(e.idx);
}

void NavWorld::ParamsChanged(AgentEntry& e) {
    if (e.idx < 0 || stepping_) return;
    if (e.priority != e.agent->avoidancePriority()) {
        // Another priority walks in another crowd: move over, keeping place, speed and target.
        dtCrowdAgent* ag = CrowdAgent(e);
        Vector3 pos = V(ag->npos), vel = V(ag->vel);
        bool target = ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
        RemoveFromTier(e);
        Tier& t = TierFor(e.agent->avoidancePriority());
        EnsureCapacity(t, 1);
        if (AddToTier(e, t, pos, vel) >= 0 && target) RequestTarget(e);
        return;
    }
    dtCrowdAgentParams p = AgentParams(*e.agent, &e);
    tiers_[e.priority].crowd->updateAgentParameters(e.idx, &p);
}

// ---- the step -----------------------------------------------------------------------------------------------

void NavWorld::ApplyParams(AgentEntry& e) {
    NavMeshAgent& a = *e.agent;
    dtCrowdAgent* ag = CrowdAgent(e);
    dtCrowdAgentParams p = AgentParams(a, &e);
    using PS = NavMeshAgent::PathState;
    if (a.isStopped_) {
        // A stopped agent keeps its path and brakes at its acceleration (a speed of exactly 0 would leave the
        // avoidance sampling nothing to scale by).
        p.maxSpeed = 1e-5f;
        e.cap = std::numeric_limits<float>::infinity();
        // Following a path, Detour steers it at that speed, and the avoidance sampler picks among velocities
        // no faster than it: the agent brakes to the same rest without the sampling. (Without a path its
        // desired speed stays the last one it walked at, and the sampler still lets it step aside.)
        if (ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
            p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
    } else {
        float s = a.speed();
        if (a.autoBraking() && (a.pathState_ == PS::Valid || a.pathState_ == PS::Partial)) {
            // The speed after this step from which braking at the acceleration, a step at a time (each step
            // moving at its new speed), ends at the stopping point.
            float left = std::max(Remaining(ag) - a.stoppingDistance(), 0.f);
            float brake = a.acceleration() * Time::fixedDeltaTime();
            s = std::min(s, std::sqrt(brake * brake + 2.f * a.acceleration() * left) - brake);
        }
        // Never brake harder than the acceleration allows.
        float now = V(ag->vel).magnitude();
        e.cap = std::max(s, now - a.acceleration() * Time::fixedDeltaTime());
        // Detour eases agents over the last two radii of a path; we brake by our own rule, so its easing is
        // divided out. Detour also sizes the avoidance sampler's grid by that inflated speed, so inside those
        // two radii the sampler would pick velocities from a grid many times coarser than the speed wanted
        // (a sideways jerk each step): there the agent steers straight to its end point instead.
        float scale = 1.f;
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            Vector3 end = V(&ag->cornerVerts[(ag->ncorners - 1) * 3]);
            float d = Horizontal(end - V(ag->npos));
            scale = std::clamp(d / (2.f * p.radius), 0.05f, 1.f);
        }
        p.maxSpeed = s / scale;
        if (scale < 1.f) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    e.before = V(ag->vel);
    tiers_[e.priority].crowd->updateAgentParameters(e.idx, &p);
}

void NavWorld::PlaceObstacle(ObstacleEntry& o) {
    const NavMeshObstacle& ob = *o.obstacle;
    const Transform& tr = *ob.transform();
    // A standing obstacle keeps its mesh point: the look-up runs again only after it (or its shape) moved.
    if (o.found && o.version == tr.changeVersion() && SameBits(o.center, ob.center) && o.radius == ob.radius &&
        o.height == ob.height) {
        return;
    }
    Vector3 p = tr.TransformPoint(ob.center);
    Vector3 half(ob.radius + 1.f, std::max(ob.height, 1.f), ob.radius + 1.f);
    o.placed = Nearest(p, half, o.ref, o.pos);
    o.found = true;
    o.version = tr.changeVersion();
    o.center = ob.center;
    o.radius = ob.radius;
    o.height = ob.height;
}

void NavWorld::SyncShadows(int priority, Tier& t, float dt) {
    struct Want {
        std::uint64_t key;
        Vector3 pos, vel;
        dtPolyRef ref;
        float radius, height;
    };
    std::vector<Want> want;
    for (auto& [p, other] : tiers_) {
        if (p >= priority) break;
        for (AgentEntry* e : other.agents) {
            const dtCrowdAgent* ag = other.crowd->getAgent(e->idx);
            want.push_back({e->key, V(ag->npos), V(ag->vel), ag->corridor.getFirstPoly(), ag->params.radius, ag->params.height});
        }
    }
    for (auto& o : obstacles_) {
        if (!o->placed) continue;
        Vector3 vel = o->hasLast && dt > 0.f ? (o->pos - o->last) / dt : Vector3();
        const Vector3 s = o->obstacle->transform()->lossyScale();
        float r = o->obstacle->radius * std::max(std::fabs(s.x), std::fabs(s.z));
        want.push_back({o->key, o->pos, vel, o->ref, r, o->obstacle->height * std::fabs(s.y)});
    }
    // Stand-ins that are no longer wanted go first, so their slots can be reused.
    std::vector<std::uint64_t> wanted;
    wanted.reserve(want.size());
    for (const Want& w : want) wanted.push_back(w.key);
    std::sort(wanted.begin(), wanted.end());
    for (auto it = t.shadows.begin(); it != t.shadows.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) { ++it; continue; }
        t.crowd->removeAgent(it->second);
        --t.used;
        it = t.shadows.erase(it);
    }
    for (const Want& w : want) {
        auto it = t.shadows.find(w.key);
        int idx;
        if (it == t.shadows.end()) {
            EnsureCapacity(t, 1);
            dtCrowdAgentParams p = ShadowParams(w.radius, w.height);
            idx = t.crowd->addAgent(&w.pos.x, &p);
            if (idx < 0) continue;
            t.shadows[w.key] = idx;
            ++t.used;
        } else {
            idx = it->second;
            dtCrowdAgent* ag = t.crowd->getEditableAgent(idx);
            if (ag->params.radius != w.radius || ag->params.height != w.height) {
                dtCrowdAgentParams p = ShadowParams(w.radius, w.height);
                t.crowd->updateAgentParameters(idx, &p);
            }
        }
        dtCrowdAgent* ag = t.crowd->getEditableAgent(idx);
        if (w.ref) ag->corridor.reset(w.ref, &w.pos.x);
        dtVcopy(ag->npos, &w.pos.x);
        dtVcopy(ag->vel, &w.vel.x);
        dtVcopy(ag->nvel, &w.vel.x);
        dtVset(ag->dvel, 0, 0, 0);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
    }
}

void NavWorld::AfterStep(AgentEntry& e, float dt) {
    NavMeshAgent& a = *e.agent;
    dtCrowdAgent* ag = CrowdAgent(e);
    if (!ag) return;
    Vector3 vel = V(ag->vel);
    float speed = vel.magnitude();
    if (speed > e.cap) {
        vel = speed > 0.f ? vel * (e.cap / speed) : Vector3();
        // Detour kept its own change within the acceleration; shortening a turned velocity must not add to it.
        Vector3 change = vel - e.before;
        float most = a.acceleration() * dt;
        float size = change.magnitude();
        if (size > most) vel = e.before + change * (most / size);
        dtVcopy(ag->vel, &vel.x);
        dtVcopy(ag->nvel, &vel.x);
    }
    a.velocity_ = vel;
    // The object is written only where the step changed it: a standing agent leaves its object (and whatever
    // watches its transform) untouched.
    if (a.updatePosition) {
        Vector3 at = V(ag->npos) + Vector3(0, a.baseOffset(), 0);
        if (!SameBits(at, e.transform->position())) e.transform->set_position(at);
    }
    if (a.updateRotation && vel.x * vel.x + vel.z * vel.z > 1e-4f) {
        Quaternion facing = Quaternion::LookRotation(Vector3(vel.x, 0, vel.z));
        Quaternion now = e.transform->rotation();
        Quaternion turned = Quaternion::RotateTowards(now, facing, a.angularSpeed() * dt);
        if (!SameBits(turned, now)) {
            e.transform->set_rotation(turned);
        }
    }
    e.version = e.transform->changeVersion();

    using PS = NavMeshAgent::PathState;
    if (a.pathState_ == PS::None || a.pathState_ == PS::Failed) return;
    switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID: a.pathState_ = ag->partial ? PS::Partial : PS::Valid; break;
    case DT_CROWDAGENT_TARGET_FAILED: a.pathState_ = PS::Failed; break;
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY: a.pathState_ = PS::None; break;
    default: a.pathState_ = PS::Pending; break;
    }
    if (a.pathState_ == PS::Valid || a.pathState_ == PS::Partial) {
        a.remaining_ = Remaining(ag);
        if (!a.isStopped_ && a.remaining_ <= std::max(a.stoppingDistance(), kArrive)) {
            // Arrived: the path ends; the agent brakes to rest from whatever speed it has left.
            tiers_[e.priority].crowd->resetMoveTarget(e.idx);
            a.pathState_ = PS::None;
        }
    } else if (a.pathState_ == PS::Failed) {
        a.remaining_ = 0.f;
    }
}

void NavWorld::Step(float dt) {
    if (agents_.empty() && obstacles_.empty()) return;
    if (!EnsureMesh() || !(dt > 0.f)) return;
    // The workers slept through the rest of the frame: they get up now, while the agents are placed and their
    // parameters set, rather than during the crowd's first pass.
    for (auto& [priority, t] : tiers_) {
        if (t.crowd && t.crowd->steppedOnThreads(t.used)) {
            Jobs::Shared().Wake();
            break;
        }
    }
    for (auto& p : agents_) {
        AgentEntry& e = *p;
        if (e.idx < 0) {
            Place(e);
        } else if (e.agent->updatePosition && e.transform->changeVersion() != e.version) {
            // Something else moved the object: the agent follows as a warp (or leaves the mesh).
            Vector3 foot = e.transform->position() - Vector3(0, e.agent->baseOffset(), 0);
            if (!Warp(e, foot)) RemoveFromTier(e);
        }
        if (e.idx >= 0 && e.priority != e.agent->avoidancePriority()) ParamsChanged(e);
    }
    for (auto& o : obstacles_) PlaceObstacle(*o);
    for (auto& [priority, t] : tiers_) SyncShadows(priority, t, dt);
    stepping_ = true;
    for (auto& p : agents_) if (p->idx >= 0) ApplyParams(*p);
    for (auto& [priority, t] : tiers_) t.crowd->update(dt, Jobs::Shared());
    for (auto& p : agents_) if (p->idx >= 0) AfterStep(*p, dt);
    stepping_ = false;
    for (auto& o : obstacles_) {
        o->last = o->pos;
        o->hasLast = o->placed;
    }
    for (auto it = tiers_.begin(); it != tiers_.end();) {
        if (it->second.agents.empty()) {
            it = tiers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dg::nav
