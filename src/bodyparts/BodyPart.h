#pragma once
// A hookable physical part of an enemy's ragdoll: one muscle body (or a loose
// piece the enemy wears). A rope pull drives it in a straight line toward the
// other hooked thing; a thrown object striking it knocks the enemy down. The
// kinds decide what a pull does to the enemy.

#include "objects/ITossedDamageble.h"
#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"
#include "rope/IMagntetic.h"

#include <vector>

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

class Actor;

class BodyPart : public platform::Component, public IMagntetic, public ITossedDamageble {
public:
    /// Collision layer of throwable objects' colliders: a body part is never pulled toward one.
    static constexpr int kTossObjectLayer = 14;
    /// Seconds a struck enemy lies before it stands up again.
    static constexpr float kStandUpAfterTossSeconds = 2.0f;

    platform::Event<BodyPart*> OnInitMagnetic;  ///< a rope hooked this part
    platform::Event<BodyPart*> OnMagnetic;      ///< the common pull step runs on this part

    void InitMagnetic(const MagneticPointData& magneticPointData) override;
    void Magnetic(const MagneticData& magneticData) override;
    void TossDamage(TossDamageData tossDamageData) override;

    /// Whether this part accepts a pull toward the thing `magneticData` describes.
    bool CheckMagneticBodyPart(const MagneticData& magneticData);
    /// The kind's own veto; the base accepts.
    virtual bool CheckMagneticDependency(const MagneticData& magneticData);
    void SetDrag(float value);
    /// A negative ropeDistance makes a pull never end by distance.
    void ChangeDisconnectData(float newMagneticForce, float newRopeDistance);
    /// This part's muscle followed by every muscle the puppet lists below it; empty without a puppet.
    std::vector<const platform::Muscle*> GetChildMuscle() const;
    /// World point where the rope hooked this part (the part's position before any hook).
    platform::Vector3 HookPoint() const;

    platform::RigidBody* Rigidbody() const { return rigidbody.Get(); }

protected:
    friend void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

    void OnCreate() override;  // the creation step: finds the actor and the body
    void OnStart() override;   // finds the muscle relay
    virtual void EndMagnetic() {}
    /// First step of a pull: a disconnect burst at the hook point.
    virtual void StartMagnetic(const MagneticData& magneticData);

    /// Raises OnMagnetic; on a boss only hides the rope; otherwise pulls if accepted, else hides the rope.
    void MagneticStep(const MagneticData& magneticData);
    static void HideRope(const MagneticData& magneticData);

    float magneticForce = 10;  ///< units per second at which a pull drives this part
    platform::Handle<platform::MuscleRelay> _muscleRelay;
    platform::Handle<Actor> actor;
    platform::Handle<platform::RigidBody> rigidbody;
    MagneticPointData _magneticPointData;
    float ropeDistance = 5;  ///< a pull ends once the hook point is closer than this to the other hook point

private:
    platform::FrameTask MagneticLoop(MagneticData magneticData);
};

}  // namespace tethrix
