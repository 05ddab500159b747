#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// Eight crates land in the same step. What the heap held before they were built
// decides where their bodies live in memory; it must not decide the order in
// which the touches are reported, or a game plays differently whenever some
// unrelated code allocates a little more or less.
TEST(CollisionOrder, BeginsComeInTheSameOrderWhateverTheHeapHeldBefore) {
    auto landingOrder = [](bool freeHighestFirst) {
        platform::World world{1234};
        auto& physics = world.AddSubsystem<PhysicsWorld>(world);
        SceneObject* ground = world.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
        auto* log = ground->AddComponent<CollisionRecorder>();
        for (int i = 0; i < 8; ++i) {
            SceneObject* crate = world.CreateObject("Crate" + std::to_string(i));
            crate->GetTransform().SetPosition({static_cast<float>(i) * 3 - 12, 0.6f, 0});
            crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
            crate->AddComponent<RigidBody>();
        }
        // Freed blocks of every small size are handed out again last-freed first: freeing them
        // in the opposite order puts the bodies built next at addresses in the opposite order.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (std::size_t size = 16; size <= 2048; size += 16)
            for (int copy = 0; copy < 8; ++copy) blocks.push_back(std::make_unique<char[]>(size));
        std::sort(blocks.begin(), blocks.end(), [&](const auto& a, const auto& b) {
            return freeHighestFirst ? a.get() > b.get() : a.get() < b.get();
        });
        for (auto& block : blocks) block.reset();
        for (int step = 0; step < 30 && log->seen.size() < 8; ++step) physics.FixedStep(world.GetClock().fixedDeltaTime);
        std::vector<std::string> order;
        for (const auto& seen : log->seen) order.push_back(seen.other);
        return order;
    };
    const std::vector<std::string> first = landingOrder(false);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(landingOrder(true), first);
}

// A ball that meets two things in one step met the one it sank deeper into first:
// that touch is reported first, whichever of the two was built first.
TEST_F(CollisionTest, TheDeepestOfTheTouchesBegunInOneStepComesFirst) {
    MakeBox("Grazed", {0, 0, -1.48f}, {2, 2, 2});
    MakeBox("Entered", {0, 0, 1.3f}, {2, 2, 2});
    SceneObject* ball = MakeSphere("Ball", {0, 0, 0}, 0.5f, 1);
    ball->GetComponent<RigidBody>()->useGravity = false;
    auto* ballLog = ball->AddComponent<CollisionRecorder>();
    FixedSteps(1);
    ASSERT_EQ(ballLog->seen.size(), 2u);
    EXPECT_EQ(ballLog->seen[0].other, "Entered");
    EXPECT_EQ(ballLog->seen[1].other, "Grazed");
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
