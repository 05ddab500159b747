// Ragdolls solved on several threads end every step exactly as on one: a
// crowd of puppets (standing and limp), crates dragged on spring joints by
// kinematic handles, and a kinematic sweeper that runs through the crowd,
// touching several islands at once.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/IslandSolver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/World.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace tethrix::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPuppets = 8;

// Two of these, built one after the other with different worker counts, must start out identical:
// the seed, the order of creation and the sizes are all fixed here, so bodies[i] of one crowd is
// the counterpart of bodies[i] of the other.
struct Crowd {
    explicit Crowd(int workers) : physics(world.AddSubsystem<PhysicsWorld>(world)) {
        // The cast below is unchecked: it relies on the world's constraint solver being an
        // IslandSolver once the worker count is set.
        physics.SetStepWorkers(workers);
        // Every step on the workers, however light.
        static_cast<bullet::IslandSolver*>(physics.NativeWorld()->getConstraintSolver())->SetParallelWeight(0);
        // Mass 0 gives a collider without a rigid body, so the ground is not in `bodies`. Its top
        // lies at y = -0.5 + 0.5 = 0.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0);
        // The puppets come before any handle or crate, so their muscles fill the front of
        // `bodies`; the check at the end of the test counts on that. They stand in a row from x =
        // -4 to 1.2 * 7 - 4 = 4.4, the odd ones limp.
        for (int i = 0; i < kPuppets; ++i) {
            HumanoidPuppet h = BuildHumanoidPuppet(world, {1.2f * static_cast<float>(i) - 4, 0, 0});
            if (i % 2 == 1) h.puppet->SetLimp();
            for (int m = 0; m < h.puppet->MuscleCount(); ++m) bodies.push_back(h.puppet->GetMuscle(m).rigidbody.Get());
        }
        // Two handles, each dragging three crates (a rope's kinematic end holds what it caught).
        for (int k = 0; k < 2; ++k) {
            RigidBody* handle = Box("Handle", {-3 + 6.0f * static_cast<float>(k), 3, 3}, {0.1f, 0.1f, 0.1f}, 1);
            handle->isKinematic = true;
            handles.push_back(handle);
            for (int c = 0; c < 3; ++c) {
                RigidBody* crate = Box("Crate", {-4 + 6.0f * static_cast<float>(k) + static_cast<float>(c), 0.3f, 3},
                                       {0.5f, 0.5f, 0.5f}, 2);
                // All three joints sit on the handle's own object, which ties its crates together
                // through one kinematic body.
                auto* joint = handle->Object().AddComponent<ConfigurableJoint>();
                joint->spring = 80;
                joint->damper = 4;
                joint->connectedBody = crate;
            }
        }
        sweeper = Box("Sweeper", {-8, 0.6f, -1}, {3, 1.2f, 0.4f}, 10);
        sweeper->isKinematic = true;
    }

    RigidBody* Box(const char* name, const Vector3& at, const Vector3& size, float mass) {
        SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        if (mass <= 0) return nullptr;
        auto* body = o->AddComponent<RigidBody>();
        body->mass = mass;
        bodies.push_back(body);
        return body;
    }

    // Targets come from the frame number rather than from a running sum or a body's position, so
    // both crowds get the same input even if their results were to differ. The sweeper crosses the
    // puppets' line, z = 0, at t = 2, where x = -2.
    void Frame(int frame) {
        const float t = static_cast<float>(frame) * kFrame;
        sweeper->MovePosition({-8 + 3 * t, 0.6f, -1 + 0.5f * t});
        for (std::size_t k = 0; k < handles.size(); ++k)
            handles[k]->MovePosition({-3 + 6.0f * static_cast<float>(k) + std::sin(t), 3 + 0.5f * std::sin(2 * t), 3 - 0.3f * t});
        world.Step(kFrame);
    }

    // Must stay above `physics`: members are initialised in this order, and the constructor makes
    // that subsystem from the world.
    World world{1234};
    PhysicsWorld& physics;
    std::vector<RigidBody*> bodies;  ///< every body, in the order made
    std::vector<RigidBody*> handles;
    RigidBody* sweeper = nullptr;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal; here they differ.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(PuppetIslands, ACrowdSolvedOnSeveralThreadsMatchesOneThreadBitForBit) {
    for (int workers : {1, 3}) {
        Crowd one(0), several(workers);
        ASSERT_EQ(one.bodies.size(), several.bodies.size());
        // Comparing after each of the 240 frames (4 s) makes a failure name the first frame and
        // body that differ.
        for (int frame = 0; frame < 240; ++frame) {
            one.Frame(frame);
            several.Frame(frame);
            for (std::size_t i = 0; i < one.bodies.size(); ++i) {
                const btRigidBody& a = *one.bodies[i]->NativeBody();
                const btRigidBody& b = *several.bodies[i]->NativeBody();
                ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()) &&
                            SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
                            SameBits(a.getAngularVelocity(), b.getAngularVelocity()))
                    << "body " << i << " (" << one.bodies[i]->Object().Name() << ") at frame " << frame << " with "
                    << workers << " workers";
            }
        }
        // The sweeper went through the crowd and pushed puppets along.
        float pushed = 0;
        // Looks at muscles only: the handles and crates start at z = 3 and would pass the limit
        // untouched.
        for (int i = 0; i < kPuppets * kHumanoidMuscleCount; ++i)
            pushed = std::max(pushed, one.bodies[static_cast<std::size_t>(i)]->Position().z);
        EXPECT_GT(pushed, 0.5f);
    }
}

}  // namespace
