#pragma once
// A six-axis spring joint between this object's body and a connected body:
// the linear axes are free and pulled back by springs (stiffness `spring`,
// damping `damper`), so moving this body drags the connected one along. The
// angular axes are free, or sprung when `angularSpring` is above 0. With no
// connected body the joint holds nothing. Changes to the fields take effect at
// the next physics step.

#include "platform/base/Handle.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

#include <memory>

class btGeneric6DofSpring2Constraint;

namespace tethrix::platform {

class PhysicsWorld;
class RigidBody;

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Handle<RigidBody> connectedBody;
    Vector3 anchor{0, 0, 0};           ///< in this object's local frame
    /// In the connected body's local frame; worked out from `anchor` when
    /// autoConfigureConnectedAnchor is set (the joint then starts relaxed).
    Vector3 connectedAnchor{0, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    float spring = 0;         ///< linear stiffness, N/m per axis
    float damper = 0;         ///< linear damping, N·s/m per axis
    float angularSpring = 0;  ///< angular stiffness, N·m/rad per axis; 0 leaves rotation free
    float angularDamper = 0;
    float breakForce = kInfinity;  ///< the joint breaks (and lets go) above this force, N
    bool enableCollision = false;  ///< the two bodies collide with each other

    /// Connects to `body` (null lets go) at once.
    void SetConnectedBody(RigidBody* body);
    RigidBody* ConnectedBody() const { return connectedBody.Get(); }
    /// The joint broke under a force above breakForce and let go.
    bool IsBroken() const { return broken_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    struct Built {
        RigidBody* body = nullptr;
        RigidBody* connected = nullptr;
        Vector3 anchor{0, 0, 0}, connectedAnchor{0, 0, 0};
        float spring = 0, damper = 0, angularSpring = 0, angularDamper = 0, breakForce = 0;
        bool enableCollision = false;
        bool operator==(const Built&) const = default;
    };
    Built Wanted() const;
    void BeforeStep(float dt);
    void AfterStep();
    void BodyGone(RigidBody* body);
    void Connect(float dt);
    void Release();

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    Built built_;
    bool broken_ = false;
};

}  // namespace tethrix::platform
