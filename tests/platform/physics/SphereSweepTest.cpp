// Sphere sweeps solved in closed form against Bullet's own sweep of the same
// sphere and shape: the same hits, at the same distance within Bullet's
// tolerance, with the same point and normal.

#include "platform/physics/SphereSweep.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace tethrix::testing {
namespace {

using namespace platform::bullet;

struct ShapeCase {
    const char* name;
    std::unique_ptr<btCollisionShape> (*make)();
};

class SweepAgainstBullet : public ::testing::TestWithParam<ShapeCase> {};

/// Bullet's answer: the distance the centre travels, or a negative number for a miss.
float BulletSweep(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  float radius, btVector3& point, btVector3& normal) {
    btSphereShape sphere(radius);
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    btTransform start(btQuaternion::getIdentity(), from);
    btTransform end(btQuaternion::getIdentity(), to);
    btCollisionWorld::objectQuerySingle(&sphere, start, end, &object, &shape, pose, cb, 0);
    if (!cb.hasHit()) return -1;
    point = cb.m_hitPointWorld;
    normal = cb.m_hitNormalWorld.normalized();
    return cb.m_closestHitFraction * (to - from).length();
}

TEST_P(SweepAgainstBullet, FindsTheSameTouches) {
    const std::unique_ptr<btCollisionShape> shape = GetParam().make();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0;
    int disagreements = 0;
    constexpr int kSweeps = 3000;
    for (int i = 0; i < kSweeps; ++i) {
        const btTransform pose(btQuaternion(btVector3(unit(rng), unit(rng), unit(rng)).normalized(), unit(rng) * 3),
                               btVector3(unit(rng), unit(rng), unit(rng)));
        const btVector3 from = pose.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)).normalized() * 4;
        // Aimed somewhere near the shape: some pass it, some graze it, most hit it.
        const btVector3 target = pose.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 0.9f;
        const btVector3 direction = (target - from).normalized();
        const float radius = 0.05f + 0.2f * std::abs(unit(rng));
        const float length = 8;

        btVector3 bulletPoint(0, 0, 0);
        btVector3 bulletNormal(0, 0, 0);
        const float expected = BulletSweep(*shape, pose, from, from + direction * length, radius, bulletPoint, bulletNormal);
        SphereSweepHit hit;
        const SphereSweep got = SweepSphere(*shape, pose, from, direction, radius, length, hit);
        ASSERT_NE(got, SphereSweep::kNotSolved);
        if ((got == SphereSweep::kHit) != (expected >= 0)) {
            // Only a line that grazes the shape may come out either way.
            ++disagreements;
            continue;
        }
        if (got != SphereSweep::kHit) continue;
        ++hits;
        // Bullet stops its advance a little short of the touch, the more so the more the line grazes it.
        EXPECT_GE(hit.distance, expected - 2e-3f) << "sweep " << i;
        EXPECT_LE(hit.distance, expected + 0.03f) << "sweep " << i;
        EXPECT_LT((hit.point - bulletPoint).length(), 0.05f) << "sweep " << i;
        EXPECT_GT(hit.normal.dot(bulletNormal), 0.97f) << "sweep " << i;
        // The touch is one radius from the sphere's centre, on the line it travelled.
        EXPECT_NEAR((from + direction * hit.distance - hit.point).length(), radius, 1e-3f) << "sweep " << i;
    }
    EXPECT_GT(hits, kSweeps / 8);
    EXPECT_LT(disagreements, kSweeps / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SweepAgainstBullet,
    ::testing::Values(
        ShapeCase{"Sphere", [] { return std::unique_ptr<btCollisionShape>(new btSphereShape(0.4f)); }},
        ShapeCase{"CapsuleAlongY", [] { return std::unique_ptr<btCollisionShape>(new btCapsuleShape(0.2f, 0.8f)); }},
        ShapeCase{"CapsuleAlongX", [] { return std::unique_ptr<btCollisionShape>(new btCapsuleShapeX(0.15f, 0.6f)); }},
        ShapeCase{"CapsuleAlongZ", [] { return std::unique_ptr<btCollisionShape>(new btCapsuleShapeZ(0.3f, 0.2f)); }},
        ShapeCase{"Box", [] { return std::unique_ptr<btCollisionShape>(new btBoxShape(btVector3(0.5f, 0.2f, 0.8f))); }},
        ShapeCase{"SmallBox", [] {
                      auto box = std::make_unique<btBoxShape>(btVector3(0.05f, 0.3f, 0.1f));
                      box->setMargin(0.01f);
                      return std::unique_ptr<btCollisionShape>(std::move(box));
                  }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SweepSphere, StartingInsideAShapeIsNoTouchAndOtherShapesAreLeftToBullet) {
    btBoxShape box(btVector3(1, 1, 1));
    SphereSweepHit hit;
    EXPECT_EQ(SweepSphere(box, btTransform::getIdentity(), btVector3(0.5f, 0, 0), btVector3(1, 0, 0), 0.1f, 10, hit),
              SphereSweep::kMissed);
    btConvexHullShape hull;
    hull.addPoint(btVector3(0, 0, 0));
    hull.addPoint(btVector3(1, 0, 0));
    hull.addPoint(btVector3(0, 1, 0));
    EXPECT_EQ(SweepSphere(hull, btTransform::getIdentity(), btVector3(5, 0, 0), btVector3(-1, 0, 0), 0.1f, 10, hit),
              SphereSweep::kNotSolved);
}

}  // namespace
}  // namespace tethrix::testing
