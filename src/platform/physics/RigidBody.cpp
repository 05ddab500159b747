/*
 * Keeps one Bullet rigid body in step with a scene object: its colliders, settings, velocities,
 * forces and sleep. Enabling queues the object with the physics world; operations on the simulated
 * body go through Prepare, which lets pending objects join and calls Rebuild when settings or
 * shapes are out of date. Rebuild takes the body out, joins the shapes around the centre of mass,
 * writes the settings and puts it back. Bullet's origin is that centre, not the transform's
 * position, so comLocal_ is added going in and subtracted coming out. A carried body is kinematic
 * for a while, until Movable or a rebuild ends that.
 */
#include "platform/physics/RigidBody.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cmath>

namespace tethrix::platform {

using namespace bullet;

namespace {

/// Our drag slows a body by 1 / (1 + drag·dt) per step; Bullet's damping d
/// scales velocity by (1 − d)^dt.
float DampingFor(float drag, float dt) {
    // Also keeps the exponent -1 / dt below finite.
    if (drag <= 0 || dt <= 0) return 0;
    // Drag 1 at dt 0.02 gives d = 1 - 1.02^-50, about 0.63; Bullet then scales by 0.37^0.02, about
    // 0.98, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// 0 on each frozen axis and 1 on each free one; Bullet multiplies velocity changes by it.
btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

/// World inertia tensor applied to `v` (infinite axes contribute nothing).
btVector3 InertiaTimes(const btRigidBody& rb, const btVector3& v) {
    // The inertia is diagonal only in the body's own frame, so the vector is turned into it,
    // divided by the inverse inertia and turned back.
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    btVector3 local = r.transpose() * v;
    btVector3 inv = rb.getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return r * local;
}

}  // namespace

RigidBody::RigidBody() = default;

// The Bullet body dies with this object, so the simulation must let go of it first.
RigidBody::~RigidBody() {
    if (physics_ && inWorld_) physics_->RemoveBody(this);
}

// Prepare compares this with applied_, so a changed public field takes effect without a setter.
// The layer is included because collision filtering is set when the body joins the world.
RigidBody::Settings RigidBody::CurrentSettings() const {
    return {mass, drag, angularDrag, useGravity, isKinematic, automaticCenterOfMass, constraints, centerOfMass,
            Object().Layer()};
}

void RigidBody::OnEnable() {
    physics_ = PhysicsWorld::Of(GetWorld());
    if (!physics_) {
        Log::Warning(Format("rigid body on '{}' has no physics world to join", Object().Name()));
        return;
    }
    physics_->QueueBody(this);
}

// The Bullet body is kept, with its velocity, but has lost its colliders; stale_ makes the next
// Prepare in the world rebuild it.
void RigidBody::OnDisable() {
    if (!physics_) return;
    physics_->RemoveBody(this);
    physics_->DropPendingBody(this);
    // The colliders look again for a body, or become static.
    for (Collider* c : colliders_) {
        c->body_ = nullptr;
        physics_->QueueCollider(c);
    }
    colliders_.clear();
    shapeColliders_.clear();
    stale_ = true;
}

void RigidBody::OnDestroy() {
    if (physics_) physics_->ForgetBody(this);
}

// True when a Bullet body exists, which does not mean it is simulated: a disabled one may still
// have its old body. Callers that push it must also ask Movable.
bool RigidBody::Prepare() {
    if (!physics_ || !IsActiveAndEnabled()) return body_ != nullptr;
    // Joining comes first, as only a body in the world is checked for changed settings below.
    if (!inWorld_) physics_->ResolvePending();
    if (inWorld_ && (stale_ || CurrentSettings() != applied_)) Rebuild();
    return body_ != nullptr;
}

bool RigidBody::CanMove() const { return body_ && inWorld_ && !MovedByCode(); }

// Unlike CanMove this has a side effect: forces, velocities, sleep and waking take a carried body
// back from its carrier.
bool RigidBody::Movable() {
    if (carried_) LetGo();
    return CanMove();
}

// Leaves isKinematic and applied_ alone, so Prepare sees no changed settings and does not rebuild
// the body, which would end the carry.
void RigidBody::Carry() {
    if (!Prepare() || !CanMove()) return;
    carried_ = true;
    // Mass 0 marks a body static in Bullet; kinematic is what it is now.
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->updateInertiaTensor();
    body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->setCcdMotionThreshold(0);
    // Its first move's velocity is measured from where it is now.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
}

// Takes the mass from applied_, not the public field, because localInertia_ was worked out for
// that one. A mass changed meanwhile comes in with the next rebuild.
void RigidBody::LetGo() {
    if (!carried_) return;
    carried_ = false;
    // The velocity Bullet measured over the last move carries on.
    body_->setMassProps(std::max(applied_.mass, 1e-4f), ToBt(localInertia_));
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->updateInertiaTensor();
    // Bullet ignores a plain setActivationState while deactivation is disabled, so the state is
    // forced.
    body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0);
    body_->setCcdMotionThreshold(ccdThreshold_);
}

// Reuses the Bullet object, so its address and, unless isKinematic changed, its velocity survive a
// rebuild. Any carry ends here.
void RigidBody::Rebuild() {
    if (!physics_) return;
    if (inWorld_) physics_->RemoveBody(this);
    carried_ = false;

    const Transform& self = GetTransform();
    const Quaternion selfRot = self.Rotation();
    const Quaternion toLocal = Inverse(selfRot);
    const Vector3 selfPos = self.Position();

    // Placement of each collider's shape in the body's frame; triggers only
    // when every collider is one (a mixed body cannot be half trigger).
    struct Part {
        Collider* collider;
        Vector3 position;
        Quaternion rotation;
        float volume;
    };
    std::vector<Part> parts;
    // A body without colliders does not count as all triggers, so it keeps its contact response.
    bool allTriggers = !colliders_.empty();
    for (Collider* c : colliders_) allTriggers = allTriggers && c->isTrigger;
    for (Collider* c : colliders_) {
        c->builtTrigger_ = c->isTrigger;
        if (c->isTrigger && !allTriggers) {
            Log::Warning(Format("trigger collider on '{}' is left out of its body: a body is all triggers or none",
                                c->Object().Name()));
            continue;
        }
        // The shape must exist before its volume and pointer are used for the body.
        c->EnsureShape();
        const Transform& t = c->GetTransform();
        Vector3 scale = t.LossyScale();
        Vector3 world = t.Position() + t.Rotation() * c->ScaledCenter(scale);
        parts.push_back({c, toLocal * (world - selfPos), Normalize(toLocal * t.Rotation()), c->Volume(scale)});
        c->syncedVersion_ = t.Version();
    }

    Vector3 com = centerOfMass;
    // The centres are weighted by volume: volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. With
    // no volume at all the centre is the object's origin.
    if (automaticCenterOfMass) {
        com = Vector3(0);
        float total = 0;
        for (const Part& p : parts) {
            com += p.position * p.volume;
            total += p.volume;
        }
        com = total > 0 ? com / total : Vector3(0);
    }
    comLocal_ = com;

    shapeColliders_.clear();
    btCollisionShape* root = nullptr;
    // A lone shape that sits unturned on the centre of mass needs no compound, and if convex it
    // can use continuous collision. The absolute value of w is taken because q and -q are the same
    // rotation.
    const bool direct = parts.size() == 1 && Length(parts[0].position - com) < 1e-5f &&
                        std::abs(std::abs(parts[0].rotation.w) - 1.0f) < 1e-6f;
    if (direct) {
        root = parts[0].collider->shape_.get();
        shapeColliders_.push_back(parts[0].collider);
        compound_.reset();
    } else if (!parts.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (const Part& p : parts) {
            // Children are placed relative to the centre of mass. shapeColliders_ is filled in the
            // same order, so a compound child index also finds its collider.
            compound->addChildShape(ToBt(p.position - com, p.rotation), p.collider->shape_.get());
            shapeColliders_.push_back(p.collider);
        }
        // This frees the old compound, to which body_ still points until setCollisionShape below;
        // the body has to be out of the world by now.
        compound_ = std::move(compound);
        root = compound_.get();
    } else {
        // A body without shapes can still fall and be pushed, but touches nothing.
        if (!emptyShape_) emptyShape_ = std::make_unique<btEmptyShape>();
        root = emptyShape_.get();
        compound_.reset();
    }
    rootIsConvex_ = root->isConvex();

    // Kept to tell below whether isKinematic has changed, as applied_ is overwritten next.
    const Settings previous = applied_;
    applied_ = CurrentSettings();
    const bool kinematic = applied_.isKinematic;
    // Bullet wants mass 0 for kinematic bodies; for others the floor keeps the inverse mass
    // finite.
    const float m = kinematic ? 0.0f : std::max(mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (m > 0) {
        // An empty shape has no inertia to give, so each axis gets a tenth of the mass: mass 2
        // gives 0.2.
        if (parts.empty())
            inertia = btVector3(m, m, m) * 0.1f;
        else
            root->calculateLocalInertia(m, inertia);
    }
    localInertia_ = FromBt(inertia);
    if (!body_) {
        btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, root, inertia);
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(this);
        body_->setUserIndex(kBody);
        // Velocities set before the Bullet body existed are handed over once, at its creation.
        body_->setLinearVelocity(ToBt(pendingVelocity_));
        body_->setAngularVelocity(ToBt(pendingAngularVelocity_));
    } else {
        body_->setCollisionShape(root);
        body_->setMassProps(m, inertia);
        if (previous.isKinematic != kinematic) {
            // Velocities derived from kinematic moves do not carry over, nor the reverse.
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    // Cleared first because the object is reused and setMassProps marks mass 0 as static.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    int bodyFlags = body_->getFlags();
    // Without this flag Bullet would give the body the world's gravity again as it joins.
    body_->setFlags(useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity ? ToBt(physics_->Gravity()) : btVector3(0, 0, 0));
    if (kinematic) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    }
    const float dt = GetWorld().GetClock().fixedDeltaTime;
    body_->setDamping(DampingFor(drag, dt), DampingFor(angularDrag, dt));
    using C = RigidbodyConstraints;
    body_->setLinearFactor(Factor(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body_->setAngularFactor(Factor(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));

    // Continuous collision once a step moves the body by more than half its
    // smallest size; Bullet sweeps only convex roots.
    if (!kinematic && rootIsConvex_ && !parts.empty()) {
        // A box of 2 by 1 by 4 has half sizes 1, 0.5 and 2, so sweeping starts beyond 0.5 per
        // step, with a sphere of radius 0.1.
        btVector3 lo, hi;
        root->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float smallest = std::min({half.x(), half.y(), half.z()});
        body_->setCcdMotionThreshold(smallest);
        body_->setCcdSweptSphereRadius(0.2f * smallest);
    } else {
        body_->setCcdMotionThreshold(0);
    }
    // Carry sets Bullet's threshold to 0; LetGo restores it from here.
    ccdThreshold_ = body_->getCcdMotionThreshold();

    stale_ = false;
    // Placed before joining, so that the broadphase takes in its box at the right pose.
    PlaceBody();
    physics_->AddBody(this);
}

// Teleports the Bullet body to the transform. With the centre of mass at (0, 1, 0), an unturned
// object at (5, 0, 0) puts Bullet's origin at (5, 1, 0).
void RigidBody::PlaceBody() {
    const Transform& t = GetTransform();
    Quaternion q = t.Rotation();
    btTransform pose = ToBt(t.Position() + q * comLocal_, q);
    // A kinematic body put down within a hair of where it was (armour on a
    // ragdoll's bone as the ragdoll comes to rest) wakes nothing it touches.
    constexpr float kHair = 1e-3f;  // units, and the change of any axis's direction
    // A reference into the body, so the comparison must be done before setWorldTransform
    // overwrites it.
    const btTransform& was = body_->getWorldTransform();
    bool moved = !inWorld_ || pose.getOrigin().distance(was.getOrigin()) > kHair;
    for (int row = 0; row < 3; ++row) moved = moved || (pose.getBasis()[row] - was.getBasis()[row]).length() > kHair;
    body_->setWorldTransform(pose);
    // Set to the same pose, so that the jump is not measured as a velocity.
    body_->setInterpolationWorldTransform(pose);
    if (inWorld_) {
        physics_->RefreshBounds(body_.get());
        if (!MovedByCode()) body_->activate(true);
    }
    // Adds to what earlier placements found: a later tiny one does not erase a real move.
    placedSinceStep_ = placedSinceStep_ || moved;
    syncedVersion_ = t.Version();
}

Vector3 RigidBody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

// Without a Bullet body the value waits for Rebuild to create one. A body that cannot move still
// stores the velocity but is not woken.
void RigidBody::SetVelocity(const Vector3& velocity) {
    if (!Prepare()) {
        pendingVelocity_ = velocity;
        return;
    }
    if (Movable()) body_->activate(true);
    body_->setLinearVelocity(ToBt(velocity));
}

Vector3 RigidBody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!Prepare()) {
        pendingAngularVelocity_ = radiansPerSecond;
        return;
    }
    if (Movable()) body_->activate(true);
    body_->setAngularVelocity(ToBt(radiansPerSecond));
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!body_) return pendingVelocity_;
    // Bullet wants the point relative to the centre of mass: a spin of (0, 2, 0) adds (0, 0, -2)
    // at offset (1, 0, 0).
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Undoes the shift of PlaceBody; out of the world the transform holds the pose.
Vector3 RigidBody::Position() const {
    if (!body_ || !inWorld_) return GetTransform().Position();
    const btTransform& pose = body_->getWorldTransform();
    return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * comLocal_;
}

Quaternion RigidBody::Rotation() const {
    if (!body_ || !inWorld_) return GetTransform().Rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    centerOfMass = local;
    // Otherwise the next rebuild would replace the given centre with the weighted one.
    automaticCenterOfMass = false;
    Prepare();
}

// The centre in use since the last rebuild, which may differ from the centerOfMass field.
Vector3 RigidBody::CenterOfMass() const { return comLocal_; }

Vector3 RigidBody::WorldCenterOfMass() const {
    if (body_ && inWorld_) return FromBt(body_->getCenterOfMassPosition());
    return GetTransform().Position() + GetTransform().Rotation() * comLocal_;
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Prepare() || !Movable()) return;
    btVector3 f = ToBt(force);
    // Must follow Movable: a carried body has inverse mass 0 until it is let go.
    const float m = 1.0f / body_->getInvMass();
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * m); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        // Bullet divides impulses by the mass, so it is multiplied in first: a change of 2 at mass
        // 5 is an impulse of 10.
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * m); break;
    }
    body_->activate(true);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!Prepare() || !Movable()) return;
    btVector3 f = ToBt(force);
    // The offset from the centre of mass is what turns part of the push into spin.
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    const float m = 1.0f / body_->getInvMass();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::Acceleration: body_->applyForce(f * m, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * m, rel); break;
    }
    body_->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Prepare() || !Movable()) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        // Bullet applies the inverse inertia to torques; multiplying by the inertia first leaves
        // the angular acceleration asked for.
        case ForceMode::Acceleration: body_->applyTorque(InertiaTimes(*body_, t)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(InertiaTimes(*body_, t)); break;
    }
    body_->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Prepare() || !Movable()) return;
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(body_->getWorldTransform(), lo, hi);
    const platform::Bounds box{FromBt(lo), FromBt(hi)};
    // The push acts on the nearest point of the body's world box, or on the centre of mass when
    // the blast is inside the box.
    const Vector3 at = box.Contains(position) ? WorldCenterOfMass() : box.ClosestPoint(position);
    const float distance = Distance(position, at);
    if (radius > 0 && distance >= radius) return;
    // Falls off linearly: distance 2 in radius 8 leaves 0.75. A radius of 0 or less means full
    // force at any distance.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The modifier lowers the source for the direction only, not for the falloff: a point 3 to the
    // side with modifier 4 is pushed along (0.6, 0.8, 0).
    Vector3 dir = at - (position - vec::Up * upwardsModifier);
    dir = Length(dir) > kEpsilon ? Normalize(dir) : vec::Up;
    AddForceAtPosition(dir * (force * falloff), at, mode);
}

// Only notes the target, even without a Bullet body; the pose does not change here, and a later
// call replaces the target.
void RigidBody::MovePosition(const Vector3& position) {
    Prepare();
    movePosition_ = position;
    hasMovePosition_ = true;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
    Prepare();
    moveRotation_ = Normalize(rotation);
    hasMoveRotation_ = true;
}

void RigidBody::Sleep() {
    if (!Prepare() || !Movable()) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // An unforced state change is enough, as Movable has already ended any carry and its disabled
    // deactivation.
    body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (Prepare() && Movable()) body_->activate(true);
}

bool RigidBody::IsSleeping() const { return body_ && inWorld_ && !MovedByCode() && !body_->isActive(); }

// Bullet still calls a body active while it waits to be put to sleep, so that state is excluded
// here; such a body is neither sleeping nor stirred.
bool RigidBody::IsStirred() const {
    return body_ && inWorld_ && !MovedByCode() && body_->isActive() &&
           body_->getActivationState() != WANTS_DEACTIVATION;
}

// Applies changed settings first. The result is null until a first rebuild has made the body,
// which stays owned by this object.
btRigidBody* RigidBody::NativeBody() {
    Prepare();
    return body_.get();
}

}  // namespace tethrix::platform
