#include "platform/physics/IslandSolver.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tethrix::platform::bullet {

namespace {

/// How long the main thread spins for the last workers before it blocks: the
/// last task usually ends within it, and a blocked thread takes longer to wake.
constexpr std::chrono::microseconds kSpin{50};
/// How long a woken worker spins for the step's tasks before it blocks: about
/// as long as Bullet takes to build the islands of a busy step.
constexpr std::chrono::microseconds kWorkerSpin{200};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

/// Whether the solver writes `object` (its solver index, velocity and pose):
/// a moving or kinematic rigid body. Static objects become the solver's fixed
/// body and are only read.
bool SolverWrites(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return body && (body->getInvMass() != 0 || body->isKinematicObject());
}

}  // namespace

int IslandSolver::HardwareWorkers() {
    if (!kHasThreads) return 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(std::min(cores, 4) - 1, 0, kMaxWorkers);
}

IslandSolver::IslandSolver(int workers) {
    solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    SetWorkers(workers);
}

IslandSolver::~IslandSolver() { StopThreads(); }

void IslandSolver::SetWorkers(int workers) {
    workers = kHasThreads ? std::clamp(workers, 0, kMaxWorkers) : 0;
    if (workers == workers_) return;
    StopThreads();
    workers_ = workers;
    while (static_cast<int>(solvers_.size()) < workers_ + 1)
        solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    solvers_.resize(static_cast<std::size_t>(workers_ + 1));
}

void IslandSolver::reset() {
    for (auto& solver : solvers_) solver->reset();
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    if (workers_ == 0)
        return solvers_[0]->solveGroup(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
                                       debugDrawer, dispatcher);
    // Bullet ends each step with a flush that is often empty; an empty batch changes nothing.
    if (numBodies + numManifolds + numConstraints == 0) return 0;
    // The arrays are Bullet's scratch, reused for the next batch: keep copies.
    batches_.push_back({static_cast<int>(bodies_.size()), numBodies, static_cast<int>(manifolds_.size()), numManifolds,
                        static_cast<int>(constraints_.size()), numConstraints});
    bodies_.insert(bodies_.end(), bodies, bodies + numBodies);
    manifolds_.insert(manifolds_.end(), manifolds, manifolds + numManifolds);
    constraints_.insert(constraints_.end(), constraints, constraints + numConstraints);
    info_ = &info;
    debugDrawer_ = debugDrawer;
    dispatcher_ = dispatcher;
    return 0;  // Bullet's world ignores it
}

void IslandSolver::Solve(btSequentialImpulseConstraintSolver& solver, const Batch& b) {
    solver.solveGroup(b.numBodies ? &bodies_[b.firstBody] : nullptr, b.numBodies,
                      b.numManifolds ? &manifolds_[b.firstManifold] : nullptr, b.numManifolds,
                      b.numConstraints ? &constraints_[b.firstConstraint] : nullptr, b.numConstraints, *info_,
                      debugDrawer_, dispatcher_);
}

int IslandSolver::Find(int batch) {
    while (parent_[batch] != batch) batch = parent_[batch] = parent_[parent_[batch]];
    return batch;
}

void IslandSolver::BuildTasks() {
    const int count = static_cast<int>(batches_.size());
    parent_.resize(batches_.size());
    for (int i = 0; i < count; ++i) parent_[i] = i;

    // Each written body is marked with the first batch that has it, in the
    // companion id, Bullet's solver index: it is negative outside a solve (the
    // island manager sets it), and it is put back before any batch is solved.
    marked_.clear();
    auto meet = [this](const btCollisionObject* object, int batch) {
        auto* o = const_cast<btCollisionObject*>(object);
        const int first = o->getCompanionId();
        if (first < 0) {
            marked_.push_back({o, first});
            o->setCompanionId(batch);
        } else if (first != batch) {
            parent_[Find(batch)] = Find(first);
        }
    };
    for (int i = 0; i < count; ++i) {
        const Batch& b = batches_[i];
        // The solver resets the solver index of every body of the batch's islands.
        for (int k = 0; k < b.numBodies; ++k) meet(bodies_[b.firstBody + k], i);
        for (int k = 0; k < b.numManifolds; ++k) {
            const btPersistentManifold* m = manifolds_[b.firstManifold + k];
            if (SolverWrites(m->getBody0())) meet(m->getBody0(), i);
            if (SolverWrites(m->getBody1())) meet(m->getBody1(), i);
        }
        for (int k = 0; k < b.numConstraints; ++k) {
            const btTypedConstraint* c = constraints_[b.firstConstraint + k];
            if (SolverWrites(&c->getRigidBodyA())) meet(&c->getRigidBodyA(), i);
            if (SolverWrites(&c->getRigidBodyB())) meet(&c->getRigidBodyB(), i);
        }
    }
    for (auto [o, id] : marked_) o->setCompanionId(id);

    // Tasks numbered in order of their first batch, each with its batches in recorded order.
    rootTask_.assign(batches_.size(), -1);
    batchTask_.resize(batches_.size());
    taskWeight_.clear();
    for (int i = 0; i < count; ++i) {
        int& task = rootTask_[Find(i)];
        if (task < 0) {
            task = static_cast<int>(taskWeight_.size());
            taskWeight_.push_back(0);
        }
        batchTask_[i] = task;
        const Batch& b = batches_[i];
        taskWeight_[task] += b.numBodies + b.numManifolds + b.numConstraints;
    }
    const int tasks = static_cast<int>(taskWeight_.size());
    taskStart_.assign(taskWeight_.size() + 1, 0);
    for (int i = 0; i < count; ++i) ++taskStart_[batchTask_[i] + 1];
    for (int t = 0; t < tasks; ++t) taskStart_[t + 1] += taskStart_[t];
    taskFill_.assign(taskStart_.begin(), taskStart_.end() - 1);
    taskBatches_.resize(batches_.size());
    for (int i = 0; i < count; ++i) taskBatches_[taskFill_[batchTask_[i]]++] = i;

    // The largest first, so that no thread is left with a big one at the end.
    taskOrder_.resize(taskWeight_.size());
    for (int t = 0; t < tasks; ++t) taskOrder_[t] = t;
    std::stable_sort(taskOrder_.begin(), taskOrder_.end(),
                     [this](int a, int b) { return taskWeight_[a] > taskWeight_[b]; });
}

void IslandSolver::RunTasks(btSequentialImpulseConstraintSolver& solver) {
    const int tasks = static_cast<int>(taskOrder_.size());
    for (int i = nextTask_.fetch_add(1, std::memory_order_relaxed); i < tasks;
         i = nextTask_.fetch_add(1, std::memory_order_relaxed)) {
        const int t = taskOrder_[i];
        for (int k = taskStart_[t]; k < taskStart_[t + 1]; ++k) Solve(solver, batches_[taskBatches_[k]]);
    }
}

void IslandSolver::prepareSolve(int, int) {
    // Woken now, the workers are up by the time the islands are built and the tasks handed out.
    if (!threads_.empty()) Wake();
}

void IslandSolver::Wake() {
    {
        std::lock_guard lock(mutex_);
        generation_.store(generation_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    wake_.notify_all();
    woken_ = true;
}

void IslandSolver::Publish(bool tasks) {
    {
        std::lock_guard lock(mutex_);
        published_.store(generation_.load(std::memory_order_relaxed) << 1 | (tasks ? 1u : 0u), std::memory_order_release);
    }
    wake_.notify_all();
    woken_ = false;
}

void IslandSolver::allSolved(const btContactSolverInfo&, btIDebugDraw*) {
    lastBatches_ = static_cast<int>(batches_.size());
    lastTasks_ = 0;
    if (!batches_.empty()) {
        BuildTasks();
        lastTasks_ = static_cast<int>(taskOrder_.size());
    }
    nextTask_.store(0, std::memory_order_relaxed);
    const bool share = lastTasks_ >= 2;
    if (share && threads_.empty()) {
        StartThreads();
        Wake();
    }
    if (woken_) {
        running_.store(share ? static_cast<int>(threads_.size()) : 0, std::memory_order_relaxed);
        Publish(share);
    }
    RunTasks(*solvers_[0]);
    if (share) {
        const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
        while (running_.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < spinUntil) CpuRelax();
        if (running_.load(std::memory_order_acquire) != 0) {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return running_.load(std::memory_order_acquire) == 0; });
        }
    }
    bodies_.clear();
    manifolds_.clear();
    constraints_.clear();
    batches_.clear();
    taskOrder_.clear();
}

void IslandSolver::StartThreads() {
    stopping_ = false;
    const std::uint32_t generation = generation_.load(std::memory_order_relaxed);
    try {
        for (int i = 0; i < workers_; ++i) threads_.emplace_back(&IslandSolver::WorkerLoop, this, i + 1, generation);
    } catch (const std::system_error&) {
        // A system out of threads gets fewer workers; the main thread alone still solves everything.
        workers_ = static_cast<int>(threads_.size());
    }
}

void IslandSolver::StopThreads() {
    if (threads_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        generation_.store(generation_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    woken_ = false;
}

void IslandSolver::WorkerLoop(int index, std::uint32_t seen) {
    btSequentialImpulseConstraintSolver& solver = *solvers_[static_cast<std::size_t>(index)];
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
            seen = generation_.load(std::memory_order_relaxed);
            if (stopping_) return;
        }
        // The step's tasks come once its islands are built: spin for them a
        // while, then block. A later step already begun means this one had none.
        const std::uint32_t step = seen << 1 >> 1;
        std::uint32_t published = 0;
        auto ready = [&] {
            published = published_.load(std::memory_order_acquire);
            return published >> 1 == step || generation_.load(std::memory_order_relaxed) != seen;
        };
        const auto spinUntil = std::chrono::steady_clock::now() + kWorkerSpin;
        while (!ready() && std::chrono::steady_clock::now() < spinUntil) CpuRelax();
        if (!ready()) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return ready() || stopping_; });
        }
        if (published >> 1 != step || !(published & 1)) continue;
        RunTasks(solver);
        if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace tethrix::platform::bullet
