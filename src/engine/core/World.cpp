/*
 * Runs the game world: it owns the objects, calls the components' hooks under an exception guard
 * and drives one frame at a time in a fixed order. A component is attached, woken and enabled at
 * once when its object is active, but its Start waits for a later frame, and after that it joins
 * the per-hook lists the frame walks. Destruction goes the other way in two stages: hooks run and
 * things are marked dead first, and the memory goes in FlushDead at the frame's end, so raw
 * pointers in lists and snapshots stay readable until then. Routines wait in one list per kind of
 * wait, stamped with the frame or fixed step they were registered in. The Engine functions at the
 * end are a thin face over the single World, and Time's clocks are advanced by Frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace dg {

namespace {
// Written before the pause systems and hooks run, so code called from them already reads the new
// state.
bool g_applicationPaused = false; // the last application pause sent
} // namespace


World& World::Get() {
    static World* w = new World(); // lives for the whole run; Reset empties it
    return *w;
}

// ---- guarded hook calls ---------------------------------------------------------------------------------

void GuardedCall(const Component* c, const char* hook, const std::function<void()>& fn) {
    // Nothing thrown by fn gets past here, so one failing hook does not stop the frame. A null c
    // is allowed and is reported with question marks: a routine's error without an owner reads "?
    // (?.routine): text".
    try {
        fn();
    } catch (const std::exception& e) {
        std::string where = c && c->gameObject() ? c->gameObject()->path() : std::string("?");
        std::string type = c ? c->type().name : std::string("?");
        Debug::LogException(where + " (" + type + "." + hook + "): " + e.what());
    } catch (...) {
        std::string where = c && c->gameObject() ? c->gameObject()->path() : std::string("?");
        Debug::LogException(where + " (" + (c ? c->type().name : std::string("?")) + "." + hook + "): unknown exception");
    }
}

// ---- objects and components -----------------------------------------------------------------------------

GameObject* World::NewObject(std::string name, int scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* g = go.get();
    g->set_name(std::move(name));
    g->scene_ = scene;
    g->seq_ = nextSeq++;
    // While constructing is nonzero the object starts inactive, which also makes Attach skip the
    // activation of what is added to it, so no Awake runs on a half-built object.
    g->activeInHierarchy_ = constructing == 0;
    objects.push_back(std::move(go));
    auto* t = new Transform();
    g->transform_ = t; // first, so that the transform, as every component after it, is attached knowing it
    Attach(g, t, TypeOf<Transform>());
    return g;
}

// Awake and OnEnable may run inside this call, before the caller gets the component back. The type
// is kept by address, so it has to outlive the component. The number from nextSeq, shared with the
// objects, later decides the order of Start and of the per-frame hooks.
void World::Attach(GameObject* go, Component* c, const ComponentType& type) {
    c->gameObject_ = go;
    c->transform_ = go->transform_;
    c->type_ = &type;
    c->seq_ = nextSeq++;
    c->set_name(go->name());
    go->components_.emplace_back(c);
    if (go->activeInHierarchy_ && constructing == 0) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        // Set before the call, so that an Awake which switches its own object off and on does not
        // run a second time. A component that is disabled still gets its Awake here, but neither
        // OnEnable nor a place in the start queue.
        c->awoken_ = true;
        GuardedCall(c, "Awake", [c] { c->Awake(); });
        if (!c->IsAlive() || !c->gameObject_->activeInHierarchy_) return; // Awake destroyed or deactivated it
    }
    if (c->enabled_) {
        GuardedCall(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_) EnqueueStart(c);
    }
}

void World::DeactivateComponent(Component* c) {
    // A component that never woke was never enabled either, so it gets no OnDisable. Routines end
    // with the deactivation and are not picked up again when the object comes back.
    if (c->destroyed_ || !c->awoken_) return;
    if (c->enabled_) GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
    StopRoutinesOf(c);
}

void World::EnqueueStart(Component* c) {
    constexpr std::uint32_t kNeedsStart = kHookStart | kHookUpdate | kHookLateUpdate | kHookFixedUpdate | kHookOnGUI |
                                          kHookPause | kHookFocus | kHookQuit;
    // A type with none of these hooks is marked started on the spot and so never costs a place in
    // pendingStart or in the frame's lists.
    if (!(c->type().hooks & kNeedsStart)) { c->started_ = true; return; } // nothing to start or list
    if (c->queuedStart_) return;
    c->queuedStart_ = true;
    pendingStart.push_back(c);
}

// Works out the effective state from the object's own flag and its parent's, then carries it down
// the hierarchy. An unchanged result ends the walk: an object whose own flag is off stays inactive
// when its parent is switched on, so nothing beneath it is visited.
void World::RefreshActive(GameObject* go, bool parentActive) {
    bool now = go->activeSelf_ && parentActive && !go->destroyed_;
    if (now == go->activeInHierarchy_) {
        // Children may still differ only if this object changed; nothing to do.
        return;
    }
    go->activeInHierarchy_ = now;
    // Snapshot: hooks may add components or children.
    std::vector<Component*> comps;
    // The raw pointers outlive a destroy made by one of the hooks, since a detached component is
    // parked in deadComponents; the IsAlive test below can therefore still read it.
    for (auto& c : go->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        if (now) ActivateComponent(c);
        else DeactivateComponent(c);
        // The nested call that changed the state has already dealt with the components and
        // children, so going on would apply an outdated state over it.
        if (go->activeInHierarchy_ != now) return; // a hook toggled the object again
    }
    // Copied because a hook below may re-parent or add children. The object's current flag is
    // passed down rather than now, so a toggle made by a child's hook counts for the remaining
    // children.
    const std::vector<Transform*> kids = go->transform_->children_.ToVector();
    for (Transform* k : kids) {
        if (k->IsAlive()) RefreshActive(k->gameObject(), go->activeInHierarchy_);
    }
}

namespace {
void InsertSorted(std::vector<Component*>& list, Component* c, std::uint64_t seq,
                  std::uint64_t (*seqOf)(Component*)) {
    // Finds the first entry with a larger number: inserting 5 into 3, 7, 9 puts it between 3 and
    // 7. Appending would not do, as a component created early may be enabled and started late.
    auto it = std::upper_bound(list.begin(), list.end(), seq,
                               [seqOf](std::uint64_t s, Component* x) { return s < seqOf(x); });
    list.insert(it, c);
}
} // namespace

// Called once a component has started. Being disabled does not take it off the lists; the loops
// skip it at call time, and CompactLists removes it only when it is dead.
void World::AddToHookLists(Component* c) {
    if (c->inUpdateLists_) return;
    c->inUpdateLists_ = true;
    auto seqOf = [](Component* x) { return x->seq_; };
    std::uint32_t h = c->type().hooks;
    if (h & kHookUpdate) InsertSorted(update, c, c->seq_, seqOf);
    if (h & kHookLateUpdate) InsertSorted(lateUpdate, c, c->seq_, seqOf);
    if (h & kHookFixedUpdate) InsertSorted(fixedUpdate, c, c->seq_, seqOf);
    if (h & kHookOnGUI) InsertSorted(onGUI, c, c->seq_, seqOf);
    if (h & (kHookPause | kHookFocus | kHookQuit)) InsertSorted(appHooks, c, c->seq_, seqOf);
}

void World::CompactLists() {
    // The scan of all the lists is paid for only in frames where something was destroyed.
    if (!listsDirty) return;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    std::erase_if(update, dead);
    std::erase_if(lateUpdate, dead);
    std::erase_if(fixedUpdate, dead);
    std::erase_if(onGUI, dead);
    std::erase_if(appHooks, dead);
    std::erase_if(pendingStart, dead);
    listsDirty = false;
}

// ---- destroy --------------------------------------------------------------------------------------------

void Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    World& w = World::Get();
    // A delay that is zero, negative, infinite or not a number queues the object for the end of
    // the current frame. The same object may be queued twice; RunPendingDestroys finds it dead the
    // second time. A timed entry keeps the liveness block so that it can be checked even after the
    // object itself is freed.
    if (delay > 0.f && std::isfinite(delay)) {
        w.timedDestroys.push_back({obj->refBlock(), obj, Time::timeAsDouble() + delay});
    } else {
        w.pendingDestroy.push_back(obj);
    }
}

void DestroyImmediate(Object* obj) {
    if (obj && obj->IsAlive()) World::Get().DestroyNow(obj);
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Stops a hook of the object's own destruction from starting that destruction over again.
        if (go->destroyed_) return;
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Can't destroy Transform component of '" + c->gameObject()->name() + "'.");
            return;
        }
        DestroyComponent(c, true);
    }
}

void World::DestroyComponent(Component* c, bool detach) {
    if (c->destroyed_) return;
    if (c->awoken_ && c->gameObject_->activeInHierarchy_ && c->enabled_) {
        GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    StopRoutinesOf(c);
    // Set between the two hooks: OnDisable still sees a component not yet destroyed, while a
    // destroy of the same component from inside OnDestroy returns at the first check.
    c->destroyed_ = true;
    if (c->awoken_) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    std::erase_if(invokes, [c](const InvokeEntry& e) { return e.target.rawUnchecked() == c; });
    c->MarkDead();
    listsDirty = true;
    if (detach) {
        auto& v = c->gameObject_->components_;
        auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
        if (it != v.end()) {
            // Ownership moves to deadComponents instead of ending here, because the hook lists, a
            // running loop or a RefreshActive snapshot may still hold the pointer. FlushDead frees
            // it after the lists are cleaned.
            deadComponents.push_back(std::move(*it));
            v.erase(it);
        }
    }
}

// Takes down an object with everything beneath it in separate passes over the whole tree: mark,
// disable, OnDestroy, unlink, mark dead. Each pass finishes for all objects before the next
// begins.
void World::DestroyObjectTree(GameObject* root) {
    // Disable first (children after parents), then destroy, so OnDestroy sees a quiet hierarchy.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyed_) continue;
        all.push_back(g);
        const TransformChildren& kids = g->transform_->children_;
        // Pushed last to first so that they are popped in sibling order: A with children B and C,
        // and D under B, gives A, B, D, C.
        for (std::size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i]->gameObject());
    }
    // Marked on the whole tree before any hook runs, so a hook that destroys another object of the
    // tree finds it already taken and does nothing.
    for (GameObject* g : all) g->destroyed_ = true;
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            Component* cp = c.get();
            if (cp->destroyed_) continue;
            if (cp->awoken_ && g->activeInHierarchy_ && cp->enabled_) GuardedCall(cp, "OnDisable", [cp] { cp->OnDisable(); });
            StopRoutinesOf(cp);
        }
        g->activeInHierarchy_ = false;
    }
    for (GameObject* g : all) {
        // Indexed, with the size read again each round, because an OnDestroy may add a component
        // and make the vector reallocate.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* cp = g->components_[i].get();
            if (cp->destroyed_) continue;
            cp->destroyed_ = true;
            // Like Awake, OnDestroy belongs to components that ever woke up.
            if (cp->awoken_) GuardedCall(cp, "OnDestroy", [cp] { cp->OnDestroy(); });
        }
    }
    // Only the link to the surviving parent is cut; the links inside the tree stay, as both ends
    // go together.
    if (Transform* p = root->transform_->parent_) p->RemoveChild(root->transform_);
    root->transform_->parent_ = nullptr;
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            Component* cp = c.get();
            std::erase_if(invokes, [cp](const InvokeEntry& e) { return e.target.rawUnchecked() == cp; });
            cp->MarkDead();
        }
        g->MarkDead();
    }
    listsDirty = true;
    objectsDirty = true; // the objects stay allocated until the end of the frame
}

void World::RunPendingDestroys() {
    double now = Time::timeAsDouble();
    // Advances only past entries that stay, since erasing moves the next one into the current
    // place. An object destroyed at time 10 with a delay of 2.5 is due at 12.5 and goes with the
    // first pass at or after that time.
    for (std::size_t i = 0; i < timedDestroys.size();) {
        auto& t = timedDestroys[i];
        if (!t.block->alive) { timedDestroys.erase(timedDestroys.begin() + static_cast<long>(i)); continue; }
        if (t.due <= now) {
            pendingDestroy.push_back(t.obj);
            timedDestroys.erase(timedDestroys.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    // OnDestroy may destroy more; keep going until quiet.
    while (!pendingDestroy.empty()) {
        // Swapped out so that a Destroy called from a hook lands in the emptied queue and is
        // handled by the next round of the loop.
        std::vector<Object*> batch;
        batch.swap(pendingDestroy);
        // Held from before the first destroy: a batch may contain a parent and its child, and
        // destroying the parent leaves the child dead by the time its turn comes.
        std::vector<std::shared_ptr<detail::RefBlock>> blocks;
        for (Object* o : batch) blocks.push_back(o->refBlock());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (blocks[i]->alive) DestroyNow(batch[i]);
        }
    }
}

void World::FlushDead() {
    // Must come first: the lists test each component through its raw pointer, so the dead have to
    // be taken off them before the two steps below free the memory.
    CompactLists();
    deadComponents.clear();
    if (objectsDirty) {
        std::erase_if(objects, [](const std::unique_ptr<GameObject>& p) { return !p->IsAlive(); });
        objectsDirty = false;
    }
}

// ---- routines -------------------------------------------------------------------------------------------

RoutineState::~RoutineState() { DestroyFrame(); }

void RoutineState::DestroyFrame() {
    // Clearing the handle makes a second call harmless, which matters because stopping, finishing
    // and the destructor all come through here. Destroying the frame also destroys its locals, and
    // a Routine among them destroys its own frame in turn.
    if (root) {
        root.destroy();
        root = {};
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // An awaited routine hands control straight to the one awaiting it, without nesting another
    // resume call on the stack. The outermost has none to return to: it marks the state finished
    // and gives control back to World::Resume, which can still read the promise because the frame
    // stays suspended at its end.
    if (h.promise().continuation) return h.promise().continuation;
    if (h.promise().state) h.promise().state->finished = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame is destroyed before the new handle is taken, and the source is left empty,
        // so each frame has one owner. Without the self check, assigning a routine to itself would
        // destroy the frame it holds.
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_resume() {
    // Passes an inner routine's exception on to the routine awaiting it. Left uncaught there, it
    // climbs level by level to the outermost promise, where World::Resume reports it.
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
}

bool Coroutine::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped && s->root;
}

void ScheduleWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double until,
                  std::function<bool()> predicate) {
    World::Get().Schedule(state, h, kind, until, std::move(predicate));
}

void WaitForSeconds::Schedule(RoutineState* s, std::coroutine_handle<> h) const {
    // The due time is fixed when the wait begins, on the scaled game clock; a time scale of 0
    // therefore holds this wait, while the realtime one below runs on.
    ScheduleWait(s, h, WaitKind::GameTime, Time::timeAsDouble() + seconds, nullptr);
}

void WaitForSecondsRealtime::Schedule(RoutineState* s, std::coroutine_handle<> h) const {
    ScheduleWait(s, h, WaitKind::RealTime, Time::realtimeSinceStartupAsDouble() + seconds, nullptr);
}

void World::Schedule(RoutineState* s, std::coroutine_handle<> h, WaitKind kind, double untilTime,
                     std::function<bool()> pred) {
    if (!s) {
        Debug::LogError("A routine waited without having been started with StartCoroutine; it will not resume.");
        return;
    }
    // A routine that stopped itself while running may still reach another wait; nothing is
    // registered for it, and Resume destroys its frame once control returns.
    if (s->stopped) return;
    // Each wait takes a new ticket, and only the entry holding the latest one can resume the
    // routine. The stamp is the frame's serial, except for fixed waits, which are stamped with the
    // step count instead.
    Waiting w{s->shared_from_this(), h, ++s->ticket, serial, untilTime, std::move(pred)};
    switch (kind) {
    case WaitKind::NextFrame: nextFrame.push_back(std::move(w)); break;
    case WaitKind::GameTime: gameTime.push_back(std::move(w)); break;
    case WaitKind::RealTime: realTime.push_back(std::move(w)); break;
    case WaitKind::FixedUpdate: w.frame = fixedStepCount; fixedWaits.push_back(std::move(w)); break;
    case WaitKind::EndOfFrame: endOfFrame.push_back(std::move(w)); break;
    case WaitKind::Until: until.push_back(std::move(w)); break;
    }
}

void World::Resume(const Waiting& w) {
    RoutineState* s = w.state.get();
    if (s->stopped || s->finished || w.ticket != s->ticket || !s->root) return;
    Component* owner = s->owner.get();
    // The owner is gone, so nobody is left to run for: the routine ends here without being
    // resumed.
    if (!owner) { s->stopped = true; s->DestroyFrame(); return; }
    auto keep = w.state; // the owner may drop its list entry while the routine runs
    // Tells StopRoutinesOf that the coroutine is executing right now. Destroying its frame at that
    // moment would pull it from under the running code, so it only sets stopped and the frame is
    // destroyed below.
    s->running = true;
    try {
        w.handle.resume();
    } catch (...) {
        // Exceptions are captured by the promise; nothing should get here.
    }
    s->running = false;
    if (s->root && s->root.done()) {
        s->finished = true;
        // The exception is copied out before DestroyFrame, which ends the promise that holds it.
        // An owner that died during the routine is passed as null, so the report does not look
        // into it.
        if (auto ex = s->root.promise().exception) {
            GuardedCall(owner->IsAlive() ? owner : nullptr, "routine", [ex] { std::rethrow_exception(ex); });
        }
        s->DestroyFrame();
    } else if (s->stopped) {
        s->DestroyFrame();
    }
}

void World::ResumeList(std::vector<Waiting>& list, const std::function<bool(const Waiting&)>& ready) {
    if (list.empty()) return;
    std::vector<Waiting> current;
    // The list is emptied first, so a routine that waits again appends to it without disturbing
    // this loop. From waits A, B, C with only A ready, the list ends as B, C and then A's new
    // wait.
    current.swap(list);
    std::vector<Waiting> keep;
    for (auto& w : current) {
        RoutineState* s = w.state.get();
        if (s->stopped || s->finished || w.ticket != s->ticket) continue;
        if (!ready(w)) { keep.push_back(std::move(w)); continue; }
        Resume(w);
    }
    // Waits registered while resuming were appended to list; keep the not-yet-ready ones before them.
    if (!keep.empty()) {
        keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        list.swap(keep);
    }
}

void World::ResumeRoutines() {
    std::int64_t frame = serial;
    double t = Time::timeAsDouble();
    double rt = Time::realtimeSinceStartupAsDouble();
    // A wait counts only from the frame after its registration: one made in Update at serial 7 is
    // passed over by this call in the same frame and resumes at serial 8. Even a wait of zero
    // seconds thus takes one frame.
    ResumeList(nextFrame, [frame](const Waiting& w) { return w.frame < frame; });
    ResumeList(gameTime, [frame, t](const Waiting& w) { return w.frame < frame && t >= w.until - 1e-9; });
    ResumeList(realTime, [frame, rt](const Waiting& w) { return w.frame < frame && rt >= w.until - 1e-9; });
    ResumeList(until, [this, frame](const Waiting& w) { return w.frame < frame && PredicateHolds(w); });
}

bool World::PredicateHolds(const Waiting& w) {
    // The predicate is game code run outside the routine's own body, so the promise cannot catch what it throws:
    // caught here, it ends its routine like an exception inside one, and the frame goes on.
    bool holds = false, threw = true;
    Component* owner = w.state->owner.get();
    GuardedCall(owner, "WaitUntil", [&] {
        holds = w.predicate();
        threw = false;
    });
    // GuardedCall returns nothing, so failure shows by threw still being true: it is cleared only
    // after the predicate came back.
    if (threw) {
        w.state->stopped = true;
        w.state->DestroyFrame();
    }
    return holds && !threw;
}

void World::StopRoutinesOf(Component* c) {
    for (auto& s : c->routines_) {
        // Entries in the wait lists are left where they are; they share ownership of the state,
        // and ResumeList drops them when it sees the stopped flag.
        s->stopped = true;
        if (!s->running) s->DestroyFrame();
    }
    c->routines_.clear();
}

void World::RunInvokes() {
    if (invokes.empty()) return;
    double t = Time::timeAsDouble();
    std::int64_t frame = serial;
    // Due entries run in the order they were scheduled; an invoke may schedule more.
    std::vector<InvokeEntry> due;
    for (auto it = invokes.begin(); it != invokes.end();) {
        if (it->frame < frame && t >= it->due - 1e-9) {
            due.push_back(*it);
            if (it->rate >= 0.f) {
                // A repeating entry moves on by one interval and runs at most once a frame. With a
                // rate of 0.5 and due at 1.0, a frame at 2.2 runs it once and leaves it due at
                // 1.5, so it runs again next frame. A rate of 0 still advances, by 0.0001; a
                // negative one marks a single run.
                it->due += std::max(it->rate, 1e-4f);
                it->frame = frame;
                ++it;
            } else {
                it = invokes.erase(it);
            }
        } else {
            ++it;
        }
    }
    for (auto& e : due) {
        // Looked up again for each entry, since an earlier one in the batch may have destroyed
        // this target.
        Component* c = e.target.get();
        if (!c || !c->isActiveAndEnabled()) {
            // The classic engines still run invokes on disabled components, but not on inactive objects.
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
        }
        auto& msgs = c->type().fields.messages();
        // A name the type has no message for is passed over without a report.
        auto it = msgs.find(e.method);
        if (it == msgs.end()) continue;
        const MessageFn& fn = it->second;
        GuardedCall(c, e.method.c_str(), [&] { fn(c, {}); });
    }
}

// ---- systems and the frame ------------------------------------------------------------------------------

void World::RunSystems(Phase p) {
    // Systems are few; a copy keeps the loop safe if one adds another.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (systems[i].phase != p) continue;
        auto fn = systems[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("engine system: ") + e.what());
        }
    }
}

namespace {
// The lines of a listed component that World::RunsHooks and the hook's call read: the virtual table pointer
// and the liveness handle in the first, the object, enabled and destroyed flags in the next.
[[gnu::always_inline]] inline void FetchComponent(const Component* c) {
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
}

template <class F>
void ForEachLive(std::vector<Component*>& list, const char* hook, F&& call) {
    // Indexes, not iterators: Start never runs here, so the list only ever loses entries (marked dead), and the
    // memory of a dead one stays until the frame's end (FlushDead), so a listed entry can be read at any point.
    // The components lie far apart on the heap: the one kFar ahead is fetched, and the one kNear ahead, whose
    // lines came in meanwhile, has the liveness block and the object it points at fetched in turn.
    constexpr std::size_t kFar = 8, kNear = 4;
    // Entry 10 is fetched when i is 2, the data it points at when i is 6, and its hook runs when i
    // is 10.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (i + kFar < list.size()) FetchComponent(list[i + kFar]);
        if (i + kNear < list.size()) World::FetchHookState(list[i + kNear]);
        // Asked right before the call, so what an earlier hook of the same pass did to this
        // component already counts.
        if (!World::RunsHooks(c)) continue;
        // The hook is called straight, not through a std::function made per component and frame; an exception
        // is rethrown inside GuardedCall, which reports it as ever.
        try {
            call(c);
        } catch (...) {
            GuardedCall(c, hook, [] { throw; });
        }
    }
}
} // namespace

void World::Frame(float unscaledDelta, std::optional<double> realtimeNow) {
    // 1. input
    RunSystems(Phase::Input);

    // 2. time
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.f) unscaledDelta = 0.f;
    // Raised after the input systems, so a wait they register carries the previous serial and can
    // already resume in this frame.
    ++serial;
    Time::unscaledDeltaTime_ = unscaledDelta;
    Time::deltaTime_ = unscaledDelta * Time::timeScale_;
    Time::unscaledTime_ += unscaledDelta;
    // Real time never runs backwards, even when a wall clock is coarse or was replaced.
    Time::realtime_ = realtimeNow && std::isfinite(*realtimeNow) ? std::max(Time::realtime_, *realtimeNow)
                                                                 : Time::realtime_ + unscaledDelta;
    Time::time_ += Time::deltaTime_;

    // 3. pending starts, in creation order, for components that were waiting before this frame began
    if (!pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->seq_ < b->seq_; });
        std::vector<std::shared_ptr<detail::RefBlock>> blocks;
        for (Component* c : batch) blocks.push_back(c->refBlock());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!blocks[i]->alive || c->started_) continue;
            // Cleared before the enabled test; left set, it would make EnqueueStart refuse the
            // component when it is enabled again.
            c->queuedStart_ = false;
            if (!c->isActiveAndEnabled()) continue; // queued again when it is next enabled
            c->started_ = true;
            if (c->type().hooks & kHookStart) GuardedCall(c, "Start", [c] { c->Start(); });
            // Listed only after its Start, and before the fixed steps and Update below, so its
            // first Update comes in this same frame.
            if (c->IsAlive()) AddToHookLists(c);
        }
        // Components created during these Starts were appended to pendingStart: they start next frame.
    }

    // 4. fixed steps
    Time::fixedAccumulator_ += Time::deltaTime_;
    // Caps the catch-up after a long frame: a maximum delta of 0.33 with steps of 0.02 gives 16.5,
    // so 17 steps.
    int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime_ / Time::fixedDeltaTime_)));
    int steps = 0;
    while (Time::fixedAccumulator_ + 1e-6 >= Time::fixedDeltaTime_ && steps < maxSteps) {
        Time::fixedAccumulator_ -= Time::fixedDeltaTime_;
        Time::fixedTime_ += Time::fixedDeltaTime_;
        ++steps;
        Time::inFixed_ = true;
        float savedDelta = Time::deltaTime_;
        // Code run within a step reads the fixed step as its delta time; the frame's own value is
        // put back afterwards.
        Time::deltaTime_ = Time::fixedDeltaTime_;
        RunSystems(Phase::FixedBeforeUpdate);
        ForEachLive(fixedUpdate, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        // Counted after FixedUpdate, so a wait registered in that hook resumes within the same
        // step, while one registered during the resumption waits for the next step.
        ++fixedStepCount;
        std::int64_t step = fixedStepCount;
        ResumeList(fixedWaits, [step](const Waiting& w) { return w.frame < step; });
        RunSystems(Phase::FixedPhysics);
        Time::deltaTime_ = savedDelta;
        Time::inFixed_ = false;
    }
    // Drops a backlog the cap did not let through. With steps of 0.02, a cap of 17 and 0.5
    // accumulated, 0.34 is used and the remaining 0.16 is discarded rather than carried into later
    // frames.
    if (steps == maxSteps && Time::fixedAccumulator_ > Time::fixedDeltaTime_) Time::fixedAccumulator_ = 0.0;
    // The small tolerance in the loop's test can let a step run slightly early and leave a tiny
    // negative remainder.
    if (Time::fixedAccumulator_ < 0.0) Time::fixedAccumulator_ = 0.0;

    // 5. Update
    ForEachLive(update, "Update", [](Component* c) { c->Update(); });

    // 6. routines, then invokes
    ResumeRoutines();
    RunInvokes();

    // 7. animation
    RunSystems(Phase::Animation);

    // 8. LateUpdate
    ForEachLive(lateUpdate, "LateUpdate", [](Component* c) { c->LateUpdate(); });

    // 9. drawing, then OnGUI
    RunSystems(Phase::Render);
    ForEachLive(onGUI, "OnGUI", [](Component* c) { c->OnGUI(); });
    RunSystems(Phase::GUI);

    // 10. end of frame
    ResumeList(endOfFrame, [](const Waiting&) { return true; });
    // Run before the scene hook so that it no longer meets objects queued during the frame, and
    // again after it for those it queued itself. Memory is freed only after both.
    RunPendingDestroys();
    if (endOfFrameSceneHook) endOfFrameSceneHook();
    RunPendingDestroys();
    FlushDead();
    ++Time::frameCount_;
}

void World::Reset() {
    // Destroy every root (kept objects too), then drop every queue.
    for (int guard = 0; guard < 8 && !objects.empty(); ++guard) {
        std::vector<GameObject*> roots;
        for (auto& g : objects) if (g->IsAlive() && !g->transform_->parent_) roots.push_back(g.get());
        for (GameObject* g : roots) if (g->IsAlive()) DestroyNow(g);
    }
    objects.clear();
    pendingStart.clear();
    update.clear(); lateUpdate.clear(); fixedUpdate.clear(); onGUI.clear(); appHooks.clear();
    timedDestroys.clear();
    pendingDestroy.clear();
    nextFrame.clear(); gameTime.clear(); realTime.clear(); fixedWaits.clear(); endOfFrame.clear(); until.clear();
    invokes.clear();
    deadComponents.clear();
    objectsDirty = false;
    serial = 0;
    fixedStepCount = 0;
    activeScene = 0;
    quitRequested = false;
    Time::Reset();
    g_applicationPaused = false;
    // Systems stay registered through a reset. They are told last, when the world is empty and the
    // clocks are back at zero.
    RunSystems(Phase::Reset);
}

// ---- Engine facade --------------------------------------------------------------------------------------

void Engine::SetFrameTime(float seconds) { World::Get().frameTime = seconds > 0.f && std::isfinite(seconds) ? seconds : 0.02f; }
float Engine::FrameTime() { return World::Get().frameTime; }
// Without a real time given, Frame advances the real clock by the frame time, so stepping does not
// depend on a wall clock.
void Engine::Step() { World::Get().Frame(World::Get().frameTime, std::nullopt); }
void Engine::Step(int frames) { for (int i = 0; i < frames; ++i) Step(); }
void Engine::RunFrame(float real) {
    // Only the game's clocks are clamped: real time is the wall clock when one is set, else every second measured.
    World& w = World::Get();
    double realDelta = std::isfinite(real) && real > 0.f ? real : 0.0;
    double now = w.realtimeClock ? w.realtimeClock() : Time::realtimeSinceStartupAsDouble() + realDelta;
    // With a maximum delta of 0.33, a stall of 2 seconds moves game time by 0.33 at normal scale
    // and real time by the full 2. A negative or non-number delta is turned into 0 by Frame.
    w.Frame(std::min(real, Time::maximumDeltaTime()), now);
}
void Engine::SetRealtimeClock(std::function<double()> secondsSinceStart) {
    World::Get().realtimeClock = std::move(secondsSinceStart);
}
void Engine::Reset() { World::Get().Reset(); }

int Engine::AddSystem(Phase phase, std::function<void()> fn, int order) {
    World& w = World::Get();
    int token = w.nextSystemToken++;
    System s{token, phase, order, std::move(fn)};
    // Systems of equal order keep the order they were added in: with orders 0, 10, 10 present,
    // another 10 goes last and a 5 goes second. All phases share this one list, and RunSystems
    // picks out its own.
    auto it = std::upper_bound(w.systems.begin(), w.systems.end(), s,
                               [](const System& a, const System& b) { return a.order < b.order; });
    w.systems.insert(it, std::move(s));
    return token;
}

void Engine::RemoveSystem(int token) {
    std::erase_if(World::Get().systems, [token](const System& s) { return s.token == token; });
}

bool Engine::ApplicationPaused() { return g_applicationPaused; }

void Engine::SendApplicationPause(bool paused) {
    g_applicationPaused = paused;
    World::Get().RunSystems(Phase::ApplicationPause);
    // Copied, as a hook may change the list while it is walked; each component is then checked
    // again for being alive and enabled.
    auto list = World::Get().appHooks;
    for (Component* c : list) {
        if (c->IsAlive() && c->isActiveAndEnabled() && (c->type().hooks & kHookPause))
            GuardedCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationFocus(bool focused) {
    auto list = World::Get().appHooks;
    for (Component* c : list) {
        if (c->IsAlive() && c->isActiveAndEnabled() && (c->type().hooks & kHookFocus))
            GuardedCall(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void Engine::SendApplicationQuit() {
    auto list = World::Get().appHooks;
    for (Component* c : list) {
        // Unlike pause and focus, quit also reaches components that are disabled or on inactive
        // objects, provided they had started.
        if (c->IsAlive() && (c->type().hooks & kHookQuit))
            GuardedCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

// Only raises a flag; nothing is torn down, and the frame in progress runs to its end.
void Engine::Quit() { World::Get().quitRequested = true; }
bool Engine::QuitRequested() { return World::Get().quitRequested; }
// Includes objects destroyed during the current frame, which stay in the vector until FlushDead.
std::size_t Engine::ObjectCount() { return World::Get().objects.size(); }

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    Transform* root = obj->transform()->root();
    if (root != obj->transform()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // The whole hierarchy below the root is moved to the kept scene, since each object carries its
    // own scene number.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = GameObject::kDontDestroyScene;
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
}

// ---- time -----------------------------------------------------------------------------------------------

void Time::set_timeScale(float s) {
    // Zero is accepted: frames and Update go on, but game time stands still and no time is added
    // for fixed steps.
    if (!std::isfinite(s) || s < 0.f) {
        Debug::LogError("Time.timeScale is out of range; it must be a finite value of at least 0.");
        return;
    }
    timeScale_ = s;
}

void Time::set_fixedDeltaTime(float s) {
    // Smaller values are ignored and the old step stays. Frame divides by this value and subtracts
    // it in a loop, so it must never reach zero.
    if (std::isfinite(s) && s >= 0.0001f) fixedDeltaTime_ = s;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    time_ = unscaledTime_ = realtime_ = fixedTime_ = fixedAccumulator_ = 0.0;
    timeScale_ = 1.f;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inFixed_ = false;
}

} // namespace dg
