// Bodies, colliders and joints coming and going at awkward moments.

#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

class PhysicsLifecycle : public PhysicsTestWorld {};

/// Lands once, then turns itself kinematic and switches its collider off, as a rope does.
class StickOnLanding : public Component {
public:
    int landings = 0;

protected:
    void OnCollisionBegin(const Collision&) override {
        ++landings;
        GetComponent<RigidBody>()->isKinematic = true;
        GetComponent<Collider>()->SetEnabled(false);
        // Queries inside the callback see the world as the step left it.
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    }
};

TEST_F(PhysicsLifecycle, ABodyChangedInsideItsCollisionCallbackStaysPut) {
    MakeGround();
    SceneObject* rope = MakeSphere("Rope", {0, 1, 0}, 0.1f, 0.2f);
    auto* stick = rope->AddComponent<StickOnLanding>();
    StepSeconds(1.5f);
    EXPECT_EQ(stick->landings, 1);
    const float y = rope->GetTransform().Position().y;
    EXPECT_NEAR(y, 0.1f, 0.15f);
    StepSeconds(0.5f);
    EXPECT_EQ(rope->GetTransform().Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.Object()->Name(), "Ground");  // its collider is off
}

TEST_F(PhysicsLifecycle, ADisabledBodyLeavesItsCollidersStaticUntilItReturns) {
    SceneObject* crate = MakeBox("Crate", {0, 5, 0}, {1, 1, 1}, 1);
    RigidBody* rb = crate->GetComponent<RigidBody>();
    Collider* box = crate->GetComponent<Collider>();
    FixedSteps(5);
    rb->SetEnabled(false);
    const float y = crate->GetTransform().Position().y;
    FixedSteps(5);
    EXPECT_EQ(crate->GetTransform().Position().y, y);
    EXPECT_TRUE(box->IsStatic());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);

    rb->SetEnabled(true);
    FixedSteps(5);
    EXPECT_LT(crate->GetTransform().Position().y, y);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
}

TEST_F(PhysicsLifecycle, DestroyingBodiesCollidersAndJointedPartsMidSceneIsSafe) {
    MakeGround();
    SceneObject* handle = MakeSphere("Handle", {0, 3, 0}, 0.1f, 1);
    handle->GetComponent<RigidBody>()->isKinematic = true;
    auto* joint = handle->AddComponent<ConfigurableJoint>();
    joint->spring = 100;
    SceneObject* body = MakeBox("Body", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1);
    SceneObject* arm = Make("Arm", &body->GetTransform());
    arm->GetTransform().SetLocalPosition({0.5f, 0, 0});
    arm->AddComponent<SphereCollider>()->radius = 0.2f;
    joint->SetConnectedBody(body->GetComponent<RigidBody>());
    StepSeconds(0.3f);

    world.DestroyImmediate(arm);  // a compound loses a part
    StepSeconds(0.3f);
    world.Destroy(body);  // deferred to the end of the frame; the joint lets go
    StepSeconds(0.3f);
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_EQ(world.FindObject("Body"), nullptr);

    // A whole object tree going inactive and back.
    SceneObject* crate = MakeBox("Crate", {3, 0.5f, 0}, {1, 1, 1}, 1);
    StepSeconds(0.2f);
    crate->SetActive(false);
    StepSeconds(0.2f);
    crate->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace tethrix::testing
