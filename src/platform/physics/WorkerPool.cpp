#include "platform/physics/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tethrix::platform {

namespace {

/// How long the caller spins for the last task before it blocks.
constexpr std::chrono::microseconds kSpin{50};
/// How long a worker looks for the run that follows the last before it sleeps:
/// a step's contact pairs and islands come about this close together, and a
/// sleeping thread takes longer to wake than that run would take it.
constexpr std::chrono::microseconds kLinger{200};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

int WorkerPool::HardwareWorkers() {
    if (!kHasThreads) return 0;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    // The cores this process may run on (a container or taskset may allow fewer than the machine has).
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(std::min(cores, 4) - 1, 0, kMaxWorkers);
}

WorkerPool::WorkerPool(int workers) { SetWorkers(workers); }

WorkerPool::~WorkerPool() { StopThreads(); }

void WorkerPool::SetWorkers(int workers) {
    workers = kHasThreads ? std::clamp(workers, 0, kMaxWorkers) : 0;
    if (workers == workers_) return;
    StopThreads();
    workers_ = workers;
}

void WorkerPool::Claim(int thread, std::uint32_t generation, const Task& task, int count) {
    std::uint64_t next = next_.load(std::memory_order_acquire);
    for (;;) {
        const auto index = static_cast<int>(next & 0xffffffffu);
        if (static_cast<std::uint32_t>(next >> 32) != generation || index >= count) return;
        if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        task(index, thread);
        if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(mutex_);
            done_.notify_one();
        }
        next = next_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Run(int count, const Task& task, bool anotherFollows) {
    if (count <= 0) return;
    if (count == 1 || workers_ == 0) {
        for (int i = 0; i < count; ++i) task(i, 0);
        return;
    }
    if (threads_.empty()) StartThreads();
    std::uint32_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
        task_ = &task;
        count_ = count;
        anotherFollows_ = anotherFollows;
        remaining_.store(count, std::memory_order_relaxed);
        next_.store(std::uint64_t{generation} << 32, std::memory_order_release);
    }
    wake_.notify_all();
    Claim(0, generation, task, count);
    const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
    while (remaining_.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < spinUntil) CpuRelax();
    if (remaining_.load(std::memory_order_acquire) != 0) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return remaining_.load(std::memory_order_acquire) == 0; });
    }
}

void WorkerPool::StartThreads() {
    stopping_ = false;
    try {
        for (int i = 0; i < workers_; ++i) threads_.emplace_back(&WorkerPool::WorkerLoop, this, i + 1, generation_);
    } catch (const std::system_error&) {
        // A system out of threads gets fewer workers; the caller alone still runs everything.
        workers_ = static_cast<int>(threads_.size());
    }
}

void WorkerPool::StopThreads() {
    if (threads_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void WorkerPool::WorkerLoop(int thread, std::uint32_t seen) {
    bool linger = false;
    for (;;) {
        if (linger) {
            const auto lingerUntil = std::chrono::steady_clock::now() + kLinger;
            while (static_cast<std::uint32_t>(next_.load(std::memory_order_acquire) >> 32) == seen &&
                   std::chrono::steady_clock::now() < lingerUntil)
                CpuRelax();
        }
        const Task* task;
        int count;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return generation_ != seen || stopping_; });
            if (stopping_) return;
            seen = generation_;
            task = task_;
            count = count_;
            linger = anotherFollows_;
        }
        Claim(thread, seen, *task, count);
    }
}

}  // namespace tethrix::platform
