#pragma once
// Routines: C++20 coroutines started on a component, resumed by the frame loop after their waits.
//
//   dg::Routine Blink(Light* l) {
//       for (;;) { l->enabled = !l->enabled; co_await dg::WaitForSeconds(0.5f); }
//   }
//   Coroutine c = StartCoroutine(Blink(light));
//
// A routine stops when its component is destroyed, its object deactivated, or by StopCoroutine.
// Awaiting another Routine runs it at once, in place, and continues when it ends.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>
#include <memory>

namespace dg {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;          // the top-level routine this frame belongs to
        std::coroutine_handle<> continuation;   // the awaiting parent routine, if any
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another routine.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume();

private:
    Handle h_;
};

// The handle returned by StartCoroutine; empty when the routine was not started or has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// ---- awaitables -------------------------------------------------------------------------------------------

enum class WaitKind { NextFrame, GameTime, RealTime, FixedUpdate, EndOfFrame, Until };

// Registers the suspended routine with the scheduler.
void ScheduleWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double until,
                  std::function<bool()> predicate);

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { ScheduleWait(h.promise().state, h, K, 0.0, nullptr); }
    void await_resume() const noexcept {}
};
using NextFrame = SimpleWait<WaitKind::NextFrame>;
using WaitForFixedUpdate = SimpleWait<WaitKind::FixedUpdate>;
using WaitForEndOfFrame = SimpleWait<WaitKind::EndOfFrame>;

// Waits in game time (frozen while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { Schedule(h.promise().state, h); }
    void await_resume() const noexcept {}
    void Schedule(RoutineState* s, std::coroutine_handle<> h) const;
};

// Waits in real time (goes on while paused).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) { Schedule(h.promise().state, h); }
    void await_resume() const noexcept {}
    void Schedule(RoutineState* s, std::coroutine_handle<> h) const;
};

// Resumes in the first routine phase in which the predicate holds (checked from the next frame on).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        ScheduleWait(h.promise().state, h, WaitKind::Until, 0.0, predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([q = std::move(p)] { return !q(); }) {}
};

// Anything with isDone() (an HTTP request, an async scene load) can be awaited through this.
template <class Op>
WaitUntil WaitFor(std::shared_ptr<Op> op) {
    return WaitUntil([op] { return !op || op->isDone(); });
}

} // namespace dg
