#pragma once
// An enemy's tug handle: a small kinematic body with a spring joint. A tug
// jumps the handle onto a body part, hooks the part to the joint, moves the
// handle out along a direction in 0.5 s and back in 0.3 s, lets go and reports
// the end. The joint's give decides how closely the part (and, through the
// puppet's muscles, the rest of the body) follows. While it holds a part of a
// puppet, that puppet's root pin is eased to `tugPinWeight`: a standing body
// held firmly at the hips would let its head go barely half a unit.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"

#include <functional>

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class ConfigurablePoint : public platform::Component {
public:
    platform::Event<> OnEndMove;    ///< a tug ended, normally or cut short by a new one
    platform::Event<> OnStartMove;  ///< a tug is starting

    static constexpr float kOutSeconds = 0.5f;
    static constexpr float kBackSeconds = 0.3f;

    /// Tugs `rbPart` `distance` units along the unit vector `direction` and back; returns at once.
    /// `OnEndMove` (may be empty) runs only when this tug ends normally, before the event of the same name.
    /// A tug in progress is cut short: the joint lets go and OnEndMove is raised, without its callback.
    void ConfigurableAddForce(const platform::Vector3& direction, platform::RigidBody& rbPart, float distance,
                              std::function<void()> OnEndMove);
    bool IsMoving() const { return static_cast<bool>(addForceLoop); }

    /// Authored: how firmly the tugged puppet's root is held to its animation during a tug (0..1).
    float tugPinWeight = 1;

protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;  // finds the joint and the body on its own object
    void OnDisable() override;  // a tug stopped with the handle gives the puppet its pin back

private:
    platform::FrameTask AddForce(platform::Vector3 direction, platform::Handle<platform::RigidBody> rbPart,
                                 float distance, std::function<void()> callback);
    platform::FrameTask MoveToPoint(float duration, platform::Vector3 point,
                                    platform::Handle<platform::RigidBody> rbPart);
    /// Lets go of the part and gives its puppet back its own pin.
    void Release();
    void GiveBackPin();

    platform::Handle<platform::ConfigurableJoint> _configurableJoint;
    platform::Handle<platform::RigidBody> _rigidbody;
    platform::TaskHandle addForceLoop;
    platform::Handle<platform::Puppet> tuggedPuppet;  ///< the puppet whose pin is eased, while a tug holds it
    float heldPinWeight = 1;                          ///< that puppet's own pin weight
};

}  // namespace tethrix
