#include "platform/physics/IslandSolver.h"

#include <algorithm>
#include <numeric>

namespace tethrix::platform::bullet {

namespace {

/// Whether the solver writes `object` (its solver index, velocity and pose):
/// a moving or kinematic rigid body. Static objects become the solver's fixed
/// body and are only read.
bool SolverWrites(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return body && (body->getInvMass() != 0 || body->isKinematicObject());
}

}  // namespace

IslandSolver::IslandSolver(int workers) : pool_(0) {
    solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    SetWorkers(workers);
}

IslandSolver::~IslandSolver() = default;

void IslandSolver::SetWorkers(int workers) {
    pool_.SetWorkers(workers);
    while (static_cast<int>(solvers_.size()) < pool_.Workers() + 1)
        solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    solvers_.resize(static_cast<std::size_t>(pool_.Workers() + 1));
}

void IslandSolver::reset() {
    for (auto& solver : solvers_) solver->reset();
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    if (pool_.Workers() == 0)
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

void IslandSolver::allSolved(const btContactSolverInfo&, btIDebugDraw*) {
    lastBatches_ = static_cast<int>(batches_.size());
    lastTasks_ = 0;
    if (batches_.empty()) return;
    BuildTasks();
    lastTasks_ = static_cast<int>(taskOrder_.size());
    auto solveTask = [this](int index, int thread) {
        const int t = taskOrder_[static_cast<std::size_t>(index)];
        for (int k = taskStart_[t]; k < taskStart_[t + 1]; ++k) Solve(*solvers_[thread], batches_[taskBatches_[k]]);
    };
    if (std::accumulate(taskWeight_.begin(), taskWeight_.end(), 0) < parallelWeight_) {
        for (int index = 0; index < lastTasks_; ++index) solveTask(index, 0);
    } else {
        pool_.Run(lastTasks_, solveTask);
    }
    bodies_.clear();
    manifolds_.clear();
    constraints_.clear();
    batches_.clear();
}

}  // namespace tethrix::platform::bullet
