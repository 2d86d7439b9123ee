#pragma once
// A small pool of worker threads for splitting a loop over an index range. The calling thread takes part, so a
// pool of one thread runs everything inline. Work handed to For must give the same answers whichever thread
// runs which range: each range may write only its own indices' results and read what earlier passes wrote.
#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace dg {

class Jobs {
public:
    // threads counts the caller: 1 means no worker threads at all.
    explicit Jobs(int threads);
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    int threads() const { return threads_; }

    // Calls fn(begin, end, worker) over [0, count) in ranges of at most grain indices; worker is in
    // [0, threads()) and no two calls running at once share one, so per-worker scratch can be indexed by it.
    // Returns when every range has run. Not reentrant: fn must not call For on the same pool.
    template <class F> void For(int count, int grain, F&& fn) {
        using Fn = std::remove_reference_t<F>;
        Run(count, grain, [](void* ctx, int b, int e, int w) { (*static_cast<Fn*>(ctx))(b, e, w); }, &fn);
    }

    // After a job during which the caller was off its CPU for more than kStallMicros (taken off by the system
    // while it or a worker held a range, asleep on the lock, or yielding while it waited for a worker taken off
    // its CPU): on a machine with more threads to run than CPUs that happens again and again, and each time costs
    // the job a time slice. The next kQuietJobs jobs then run on the caller alone (the same answers, the work
    // being split so that any thread may run any range), with no worker woken, and the threads are tried again
    // after them.
    static constexpr int kStallMicros = 50;
    static constexpr int kQuietJobs = 512;
    bool quiet() const { return quiet_ > 0; }
    // Off: the threads are used whatever the stalls (for tests that must run their work on the threads).
    void setQuietAfterStalls(bool on) { quietAfterStalls_ = on; }

    // Work is coming soon: sleeping workers wake now and spin, so that they are taking ranges by the time the
    // next For starts instead of tens of microseconds into it. Costs nothing when none sleeps.
    void Wake();

    // Sleepers got up (each one woken once, by the caller or by the worker woken before it): for tests.
    std::uint64_t wakeups() const { return wakeups_.load(std::memory_order_relaxed); }
    // Wake calls the caller made into the system: at most one for each job or Wake that found sleepers.
    std::uint64_t callerWakeCalls() const { return callerWakes_.load(std::memory_order_relaxed); }

    // The process's pool: DEADGAZE_THREADS in the environment if set (1 to 64), else the CPUs this process
    // may run on (sched_getaffinity), at most 16.
    static Jobs& Shared();
    // Replaces the shared pool with one of n threads (0: back to the default). For tests and benchmarks;
    // never while the pool is running work.
    static void SetSharedThreads(int n);
    static int DefaultThreads();

private:
    using Call = void (*)(void*, int, int, int);
    void Run(int count, int grain, Call call, void* ctx);
    void Work(std::uint32_t gen, int worker);
    void Loop(int worker);
    void Sleep(std::uint32_t seen);
    void Ring();
    std::uint32_t* Bell();

    int threads_ = 1;
    std::vector<std::thread> pool_;
    // Jobs alternate between two slots, so that a worker late for one job can still read it while the next
    // is set up; a slot is set again only once no worker is inside the job that used it before.
    struct Slot {
        Call call = nullptr;
        void* ctx = nullptr;
        int count = 0, grain = 1;
        std::atomic<int> busy{0}; // workers inside this slot's job
    };
    Slot slots_[2];
    // Each counter on a cache line of its own: every thread takes tickets and counts finished ranges, and the
    // workers poll gen_ while they spin.
    alignas(64) std::atomic<std::uint32_t> gen_{0};
    // The bell (high half), rung by a job or a Wake that finds sleepers, and the workers asleep on it as it
    // stands (low half). Sleepers wait on the high half in the system (a futex), with no lock; a ring takes the
    // count, so a ring while the last one's sleepers are still getting up costs nothing.
    std::atomic<std::uint64_t> sleep_{0};
    std::atomic<int> chain_{0}; // sleepers rung and not yet up: each one up wakes two more while some are left
    // The job's number (high half) and the next index to hand out (low half): a worker takes a range only from
    // the job it looked at, so one that comes late never runs a range of the next.
    alignas(64) std::atomic<std::uint64_t> ticket_{0};
    alignas(64) std::atomic<int> finished_{0}; // indices of the current job run
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> wakeups_{0}, callerWakes_{0};
    int quiet_ = 0; // jobs left to run on the caller alone (only the caller reads and writes it)
    bool quietAfterStalls_ = true;
};

} // namespace dg
