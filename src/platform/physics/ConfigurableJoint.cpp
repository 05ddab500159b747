/*
 * Holds one Bullet spring constraint between two bodies and keeps it matched to the component's
 * public fields. Before a step, the current fields are compared with built_, the snapshot taken at
 * the last connect, and any difference tears the constraint down and builds a new one. After a
 * step, a constraint that Bullet has disabled counts as broken and is let go, and broken_ then
 * blocks rebuilding until SetConnectedBody clears it. A constraint leaves the physics world before
 * it is destroyed.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace tethrix::platform {

using namespace bullet;

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() { Release(); }

void ConfigurableJoint::OnEnable() {
    physics_ = PhysicsWorld::Of(GetWorld());
    if (physics_) physics_->RegisterJoint(this);
}

void ConfigurableJoint::OnDisable() {
    Release();
    if (physics_) physics_->UnregisterJoint(this);
}

void ConfigurableJoint::OnDestroy() { Release(); }

ConfigurableJoint::Built ConfigurableJoint::Wanted() const {
    Built w{GetComponent<RigidBody>(), connectedBody.Get(), anchor, connectedAnchor, spring, damper,
            angularSpring, angularDamper, breakForce, enableCollision};
    // Zeroed in the snapshot so that the anchor Connect computes, or a value written over it,
    // never counts as a change.
    if (autoConfigureConnectedAnchor) w.connectedAnchor = Vector3(0);  // worked out when connecting
    return w;
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
    connectedBody = body;
    broken_ = false;
    if (physics_ && IsActiveAndEnabled()) Connect(GetWorld().GetClock().fixedDeltaTime);
}

void ConfigurableJoint::BeforeStep(float dt) {
    if (broken_) return;
    Built w = Wanted();
    if (constraint_ && w == built_) return;
    // With a constraint and no connected body the snapshots differ, so Connect runs and just
    // releases. With neither there is nothing to do.
    if (!constraint_ && !w.connected) return;
    Connect(dt);
}

// Starts from nothing: the old constraint goes first, so every early return below leaves the joint
// unconnected. BeforeStep tries again while connectedBody is set.
void ConfigurableJoint::Connect(float dt) {
    Release();
    RigidBody* self = GetComponent<RigidBody>();
    RigidBody* other = connectedBody.Get();
    if (!other) return;
    if (!self || self == other) {
        Log::Warning(Format("configurable joint on '{}' needs a rigid body of its own, other than the connected one",
                            Object().Name()));
        return;
    }
    btRigidBody* a = self->NativeBody();
    btRigidBody* b = other->NativeBody();
    if (!a || !b) return;

    const Transform& ta = GetTransform();
    const Transform& tb = other->GetTransform();
    const Vector3 worldAnchor = ta.TransformPoint(anchor);
    if (autoConfigureConnectedAnchor) connectedAnchor = tb.InverseTransformPoint(worldAnchor);
    // Frames in each body's centre-of-mass frame, axes lined up as they are now.
    const Vector3 inA = anchor * ta.LossyScale() - self->CenterOfMass();
    // Anchors are scaled by hand because Bullet's bodies carry no scale. An anchor of x = 1 under
    // scale 2 with the centre of mass at x = 0.5 gives 1.5.
    const Vector3 inB = connectedAnchor * tb.LossyScale() - other->CenterOfMass();
    // This object's rotation as seen from the connected body, so both frames coincide now and the
    // angular springs start at rest.
    const Quaternion rotB = Normalize(Inverse(tb.Rotation()) * ta.Rotation());
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, ToBt(inA, kIdentity), ToBt(inB, rotB));
    btGeneric6DofSpring2Constraint& c = *constraint_;
    c.setLinearLowerLimit(btVector3(1, 1, 1));  // lower above upper: free
    c.setLinearUpperLimit(btVector3(-1, -1, -1));
    c.setAngularLowerLimit(btVector3(1, 1, 1));
    c.setAngularUpperLimit(btVector3(-1, -1, -1));
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
    for (int i = 0; i < 3; ++i) {
        if (spring > 0) {
            c.enableSpring(i, true);
            c.setStiffness(i, spring);
            c.setDamping(i, damper);
            c.setEquilibriumPoint(i, 0);
        }
        if (angularSpring > 0) {
            c.enableSpring(3 + i, true);
            c.setStiffness(3 + i, angularSpring);
            c.setDamping(3 + i, angularDamper);
            c.setEquilibriumPoint(3 + i, 0);
        }
    }
    // Bullet compares impulses, not forces: 500 N over a 0.02 s step is 10 N·s. An infinite force
    // leaves Bullet's own default threshold.
    if (std::isfinite(breakForce)) c.setBreakingImpulseThreshold(breakForce * dt);
    // A held body must not fall asleep while the handle moves.
    b->forceActivationState(DISABLE_DEACTIVATION);
    physics_->AddConstraint(constraint_.get(), !enableCollision);
    built_ = Wanted();
}

// Does nothing without a constraint, so disabling, destroying and the destructor can each call it.
void ConfigurableJoint::Release() {
    if (!constraint_) return;
    if (physics_) physics_->RemoveConstraint(constraint_.get());
    if (built_.connected && !built_.connected->isKinematic) {
        btRigidBody& b = constraint_->getRigidBodyB();
        // Undoes the DISABLE_DEACTIVATION set in Connect. It has to be forced, since Bullet's
        // plain setter refuses to leave that state.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    constraint_.reset();
    built_ = Built{};
}

void ConfigurableJoint::AfterStep() {
    // Bullet's solver disables a constraint whose impulse passes its breaking threshold.
    if (!constraint_ || constraint_->isEnabled()) return;
    Log::Debug(Format("configurable joint on '{}' broke", Object().Name()));
    Release();
    connectedBody.Reset();
    broken_ = true;
}

void ConfigurableJoint::BodyGone(RigidBody* body) {
    if (!constraint_ || (built_.body != body && built_.connected != body)) return;
    // The body's constraints are already out of the world.
    physics_->RemoveConstraint(constraint_.get());
    built_.connected = nullptr;
    constraint_.reset();
    built_ = Built{};
}

}  // namespace tethrix::platform
