// Every run of the step threads runs each task once, on the caller or a
// worker, and returns only when all have ended, however late workers wake.

#include "platform/physics/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tethrix::testing {
namespace {

using platform::WorkerPool;

TEST(WorkerPoolTest, EveryTaskRunsOnceAndHasEndedWhenRunReturns) {
    for (int workers : {0, 1, 3}) {
        WorkerPool pool(workers);
        std::vector<std::atomic<int>> runs(64);
        for (int round = 0; round < 400; ++round) {
            const int count = round % 65;
            for (auto& r : runs) r.store(0, std::memory_order_relaxed);
            std::atomic<int> badThread{0};
            pool.Run(count, [&](int index, int thread) {
                if (thread < 0 || thread > pool.Workers()) badThread.fetch_add(1);
                // Some tasks take a while, so that runs overlap late wake-ups of the last one.
                if (index % 17 == 3) std::this_thread::sleep_for(std::chrono::microseconds(20));
                runs[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed);
            });
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), i < count ? 1 : 0)
                    << "task " << i << " of " << count << " with " << workers << " workers";
            ASSERT_EQ(badThread.load(), 0);
        }
    }
}

TEST(WorkerPoolTest, WorkersShareTheTasksAndTheCountFollowsTheSetting) {
    if (!WorkerPool::kHasThreads) GTEST_SKIP() << "a build without threads runs every task on the caller";
    WorkerPool pool(3);
    std::atomic<int> onWorkers{0};
    for (int round = 0; round < 50 && onWorkers.load() == 0; ++round)
        pool.Run(32, [&](int, int thread) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (thread > 0) onWorkers.fetch_add(1);
        });
    EXPECT_GT(onWorkers.load(), 0) << "no task ever ran on a worker";

    pool.SetWorkers(-2);
    EXPECT_EQ(pool.Workers(), 0);
    pool.SetWorkers(1000);
    EXPECT_EQ(pool.Workers(), WorkerPool::kMaxWorkers);
    EXPECT_GE(WorkerPool::HardwareWorkers(), 0);
    EXPECT_LE(WorkerPool::HardwareWorkers(), 3);
}

}  // namespace
}  // namespace tethrix::testing
