// The worker pool: every index of a range runs once, per-worker scratch is never shared by two ranges at once,
// and the thread count follows the environment and the CPUs the process may use.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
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
