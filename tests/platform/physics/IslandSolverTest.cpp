// The island solver on a bare Bullet world: it must leave every body exactly
// as Bullet's own sequential solver does, with any number of threads, and
// batches that share a kinematic body must be solved by one thread.

#include "platform/physics/IslandSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tethrix::testing {
namespace {

using platform::bullet::IslandSolver;

/// A Bullet world of boxes, chains and kinematic bodies, built the same way whatever its solver.
struct Scene {
    explicit Scene(std::unique_ptr<btConstraintSolver> s, int batchSize) : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &configuration);
        world->getSolverInfo().m_minimumSolverBatchSize = batchSize;
        Box({0, -0.5f, 0}, {200, 0.5f, 20}, 0);
    }
    ~Scene() {
        for (auto& c : constraints) world->removeConstraint(c.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    btRigidBody* Box(const btVector3& at, const btVector3& half, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        if (mass > 0) b->setActivationState(DISABLE_DEACTIVATION);  // every island in every step
        world->addRigidBody(b);
        return b;
    }

    btRigidBody* Kinematic(const btVector3& at, const btVector3& half) {
        btRigidBody* b = Box(at, half, 0);
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
        return b;
    }

    /// A spring joint from `a` to `b` at the world point `at` (soft, as the game's ropes are).
    void Join(btRigidBody* a, btRigidBody* b, const btVector3& at) {
        btTransform inA = a->getWorldTransform().inverse() * btTransform(btQuaternion::getIdentity(), at);
        btTransform inB = b->getWorldTransform().inverse() * btTransform(btQuaternion::getIdentity(), at);
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, inA, inB);
        for (int axis = 0; axis < 3; ++axis) {
            joint->enableSpring(axis, true);
            joint->setStiffness(axis, 300);
            joint->setDamping(axis, 2);
        }
        joint->setLinearLowerLimit(btVector3(-0.3f, -0.3f, -0.3f));
        joint->setLinearUpperLimit(btVector3(0.3f, 0.3f, 0.3f));
        world->addConstraint(joint.get(), true);
        constraints.push_back(std::move(joint));
    }

    /// A stack of `height` boxes at x, and a chain of `links` hanging from `handle` onto its top.
    void Pile(float x, int height, btRigidBody* handle, int links) {
        btRigidBody* top = nullptr;
        for (int i = 0; i < height; ++i) top = Box({x, 0.25f + 0.5f * static_cast<float>(i), 0}, {0.25f, 0.25f, 0.25f}, 1);
        btRigidBody* previous = handle;
        for (int i = 0; i < links && handle; ++i) {
            const float y = 0.5f * static_cast<float>(height) + 0.1f + 0.3f * static_cast<float>(links - i);
            btRigidBody* link = Box({x, y, 0}, {0.08f, 0.1f, 0.08f}, 0.2f);
            Join(previous, link, {x, y + 0.15f, 0});
            previous = link;
        }
        if (previous != handle && previous) Join(previous, top, {x, 0.5f * static_cast<float>(height), 0});
    }

    void MoveKinematic(btRigidBody* body, const btVector3& by) {
        btTransform t = body->getWorldTransform();
        t.setOrigin(t.getOrigin() + by);
        body->setWorldTransform(t);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
};

/// Piles in a row, a third of them hanging from one of two kinematic bars,
/// and a kinematic pusher that sweeps through the row, touching several islands at once.
struct SweptPiles : Scene {
    SweptPiles(std::unique_ptr<btConstraintSolver> s, int batchSize) : Scene(std::move(s), batchSize) {
        bars[0] = Kinematic({0, 4, 0}, {0.1f, 0.1f, 0.1f});
        bars[1] = Kinematic({20, 4, 0}, {0.1f, 0.1f, 0.1f});
        for (int i = 0; i < kPiles; ++i) {
            btRigidBody* handle = i % 3 == 0 ? bars[(i / 3) % 2] : nullptr;
            Pile(1.5f * static_cast<float>(i), 2 + i % 3, handle, 3);
        }
        pusher = Kinematic({-1, 0.4f, 0.6f}, {4, 0.4f, 0.2f});
    }

    void Step(int step) {
        MoveKinematic(pusher, {0.08f, 0, -0.004f});
        const float sway = 0.02f * std::sin(0.1f * static_cast<float>(step));
        MoveKinematic(bars[0], {sway, 0, 0});
        MoveKinematic(bars[1], {0, 0, sway});
        world->stepSimulation(0.02f, 0);
    }

    static constexpr int kPiles = 30;
    btRigidBody* bars[2];
    btRigidBody* pusher;
};

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// The first body whose pose, velocities or solver index differ in any bit; -1 when none does.
int FirstDifference(const Scene& a, const Scene& b) {
    for (std::size_t i = 0; i < a.bodies.size(); ++i) {
        const btRigidBody& x = *a.bodies[i];
        const btRigidBody& y = *b.bodies[i];
        if (!SameBits(x.getWorldTransform(), y.getWorldTransform()) || !SameBits(x.getLinearVelocity(), y.getLinearVelocity()) ||
            !SameBits(x.getAngularVelocity(), y.getAngularVelocity()) || x.getCompanionId() != y.getCompanionId())
            return static_cast<int>(i);
    }
    return -1;
}

struct Case {
    int workers;
    int batchSize;
};

class IslandSolverSameResults : public ::testing::TestWithParam<Case> {};

TEST_P(IslandSolverSameResults, EveryBodyMatchesTheSequentialSolverBitForBit) {
    const Case c = GetParam();
    SweptPiles reference(std::make_unique<btSequentialImpulseConstraintSolver>(), c.batchSize);
    SweptPiles parallel(std::make_unique<IslandSolver>(c.workers), c.batchSize);
    auto& solver = static_cast<IslandSolver&>(*parallel.solver);
    solver.SetParallelWeight(0);  // every step on the workers, however light
    int mostTasks = 0;
    for (int step = 0; step < 200; ++step) {
        reference.Step(step);
        parallel.Step(step);
        mostTasks = std::max(mostTasks, solver.LastTaskCount());
        ASSERT_EQ(FirstDifference(reference, parallel), -1) << "at step " << step;
    }
    // The pusher did move piles, and the steps had work to share.
    EXPECT_TRUE(std::any_of(reference.bodies.begin(), reference.bodies.end(), [](const auto& b) {
        return b->getInvMass() > 0 && std::fabs(b->getWorldTransform().getOrigin().z()) > 0.1f;
    }));
    if (c.workers > 0 && IslandSolver::kHasThreads) {
        EXPECT_GE(mostTasks, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, IslandSolverSameResults,
                         ::testing::Values(Case{0, 128}, Case{1, 128}, Case{3, 128}, Case{7, 128}, Case{1, 1},
                                           Case{3, 1}, Case{7, 1}),
                         [](const auto& test) {
                             return "workers" + std::to_string(test.param.workers) + "_batch" +
                                    std::to_string(test.param.batchSize);
                         });

TEST(IslandSolver, BatchesThatShareAKinematicBodyAreOneTask) {
    if (!IslandSolver::kHasThreads) GTEST_SKIP() << "a build without threads solves each batch as it comes";
    // Six piles, one island and (batch size 1) one batch each. A kinematic
    // slab rests on piles 0 and 1; a kinematic handle holds piles 3 and 5 by joints.
    Scene scene(std::make_unique<IslandSolver>(3), 1);
    for (int i = 0; i < 6; ++i) scene.Pile(3.0f * static_cast<float>(i), 2, nullptr, 0);
    btRigidBody* slab = scene.Kinematic({1.5f, 1.1f, 0}, {1.9f, 0.1f, 0.3f});
    btRigidBody* handle = scene.Kinematic({12, 3, 0}, {0.1f, 0.1f, 0.1f});
    // Bodies: ground 0, then pile i's boxes 1 + 2i and 2 + 2i.
    scene.Join(handle, scene.bodies[2 + 2 * 3].get(), {9, 1, 0});
    scene.Join(handle, scene.bodies[2 + 2 * 5].get(), {15, 1, 0});
    auto& solver = static_cast<IslandSolver&>(*scene.solver);
    solver.SetParallelWeight(0);
    for (int step = 0; step < 10; ++step) {
        scene.MoveKinematic(slab, {0, -0.002f, 0});
        scene.MoveKinematic(handle, {0, 0.01f, 0});
        scene.world->stepSimulation(0.02f, 0);
    }
    EXPECT_EQ(solver.LastBatchCount(), 6);
    EXPECT_EQ(solver.LastTaskCount(), 4);  // {0, 1}, {2}, {3, 5}, {4}

    // Without workers there is nothing to group: each batch is solved as it comes.
    solver.SetWorkers(0);
    scene.world->stepSimulation(0.02f, 0);
    EXPECT_EQ(solver.LastTaskCount(), 0);
}

TEST(IslandSolver, WorkerCountsFollowTheMachineAndTheSetting) {
    EXPECT_GE(IslandSolver::HardwareWorkers(), 0);
    EXPECT_LE(IslandSolver::HardwareWorkers(), 3);
    const int most = IslandSolver::kHasThreads ? IslandSolver::kMaxWorkers : 0;
    IslandSolver solver(2);
    EXPECT_EQ(solver.Workers(), std::min(2, most));
    solver.SetWorkers(-4);
    EXPECT_EQ(solver.Workers(), 0);
    solver.SetWorkers(1000);
    EXPECT_EQ(solver.Workers(), most);
}

}  // namespace
}  // namespace tethrix::testing
