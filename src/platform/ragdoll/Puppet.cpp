#include "platform/ragdoll/Puppet.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <optional>

static_assert(sizeof(btScalar) == 4, "the engine links single-precision Bullet");

namespace tethrix::platform {
namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

/// The rotation that turns `from` onto `to`, as an axis scaled by its angle (radians), the short way.
Vector3 RotationVector(const Quaternion& from, const Quaternion& to) {
    Quaternion d = Normalize(to * Inverse(from));
    if (d.w < 0) d = -d;
    Vector3 axis{d.x, d.y, d.z};
    float s = Length(axis);
    if (s < 1e-7f) return vec::Zero;
    return axis * (2.0f * std::atan2(s, d.w) / s);
}

constexpr int kAngular = 3;  // 6-DoF axes 3..5 are the angular ones
// Carrying a live puppet: how long it must have been undisturbed and how near
// every muscle must be to its bone (units) before it is carried; how far around
// its muscles a free body disturbs it (units: a thrown crate covers less than
// this in a step); and how fast that body must move to disturb it (units/s):
// a crate at rest cannot strike it (walked into, it is pushed and moves), and
// a muscle of another live puppet must move faster than walking limbs do, so
// that puppets walking side by side do not keep each other simulated.
constexpr float kCarryAfterSeconds = 0.25f;
constexpr float kCarryDistance = 0.1f;
constexpr float kDisturbMargin = 1.0f;
constexpr float kDisturbSpeed = 0.3f;
constexpr float kLiveDisturbSpeed = 3.0f;
// A servo whose target sits exactly on a limit does not drive at all (the
// joint sees an empty range to move in), so targets stay this far inside, radians.
constexpr float kInsideLimit = 0.02f;
// A settling limp puppet: how far one limb may twitch, in settle distances,
// while the whole lies still (a hand or a foot jitters on the ground by up to
// about 0.15 units; a limb that goes further is still falling or swinging).
constexpr float kTwitchReach = 5.0f;

bool AxisFree(JointType type, int axis) { return type == JointType::Ball || axis == 0; }

}  // namespace

struct Puppet::Link {
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
    bool removeJoint = false;  ///< severed: the disabled joint leaves at the next step
    bool severed = false;
    float grace = 0;               ///< seconds left of passing through the old parent
    Handle<RigidBody> graceWith;   ///< that parent's body
    Vector3 lowRadians{0, 0, 0}, highRadians{0, 0, 0};  ///< the joint's own limits, as it reads its angles
    // The body's pose in its bone's frame at rest (and the bone's rotation in the
    // body's frame), and the inverse of the bone's rotation relative to the parent
    // muscle's bone at rest.
    Vector3 bodyInBonePosition{0, 0, 0};
    Quaternion bodyInBoneRotation{1, 0, 0, 0};
    Quaternion boneInBodyRotation{1, 0, 0, 0};
    Quaternion restRelativeInverse{1, 0, 0, 0};
    // The bone's animated pose, read after each animation pass.
    Vector3 targetPosition{0, 0, 0};
    Quaternion targetRotation{1, 0, 0, 0};
    Vector3 targetLocalPosition{0, 0, 0};
    Quaternion targetLocalRotation{1, 0, 0, 0};
    // What the joint's motors were last given: they are set again only when it changes.
    struct Strength {
        float force;
        int iterations;
        float speed;
        bool operator==(const Strength&) const = default;
    };
    std::optional<Strength> strength;

    /// Where the body sits when it is on its animated bone.
    Vector3 OnBonePosition() const { return targetPosition + targetRotation * bodyInBonePosition; }
    Quaternion OnBoneRotation() const { return Normalize(targetRotation * bodyInBoneRotation); }
};

Puppet::Puppet() = default;
Puppet::~Puppet() = default;

bool Puppet::IsSevered(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < links_.size() && links_[index].severed;
}

void Puppet::OnEnable() { AnimationSystem::Of(GetWorld()).AddListener(this); }

void Puppet::OnDisable() {
    if (auto* system = GetWorld().GetSubsystem<AnimationSystem>()) system->RemoveListener(this);
    LetGoAll();
    // The bones keep showing the ragdoll where it was; the animator runs again.
    mapped_ = false;
    if (still_) Resume();
    if (built_) ApplyStrength();
}

void Puppet::OnCreate() { ListChildren(); }

void Puppet::OnStart() {
    if (!built_ && !failed_) Build();
}

void Puppet::OnDestroy() {
    for (Link& link : links_) {
        EndGrace(link);
        RemoveJoint(link);
    }
}

void Puppet::ListChildren() {
    // Depth first: each muscle's own children in order, each followed by theirs.
    std::vector<std::vector<int>> direct(muscles.size());
    for (std::size_t i = 1; i < muscles.size(); ++i)
        if (muscles[i].parent >= 0 && static_cast<std::size_t>(muscles[i].parent) < i)
            direct[muscles[i].parent].push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        std::vector<int>& out = muscles[i].children;
        out.clear();
        std::vector<int> stack(direct[i].rbegin(), direct[i].rend());
        while (!stack.empty()) {
            int c = stack.back();
            stack.pop_back();
            out.push_back(c);
            stack.insert(stack.end(), direct[c].rbegin(), direct[c].rend());
        }
    }
}

bool Puppet::Build() {
    auto fail = [this](const std::string& why) {
        Log::Error(Format("Puppet on '{}': {}", Object().Name(), why));
        failed_ = true;
        return false;
    };
    if (muscles.empty()) return fail("has no muscles");
    if (!PhysicsWorld::Of(GetWorld())) return fail("needs a physics world");
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        const Muscle& m = muscles[i];
        if (i == 0 && m.parent != -1) return fail("muscle 0 must be the root (parent -1)");
        if (i > 0 && (m.parent < 0 || static_cast<std::size_t>(m.parent) >= i))
            return fail(Format("muscle {} '{}' must name an earlier muscle as its parent", i, m.name));
        if (!m.rigidbody || !m.target) return fail(Format("muscle {} '{}' needs a rigid body and a target bone", i, m.name));
        if (!m.rigidbody->NativeBody()) return fail(Format("muscle {} '{}' has no simulated body", i, m.name));
        if (m.joint == JointType::Ball && (m.limits.low.y < -85 || m.limits.high.y > 85))
            return fail(Format("muscle {} '{}' twists beyond ±85 degrees", i, m.name));
    }

    ListChildren();

    links_.clear();
    links_.resize(muscles.size());
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        const Transform& bone = muscles[i].target->GetTransform();
        const Transform& body = muscles[i].rigidbody->GetTransform();
        Link& l = links_[i];
        const Quaternion toBone = Inverse(bone.Rotation());
        l.bodyInBonePosition = toBone * (body.Position() - bone.Position());
        l.bodyInBoneRotation = Normalize(toBone * body.Rotation());
        l.boneInBodyRotation = Inverse(l.bodyInBoneRotation);
        if (i > 0) {
            const Transform& parentBone = muscles[muscles[i].parent].target->GetTransform();
            l.restRelativeInverse = Inverse(Normalize(Inverse(parentBone.Rotation()) * bone.Rotation()));
        }
        const Muscle& m = muscles[i];
        // The joint reads its angles with the opposite sign to ours (its
        // relative frame is the transpose of the X·Y·Z rotation it names).
        for (int axis = 0; axis < 3; ++axis) {
            if (!AxisFree(m.joint, axis)) continue;
            l.lowRadians[axis] = -m.limits.high[axis] * kDeg2Rad;
            l.highRadians[axis] = -m.limits.low[axis] * kDeg2Rad;
        }
    }
    ReadTargets();
    for (std::size_t i = 1; i < muscles.size(); ++i) BuildJoint(i);
    built_ = true;
    ApplyStrength();
    return true;
}

void Puppet::BuildJoint(std::size_t index) {
    const Muscle& m = muscles[index];
    btRigidBody* parent = muscles[m.parent].rigidbody->NativeBody();
    btRigidBody* child = m.rigidbody->NativeBody();
    // The joint sits at the bone's pivot, its axes along the bone's, so that at
    // rest every angle is 0 and the servo targets are the bone's turn from rest.
    const Transform& bone = m.target->GetTransform();
    btTransform frame(ToBt(bone.Rotation()), ToBt(bone.Position()));
    btTransform inParent = parent->getWorldTransform().inverse() * frame;
    btTransform inChild = child->getWorldTransform().inverse() * frame;
    Link& l = links_[index];
    l.joint = std::make_unique<btGeneric6DofSpring2Constraint>(*parent, *child, inParent, inChild, RO_XYZ);
    l.strength.reset();
    for (int axis = 0; axis < 3; ++axis) {
        l.joint->setLimit(axis, 0, 0);
        l.joint->setLimit(kAngular + axis, l.lowRadians[axis], l.highRadians[axis]);
        if (!AxisFree(m.joint, axis)) continue;
        l.joint->enableMotor(kAngular + axis, true);
        l.joint->setServo(kAngular + axis, true);
        l.joint->setServoTarget(kAngular + axis, 0);
        l.joint->setTargetVelocity(kAngular + axis, jointSpeed);
    }
    l.joint->setOverrideNumSolverIterations(solverIterations);
    PhysicsWorld::Of(GetWorld())->AddConstraint(l.joint.get(), true);
}

void Puppet::ReadTargets() {
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        SceneObject* bone = muscles[i].target.Get();
        if (!bone) continue;
        const Transform& t = bone->GetTransform();
        Link& l = links_[i];
        l.targetPosition = t.Position();
        l.targetRotation = t.Rotation();
        l.targetLocalPosition = t.LocalPosition();
        l.targetLocalRotation = t.LocalRotation();
    }
}

void Puppet::ApplyStrength() {
    const bool driving = alive_ && IsActiveAndEnabled();
    for (std::size_t i = 1; i < links_.size(); ++i) {
        Link& l = links_[i];
        if (!l.joint) continue;
        const bool drives = driving && !l.severed;
        // A limp joint only keeps its limits: the world's passes do.
        const Link::Strength strength{drives ? muscleStrength * muscles[i].weight : 0.0f, drives ? solverIterations : -1,
                                      jointSpeed};
        if (l.strength == strength) continue;
        l.strength = strength;
        l.joint->setOverrideNumSolverIterations(strength.iterations);
        for (int axis = 0; axis < 3; ++axis)
            if (AxisFree(muscles[i].joint, axis)) {
                // A motor with no force still costs the solver a row each pass.
                l.joint->enableMotor(kAngular + axis, strength.force > 0);
                l.joint->setMaxMotorForce(kAngular + axis, strength.force);
                l.joint->setTargetVelocity(kAngular + axis, strength.speed);
            }
    }
}

void Puppet::Drive(std::size_t index) {
    Link& l = links_[index];
    if (!l.joint || l.severed) return;
    const Link& parent = links_[muscles[index].parent];
    Quaternion turn = l.restRelativeInverse * (Inverse(parent.targetRotation) * l.targetRotation);
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(Normalize(turn))), angles);
    for (int axis = 0; axis < 3; ++axis)
        if (AxisFree(muscles[index].joint, axis))
            l.joint->setServoTarget(kAngular + axis, Clamp(angles[axis], l.lowRadians[axis] + kInsideLimit,
                                                           l.highRadians[axis] - kInsideLimit));
}

void Puppet::Pin(float dt) {
    RigidBody* body = muscles[0].rigidbody.Get();
    if (!body) return;
    const Link& l = links_[0];
    const float w = Clamp01(pinWeight);
    const Quaternion rotation = l.OnBoneRotation();
    const Vector3 position = l.OnBonePosition();
    const Vector3 centre = position + rotation * body->CenterOfMass();
    // m·((target − p)/dt − v)·weight, as a velocity change; capped so that a
    // puppet coming back to life rises instead of being flung.
    Vector3 wanted = ClampMagnitude((centre - body->WorldCenterOfMass()) / dt, maxPinSpeed);
    body->AddForce((wanted - body->Velocity()) * w, ForceMode::VelocityChange);
    Vector3 turn = ClampMagnitude(RotationVector(body->Rotation(), rotation) / dt, maxPinTurnSpeed);
    body->AddTorque((turn - body->AngularVelocity()) * w, ForceMode::VelocityChange);
}

void Puppet::OnPhysicsStep() {
    if (!built_) return;
    const float dt = GetWorld().GetClock().fixedDeltaTime;
    for (Link& l : links_) {
        if (l.removeJoint) RemoveJoint(l);
        if (l.grace > 0 && (l.grace -= dt) <= 0) EndGrace(l);
    }
    if (resting_) {
        // Joined muscles share one island, so Bullet wakes them all together.
        // A live puppet must drive and pin as soon as it is simulated at all; a
        // limp one holds nothing, so a mere touch (another ragdoll still
        // settling against it) leaves it at rest until a muscle moves. Else two
        // ragdolls lying on each other wake each other for ever, each rest of
        // one stirring the other.
        if (!(alive_ ? AnyMuscleAwake() : AnyMuscleStirred())) return;
        WakeAll();
    }
    ApplyStrength();
    if (!alive_) {
        Settle(dt);
        return;
    }
    if (CarryWhileUndisturbed(dt)) return;
    for (std::size_t i = 1; i < muscles.size(); ++i) Drive(i);
    if (pinWeight > 0) Pin(dt);
}

bool Puppet::CarryWhileUndisturbed(float dt) {
    if (!Undisturbed()) {
        LetGoAll();
        undisturbedFor_ = 0;
        return false;
    }
    if (!carried_) {
        // From simulated to carried without a jump: only once the muscles sit on their bones.
        if (!OnItsBones()) {
            undisturbedFor_ = 0;
            return false;
        }
        if ((undisturbedFor_ += dt) < kCarryAfterSeconds) return false;
        for (RigidBody* body : bodies_) body->Carry();
        carried_ = true;
    }
    MoveToBones();
    return true;
}

bool Puppet::Undisturbed() {
    if (pinWeight < 1) return false;
    bodies_.clear();
    Bounds around;
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        RigidBody* body = muscles[i].rigidbody.Get();
        if (!body || links_[i].severed || (carried_ && !body->IsCarried())) return false;
        const Bounds box = PhysicsWorld::BoundsOf(*body);
        if (bodies_.empty())
            around = box;
        else
            around.Encapsulate(box);
        bodies_.push_back(body);
    }
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) return false;
    // Joints come and go rarely: look again only when one did.
    if (joinedCheckedAt_ != physics->ConstraintsVersion()) {
        joinedCheckedAt_ = physics->ConstraintsVersion();
        joinedToOthers_ = physics->JoinedToOthers(bodies_);
    }
    if (joinedToOthers_) return false;
    around.min -= Vector3(kDisturbMargin);
    around.max += Vector3(kDisturbMargin);
    return !physics->FreeBodyIn(around, bodies_, [](RigidBody& other) {
        const float speed = Length(other.Velocity());
        if (speed <= kDisturbSpeed) return false;
        const Puppet* puppet = other.GetComponentInParent<Puppet>();
        return !puppet || !puppet->IsAlive() || speed > kLiveDisturbSpeed;
    });
}

bool Puppet::OnItsBones() const {
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        if (Distance(muscles[i].rigidbody->Position(), links_[i].OnBonePosition()) > kCarryDistance) return false;
    }
    return true;
}

void Puppet::MoveToBones() {
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        RigidBody& body = *muscles[i].rigidbody;
        body.MovePosition(links_[i].OnBonePosition());
        body.MoveRotation(links_[i].OnBoneRotation());
    }
}

void Puppet::LetGoAll() {
    if (!carried_) return;
    carried_ = false;
    for (const Muscle& m : muscles)
        if (RigidBody* body = m.rigidbody.Get()) body->LetGo();
}

void Puppet::BeforeAnimation() {
    if (still_) {
        if (!AnyMuscleAwake()) return;
        Resume();
    }
    if (!mapped_) return;
    for (std::size_t i = 0; i < muscles.size(); ++i)
        if (SceneObject* bone = muscles[i].target.Get())
            bone->GetTransform().SetLocalPositionAndRotation(links_[i].targetLocalPosition,
                                                             links_[i].targetLocalRotation);
    mapped_ = false;
}

void Puppet::AfterAnimation() {
    if (!built_ || still_) return;
    ReadTargets();
    // Parents first, so each bone lands exactly on its muscle.
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        SceneObject* bone = muscles[i].target.Get();
        RigidBody* body = muscles[i].rigidbody.Get();
        if (!bone || !body) continue;
        const Link& l = links_[i];
        const Transform& b = body->GetTransform();
        Quaternion rotation = Normalize(b.Rotation() * l.boneInBodyRotation);
        bone->GetTransform().SetPositionAndRotation(b.Position() - rotation * l.bodyInBonePosition, rotation);
    }
    mapped_ = true;
    if (!AnyMuscleAwake()) HoldStill();
}

void Puppet::HoldStill() {
    still_ = true;
    Animator* animator = muscles[0].target ? muscles[0].target->GetComponentInParent<Animator>() : nullptr;
    if (!animator || !animator->Enabled()) return;
    animator->SetEnabled(false);
    pausedAnimator_ = animator;
}

void Puppet::Resume() {
    still_ = false;
    if (Animator* animator = pausedAnimator_.Get()) animator->SetEnabled(true);
    pausedAnimator_.Reset();
}

void Puppet::SetLimp() {
    LetGoAll();
    alive_ = false;
    if (built_) ApplyStrength();
    // A resting puppet falls where it stood.
    if (resting_) WakeAll();
}

void Puppet::SetAlive() {
    LetGoAll();
    alive_ = true;
    if (built_) ApplyStrength();
    WakeAll();
}

void Puppet::Rest() {
    if (!built_ && !failed_) Build();
    if (!built_) return;
    LetGoAll();
    resting_ = true;
    settledFor_ = 0;
    for (const Muscle& m : muscles)
        if (RigidBody* body = m.rigidbody.Get()) body->Sleep();
}

void Puppet::Settle(float dt) {
    settleFrom_.resize(muscles.size());
    // How far the puppet went, weighted by mass: a hand twitching on the
    // ground weighs little against the body lying still. A limb that goes
    // further than a twitch is still falling or swinging, whatever it weighs.
    const float reach = kTwitchReach * settleDistance;
    float moved = 0, mass = 0;
    bool swinging = false;
    for (std::size_t i = 0; i < muscles.size(); ++i) {
        const RigidBody* body = muscles[i].rigidbody.Get();
        if (!body) continue;
        const Vector3 at = body->Position();
        if (settledFor_ == 0) settleFrom_[i] = at;
        const float distance = Distance(at, settleFrom_[i]);
        swinging = swinging || distance > reach;
        moved += body->mass * distance;
        mass += body->mass;
    }
    if (swinging || moved > settleDistance * mass) {
        settledFor_ = 0;
        return;
    }
    settledFor_ += dt;
    if (settledFor_ >= settleSeconds) Rest();
}

void Puppet::WakeAll() {
    resting_ = false;
    settledFor_ = 0;
    for (const Muscle& m : muscles)
        if (RigidBody* body = m.rigidbody.Get()) body->WakeUp();
}

bool Puppet::AnyMuscleAwake() const {
    for (const Muscle& m : muscles)
        if (const RigidBody* body = m.rigidbody.Get(); body && !body->IsSleeping()) return true;
    return false;
}

bool Puppet::AnyMuscleStirred() const {
    for (const Muscle& m : muscles)
        if (const RigidBody* body = m.rigidbody.Get(); body && body->IsStirred()) return true;
    return false;
}

std::vector<int> Puppet::Sever(int muscleIndex) {
    if (!built_ && !failed_) Build();
    if (!built_ || muscleIndex <= 0 || muscleIndex >= MuscleCount() || links_[muscleIndex].severed) return {};
    LetGoAll();
    const Muscle& m = muscles[muscleIndex];
    std::vector<int> went{muscleIndex};
    went.insert(went.end(), m.children.begin(), m.children.end());
    for (int i : went) links_[i].severed = true;

    Link& l = links_[muscleIndex];
    // Disabling is safe inside callbacks; taking the joint out waits for the next step.
    l.joint->setEnabled(false);
    l.removeJoint = true;
    RigidBody* parent = muscles[m.parent].rigidbody.Get();
    if (severGrace > 0 && parent && m.rigidbody) {
        btRigidBody* a = parent->NativeBody();
        btRigidBody* b = m.rigidbody->NativeBody();
        a->setIgnoreCollisionCheck(b, true);
        b->setIgnoreCollisionCheck(a, true);
        l.grace = severGrace;
        l.graceWith = parent;
    }
    ApplyStrength();
    for (int i : went)
        if (RigidBody* body = muscles[i].rigidbody.Get()) body->WakeUp();
    return went;
}

void Puppet::RemoveJoint(Link& link) {
    if (!link.joint) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->RemoveConstraint(link.joint.get());
    link.joint.reset();
    link.removeJoint = false;
}

void Puppet::EndGrace(Link& link) {
    link.grace = 0;
    RigidBody* other = link.graceWith.Get();
    link.graceWith.Reset();
    const std::size_t index = static_cast<std::size_t>(&link - links_.data());
    RigidBody* self = muscles[index].rigidbody.Get();
    if (!other || !self) return;
    btRigidBody* a = other->NativeBody();
    btRigidBody* b = self->NativeBody();
    if (!a || !b) return;
    a->setIgnoreCollisionCheck(b, false);
    b->setIgnoreCollisionCheck(a, false);
}

}  // namespace tethrix::platform
