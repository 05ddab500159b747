#pragma once
// Private to the physics layer: a few threads that help the main one through
// the independent pieces of a physics step (islands to solve, contact pairs).
//
// `Run` hands out tasks 0, 1, 2, ... to the calling thread and the workers as
// each finishes its last, and returns when every task has run. The caller
// waits only for tasks a worker has taken, never for a worker to wake: on a
// busy machine a worker that is not scheduled in time simply takes no part,
// and the caller runs the tasks itself. The workers start when first needed
// and sleep between runs, except after a run that says another follows at
// once: then they look for it a little while first. The caller spins briefly
// for the last task before it blocks, as that task usually ends within it. Without workers (one core, or a
// build without threads such as the web's) every task runs on the calling
// thread, in order. Tasks must not touch what another task of the same run
// writes; workers run nothing else.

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
    /// Whether this build can start threads (the web build has none).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kHasThreads = false;
#else
    static constexpr bool kHasThreads = true;
#endif

    /// Workers of a pool left to choose: one less than the cores this process
    /// may run on, at most 3; none on one core or without threads.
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
    /// `anotherFollows`: the caller starts another run within a fraction of a millisecond.
    void Run(int count, const std::function<void(int index, int thread)>& task, bool anotherFollows = false);

private:
    using Task = std::function<void(int, int)>;

    /// Takes and runs tasks of run `generation` until none is left; a thread
    /// that comes late to its run finds the claim counter on a later one and stops.
    void Claim(int thread, std::uint32_t generation, const Task& task, int count);
    void StartThreads();
    void StopThreads();
    void WorkerLoop(int thread, std::uint32_t seen);

    int workers_ = 0;
    std::vector<std::thread> threads_;

    std::mutex mutex_;
    std::condition_variable wake_;  ///< workers wait here for a run (or the stop)
    std::condition_variable done_;  ///< the caller waits here for the last task
    // Under the mutex: the current run, handed to workers as they wake.
    std::uint32_t generation_ = 0;
    const Task* task_ = nullptr;
    int count_ = 0;
    bool anotherFollows_ = false;
    bool stopping_ = false;
    /// The run's generation in the high half, the next index to take in the low half.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<int> remaining_{0};  ///< tasks of the run not yet finished
};

}  // namespace tethrix::platform
