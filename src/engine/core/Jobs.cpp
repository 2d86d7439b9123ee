#include "engine/core/Jobs.h"

#include <sched.h>
#include <time.h>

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

// The wall clock and the calling thread's CPU time, in nanoseconds: the difference over a job is the time the
// caller spent off its CPU (taken off by the system, asleep on the lock, or yielding to another program).
struct Stamp {
    long wall, cpu;
};
Stamp Now() {
    timespec w{}, c{};
    clock_gettime(CLOCK_MONOTONIC, &w);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    return {w.tv_sec * 1000000000L + w.tv_nsec, c.tv_sec * 1000000000L + c.tv_nsec};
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
        stop_.store(true);
        gen_.fetch_add(1, std::memory_order_seq_cst);
    }
    wake_.notify_all();
    for (auto& t : pool_) t.join();
}

// Takes ranges of job gen until none is left; the caller is inside the job's slot.
void Jobs::Work(std::uint32_t gen, int worker) {
    const Slot& s = slots_[gen & 1u];
    std::uint64_t t = ticket_.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<std::uint32_t>(t >> 32) != gen) return;
        const int b = static_cast<int>(t & 0xffffffffu);
        if (b >= s.count) return;
        const int e = std::min(b + s.grain, s.count);
        if (!ticket_.compare_exchange_weak(t, t + static_cast<std::uint64_t>(e - b), std::memory_order_acq_rel)) continue;
        s.call(s.ctx, b, e, worker);
        finished_.fetch_add(e - b, std::memory_order_acq_rel);
        t = ticket_.load(std::memory_order_acquire);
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
            const std::uint32_t alarm = alarm_.load(std::memory_order_relaxed);
            asleep_.fetch_add(1, std::memory_order_seq_cst);
            wake_.wait(lock, [&] {
                return gen_.load(std::memory_order_seq_cst) != seen || alarm_.load(std::memory_order_relaxed) != alarm;
            });
            asleep_.fetch_sub(1, std::memory_order_relaxed);
            g = gen_.load(std::memory_order_acquire);
            if (g == seen) continue; // woken ahead of the work: spin for it
        }
        if (stop_.load()) return;
        seen = g;
        // Inside the slot first, then a second look: a job that has moved on by now is left alone.
        Slot& s = slots_[g & 1u];
        s.busy.fetch_add(1, std::memory_order_seq_cst);
        if (gen_.load(std::memory_order_seq_cst) == g) Work(g, worker);
        s.busy.fetch_sub(1, std::memory_order_release);
    }
}

void Jobs::Wake() {
    if (threads_ == 1 || quiet_ > 0 || asleep_.load(std::memory_order_seq_cst) == 0) return;
    {
        std::lock_guard lock(mutex_);
        alarm_.fetch_add(1, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

void Jobs::Run(int count, int grain, Call call, void* ctx) {
    if (count <= 0) return;
    grain = std::max(grain, 1);
    const bool quiet = quiet_ > 0;
    if (quiet) --quiet_;
    if (threads_ == 1 || count <= grain || quiet) {
        for (int b = 0; b < count; b += grain) call(ctx, b, std::min(b + grain, count), 0);
        return;
    }
    const Stamp start = quietAfterStalls_ ? Now() : Stamp{};
    const std::uint32_t g = gen_.load(std::memory_order_relaxed) + 1;
    Slot& s = slots_[g & 1u];
    // A worker still inside the job two back (it looked late and has not left) keeps the slot.
    for (int i = 0; s.busy.load(std::memory_order_seq_cst) != 0; ++i) {
        if (i < kSpins) Pause();
        else std::this_thread::yield();
    }
    s.call = call;
    s.ctx = ctx;
    s.count = count;
    s.grain = grain;
    finished_.store(0, std::memory_order_relaxed);
    ticket_.store(static_cast<std::uint64_t>(g) << 32, std::memory_order_release);
    // A worker counts itself asleep before its last look at gen_ (under the lock), and the caller looks at that
    // count after setting gen_: one of the two sees the other. The lock is taken only to wake sleepers, so that
    // one between its last look and its wait cannot miss the wake.
    gen_.store(g, std::memory_order_seq_cst);
    if (asleep_.load(std::memory_order_seq_cst) > 0) {
        { std::lock_guard lock(mutex_); }
        wake_.notify_all();
    }
    Work(g, 0);
    // Only the ranges already taken are waited for: a worker that has not come yet is not needed.
    for (int i = 0; finished_.load(std::memory_order_acquire) != count; ++i) {
        if (i < kSpins) Pause();
        else std::this_thread::yield();
    }
    if (!quietAfterStalls_) return;
    const Stamp end = Now();
    if ((end.wall - start.wall) - (end.cpu - start.cpu) > kStallMicros * 1000L) quiet_ = kQuietJobs;
}

} // namespace dg
