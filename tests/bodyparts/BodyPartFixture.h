#pragma once
// A headless world with one humanoid ragdoll enemy built in code: an Actor on
// the humanoid's root with its tug handle and body parts of chosen kinds on
// the muscles, in the rope tests' level (player, launcher, rope controller,
// effects presenter), and helpers that hook a part and pull it toward a point
// the way the rope controller does.

#include "bodyparts/ConfigurablePoint.h"
#include "enemies/Actor.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/ragdoll/Puppet.h"
#include "rope/MagneticData.h"
#include "rope/MagneticPointData.h"
#include "rope/RopeLevel.h"
#include "rope/RopeView.h"

#include <string>

namespace tethrix::testing {

/// The actor with the fields a template would author.
class TestActor : public Actor {
public:
    void Bind(platform::Puppet* body, platform::RigidBody* pelvis, ConfigurablePoint* handle) {
        puppet = body;
        hip = pelvis;
        _configurablePoint = handle;
    }
    void SetHealth(float value) { health = value; }
    void SetBoss(bool value) { isBoss = value; }
    tethrix::DamageData& Table() { return _damageData; }
    AliveBodyPart& Limbs() { return _aliveBodyPart; }
};

class BodyPartFixture : public PhysicsTestWorld {
protected:
    BodyPartFixture() : haptics(world.AddSubsystem<platform::HapticsRecorder>()), level(world) {
        // The rope role is the type's and outlives a world, as it outlives a scene load.
        level.controller->ClearMainRope();
        MakeGround();
    }

    /// Nothing logs a problem: every reference the parts need was found.
    void TearDown() override {
        for (const std::string& line : log.Problems()) ADD_FAILURE() << "logged: " << line;
    }

    /// Builds the enemy at `position` facing +Z; `configure` adds the parts and may tune the
    /// actor before anything is created.
    template <class Configure>
    void MakeEnemy(float health, Configure&& configure, const platform::Vector3& position = {0, 0, 0}) {
        world.BeginConstruction();
        humanoid = platform::BuildHumanoidPuppet(world, position);
        platform::SceneObject* handleObject = Make("ConfigurablePoint", &humanoid.root->GetTransform());
        auto* handleBody = handleObject->AddComponent<platform::RigidBody>();
        handleBody->isKinematic = true;
        handleBody->useGravity = false;
        joint = handleObject->AddComponent<platform::ConfigurableJoint>();
        joint->spring = 4000;
        joint->damper = 80;
        handle = handleObject->AddComponent<ConfigurablePoint>();
        actor = humanoid.root->AddComponent<TestActor>();
        actor->Bind(humanoid.puppet, Body(platform::kHips), handle);
        actor->SetHealth(health);
        configure();
        world.EndConstruction();
        Step();
    }

    platform::RigidBody* Body(int muscle) const { return humanoid.puppet->GetMuscle(muscle).rigidbody.Get(); }

    template <class Part>
    Part* AddPart(int muscle) {
        return Body(muscle)->Object().template AddComponent<Part>();
    }

    /// A static target with its "Magnetic Point" child, as a rope that landed on a wall leaves it.
    platform::Transform& MakeTarget(const platform::Vector3& position, int layer = 0) {
        platform::SceneObject* wall = MakeBox("Wall", position, {1, 1, 0.2f}, 0, layer);
        platform::SceneObject* point = Make("Magnetic Point", &wall->GetTransform());
        point->GetTransform().SetPosition(position);
        return point->GetTransform();
    }

    /// A rope view drawing between the hand and `to`, shown.
    RopeView* MakeView(platform::Transform& to) {
        RopeView* view = Make("RopeView")->AddComponent<RopeView>();
        view->InitRope(Make("Hand")->GetTransform(), to, {0, 0, 1});
        return view;
    }

    /// The data a rope that landed on `to` (in `body`, may be null) hands to the other end.
    static MagneticData DataTo(platform::Transform& to, platform::RigidBody* body = nullptr, RopeView* view = nullptr) {
        return MagneticData(body, to, *to.Parent(), to.Position(), platform::Handle<RopeView>(view));
    }

    /// Hooks `part` at its body's position, as a rope landing in it does.
    template <class Part>
    static void Hook(Part& part) {
        part.InitMagnetic(MagneticPointData(part.GetTransform(), {0, 0, 0}));
    }

    /// Steps frames until `done` holds or `seconds` pass; false on time-out.
    template <class Done>
    bool StepUntil(Done&& done, float seconds) {
        const float end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            Step();
        }
        return true;
    }

    platform::HapticsRecorder& haptics;
    RopeLevel level;  ///< the player, launcher, rope controller and effects presenter the parts and views look up
    platform::HumanoidPuppet humanoid;
    TestActor* actor = nullptr;
    ConfigurablePoint* handle = nullptr;
    platform::ConfigurableJoint* joint = nullptr;

};

}  // namespace tethrix::testing
