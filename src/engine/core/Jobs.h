#pragma once
// A small pool of worker threads for splitting a loop over an index range. The calling thread takes part, so a
// pool of one thread runs everything inline. Work handed to For must give the same answers whichever thread
// runs which range: each range may write only its own indices' results and read what earlier passes wrote.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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
    void Work(int worker);
    void Loop(int worker);

    int threads_ = 1;
    std::vector<std::thread> pool_;
    // The job being run, published by gen_.
    Call call_ = nullptr;
    void* ctx_ = nullptr;
    int count_ = 0, grain_ = 1;
    std::atomic<int> next_{0};
    std::atomic<std::uint32_t> gen_{0};
    std::atomic<int> done_{0};   // workers finished with the current job
    std::atomic<int> asleep_{0}; // workers waiting on wake_
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace dg
