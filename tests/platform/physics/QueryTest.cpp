/*
 * Checks ray, sphere-sweep and overlap queries against a fixed row of walls whose distances can be
 * worked out by hand. The fixture builds the walls anew for each test, and most tests send the
 * same ray along +z and compare which wall answers. No test runs a physics step, so a collider
 * that was just built, moved or deactivated must reach the queries through the sync they do
 * themselves. A query batch limits that sync to its first query, which makes the order of moves
 * and queries matter.
 */
#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tethrix::testing {
namespace {

using namespace platform;

/// Three walls across +z at z = 5, 10 and 15 on layers 8, 9 and 13.
class QueryTest : public PhysicsTestWorld {
protected:
    QueryTest() {
        near_ = MakeBox("Near", {0, 0, 5}, {4, 4, 0.2f}, 0, 8);
        middle_ = MakeBox("Middle", {0, 0, 10}, {4, 4, 0.2f}, 0, 9);
        // The only wall given a mass, so the only one with a RigidBody; the check of hit.rigidbody
        // depends on it.
        far_ = MakeBox("Far", {0, 0, 15}, {4, 4, 0.2f}, 1, 13);  // a body, held in place
        far_->GetComponent<RigidBody>()->isKinematic = true;
    }
    // Starts at the origin with a unit direction, so a hit's distance equals its point's z.
    Ray forward{{0, 0, 0}, {0, 0, 1}};
    SceneObject* near_;
    SceneObject* middle_;
    SceneObject* far_;
};

TEST_F(QueryTest, RaycastFindsTheClosestHitThatTheMaskAllows) {
    struct Case {
        LayerMask mask;
        const char* expected;  ///< null: nothing
        // Distance to the wall's front face, its centre less half the 0.2 thickness: 5 - 0.1 =
        // 4.9. Not read when nothing is expected.
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, "Near", 4.9f},
        {LayerBit(9) | LayerBit(13), "Middle", 9.9f},
        {LayerBit(13), "Far", 14.9f},
        {LayerBit(3), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool found = Physics::Raycast(forward, hit, kInfinity, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.Object()->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, LayerBit(13)));
    EXPECT_EQ(hit.rigidbody, far_->GetComponent<RigidBody>());
    EXPECT_EQ(hit.collider, far_->GetComponent<Collider>());
    // The nearest face is at 4.9, beyond the 4.0 limit.
    EXPECT_FALSE(Physics::Raycast(forward, hit, 4.0f));  // too short
}

TEST_F(QueryTest, QueriesInABatchSyncOnceAtTheFirstAndAfterItEachSyncsAgain) {
    RaycastHit hit;
    {
        const PhysicsWorld::QueryBatch batch(&physics);
        ASSERT_TRUE(Physics::Raycast(forward, hit));
        EXPECT_EQ(hit.Object(), near_);
        near_->GetTransform().SetPosition({0, 0, 20});  // a batch promises nothing moves: this one lies
        ASSERT_TRUE(Physics::Raycast(forward, hit));
        EXPECT_EQ(hit.Object(), near_) << "not synced again within the batch";
    }
    // The batch ended with its scope, so this query syncs and sees the near wall at z = 20,
    // leaving the middle one closest.
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.Object(), middle_);
    {
        // A batch opened later syncs at its first query.
        const PhysicsWorld::QueryBatch batch(&physics);
        // Moved after the batch opens but before its first query, so that query's sync still picks
        // it up.
        near_->GetTransform().SetPosition({0, 0, 5});
        ASSERT_TRUE(Physics::Raycast(forward, hit));
        EXPECT_EQ(hit.Object(), near_);
    }
}

TEST_F(QueryTest, RaycastAllIsSortedByDistance) {
    std::vector<RaycastHit> hits = Physics::RaycastAll(forward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Object(), near_);
    EXPECT_EQ(hits[1].Object(), middle_);
    EXPECT_EQ(hits[2].Object(), far_);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
    // A length of 12 takes in the faces at 4.9 and 9.9 but not the one at 14.9.
    EXPECT_EQ(Physics::RaycastAll(forward, 12).size(), 2u);
}

TEST_F(QueryTest, SphereSweepPicksTheFirstHitAlongAnUnlimitedPath) {
    // Off to the side by 2.05: the ray misses the walls' edge at x = 2, a 0.1 sphere does not.
    Ray ray({2.05f, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // The sphere spans x from 1.95 to 2.15 and catches the edge at x = 2. It touches slightly
    // before its centre reaches the face, at about 4.81.
    ASSERT_TRUE(Physics::SphereCast(ray, 0.1f, hit, kInfinity));
    EXPECT_EQ(hit.Object(), near_);
    EXPECT_GT(hit.distance, 4.5f);
    EXPECT_LT(hit.distance, 5.0f);

    ASSERT_TRUE(Physics::SphereCast(ray, 0.1f, hit, kInfinity, LayerBit(13)));
    EXPECT_EQ(hit.Object(), far_);
}

TEST_F(QueryTest, SphereSweepStartingInsideAColliderHitsItAtOnce) {
    Ray ray({0, 0, 5}, {0, 0, 1});  // starts inside the near wall
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(ray, 0.1f, hit));
    EXPECT_EQ(hit.Object(), near_);
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceWithinTheMask) {
    // Reaches from z = 4.5 to 10.5, past the inner faces at 5.1 and 9.9. With radius 2 it spans
    // only 5.5 to 9.5 and falls between the walls.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 7.5f}, 3);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(std::count(found.begin(), found.end(), near_->GetComponent<Collider>()));
    EXPECT_TRUE(std::count(found.begin(), found.end(), middle_->GetComponent<Collider>()));

    found = Physics::OverlapSphere({0, 0, 7.5f}, 3, LayerBit(9));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], middle_->GetComponent<Collider>());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.5f}, 2).empty());
}

TEST_F(QueryTest, TriggersCanBeLeftOut) {
    near_->GetComponent<Collider>()->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.Object(), near_);
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.Object(), middle_);
}

TEST_F(QueryTest, QueriesSeeCollidersMadeAndMovedThisFrame) {
    SceneObject* fresh = MakeBox("Fresh", {0, 0, 2}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.Object(), fresh);

    fresh->GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    // The unit box's front face is half a unit before its centre: 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    fresh->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.Object(), near_);
}

}  // namespace
}  // namespace tethrix::testing
