// The worker pool: every index of a range runs once, per-worker scratch is never shared by two ranges at once,
// and the thread count follows the environment and the CPUs the process may use.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/Jobs.h"

namespace {

TEST(Jobs, EveryIndexRunsOnceForAnyCountGrainAndThreads) {
    struct Case { int threads, count, grain; };
    const Case cases[] = {
        {1, 0, 1}, {1, 17, 4}, {2, 1, 1}, {2, 100, 1}, {3, 100, 7}, {7, 5, 1}, {7, 1000, 16}, {8, 999, 1000},
        {4, 64, 0}, // a grain of 0 is taken as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " by " << c.grain);
        dg::Jobs jobs(c.threads);
        EXPECT_EQ(jobs.threads(), c.threads);
        // Many jobs in a row: a worker late for one must not run ranges of the next with the old job's data.
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.count));
            std::atomic<int> bad{0};
            jobs.For(c.count, c.grain, [&](int b, int e, int w) {
                if (b < 0 || e > c.count || b >= e || e - b > std::max(c.grain, 1) || w < 0 || w >= c.threads) ++bad;
                for (int i = b; i < e; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
            });
            ASSERT_EQ(bad.load(), 0);
            for (int i = 0; i < c.count; ++i) ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1) << "index " << i;
        }
    }
}

TEST(Jobs, NoTwoRangesRunningAtOnceShareAWorker) {
    dg::Jobs jobs(6);
    std::vector<std::atomic<int>> inside(6);
    std::atomic<int> shared{0}, ran{0};
    std::vector<std::atomic<int>> seen(6);
    for (int round = 0; round < 50; ++round) {
        jobs.For(600, 1, [&](int, int, int w) {
            if (inside[static_cast<std::size_t>(w)].fetch_add(1) != 0) ++shared;
            seen[static_cast<std::size_t>(w)].store(1);
            for (int k = 0; k < 200; ++k) ran.load(std::memory_order_relaxed);
            inside[static_cast<std::size_t>(w)].fetch_sub(1);
            ++ran;
        });
    }
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(ran.load(), 50 * 600);
    EXPECT_EQ(seen[0].load(), 1) << "the calling thread takes part as worker 0";
}

// Workers woken ahead of work that then comes late, or never, must neither run an old job again nor miss the
// next one, and the pool still shuts down.
TEST(Jobs, WorkersWokenAheadRunEachIndexOnceAndSleepAgain) {
    dg::Jobs jobs(4);
    std::vector<std::atomic<int>> hits(64);
    std::atomic<int> workers{0};
    for (int round = 0; round < 6; ++round) {
        // Long enough for every worker to have stopped spinning and gone to sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jobs.Wake();
        if (round % 2) jobs.Wake(); // twice, and on even rounds once, before the job
        if (round == 3) continue;    // woken for nothing: they go back to sleep
        std::vector<std::atomic<int>> seen(4);
        jobs.For(64, 1, [&](int b, int e, int w) {
            seen[static_cast<std::size_t>(w)].store(1);
            for (int i = b; i < e; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        for (auto& s : seen) workers += s.load();
    }
    jobs.Wake();
    for (auto& h : hits) EXPECT_EQ(h.load(), 5);
    // (Unless the machine was so loaded that the pool went quiet.)
    if (!jobs.quiet()) EXPECT_GT(workers.load(), 5) << "the woken workers take ranges too";
}

// Every sleeping worker gets up for a job, or for Wake, with the caller calling into the system once: the one
// it wakes wakes the next. A chain that broke would leave workers asleep through the work; a caller that woke
// each itself would pay for every sleeper.
TEST(Jobs, SleepersWakeEachOtherWithOneCallFromTheCaller) {
    struct Case { int threads; bool byWake; };
    const Case cases[] = {{2, false}, {5, false}, {8, false}, {8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << (c.byWake ? "Wake" : "a job"));
        dg::Jobs jobs(c.threads);
        jobs.setQuietAfterStalls(false);
        const int sleepers = c.threads - 1;
        for (int round = 0; round < 3; ++round) {
            // Long past the workers' spinning: all of them asleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const std::uint64_t calls = jobs.callerWakeCalls(), woken = jobs.wakeups();
            if (c.byWake) {
                jobs.Wake();
            } else {
                std::vector<std::atomic<int>> hits(64);
                jobs.For(64, 1, [&](int b, int e, int) {
                    for (int i = b; i < e; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
                });
                for (auto& h : hits) {
                    ASSERT_EQ(h.load(), 1);
                }
            }
            EXPECT_EQ(jobs.callerWakeCalls() - calls, 1u);
            // The chain runs on after the caller is done; on a loaded machine it may take a while.
            for (int wait = 0; wait < 2000 && jobs.wakeups() - woken < static_cast<std::uint64_t>(sleepers); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(jobs.wakeups() - woken, static_cast<std::uint64_t>(sleepers)) << "round " << round;
        }
        // Woken ahead, as the crowd's step wakes them: the job that follows at once finds the sleepers already
        // rung and calls nothing, though they are still getting up. (A caller taken off its CPU between the two
        // may find them asleep again, so the fewest calls over a few tries.)
        std::uint64_t fewest = ~std::uint64_t{0};
        for (int tries = 0; tries < 10; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const std::uint64_t calls = jobs.callerWakeCalls();
            jobs.Wake();
            jobs.For(16, 1, [](int, int, int) {});
            fewest = std::min(fewest, jobs.callerWakeCalls() - calls);
        }
        EXPECT_LE(fewest, 1u) << "a job right after a Wake rings again";
    }
}

// A worker that holds up a job (as one taken off its CPU does) makes the pool run the next jobs on the caller
// alone, and the threads take part again after them.
TEST(Jobs, AStalledWorkerSendsTheNextJobsToTheCallerAlone) {
    dg::Jobs jobs(4);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> stalled{false};
    for (int tries = 0; tries < 100 && !stalled.load(); ++tries) {
        jobs.For(64, 1, [&](int, int, int w) {
            if (w != 0 && !stalled.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        });
    }
    ASSERT_TRUE(stalled.load()) << "no worker ever took a range";
    EXPECT_TRUE(jobs.quiet());
    std::atomic<int> away{0};
    std::vector<std::atomic<int>> hits(40);
    for (int job = 0; job < dg::Jobs::kQuietJobs; ++job) {
        jobs.For(40, 1, [&](int b, int e, int w) {
            if (w != 0 || std::this_thread::get_id() != caller) ++away;
            for (int i = b; i < e; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
        });
    }
    EXPECT_EQ(away.load(), 0) << "a quiet pool runs every range on the caller";
    for (auto& h : hits) EXPECT_EQ(h.load(), dg::Jobs::kQuietJobs);
    EXPECT_FALSE(jobs.quiet());
    std::atomic<int> workers{0};
    // (A loaded machine may stall a worker again: the tries go on past another quiet spell.)
    for (int tries = 0; tries < 3 * dg::Jobs::kQuietJobs && workers.load() == 0; ++tries) {
        const bool inline_ = jobs.quiet();
        jobs.For(64, 1, [&](int, int, int w) {
            if (w != 0) ++workers;
            if (!inline_) std::this_thread::sleep_for(std::chrono::microseconds(20));
        });
    }
    EXPECT_GT(workers.load(), 0) << "after the quiet jobs the threads take ranges again";
}

TEST(Jobs, OneThreadRunsInlineOnTheCaller) {
    dg::Jobs jobs(1);
    const auto me = std::this_thread::get_id();
    bool elsewhere = false;
    int calls = 0;
    jobs.For(50, 3, [&](int, int, int w) {
        elsewhere |= std::this_thread::get_id() != me || w != 0;
        ++calls;
    });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(calls, 17) << "ranges of the grain, as with workers";
}

TEST(Jobs, ThreadCountFromTheEnvironmentOrTheAllowedCpus) {
    const char* old = std::getenv("DEADGAZE_THREADS");
    std::string saved = old ? old : "";
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    const int cpus = std::min(CPU_COUNT(&set), 16);
    struct Case { const char* env; int want; };
    const Case cases[] = {{"3", 3}, {"1", 1}, {"200", 64}, {"0", cpus}, {"-2", cpus}, {"x", cpus}, {"4x", cpus}, {"", cpus}};
    for (const Case& c : cases) {
        setenv("DEADGAZE_THREADS", c.env, 1);
        EXPECT_EQ(dg::Jobs::DefaultThreads(), c.want) << "DEADGAZE_THREADS=\"" << c.env << "\"";
    }
    unsetenv("DEADGAZE_THREADS");
    EXPECT_EQ(dg::Jobs::DefaultThreads(), cpus);
    // Pinned to one CPU the process gets no worker threads.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set)) { CPU_SET(c, &one); break; }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(dg::Jobs::DefaultThreads(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
    dg::Jobs::SetSharedThreads(5);
    EXPECT_EQ(dg::Jobs::Shared().threads(), 5);
    dg::Jobs::SetSharedThreads(0);
    EXPECT_EQ(dg::Jobs::Shared().threads(), cpus);
    if (old) setenv("DEADGAZE_THREADS", saved.c_str(), 1);
}

} // namespace
