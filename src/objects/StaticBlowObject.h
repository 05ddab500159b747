#pragma once
// A static explosive (a gas tank, a barrel of fuel). It stands kinematic in the
// level until a rope pair pulls it; then it flies at the other hooked thing
// at twice the remaining distance per second, strikes every enemy body part it
// touches on the way (and explodes there), and explodes once more on arrival,
// when it is switched off for good. Its explosion effect stays in the scene,
// detached, and plays again where it was left.

#include "objects/InteractiveObject.h"
#include "platform/base/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "rope/IMagntetic.h"

namespace tethrix {

class StaticBlowObject : public InteractiveObject, public IMagntetic {
public:
    /// Collision layer of the enemies' blast-receiving colliders.
    static constexpr int kBlowUpLayer = 13;
    /// Force of the strike on a body part touched during the pull.
    static constexpr float kStrikeForce = 4000;
    /// The pull's speed per unit of remaining distance, 1/s.
    static constexpr float kPullRate = 2;
    /// The pull ends, with the explosion, this close to its target (units).
    static constexpr float kArriveDistance = 2;

    float blowUpRadius = 2;   ///< units
    float blowDamage = 50;    ///< passed to every receiver
    float blowUpForce = 10;   ///< blast strength passed to every receiver
    /// Authored: the explosion effect, a child of the explosive until it first goes off.
    platform::Handle<platform::ParticleSystem> blowUpParticle;

    /// Keeps the hook point; being hooked does nothing else.
    void InitMagnetic(const MagneticPointData& magneticPointData) override;
    /// Makes the body dynamic, arms the strike on contact and starts the pull.
    void Magnetic(const MagneticData& magneticData) override;
    /// The explosion: haptic, effect, and one BlowUp call per layer-13 collider
    /// within blowUpRadius whose own object carries an IBlowUp.
    void BlowUp();

    bool CanCheckCollision() const { return canCheckCollision; }

protected:
    void OnCreate() override;  // the base's steps; the body is made kinematic
    void OnCollisionBegin(const platform::Collision& collision) override;

private:
    platform::FrameTask MagneticLoop(MagneticData magneticData);
    platform::Vector3 HookPoint() const;

    platform::Handle<platform::RigidBody> _rigidbody;
    MagneticPointData _magneticPointData;
    bool canCheckCollision = false;
};

}  // namespace tethrix
