#pragma once
// Private to the physics layer: a few threads that help the main one through
// the independent pieces of a physics step (islands to solve, contact pairs).
//
// `Run` hands out tasks 0, 1, 2, ... to the calling thread and the workers as
// each finishes its last, and returns when every task has run. The workers
// start when first needed and sleep between runs; the caller spins briefly
// for the last of them before it blocks, as the last task usually ends within
// that. Without workers (one core, or a build without threads such as the
// web's) every task runs on the calling thread, in order. Tasks must not touch
// what another task of the same run writes; workers run nothing else.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tethrix::platform {

class WorkerPool {
public:
    /// Workers of a pool left to choose: one less than the cores, at most 3;
    /// none on one core or without threads.
    static int HardwareWorkers();
    static constexpr int kMaxWorkers = 15;

    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Threads besides the caller's; clamped to 0..kMaxWorkers, and to 0 without threads. Never during a run.
    void SetWorkers(int workers);
    int Workers() const { return workers_; }

    /// Runs `task(index, thread)` for every index in [0, count): thread 0 is the
    /// caller, 1..Workers() the workers. Returns when all have run.
    void Run(int count, const std::function<void(int index, int thread)>& task);

private:
    void Claim(int thread);
    void StartThreads();
    void StopThreads();
    void WorkerLoop(int thread, std::uint32_t seen);

    int workers_ = 0;
    std::vector<std::thread> threads_;

    // The current run (valid while one runs).
    const std::function<void(int, int)>* task_ = nullptr;
    int count_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;  ///< workers wait here for a run (or the stop)
    std::condition_variable done_;  ///< the caller waits here for the last worker
    std::uint32_t generation_ = 0;  ///< bumped under the mutex to start a run
    bool stopping_ = false;         ///< under the mutex
    std::atomic<int> next_{0};      ///< the next index to claim
    std::atomic<int> running_{0};   ///< workers not yet done with the run
};

}  // namespace tethrix::platform
