// The closed-form capsule-box contact gives what Bullet's GJK gives: the same
// pair tested by both algorithms yields the same touching state, distance,
// normal and point; a capsule dropped on a box rests and sleeps as with Bullet;
// a segment pushed into the box is left to Bullet's penetration solver.

#include "platform/physics/CapsuleBoxCollisionAlgorithm.h"
#include "platform/physics/CollisionDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace tethrix::testing {
namespace {

using platform::CapsuleBoxCollisionAlgorithm;

struct Contact {
    btScalar distance;
    btVector3 normalOnB;
    btVector3 pointOnB;
};

/// Tests one pair with one algorithm, as the dispatcher does, and returns the manifold's contact.
struct PairTester {
    std::optional<Contact> Run(btCollisionAlgorithmCreateFunc& func, btCollisionObject& a, btCollisionObject& b) {
        btCollisionObjectWrapper wrapA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wrapB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
        btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
        ci.m_manifold = nullptr;  // not set by that constructor
        btCollisionAlgorithm* algorithm = func.CreateCollisionAlgorithm(ci, &wrapA, &wrapB);
        btManifoldResult result(&wrapA, &wrapB);
        algorithm->processCollision(&wrapA, &wrapB, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        std::optional<Contact> found;
        if (manifolds.size() == 1 && manifolds[0]->getNumContacts() > 0) {
            const btManifoldPoint& p = manifolds[0]->getContactPoint(0);
            found = Contact{p.getDistance(), p.m_normalWorldOnB, p.getPositionWorldOnB()};
        }
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return found;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDispatcherInfo info;
    CapsuleBoxCollisionAlgorithm::CreateFunc ours{configuration};
    btCollisionAlgorithmCreateFunc& bullet =
        *configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
};

std::unique_ptr<btCapsuleShape> MakeCapsule(int axis, btScalar radius, btScalar height) {
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, height);
        case 1: return std::make_unique<btCapsuleShape>(radius, height);
        default: return std::make_unique<btCapsuleShapeZ>(radius, height);
    }
}

btQuaternion RandomRotation(std::mt19937& random) {
    std::normal_distribution<float> n;
    btQuaternion q(n(random), n(random), n(random), n(random));
    return q.normalized();
}

/// The distance of the segment c + t·s, t in [-1, 1], from the box [-half, half], by
/// a ternary search: a distance to a convex set is convex along a line.
double SegmentToBox(const btVector3& c, const btVector3& s, const btVector3& half) {
    auto at = [&](double t) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            const double x = double(c[k]) + t * double(s[k]);
            const double over = std::max(0.0, std::abs(x) - double(half[k]));
            sum += over * over;
        }
        return std::sqrt(sum);
    };
    double lo = -1, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a) < at(b))
            hi = b;
        else
            lo = a;
    }
    return at((lo + hi) / 2);
}

TEST(CapsuleBoxCollisionAlgorithm, RandomPlacementsGiveBulletsContacts) {
    PairTester tester;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };
    int touching = 0, apart = 0, penetrating = 0, compared = 0, unconverged = 0, deep = 0;
    for (int i = 0; i < 3000; ++i) {
        const int axis = i % 3;
        auto capsule = MakeCapsule(axis, in(0.03f, 0.4f), in(0.0f, 1.5f));
        if (i % 4 == 1) capsule->setLocalScaling(btVector3(in(0.5f, 2), in(0.5f, 2), in(0.5f, 2)));
        btBoxShape box(btVector3(in(0.05f, 3), in(0.05f, 3), in(0.05f, 3)));
        if (i % 5 == 2) box.setMargin(in(0.001f, 0.04f));
        if (i % 4 == 3) box.setLocalScaling(btVector3(in(0.5f, 2), in(0.5f, 2), in(0.5f, 2)));
        const btVector3 half = box.getHalfExtentsWithoutMargin();
        const btTransform boxPose(RandomRotation(random), btVector3(in(-5, 5), in(-5, 5), in(-5, 5)));

        // A point of the inner box's boundary (on a face, an edge or a corner, as
        // the clamp falls) and a direction out of it; the capsule's segment passes
        // through a point at the chosen gap from the rounded box, at any angle.
        const btVector3 inside(half.x() * in(-1.4f, 1.4f), half.y() * in(-1.4f, 1.4f), half.z() * in(-1.4f, 1.4f));
        btVector3 onBox(std::clamp(inside.x(), -half.x(), half.x()), std::clamp(inside.y(), -half.y(), half.y()),
                        std::clamp(inside.z(), -half.z(), half.z()));
        btVector3 out = inside - onBox;
        if (out.length2() < 1e-6f) {
            int face = 0;
            for (int k = 1; k < 3; ++k)
                if (half[k] - std::abs(inside[k]) < half[face] - std::abs(inside[face])) face = k;
            onBox[face] = std::copysign(half[face], inside[face]);
            out = btVector3(0, 0, 0);
            out[face] = std::copysign(btScalar(1), inside[face]);
        }
        out.normalize();
        const btScalar reach = capsule->getRadius() + box.getMargin();
        const btScalar gap = in(-0.4f, 0.25f) * reach;
        const btVector3 through = onBox + out * (reach + gap);
        btTransform capsuleLocal(RandomRotation(random), btVector3(0, 0, 0));
        const btVector3 segment = capsuleLocal.getBasis().getColumn(axis) * capsule->getHalfHeight();
        // Half the time that point is an end and the segment leaves the box from it.
        if (i % 4 < 2)
            capsuleLocal.setOrigin(through + segment * (segment.dot(out) < 0 ? -1 : 1));
        else
            capsuleLocal.setOrigin(through - segment * in(-1, 1));
        const btTransform capsulePose = boxPose * capsuleLocal;

        btCollisionObject capsuleObject, boxObject;
        capsuleObject.setCollisionShape(capsule.get());
        capsuleObject.setWorldTransform(capsulePose);
        boxObject.setCollisionShape(&box);
        boxObject.setWorldTransform(boxPose);

        const bool capsuleFirst = i % 2 == 0;
        btCollisionObject& a = capsuleFirst ? capsuleObject : boxObject;
        btCollisionObject& b = capsuleFirst ? boxObject : capsuleObject;
        const std::optional<Contact> expected = tester.Run(tester.bullet, a, b);
        const std::optional<Contact> actual = tester.Run(tester.ours, a, b);
        SCOPED_TRACE(::testing::Message() << "case " << i);
        if (!expected || !actual) {
            // Only a contact right at the breaking threshold may be kept by one and not the other.
            if (expected || actual) {
                btPersistentManifold* manifold = tester.dispatcher.getNewManifold(&a, &b);
                const btScalar threshold = manifold->getContactBreakingThreshold();
                tester.dispatcher.releaseManifold(manifold);
                EXPECT_NEAR((expected ? expected : actual)->distance, threshold, 1e-4f)
                    << "kept by " << (expected ? "Bullet" : "ours") << " only";
            }
            ++apart;
            continue;
        }
        ++compared;
        (expected->distance < 0 ? penetrating : touching) += 1;
        const double core = SegmentToBox(capsuleLocal.getOrigin(), segment, half);
        if (core < 2e-3) {
            // The segment reaches (or nearly reaches) the inner box: Bullet's own answer, or one as close as GJK's.
            ++deep;
            EXPECT_NEAR(actual->distance, expected->distance, 1e-4f);
            continue;
        }
        const double exact = core - reach;
        EXPECT_NEAR(actual->distance, exact, 2e-5);
        // GJK's distance only ever comes from above; now and then it stops a
        // little early, and then its normal and point are off by as much.
        EXPECT_GT(expected->distance, exact - 1e-4);
        if (expected->distance - exact > 1e-4) {
            ++unconverged;
            continue;
        }
        EXPECT_GT(actual->normalOnB.dot(expected->normalOnB), 0.9995f);
        // Both points lie on the contact plane; where the segment crosses it at an
        // angle the closest points are unique and must coincide as well.
        EXPECT_NEAR((actual->pointOnB - expected->pointOnB).dot(expected->normalOnB), 0, 1e-4f);
        const btVector3 axisWorld = capsulePose.getBasis().getColumn(axis);
        if (capsule->getHalfHeight() < 1e-3f || std::abs(axisWorld.dot(expected->normalOnB)) > 0.05f) {
            EXPECT_LT((actual->pointOnB - expected->pointOnB).length(), 2e-3f);
        }
    }
    EXPECT_LT(unconverged, compared / 100);
    EXPECT_GT(deep, 20);
    EXPECT_GT(touching, 150);
    EXPECT_GT(penetrating, 300);
    EXPECT_GT(apart, 100);
    EXPECT_GT(compared, 1500);
}

TEST(CapsuleBoxCollisionAlgorithm, SegmentInsideTheBoxIsLeftToBullet) {
    PairTester tester;
    btCapsuleShapeZ capsule(0.1f, 1.0f);
    btBoxShape box(btVector3(1, 0.5f, 1));
    // Through the middle of the box, and with only an end inside it.
    for (const btVector3& at : {btVector3(0.2f, 0.1f, 0), btVector3(0.3f, 0.2f, 1.1f)}) {
        btCollisionObject capsuleObject, boxObject;
        capsuleObject.setCollisionShape(&capsule);
        capsuleObject.setWorldTransform(btTransform(btQuaternion(btVector3(1, 1, 0).normalized(), 0.3f), at));
        boxObject.setCollisionShape(&box);
        boxObject.setWorldTransform(btTransform::getIdentity());
        const std::optional<Contact> expected = tester.Run(tester.bullet, capsuleObject, boxObject);
        const std::optional<Contact> actual = tester.Run(tester.ours, capsuleObject, boxObject);
        ASSERT_TRUE(expected && actual);
        EXPECT_LT(actual->distance, -capsule.getRadius() - box.getMargin());
        EXPECT_EQ(actual->distance, expected->distance);
        EXPECT_EQ(actual->normalOnB, expected->normalOnB);
        EXPECT_EQ(actual->pointOnB, expected->pointOnB);
    }
}

/// A bare Bullet world with a static box floor and one capsule dropped on it, the
/// body's own shape or (`offset`) a compound's child off the body's centre, as a
/// bone's collider may be.
struct Drop {
    Drop(bool ours, int axis, const btQuaternion& tilt, bool offset)
        : dispatcher(ours ? std::make_unique<platform::CollisionDispatcher>(&configuration)
                          : std::make_unique<btCollisionDispatcher>(&configuration)),
          world(dispatcher.get(), &broadphase, &solver, &configuration),
          capsule(MakeCapsule(axis, 0.12f, 0.8f)),
          floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape)) {
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(&floor);
        btCollisionShape* shape = capsule.get();
        if (offset) {
            compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.2f, 0.05f, 0)), shape);
            shape = &compound;
        }
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(tilt, btVector3(0.3f, 0.6f, -0.2f));
        body = std::make_unique<btRigidBody>(info);
        body->setDamping(0.05f, 0.85f);  // as a ragdoll bone's; a free capsule would roll on for ever
        world.addRigidBody(body.get());
    }
    ~Drop() {
        world.removeRigidBody(body.get());
        world.removeRigidBody(&floor);
    }

    /// Steps until the capsule sleeps; the step count, or -1 if it did not within `limit`.
    int StepUntilAsleep(int limit) {
        for (int i = 0; i < limit; ++i) {
            world.stepSimulation(0.02f, 1, 0.02f);
            if (body->getActivationState() == ISLAND_SLEEPING) return i + 1;
        }
        return -1;
    }

    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape{btVector3(5, 0.5f, 5)};
    std::unique_ptr<btCapsuleShape> capsule;
    btCompoundShape compound;
    btRigidBody floor;
    std::unique_ptr<btRigidBody> body;
};

TEST(CapsuleBoxCollisionAlgorithm, DroppedCapsuleRestsAndSleepsAsWithBullet) {
    struct Case {
        const char* name;
        int axis;
        btQuaternion tilt;
        bool offset;
    };
    const Case cases[] = {
        {"lying flat along x", 0, btQuaternion::getIdentity(), false},
        {"lying flat along z", 2, btQuaternion::getIdentity(), false},
        {"falling tilted", 0, btQuaternion(btVector3(0, 0, 1), 0.4f), false},
        {"end first", 2, btQuaternion(btVector3(1, 0, 0.2f).normalized(), 1.2f), false},
        {"off centre, flat", 0, btQuaternion::getIdentity(), true},
        {"off centre, tilted", 2, btQuaternion(btVector3(1, 0, 0), 0.5f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop bullet(false, c.axis, c.tilt, c.offset);
        Drop ours(true, c.axis, c.tilt, c.offset);
        const int bulletSteps = bullet.StepUntilAsleep(1000);
        const int ourSteps = ours.StepUntilAsleep(1000);
        ASSERT_GT(bulletSteps, 0);
        ASSERT_GT(ourSteps, 0) << "Bullet's slept after " << bulletSteps << " steps";
        // Rocking to rest is chaotic enough that either may settle some steps sooner; never much later.
        EXPECT_LT(ourSteps, bulletSteps + 30) << "Bullet's slept after " << bulletSteps << " steps";
        const btTransform& e = bullet.body->getWorldTransform();
        const btTransform& a = ours.body->getWorldTransform();
        // At rest on the floor's top (y = 0) at the same height and lie, not sunk in.
        EXPECT_NEAR(a.getOrigin().y(), e.getOrigin().y(), 0.005f);
        const btVector3 upE = e.getBasis().getColumn(c.axis), upA = a.getBasis().getColumn(c.axis);
        EXPECT_NEAR(std::abs(upA.y()), std::abs(upE.y()), 0.02f);
        EXPECT_LT((a.getOrigin() - e.getOrigin()).length(), 0.15f);
    }
}

}  // namespace
}  // namespace tethrix::testing
