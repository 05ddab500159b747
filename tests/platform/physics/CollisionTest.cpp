#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

/// Keeps what each collision-begin said.
class CollisionRecorder : public Component {
public:
    struct Seen {
        std::string other;
        std::string otherBody;  ///< object of the other's rigid body, or empty
        std::string thisCollider;
        Vector3 point;
        Vector3 normal;
        Vector3 relativeVelocity;
        std::size_t contacts;
    };
    std::vector<Seen> seen;

protected:
    void OnCollisionBegin(const Collision& c) override {
        ASSERT_FALSE(c.contacts.empty());
        seen.push_back({c.object->Name(), c.rigidbody ? c.rigidbody->Object().Name() : "",
                        c.contacts[0].thisCollider->Object().Name(), c.contacts[0].point, c.contacts[0].normal,
                        c.relativeVelocity, c.contacts.size()});
    }
};

class CollisionTest : public PhysicsTestWorld {};

TEST_F(CollisionTest, BeginFiresOncePerTouchWithPointAndNormalFromEachSide) {
    SceneObject* ground = MakeGround();
    auto* groundLog = ground->AddComponent<CollisionRecorder>();
    SceneObject* crate = MakeBox("Crate", {1, 2, 0}, {1, 1, 1}, 1);
    auto* crateLog = crate->AddComponent<CollisionRecorder>();

    StepSeconds(2);  // falls, lands, rests
    ASSERT_EQ(crateLog->seen.size(), 1u);
    ASSERT_EQ(groundLog->seen.size(), 1u);

    const auto& c = crateLog->seen[0];
    EXPECT_EQ(c.other, "Ground");
    EXPECT_EQ(c.otherBody, "");  // the ground is static
    EXPECT_EQ(c.thisCollider, "Crate");
    EXPECT_NEAR(c.point.y, 0, 0.05f);  // on the ground's top face, under the crate
    EXPECT_NEAR(c.point.x, 1, 0.51f);
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // out of the ground, towards the crate
    EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the ground came at it from below at about 5.4 units/s
    EXPECT_GE(c.contacts, 1u);

    const auto& g = groundLog->seen[0];
    EXPECT_EQ(g.other, "Crate");
    EXPECT_EQ(g.otherBody, "Crate");
    EXPECT_NEAR(g.normal.y, -1, 1e-3f);  // out of the crate, towards the ground
    EXPECT_NEAR(g.point.y, 0, 0.15f);  // on the crate's face, which sank into the ground during the step
    EXPECT_LT(g.relativeVelocity.y, -4.0f);

    // Lifted and dropped again: a new touch, a new begin.
    crate->GetTransform().SetPosition({1, 1.5f, 0});
    StepSeconds(0.2f);
    EXPECT_EQ(crateLog->seen.size(), 1u);
    StepSeconds(1.5f);
    EXPECT_EQ(crateLog->seen.size(), 2u);
    EXPECT_EQ(groundLog->seen.size(), 2u);
}

TEST_F(CollisionTest, FallingAsleepAndWakingUpIsNotANewTouch) {
    MakeGround();
    SceneObject* crate = MakeBox("Crate", {0, 0.6f, 0}, {1, 1, 1}, 1);
    auto* crateLog = crate->AddComponent<CollisionRecorder>();
    RigidBody* rb = crate->GetComponent<RigidBody>();
    StepSeconds(4);
    ASSERT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    StepSeconds(0.5f);
    EXPECT_EQ(crateLog->seen.size(), 1u);
}

TEST_F(CollisionTest, ChildColliderAndItsBodyObjectBothHearIt) {
    MakeGround();
    SceneObject* body = Make("Body");
    body->GetTransform().SetPosition({0, 2, 0});
    body->AddComponent<RigidBody>();
    auto* bodyLog = body->AddComponent<CollisionRecorder>();
    SceneObject* foot = Make("Foot", &body->GetTransform());
    foot->GetTransform().SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    auto* footLog = foot->AddComponent<CollisionRecorder>();

    StepSeconds(1.5f);
    ASSERT_EQ(bodyLog->seen.size(), 1u);
    ASSERT_EQ(footLog->seen.size(), 1u);
    EXPECT_EQ(bodyLog->seen[0].thisCollider, "Foot");
    EXPECT_EQ(footLog->seen[0].other, "Ground");
    // The foot's bottom rests on the ground.
    EXPECT_NEAR(body->GetTransform().Position().y, 0.6f, 0.02f);
}

TEST_F(CollisionTest, TheLayerMatrixDecidesWhichLayersTouch) {
    LayerCollisionMatrix matrix;
    matrix.SetCollides(8, 14, false);
    physics.SetLayerMatrix(matrix);
    ASSERT_FALSE(physics.LayerMatrix().Collides(14, 8));  // both ways

    struct Case {
        int groundLayer;
        int crateLayer;
        bool lands;
    };
    const Case cases[] = {{8, 14, false}, {14, 8, false}, {9, 14, true}, {8, 8, true}, {0, 0, true}};
    float x = 0;
    std::vector<std::pair<SceneObject*, bool>> crates;
    for (const Case& c : cases) {
        MakeBox("Ground", {x, -0.5f, 0}, {2, 1, 2}, 0, c.groundLayer);
        crates.emplace_back(MakeBox("Crate", {x, 1, 0}, {1, 1, 1}, 1, c.crateLayer), c.lands);
        x += 5;
    }
    StepSeconds(1.5f);
    for (auto [crate, lands] : crates) {
        SCOPED_TRACE(crate->Layer());
        if (lands)
            EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
        else
            EXPECT_LT(crate->GetTransform().Position().y, -2.0f);
    }
}

TEST_F(CollisionTest, ASmallFastBodyDoesNotPassThroughAThinWall) {
    SceneObject* wall = MakeBox("Wall", {5, 0, 0}, {0.2f, 4, 4});
    auto* wallLog = wall->AddComponent<CollisionRecorder>();
    SceneObject* rope = MakeSphere("Rope", {0, 0, 0}, 0.1f, 0.2f);
    RigidBody* rb = rope->GetComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity({30, 0, 0});  // 0.6 units per step: three times the wall's thickness

    FixedSteps(20);
    EXPECT_LT(rope->GetTransform().Position().x, 5.0f);
    ASSERT_EQ(wallLog->seen.size(), 1u);
    EXPECT_EQ(wallLog->seen[0].other, "Rope");
}

TEST_F(CollisionTest, ADisabledColliderStopsColliding) {
    MakeGround();
    SceneObject* crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    StepSeconds(0.5f);
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    StepSeconds(0.5f);
    EXPECT_LT(crate->GetTransform().Position().y, -0.5f);  // the body falls on, through the ground
}

}  // namespace
}  // namespace tethrix::testing
