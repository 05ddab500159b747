#pragma once
// A TestWorld with physics, and helpers that build the usual test bodies.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace tethrix::testing {

class PhysicsTestWorld : public TestWorld {
protected:
    PhysicsTestWorld() : physics(world.AddSubsystem<platform::PhysicsWorld>(world)) {}

    /// A box; static when `mass` is 0.
    platform::SceneObject* MakeBox(const std::string& name, const platform::Vector3& position,
                                   const platform::Vector3& size, float mass = 0, int layer = 0) {
        platform::SceneObject* o = Make(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<platform::BoxCollider>()->size = size;
        if (mass > 0) o->AddComponent<platform::RigidBody>()->mass = mass;
        return o;
    }

    platform::SceneObject* MakeSphere(const std::string& name, const platform::Vector3& position, float radius,
                                      float mass = 0, int layer = 0) {
        platform::SceneObject* o = Make(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<platform::SphereCollider>()->radius = radius;
        if (mass > 0) o->AddComponent<platform::RigidBody>()->mass = mass;
        return o;
    }

    /// A 20 × 1 × 20 static ground whose top is at y = 0.
    platform::SceneObject* MakeGround(int layer = 0) {
        return MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0, layer);
    }

    /// Runs fixed steps directly, without frames.
    void FixedSteps(int steps) {
        for (int i = 0; i < steps; ++i) physics.FixedStep(world.GetClock().fixedDeltaTime);
    }

    platform::PhysicsWorld& physics;
};

}  // namespace tethrix::testing
