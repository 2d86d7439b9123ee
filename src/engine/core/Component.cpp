/*
 * Switches a component on and off and runs its coroutines and calls by name, sharing the
 * bookkeeping with the World. Routine states sit in the component's own list, while pending
 * invokes go into one World list and are told apart by their target. Enable and disable hooks run
 * at once through GuardedCall, but a first Start is only queued.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace dg {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is already stored, so on an inactive object or before awoken_ is set the new value
    // is kept and no hook runs.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    World& w = World::Get();
    if (on) {
        GuardedCall(this, "OnEnable", [this] { OnEnable(); });
        if (!started_) w.EnqueueStart(this);
    } else {
        GuardedCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

std::vector<std::shared_ptr<RoutineState>>& RoutinesOf(Component* c) { return c->routines_; }

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!IsAlive() || !gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = Ref<Component>(this);
    state->root = routine.release();
    state->root.promise().state = state.get();
    // Clears ended routines at each start, so the list does not grow with every routine ever run.
    std::erase_if(routines_, [](auto& s) { return s->finished || s->stopped; });
    routines_.push_back(state);
    World::Get().Resume(Waiting{state, state->root, state->ticket, 0, 0.0, nullptr});
    return Coroutine(state);
}

void Component::StopCoroutine(const Coroutine& c) {
    auto s = c.state().lock();
    // An expired handle or another component's routine is ignored.
    if (!s || s->owner.get() != this) return;
    s->stopped = true;
    // A routine that stops itself is still executing in its frame, so it is only marked;
    // destroying the frame here would pull it from under the running code.
    if (!s->running) s->DestroyFrame();
}

void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

void Component::SendMessage(std::string_view name, const MessageArg& arg) const {
    if (gameObject_) gameObject_->SendMessage(name, arg);
}

// A single call is an entry with rate -1.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.f); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    if (!type_->fields.messages().contains(method)) {
        Debug::LogError("Trying to Invoke method: " + type_->name + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    // The due time is absolute game time: a delay of 0.5 asked for at 10.0 is stored as 10.5.
    World::Get().invokes.push_back(
        InvokeEntry{Ref<Component>(this), std::string(method), Time::timeAsDouble() + delay, rate, World::Get().serial});
}

void Component::CancelInvoke(std::string_view method) {
    // Removes every matching entry, so a method queued twice is cancelled twice.
    std::erase_if(World::Get().invokes, [&](const InvokeEntry& e) {
        return e.target.get() == this && e.method == method;
    });
}

void Component::CancelInvoke() {
    std::erase_if(World::Get().invokes, [&](const InvokeEntry& e) { return e.target.get() == this; });
}

bool Component::IsInvoking(std::string_view method) const {
    for (auto& e : World::Get().invokes) if (e.target.get() == this && e.method == method) return true;
    return false;
}

} // namespace dg
