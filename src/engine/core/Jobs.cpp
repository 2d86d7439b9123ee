#include "engine/core/Jobs.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace dg {

namespace {

constexpr int kMostThreads = 64;
constexpr int kDefaultMost = 16;
// How long a thread spins on the job counter before it sleeps (or, for the caller, yields): the crowd's passes
// follow each other within microseconds, and a sleeping worker takes tens of them to wake.
constexpr int kSpins = 4000;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

std::unique_ptr<Jobs>& SharedPool() {
    static std::unique_ptr<Jobs> pool;
    return pool;
}

} // namespace

int Jobs::DefaultThreads() {
    if (const char* env = std::getenv("DEADGAZE_THREADS"); env && *env) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        if (end && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMostThreads));
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::clamp(CPU_COUNT(&set), 1, kDefaultMost);
}

Jobs& Jobs::Shared() {
    auto& pool = SharedPool();
    if (!pool) pool = std::make_unique<Jobs>(DefaultThreads());
    return *pool;
}

void Jobs::SetSharedThreads(int n) {
    SharedPool() = std::make_unique<Jobs>(n > 0 ? std::min(n, kMostThreads) : DefaultThreads());
}

Jobs::Jobs(int threads) : threads_(std::clamp(threads, 1, kMostThreads)) {
    pool_.reserve(static_cast<std::size_t>(threads_ - 1));
    for (int w = 1; w < threads_; ++w) pool_.emplace_back([this, w] { Loop(w); });
}

Jobs::~Jobs() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        gen_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (auto& t : pool_) t.join();
}

void Jobs::Work(int worker) {
    for (;;) {
        int b = next_.fetch_add(grain_, std::memory_order_relaxed);
        if (b >= count_) return;
        call_(ctx_, b, std::min(b + grain_, count_), worker);
    }
}

void Jobs::Loop(int worker) {
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t g = gen_.load(std::memory_order_acquire);
        for (int i = 0; g == seen && i < kSpins; ++i) {
            Pause();
            g = gen_.load(std::memory_order_acquire);
        }
        if (g == seen) {
            std::unique_lock lock(mutex_);
            asleep_.fetch_add(1, std::memory_order_seq_cst);
            wake_.wait(lock, [&] { return gen_.load(std::memory_order_acquire) != seen; });
            asleep_.fetch_sub(1, std::memory_order_relaxed);
            g = gen_.load(std::memory_order_acquire);
        }
        if (stop_) return;
        seen = g;
        Work(worker);
        done_.fetch_add(1, std::memory_order_release);
    }
}

void Jobs::Run(int count, int grain, Call call, void* ctx) {
    if (count <= 0) return;
    grain = std::max(grain, 1);
    if (threads_ == 1 || count <= grain) {
        for (int b = 0; b < count; b += grain) call(ctx, b, std::min(b + grain, count), 0);
        return;
    }
    call_ = call;
    ctx_ = ctx;
    count_ = count;
    grain_ = grain;
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    {
        // Under the lock, so that a worker between its last look at gen_ and its wait cannot miss the wake.
        std::lock_guard lock(mutex_);
        gen_.fetch_add(1, std::memory_order_seq_cst);
    }
    if (asleep_.load(std::memory_order_seq_cst) > 0) wake_.notify_all();
    Work(0);
    // Every worker checks in, so none is still reading this job when the next one is set up.
    const int others = threads_ - 1;
    for (int i = 0; done_.load(std::memory_order_acquire) != others; ++i) {
        if (i < kSpins) Pause();
        else std::this_thread::yield();
    }
}

} // namespace dg
