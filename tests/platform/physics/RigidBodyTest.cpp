#include "platform/physics/PhysicsTestWorld.h"

#include "platform/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace tethrix::testing {
namespace {

using namespace platform;

class RigidBodyTest : public PhysicsTestWorld {
protected:
    RigidBody* FloatingBox(float mass = 2) {
        SceneObject* o = MakeBox("Box", {0, 5, 0}, {1, 1, 1}, mass);
        RigidBody* rb = o->GetComponent<RigidBody>();
        rb->useGravity = false;
        rb->angularDrag = 0;
        return rb;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  ///< after one 0.02 s step of a 2 kg body pushed with 10 along x
};

class ForceModes : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ScaleByMassAndTimeAsTheirModeSays) {
    RigidBody* rb = FloatingBox(2);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    FixedSteps(1);
    EXPECT_NEAR(rb->Velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-6f);
    // Forces last one step only.
    FixedSteps(1);
    EXPECT_NEAR(rb->Velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RigidBodyTest, TorqueModesTurnTheBody) {
    struct Case {
        ForceMode mode;
        float expectedSpin;  ///< rad/s about y after one step of a torque of 3 about y
    };
    // A 2 kg unit cube: I = m (1² + 1²) / 12 = 1/3 about each axis.
    const float inertia = 2.0f / 6.0f;
    const Case cases[] = {{ForceMode::Force, 3 / inertia * 0.02f},
                          {ForceMode::Acceleration, 3 * 0.02f},
                          {ForceMode::Impulse, 3 / inertia},
                          {ForceMode::VelocityChange, 3}};
    for (const Case& c : cases) {
        RigidBody* rb = FloatingBox(2);
        rb->AddTorque({0, 3, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->AngularVelocity().y, c.expectedSpin, 0.02f * c.expectedSpin) << static_cast<int>(c.mode);
        EXPECT_NEAR(Length(rb->Velocity()), 0, 1e-6f);
    }
}

TEST_F(RigidBodyTest, VelocityChangeAtAnOffCentrePointSpinsTheBody) {
    RigidBody* rb = FloatingBox(3);
    // Pushed along +x at a point above the centre: it moves at the full change
    // and turns about -z (the top goes ahead of the centre).
    rb->AddForceAtPosition({2, 0, 0}, {0, 5.5f, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f);
    EXPECT_LT(rb->AngularVelocity().z, -1.0f);
    EXPECT_NEAR(rb->AngularVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity().y, 0, 1e-4f);

    // Through the centre there is no spin.
    RigidBody* other = MakeBox("Other", {5, 5, 0}, {1, 1, 1}, 3)->GetComponent<RigidBody>();
    other->AddForceAtPosition({2, 0, 0}, other->WorldCenterOfMass(), ForceMode::VelocityChange);
    EXPECT_NEAR(Length(other->AngularVelocity()), 0, 1e-5f);
}

TEST_F(RigidBodyTest, ExplosionForceFallsOffLinearlyWithDistance) {
    // Unit spheres at growing distances from a blast at the origin of radius 10:
    // the speed each gets is proportional to 1 - d / R, with d measured to its closest point.
    struct Case {
        float x;
        float expectedShare;
    };
    const Case cases[] = {{1.5f, 0.9f}, {5.5f, 0.5f}, {9.5f, 0.1f}, {12, 0}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        SceneObject* o = MakeSphere("S", {c.x, 0, 0}, 0.5f, 1);
        o->GetComponent<RigidBody>()->useGravity = false;
        bodies.push_back(o->GetComponent<RigidBody>());
    }
    for (RigidBody* rb : bodies) rb->AddExplosionForce(20, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        // The sphere's box is what the blast measures to: its face is 0.5 nearer.
        EXPECT_NEAR(bodies[i]->Velocity().x, 20 * cases[i].expectedShare, 1e-3f);
        EXPECT_NEAR(bodies[i]->Velocity().y, 0, 1e-4f);
    }
}

TEST_F(RigidBodyTest, ExplosionUpwardsModifierLiftsTheDirection) {
    SceneObject* o = MakeSphere("S", {3, 0, 0}, 0.5f, 1);
    RigidBody* rb = o->GetComponent<RigidBody>();
    rb->useGravity = false;
    rb->AddExplosionForce(10, {0, 0, 0}, 0, 2.5f, ForceMode::VelocityChange);
    // From (0, -2.5, 0) to the closest point (2.5, 0, 0): 45 degrees up, full force with no radius.
    EXPECT_NEAR(rb->Velocity().x, 10 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 10 / std::sqrt(2.0f), 1e-3f);
}

TEST_F(RigidBodyTest, KinematicMoverPushesADynamicBody) {
    MakeGround();
    SceneObject* pusher = MakeBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
    RigidBody* kin = pusher->GetComponent<RigidBody>();
    kin->isKinematic = true;
    RigidBody* crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1)->GetComponent<RigidBody>();
    StepSeconds(0.3f);  // settle
    const float start = crate->GetTransform().Position().x;

    Vector3 p = pusher->GetTransform().Position();
    for (int i = 0; i < 60; ++i) {
        p.x += 0.05f;  // 2.5 units/s
        kin->MovePosition(p);
        FixedSteps(1);
    }
    // The pusher went where it was told, and the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->GetTransform().Position().x, p.x, 1e-4f);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 0.5f, 1e-4f);
    EXPECT_GT(crate->GetTransform().Position().x, start + 1.5f);
    EXPECT_GT(crate->GetTransform().Position().x, p.x + 0.9f);
}

TEST_F(RigidBodyTest, ATransformMovedByCodeTeleportsItsBody) {
    MakeGround();
    SceneObject* o = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    RigidBody* rb = o->GetComponent<RigidBody>();
    StepSeconds(0.5f);
    ASSERT_NEAR(o->GetTransform().Position().y, 0.5f, 0.02f);

    o->GetTransform().SetPosition({4, 3, -2});
    EXPECT_NEAR(rb->Position().x, 0, 0.02f);  // the body follows at the next step
    FixedSteps(1);
    EXPECT_NEAR(rb->Position().x, 4, 1e-4f);
    EXPECT_NEAR(rb->Position().z, -2, 1e-4f);
    EXPECT_LT(rb->Position().y, 3.0f);  // and falls from there, with no leftover velocity from the jump
    EXPECT_LT(Length(rb->Velocity()), 0.5f);
}

TEST_F(RigidBodyTest, SwitchingKinematicAtRunTime) {
    SceneObject* o = MakeBox("Crate", {0, 5, 0}, {1, 1, 1}, 1);
    RigidBody* rb = o->GetComponent<RigidBody>();
    rb->isKinematic = true;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 5);  // held
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);  // ignored while kinematic
    FixedSteps(1);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 5);

    rb->isKinematic = false;
    rb->SetVelocity({1, 0, 0});  // applies to the now dynamic body
    FixedSteps(10);
    EXPECT_LT(o->GetTransform().Position().y, 5 - 0.1f);
    EXPECT_NEAR(o->GetTransform().Position().x, 0.2f, 0.01f);

    rb->isKinematic = true;
    FixedSteps(1);
    Vector3 held = o->GetTransform().Position();
    FixedSteps(10);
    EXPECT_EQ(o->GetTransform().Position(), held);
}

TEST_F(RigidBodyTest, FrozenRotationAndGravityFlags) {
    RigidBody* rb = MakeBox("Box", {0, 5, 0}, {1, 1, 1}, 1)->GetComponent<RigidBody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 5.5f, 0}, ForceMode::VelocityChange);
    FixedSteps(5);
    EXPECT_NEAR(Length(rb->AngularVelocity()), 0, 1e-6f);
    EXPECT_LT(rb->Velocity().y, -0.5f);  // gravity acts

    rb->useGravity = false;
    rb->SetVelocity({0, 0, 0});
    FixedSteps(5);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-6f);
}

TEST_F(RigidBodyTest, DragSlowsABody) {
    RigidBody* rb = FloatingBox(1);
    rb->drag = 2;
    rb->SetVelocity({10, 0, 0});
    FixedSteps(50);  // one second
    // 1 / (1 + 2 · 0.02) per step, 50 times.
    EXPECT_NEAR(rb->Velocity().x, 10 * std::pow(1 / 1.04f, 50.0f), 0.01f);
}

TEST_F(RigidBodyTest, SleepsAtRestAndWakesWhenPushed) {
    MakeGround();
    RigidBody* rb = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1)->GetComponent<RigidBody>();
    StepSeconds(3);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    FixedSteps(5);
    EXPECT_GT(rb->GetTransform().Position().y, 0.6f);

    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidBodyTest, CentreOfMassFollowsTheColliderOrIsSet) {
    SceneObject* o = Make("Body");
    o->GetTransform().SetPosition({0, 5, 0});
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 1, 0};
    RigidBody* rb = o->AddComponent<RigidBody>();
    rb->useGravity = false;
    rb->NativeBody();
    EXPECT_NEAR(rb->CenterOfMass().y, 1, 1e-5f);
    EXPECT_NEAR(rb->WorldCenterOfMass().y, 6, 1e-5f);

    rb->SetCenterOfMass({0, 0, 0});
    EXPECT_NEAR(rb->WorldCenterOfMass().y, 5, 1e-5f);
    // The object itself has not moved.
    FixedSteps(2);
    EXPECT_NEAR(o->GetTransform().Position().y, 5, 1e-5f);
}


// A world where every body sleeps is passed over step after step; each way of
// stirring it makes the next step a real one, and what was stirred moves.
class RestingWorld : public RigidBodyTest {
public:
    RestingWorld() {
        MakeGround();
        MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
        // A mover nearby that only stirs the world when it moves.
        MakeBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1)->GetComponent<RigidBody>()->isKinematic = true;
    }
    RigidBody& Body(const char* name) { return *world.FindObject(name)->GetComponent<RigidBody>(); }
    void DropBall() { MakeSphere("Ball", {0.4f, 3, 0}, 0.3f, 5); }
};

struct Stir {
    const char* name;
    std::function<void(RestingWorld&, int step)> stir;  ///< before each step of a second
    std::function<bool(RestingWorld&)> moved;           ///< after that second
};

void PrintTo(const Stir& stir, std::ostream* os) { *os << stir.name; }

class StirringAWorldAtRest : public RestingWorld, public ::testing::WithParamInterface<Stir> {};

TEST_P(StirringAWorldAtRest, MakesTheNextStepARealOne) {
    RigidBody& crate = Body("Crate");
    FixedSteps(150);
    ASSERT_TRUE(crate.IsSleeping());
    const std::uint64_t passed = physics.RestingSteps();
    const Vector3 rest = crate.Position();
    FixedSteps(50);
    EXPECT_EQ(physics.RestingSteps(), passed + 50);
    EXPECT_EQ(crate.Position(), rest);
    EXPECT_EQ(crate.Velocity(), Vector3(0, 0, 0));

    for (int step = 0; step < 50; ++step) {
        GetParam().stir(*this, step);
        FixedSteps(1);
        if (step == 0) {
            EXPECT_EQ(physics.RestingSteps(), passed + 50);
        }
    }
    EXPECT_TRUE(GetParam().moved(*this)) << crate.Position().x << ", " << crate.Position().y;
}

INSTANTIATE_TEST_SUITE_P(
    Stirs, StirringAWorldAtRest,
    ::testing::Values(
        Stir{"APush",
             [](RestingWorld& w, int step) {
                 if (step == 0) w.Body("Crate").AddForce({3, 0, 0}, ForceMode::VelocityChange);
             },
             [](RestingWorld& w) { return w.Body("Crate").Position().x > 0.3f; }},
        Stir{"APlacement",
             [](RestingWorld& w, int step) {
                 if (step == 0) w.Body("Crate").GetTransform().SetPosition({0, 3, 0});
             },
             [](RestingWorld& w) { return w.Body("Crate").Position().y < 2; }},
        Stir{"AMoverComing",
             [](RestingWorld& w, int step) { w.Body("Pusher").MovePosition({-2 + 0.06f * (step + 1), 0.5f, 0}); },
             [](RestingWorld& w) { return w.Body("Crate").Position().x > 0.5f; }},
        Stir{"ABodyDroppedOnIt",
             [](RestingWorld& w, int step) {
                 if (step == 0) w.DropBall();
             },
             // It lies on the crate, not on the ground through it.
             [](RestingWorld& w) { return w.Body("Ball").Position().y > 1.2f; }}),
    [](const ::testing::TestParamInfo<Stir>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tethrix::testing
