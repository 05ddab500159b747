#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

class JointTest : public PhysicsTestWorld {
protected:
    /// A kinematic handle with a spring joint, and a free-floating crate beside it.
    JointTest() {
        // The handle sits inside what it holds: its layer touches nothing.
        LayerCollisionMatrix matrix;
        matrix.SetCollides(3, 0, false);
        physics.SetLayerMatrix(matrix);
        handle = MakeSphere("Handle", {0, 2, 0}, 0.1f, 1, 3);
        handleBody = handle->GetComponent<RigidBody>();
        handleBody->isKinematic = true;
        joint = handle->AddComponent<ConfigurableJoint>();
        joint->spring = 400;
        joint->damper = 40;  // critically damped for the 1 kg crate
        crate = MakeBox("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1);
        crateBody = crate->GetComponent<RigidBody>();
        crateBody->useGravity = false;
        joint->enableCollision = false;
    }

    /// Moves the handle to `to` over `seconds`, by position each step.
    void Drag(const Vector3& to, float seconds) {
        const Vector3 from = handle->GetTransform().Position();
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 1; i <= steps; ++i) {
            handleBody->MovePosition(Lerp(from, to, static_cast<float>(i) / steps));
            FixedSteps(1);
        }
    }

    SceneObject* handle;
    RigidBody* handleBody;
    ConfigurableJoint* joint;
    SceneObject* crate;
    RigidBody* crateBody;
};

TEST_F(JointTest, TheHandleDragsItsConnectedBodyAndLetsGo) {
    joint->SetConnectedBody(crateBody);
    Drag({1, 2, 0}, 0.5f);
    FixedSteps(25);
    EXPECT_NEAR(crate->GetTransform().Position().x, 1, 0.1f);  // followed the handle
    EXPECT_NEAR(crate->GetTransform().Position().y, 2, 0.05f);

    joint->SetConnectedBody(nullptr);
    crateBody->SetVelocity({0, 0, 0});
    Drag({0, 2, 0}, 0.3f);
    FixedSteps(25);
    EXPECT_NEAR(crate->GetTransform().Position().x, 1, 0.1f);  // left where it was
}

TEST_F(JointTest, AWeakSpringLagsBehind) {
    joint->spring = 5;
    joint->damper = 1;
    joint->SetConnectedBody(crateBody);
    Drag({1, 2, 0}, 0.5f);
    EXPECT_LT(crate->GetTransform().Position().x, 0.5f);
    EXPECT_GT(crate->GetTransform().Position().x, 0.01f);
}

TEST_F(JointTest, ABreakableJointLetsGoUnderTooMuchForce) {
    joint->breakForce = 20;  // a quick 1-unit jerk of the 1 kg crate needs far more
    joint->SetConnectedBody(crateBody);
    FixedSteps(5);
    EXPECT_FALSE(joint->IsBroken());
    Drag({1, 2, 0}, 0.1f);
    FixedSteps(25);
    EXPECT_TRUE(joint->IsBroken());
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_LT(crate->GetTransform().Position().x, 0.9f);
}

TEST_F(JointTest, AConnectionSurvivesAKinematicSwitchOfItsBody) {
    joint->SetConnectedBody(crateBody);
    crateBody->isKinematic = true;
    FixedSteps(2);
    crateBody->isKinematic = false;
    Drag({1, 2, 0}, 0.5f);
    FixedSteps(25);
    EXPECT_NEAR(crate->GetTransform().Position().x, 1, 0.1f);
}

TEST_F(JointTest, OtherLayersAddTheirOwnConstraintsThroughTheWorld) {
    // A ball-and-socket between the kinematic handle and the crate, made by
    // hand as the ragdoll layer does; gravity on, the crate hangs from it.
    crateBody->useGravity = true;
    btPoint2PointConstraint socket(*handleBody->NativeBody(), *crateBody->NativeBody(), btVector3(0, 0, 0),
                                   btVector3(0, 0.5f, 0));
    physics.AddConstraint(&socket, true);
    FixedSteps(50);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.05f);

    // While the crate is inactive the constraint is held out; it returns with it.
    crate->SetActive(false);
    FixedSteps(2);
    crate->SetActive(true);
    FixedSteps(50);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.05f);
    physics.RemoveConstraint(&socket);
    FixedSteps(10);
    EXPECT_LT(crate->GetTransform().Position().y, 1.4f);
}

}  // namespace
}  // namespace tethrix::testing
