#pragma once
// A simulated body. Its colliders are those on its object and on descendants
// that have no nearer body. Field edits take effect at the next physics step,
// or at once when one of the operations below is called. The transform and the
// body stay in step: the physics step writes the body's pose to the transform,
// and a transform moved by code teleports the body.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace tethrix::platform {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1;             ///< kilograms
    float drag = 0;             ///< linear drag, 1/s
    float angularDrag = 0.05f;  ///< angular drag, 1/s
    bool useGravity = true;
    /// Moved only by code (MovePosition, the transform); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    /// Stored for renderers; the physics layer itself does not interpolate.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// When true the centre of mass follows the colliders (volume-weighted centres).
    bool automaticCenterOfMass = true;
    /// Local centre of mass, used when automaticCenterOfMass is false.
    Vector3 centerOfMass{0, 0, 0};

    /// World velocity, units/s.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// World angular velocity, radians/s.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    /// Velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// The body's pose as the simulation has it (the transform's, between steps).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Sets the local centre of mass and stops following the colliders.
    void SetCenterOfMass(const Vector3& local);
    /// The centre of mass in use, local to the object (unscaled).
    Vector3 CenterOfMass() const;
    Vector3 WorldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// The force acts at a world point, so it also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    /// World torque (N·m for Force, rad/s for VelocityChange, ...).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A blast at `position`: the force acts at the body's closest point (its centre
    /// when the blast is inside it), falls off linearly to 0 at `radius` (no fall-off
    /// when `radius` is 0), and points from a centre lowered by `upwardsModifier`.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Kinematic: moves there during the next step, pushing what is in the way.
    /// Dynamic: placed there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    /// Not simulated until something wakes it.
    bool IsSleeping() const;
    /// Woken (by WakeUp, a force, a joint) or moving too fast to sleep. A
    /// sleeping body that an awake one merely touches is simulated again, so it
    /// no longer sleeps, but it is not stirred until it starts to move.
    bool IsStirred() const;

    /// For the ragdoll layer: a carried body is kinematic for the time being,
    /// moved only by MovePosition and MoveRotation, while its fields, contacts
    /// and collision events stay as they are. Anything else that would move it
    /// (a force, a velocity, WakeUp, Sleep, a joint added on it, a rebuild)
    /// lets it go first, with the velocity of its last move.
    void Carry();
    void LetGo();
    bool IsCarried() const { return carried_; }

    /// For other engine layers (ragdolls, joints): the Bullet body, built on
    /// demand; null without a physics world. Game code never calls this. The
    /// pointer stays the same for the component's life, but a rebuild (after a
    /// field or collider change) sets flags, damping, factors and activation
    /// from the fields again.
    btRigidBody* NativeBody();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    struct Settings {
        float mass = 0, drag = 0, angularDrag = 0;
        bool useGravity = false, isKinematic = false, automaticCenterOfMass = false;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        Vector3 centerOfMass{0, 0, 0};
        int layer = -1;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;
    /// Builds or rebuilds the body when stale, then applies edited fields; false without a world.
    bool Prepare();
    /// Takes the body out, rebuilds its shape, mass and flags from the colliders and fields, puts it back.
    void Rebuild();
    /// Puts the body where its transform is, with no velocity from the jump.
    void PlaceBody();
    bool CanMove() const;
    /// Lets a carried body go; then whether code may move the body.
    bool Movable();
    /// Kinematic, by its field or carried.
    bool MovedByCode() const { return applied_.isKinematic || carried_; }

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::vector<Collider*> colliders_;       ///< attached, in attach order
    std::vector<Collider*> shapeColliders_;  ///< child index of the built shape -> collider
    Settings applied_;
    Vector3 comLocal_{0, 0, 0};
    Vector3 localInertia_{0, 0, 0};  ///< of the built mass, for letting a carried body go
    float ccdThreshold_ = 0;
    Vector3 pendingVelocity_{0, 0, 0};
    Vector3 pendingAngularVelocity_{0, 0, 0};
    Vector3 preStepVelocity_{0, 0, 0};
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
    unsigned syncedVersion_ = 0;
    int depth_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool stale_ = true;  ///< colliders changed: the shape and mass need rebuilding
    bool inWorld_ = false;
    bool rootIsConvex_ = false;
    bool carried_ = false;
    bool placedSinceStep_ = false;  ///< put where its transform is since the last step began
};

}  // namespace tethrix::platform
