#pragma once
// Engine-internal state behind Engine, GameObject and the scene manager. Game code never includes this.
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

namespace dg {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Ref<Component> owner;
    Routine::Handle root;
    std::uint64_t ticket = 0; // bumps on every suspension; stale wait entries are skipped
    bool running = false;
    bool stopped = false;
    bool finished = false;
    ~RoutineState();
    void DestroyFrame();
};

struct Waiting {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> handle;
    std::uint64_t ticket;
    std::int64_t frame;  // registration frame (or fixed-step count for fixed waits)
    double until;
    std::function<bool()> predicate;
};

struct InvokeEntry {
    Ref<Component> target;
    std::string method;
    double due;
    float rate; // < 0: once
    std::int64_t frame;
};

struct System {
    int token;
    Phase phase;
    int order;
    std::function<void()> fn;
};

class World {
public:
    static World& Get();

    // ---- objects
    std::vector<std::unique_ptr<GameObject>> objects; // creation order
    std::uint64_t nextSeq = 1;
    int activeScene = 0;
    std::int64_t serial = 0; // frames begun; routine and invoke waits are stamped with it
    int constructing = 0; // > 0 while a scene or template is being built: Awake waits for activation

    GameObject* NewObject(std::string name, int scene);
    static void SetActiveSelfRaw(GameObject* g, bool a) { g->activeSelf_ = a; }
    static bool ActiveSelf(const GameObject* g) { return g->activeSelf_; }
    void Attach(GameObject* go, Component* c, const ComponentType& type);
    void RefreshActive(GameObject* go, bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void EnqueueStart(Component* c);
    // Alive, enabled, not destroyed and on an active object: the frame's hooks run on it (inline, as the
    // frame asks it of every listed component).
    static bool RunsHooks(const Component* c) {
        return c->IsAlive() && c->enabled_ && !c->destroyed_ && c->gameObject_ && c->gameObject_->activeInHierarchy();
    }

    // Fetches what RunsHooks reads past the component itself (its liveness block and its object) ahead of the
    // frame's loop reaching it.
    static void FetchHookState(const Component* c) {
        __builtin_prefetch(c->refBlock().get());
        if (const GameObject* g = c->gameObject_) __builtin_prefetch(&g->activeInHierarchy_);
    }

    // ---- hook lists, sorted by creation order
    std::vector<Component*> pendingStart;
    std::vector<Component*> update, lateUpdate, fixedUpdate, onGUI;
    std::vector<Component*> appHooks; // pause, focus, quit
    bool listsDirty = false;
    void AddToHookLists(Component* c);
    void CompactLists();

    // ---- destroy
    struct TimedDestroy { std::shared_ptr<detail::RefBlock> block; Object* obj; double due; };
    std::vector<TimedDestroy> timedDestroys;
    std::vector<Object*> pendingDestroy; // checked by liveness before use
    bool objectsDirty = false;
    std::vector<std::unique_ptr<Component>> deadComponents;
    void DestroyNow(Object* obj);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c, bool detach);
    void RunPendingDestroys();
    void FlushDead();

    // ---- routines and invokes
    std::vector<Waiting> nextFrame, gameTime, realTime, fixedWaits, endOfFrame, until;
    std::int64_t fixedStepCount = 0;
    std::vector<InvokeEntry> invokes;
    void Schedule(RoutineState* s, std::coroutine_handle<> h, WaitKind kind, double until,
                  std::function<bool()> pred);
    void Resume(const Waiting& w);
    void ResumeRoutines();
    bool PredicateHolds(const Waiting& w); // a WaitUntil/WaitWhile predicate; one that throws ends its routine
    void ResumeList(std::vector<Waiting>& list, const std::function<bool(const Waiting&)>& ready);
    void RunInvokes();
    void StopRoutinesOf(Component* c);

    // ---- systems and frame
    std::vector<System> systems;
    int nextSystemToken = 1;
    float frameTime = 0.02f;
    bool quitRequested = false;
    std::function<void()> endOfFrameSceneHook; // the scene manager applies loads here
    void RunSystems(Phase p);
    // realtimeNow: realtimeSinceStartup for this frame (a windowed frame); none: it advances by unscaledDelta.
    void Frame(float unscaledDelta, std::optional<double> realtimeNow);
    std::function<double()> realtimeClock; // Engine::SetRealtimeClock; kept across resets
    void Reset();
};

std::vector<std::shared_ptr<RoutineState>>& RoutinesOf(Component* c);

} // namespace dg
