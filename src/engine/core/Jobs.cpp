#include "engine/core/Jobs.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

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

// Sleeping and waking in the system on one word, with no lock: the wait returns at once unless the word still
// holds seen when the system looks.
void FutexWait(std::uint32_t& word, std::uint32_t seen) {
    syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}
void FutexWake(std::uint32_t& word, int n) {
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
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
    stop_.store(true, std::memory_order_seq_cst);
    gen_.fetch_add(1, std::memory_order_seq_cst);
    sleep_.fetch_add(std::uint64_t{1} << 32, std::memory_order_seq_cst);
    FutexWake(*Bell(), kMostThreads);
    for (auto& t : pool_) t.join();
}

std::uint32_t* Jobs::Bell() {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the bell is the word's high half");
    return reinterpret_cast<std::uint32_t*>(&sleep_) + 1;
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

// A worker out of work for a while sleeps until the bell rings. It counts itself asleep on the bell before its
// last look at the job counter, and whoever rings looks at that count after posting: one of the two sees the
// other. Rung, it wakes the next sleepers, so the caller makes one call into the system however many sleep.
void Jobs::Sleep(std::uint32_t seen) {
    std::uint64_t w = sleep_.fetch_add(1, std::memory_order_seq_cst);
    const std::uint32_t bell = static_cast<std::uint32_t>(w >> 32);
    if (gen_.load(std::memory_order_seq_cst) == seen && !stop_.load(std::memory_order_seq_cst)) {
        static_assert(sizeof(std::atomic<std::uint64_t>) == sizeof(std::uint64_t));
        FutexWait(*Bell(), bell);
    }
    // Not rung (the job was seen in time, or the system woke it for nothing): its count comes off again.
    w = sleep_.load(std::memory_order_seq_cst);
    while (static_cast<std::uint32_t>(w >> 32) == bell) {
        if (sleep_.compare_exchange_weak(w, w - 1, std::memory_order_seq_cst)) return;
    }
    wakeups_.fetch_add(1, std::memory_order_relaxed);
    // Two more each, so that seven sleepers are up after three wakes one after another rather than seven.
    if (chain_.fetch_sub(1, std::memory_order_seq_cst) > 1) FutexWake(*Bell(), 2);
}

// Rings for the sleepers on the bell, if any, taking their count: the first one up wakes two more, and so on.
// A ring while the last ring's sleepers are still getting up finds none on the new bell and costs nothing. Only
// the caller rings. A worker counted on the new bell may be one a sleeper's wake reaches, and the older sleeper
// it passed over then gets up at the next ring: the wake is a head start only, the caller and whoever is awake
// run every range without it.
void Jobs::Ring() {
    std::uint64_t w = sleep_.load(std::memory_order_seq_cst);
    for (;;) {
        const int n = static_cast<int>(w & 0xffffffffu);
        if (n == 0) return;
        // Counted before the ring, so that no sleeper up early finds the chain short.
        chain_.fetch_add(n, std::memory_order_seq_cst);
        const std::uint64_t rung = ((w >> 32) + 1) << 32;
        if (sleep_.compare_exchange_strong(w, rung, std::memory_order_seq_cst)) break;
        chain_.fetch_sub(n, std::memory_order_seq_cst);
    }
    callerWakes_.fetch_add(1, std::memory_order_relaxed);
    FutexWake(*Bell(), 1);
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
            Sleep(seen);
            continue; // spin for the work (or see that it came)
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
    if (threads_ == 1 || quiet_ > 0) return;
    Ring();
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
    gen_.store(g, std::memory_order_seq_cst);
    Ring();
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
