// The narrow phase spread over threads gives Bullet's own contacts bit for bit:
// the same pile stepped by Bullet's dispatcher and by ours (pairs taken in a
// shuffled order, or on the step threads) ends with the same transforms and
// velocities. Bullet's dispatcher is given our capsule-box algorithm too, so
// that only the walk over the pairs differs.

#include "platform/physics/CapsuleBoxCollisionAlgorithm.h"
#include "platform/physics/CollisionDispatcher.h"
#include "platform/physics/WorkerPool.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace tethrix::testing {
namespace {

using platform::CollisionDispatcher;

/// A raw Bullet world with a pile of boxes, spheres, capsules, hulls and compounds falling on a box and a mesh.
struct Pile {
    // Both variants add the same bodies in the same order, so body i of one pile can be compared
    // with body i of the other.
    explicit Pile(bool ours) {
        if (ours) {
            auto d = std::make_unique<CollisionDispatcher>(&configuration);
            // SetParallelFor is not part of Bullet's dispatcher, so the derived pointer is kept
            // before ownership moves to the base-class pointer. In Bullet's pile it stays null.
            our = d.get();
            dispatcher = std::move(d);
        } else {
            dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
            // Bullet looks the algorithm up by the two shape types in the order of the pair, and
            // the capsule may come first or second, so both orders are registered. The dispatcher
            // keeps only the pointer.
            dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
            dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBox);
        }
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);

        Add(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)), 0, {0, -0.5f, 0});
        // A ramp of two triangles beside the box: a concave pair for every body that slides onto it.
        mesh.addTriangle({10, 0, -10}, {20, -3, -10}, {20, -3, 10});
        mesh.addTriangle({10, 0, -10}, {20, -3, 10}, {10, 0, 10});
        // The shape builds its tree from the triangles in its constructor, so they must all be
        // added before this, and it goes on reading them from `mesh` afterwards.
        Add(std::make_unique<btBvhTriangleMeshShape>(&mesh, true), 0, {0, 0, 0});

        for (int i = 0; i < 60; ++i) {
            // Twelve layers of five, one kind of shape to a column: i = 7 gives x = 7.2, y = 2.2,
            // z = 0 and a capsule.
            const btVector3 at(float(i % 5) * 1.1f + 5, 1.0f + float(i / 5) * 1.2f, float(i % 3) * 0.7f - 0.7f);
            switch (i % 5) {
                case 0: Add(std::make_unique<btBoxShape>(btVector3(0.4f, 0.3f, 0.5f)), 1, at); break;
                case 1: Add(std::make_unique<btSphereShape>(0.45f), 1, at); break;
                case 2: Add(std::make_unique<btCapsuleShape>(0.25f, 0.6f), 1, at); break;
                case 3: {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const btVector3& p : {btVector3(0.5f, 0, 0), btVector3(-0.4f, 0.1f, 0.3f),
                                               btVector3(0, 0.5f, -0.3f), btVector3(0.1f, -0.4f, 0.2f)})
                        hull->addPoint(p);
                    Add(std::move(hull), 1, at);
                    break;
                }
                default: {
                    auto compound = std::make_unique<btCompoundShape>();
                    // A compound does not own its children, so `parts` keeps them alive.
                    parts.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.2f, 0.2f)));
                    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {-0.3f, 0, 0}), parts.back().get());
                    parts.push_back(std::make_unique<btSphereShape>(0.25f));
                    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {0.3f, 0, 0}), parts.back().get());
                    Add(std::move(compound), 1, at);
                }
            }
        }
    }

    ~Pile() {
        // Members are destroyed from the last to the first, so the bodies go before the world,
        // which would otherwise be left with pointers to dead bodies.
        for (auto& body : bodies) world->removeRigidBody(body.get());
    }

    void Add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        // A mass of 0 makes the body static, and its inertia must then stay zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // The angles are yaw, pitch and roll in radians. The first two come from the position, so
        // bodies start turned differently but alike in both piles; the roll of 0.3 tilts the
        // static shapes as well.
        info.m_startWorldTransform = btTransform(btQuaternion(at.x(), at.z(), 0.3f), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        // The body already holds the raw pointer; moving the unique_ptr leaves the shape itself
        // where it is.
        shapes.push_back(std::move(shape));
    }

    void Step(int steps) {
        // Frame time and fixed step are equal, so each call advances exactly one step and leaves
        // no remainder to interpolate; 200 calls make 4 seconds.
        for (int i = 0; i < steps; ++i) world->stepSimulation(0.02f, 1, 0.02f);
    }

    // The order of the fields matters: the world is declared after the dispatcher, broadphase and
    // solver it refers to, so it is destroyed before them.
    btDefaultCollisionConfiguration configuration;
    platform::CapsuleBoxCollisionAlgorithm::CreateFunc capsuleBox{configuration};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    CollisionDispatcher* our = nullptr;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btTriangleMesh mesh;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Compares x, y and z only, as the fourth float is padding. Unlike ==, this tells 0 from -0 and
// accepts a NaN with the same bits.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

void ExpectSame(const Pile& expected, const Pile& actual) {
    ASSERT_EQ(expected.bodies.size(), actual.bodies.size());
    int moved = 0;
    for (std::size_t i = 0; i < expected.bodies.size(); ++i) {
        const btRigidBody& e = *expected.bodies[i];
        const btRigidBody& a = *actual.bodies[i];
        const btTransform& et = e.getWorldTransform();
        const btTransform& at = a.getWorldTransform();
        EXPECT_TRUE(SameBits(et.getOrigin(), at.getOrigin())) << "body " << i;
        for (int row = 0; row < 3; ++row) EXPECT_TRUE(SameBits(et.getBasis()[row], at.getBasis()[row])) << "body " << i;
        EXPECT_TRUE(SameBits(e.getLinearVelocity(), a.getLinearVelocity())) << "body " << i;
        EXPECT_TRUE(SameBits(e.getAngularVelocity(), a.getAngularVelocity())) << "body " << i;
        // The lowest body starts at y = 1, so one below 0.9 has really fallen. Without this count
        // two piles that never moved would pass as equal.
        moved += e.getInvMass() > 0 && et.getOrigin().y() < 0.9f;
    }
    EXPECT_GT(moved, 10) << "the pile should have fallen and spread";
    EXPECT_EQ(expected.dispatcher->getNumManifolds(), actual.dispatcher->getNumManifolds());
}

TEST(CollisionDispatcherTest, PairsTakenInAnyOrderGiveBulletsOwnContacts) {
    Pile bullet(false);
    Pile ours(true);
    // The fixed seed brings a failing order back on the next run.
    std::mt19937 random(7);
    int aside = 0;
    // Whatever is set here has to call `body` once for each index from 0 to count - 1 before it
    // returns. The order is free, and the shuffle makes use of that.
    ours.our->SetParallelFor([&](int count, const std::function<void(int)>& body) {
        std::vector<int> order(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (int i : order) body(i);
        aside += count;
    });
    bullet.Step(200);
    ours.Step(200);
    // Shows that the shuffled path was really taken: over 200 steps this asks for more than five
    // pairs a step on average.
    EXPECT_GT(aside, 1000) << "most pairs should have been put aside";
    ExpectSame(bullet, ours);
}

TEST(CollisionDispatcherTest, PairsOnThreadsGiveBulletsOwnContacts) {
    Pile bullet(false);
    Pile ours(true);
    platform::WorkerPool pool(3);  // none on a build without threads: then it checks the pool's inline run
    // The lambda refers to `pool`, so `ours` may be stepped only while the pool lives.
    ours.our->SetParallelFor([&pool](int count, const std::function<void(int)>& body) {
        // The second argument of the pool's callback is not needed, since the work depends on the
        // index alone.
        pool.Run(count, [&](int index, int) { body(index); });
    });
    bullet.Step(150);
    ours.Step(150);
    ExpectSame(bullet, ours);
}

}  // namespace
}  // namespace tethrix::testing
