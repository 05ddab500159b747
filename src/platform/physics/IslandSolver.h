#pragma once
// Private to the physics layer: Bullet's sequential impulse solver, run on
// several threads at once for independent simulation islands.
//
// Bullet's world hands the solver one batch of islands at a time (solveGroup)
// and then says it is done (allSolved). With workers this solver only records
// the batches in solveGroup; allSolved solves them, the main thread taking
// part, and returns when all are solved. Every batch is solved exactly as
// Bullet hands it, by a sequential solver of its own thread, so each body
// ends the step bit for bit as if one solver had solved the batches in turn:
// nothing a batch reads is written by another batch, and a sequential solver
// keeps nothing from one batch to the next (the random row order that would
// is off, Bullet's default). The one exception is a body the solver writes
// (its solver index, its velocity) that several batches share: a kinematic
// body touching several islands. Batches that meet on such a body are solved
// by one thread, in the order Bullet handed them. Bullet's profile zones are
// no-ops in the library this links (BT_ENABLE_PROFILE is off).
//
// With no workers (one core, or a build without threads such as the web's)
// each batch is solved at once, as Bullet's own solver does. Workers never
// run game code or callbacks: the solver calls none.

#include "platform/physics/BulletGlue.h"
#include "platform/physics/WorkerPool.h"

#include <memory>
#include <utility>
#include <vector>

namespace tethrix::platform::bullet {

class IslandSolver final : public btConstraintSolver {
public:
    static constexpr bool kHasThreads = WorkerPool::kHasThreads;
    /// Workers of a solver left to choose (see WorkerPool).
    static int HardwareWorkers() { return WorkerPool::HardwareWorkers(); }

    explicit IslandSolver(int workers);
    ~IslandSolver() override;
    IslandSolver(const IslandSolver&) = delete;
    IslandSolver& operator=(const IslandSolver&) = delete;

    /// Threads besides the main one that solve batches (started when first
    /// needed); clamped to 0..kMaxWorkers, and to 0 without threads. Never during a step.
    void SetWorkers(int workers);
    int Workers() const { return pool_.Workers(); }
    static constexpr int kMaxWorkers = WorkerPool::kMaxWorkers;
    /// Bodies, contact manifolds and constraints a step's islands must hold in
    /// all before the workers share them: waking them costs more than they save
    /// on a lighter step, which the main thread solves alone (by default a few
    /// puppets' worth; 0 shares every step).
    void SetParallelWeight(int weight) { parallelWeight_ = weight; }
    static constexpr int kParallelWeight = 600;
    /// The solver's threads, for other work of the step between solves.
    WorkerPool& Pool() { return pool_; }

    /// Of the last step: the batches Bullet handed over and the tasks they made
    /// (both 0 when each batch was solved as it came, without workers).
    int LastBatchCount() const { return lastBatches_; }
    int LastTaskCount() const { return lastTasks_; }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
    void allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void reset() override;
    btConstraintSolverType getSolverType() const override { return BT_SEQUENTIAL_IMPULSE_SOLVER; }

private:
    /// A batch as Bullet handed it: ranges of the recorded arrays.
    struct Batch {
        int firstBody, numBodies;
        int firstManifold, numManifolds;
        int firstConstraint, numConstraints;
    };

    void Solve(btSequentialImpulseConstraintSolver& solver, const Batch& batch);
    /// Groups the recorded batches into tasks: batches that share a body the
    /// solver writes go to one task, in recorded order.
    void BuildTasks();
    int Find(int batch);

    WorkerPool pool_;
    int parallelWeight_ = kParallelWeight;
    int lastBatches_ = 0;
    int lastTasks_ = 0;
    /// Index 0 is the main thread's; worker i uses index i + 1.
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers_;

    // The step's recorded batches (valid from solveGroup to allSolved).
    std::vector<btCollisionObject*> bodies_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<btTypedConstraint*> constraints_;
    std::vector<Batch> batches_;
    const btContactSolverInfo* info_ = nullptr;
    btIDebugDraw* debugDrawer_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;

    // Tasks: taskBatches_[taskStart_[t] .. taskStart_[t + 1]) are task t's
    // batches; taskOrder_ lists the tasks largest first, the order threads claim them.
    std::vector<int> parent_;  ///< union-find over batches
    std::vector<std::pair<btCollisionObject*, int>> marked_;  ///< with their companion ids before
    std::vector<int> rootTask_, batchTask_, taskWeight_;
    std::vector<int> taskStart_, taskFill_, taskBatches_, taskOrder_;
};

}  // namespace tethrix::platform::bullet
