#pragma once
// An active ragdoll. Its muscles are rigid bodies joined to their parent
// muscle by joints; while the puppet is alive, each joint's angular servo
// motors turn its muscle towards the rotation its target bone has relative to
// the parent muscle's bone, and the root muscle (the hips) is pinned to its
// bone by impulses. The target bones are a separate hierarchy of plain
// transforms that an Animator moves. When limp, motors and pin let go and the
// body falls as a ragdoll. Severed muscles fall free with their children.
//
// Every frame the bones are shown where the muscles are (so meshes hung under
// the bones follow the ragdoll): after the animators ran, the puppet reads the
// animated pose as the new targets and then moves the bones onto the muscles;
// before the next animation pass it puts the animated pose back. While every
// muscle sleeps (resting, or settled as a ragdoll) the bones already show
// them: the animator that moves the bones is paused and nothing is redone
// until a muscle wakes.
//
// Muscles are listed parents first; muscle 0 is the root. A muscle's body must
// not sit below any target bone, and its colliders carry a MuscleRelay.

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btGeneric6DofSpring2Constraint;

namespace tethrix::platform {

class RigidBody;

enum class JointType {
    Ball,   ///< turns about all three joint axes (neck, hips, shoulders, wrists, ankles)
    Hinge,  ///< bends about the joint's X axis only (spine, elbows, knees)
};

/// How far a joint turns from its rest pose about the axes of its target bone
/// at rest, in degrees: X bends, Y twists along the bone, Z swings sideways.
/// Y stays within ±85 (the joint reads its angles as X, Y, Z Euler angles).
struct JointLimits {
    Vector3 low{-45, -30, -30};
    Vector3 high{45, 30, 30};
};

struct Muscle {
    std::string name;
    Handle<RigidBody> rigidbody;
    Handle<SceneObject> target;  ///< the bone of the animated skeleton this muscle follows
    int parent = -1;             ///< index of the parent muscle; -1 for the root
    JointType joint = JointType::Ball;
    JointLimits limits;
    float weight = 1;            ///< scales the puppet's muscle strength for this muscle
    /// Every muscle below this one, depth first; worked out from the parents when the puppet is created.
    std::vector<int> children;
};

class Puppet : public Component, private PoseListener {
public:
    Puppet();
    ~Puppet() override;

    std::vector<Muscle> muscles;
    float muscleStrength = 250;  ///< largest torque of a joint motor at weight 1, N·m
    float jointSpeed = 12;       ///< fastest a joint motor turns towards its target, rad/s
    float pinWeight = 1;         ///< how firmly the root is held to its bone while alive, 0..1
    float maxPinSpeed = 4;       ///< fastest the pin moves the root towards its bone, units/s
    float maxPinTurnSpeed = 8;   ///< fastest the pin turns the root, rad/s
    float severGrace = 0.3f;     ///< seconds a severed muscle and its old parent pass through each other
    /// Solver passes over the joints per step (the world's default is 10), read
    /// when the joints are built: a chain of limbs needs more to hold a pose against
    /// gravity. Every pass goes over all contacts as well, so more cost dearly.
    int solverIterations = 20;
    /// A limp puppet whose muscles, weighted by their mass, moved no further
    /// than settleDistance (units) on average in settleSeconds, none of them
    /// more than a twitch (five settle distances), has settled and rests (see
    /// Rest). Hands and feet jitter on the ground for ever, by up to about 0.15
    /// units, while the body lies still, so neither Bullet's own speed test nor
    /// a test of every muscle alone ever puts a ragdoll to sleep.
    float settleSeconds = 0.5f;
    float settleDistance = 0.03f;

    bool IsAlive() const { return alive_; }
    /// A live puppet that nothing else can touch is carried by its animation:
    /// its muscles are kinematic (RigidBody::Carry) and sit on their bones, so
    /// its joints cost the solver nothing. It is simulated again, with the
    /// velocities of its last moves, as soon as a moving free body (a crate, a
    /// limp ragdoll, a live one moving fast) comes near, a joint of another takes a
    /// muscle, a force or velocity reaches a muscle, the pin is eased, or it
    /// goes limp, rests or loses a limb; it is carried again once it has been
    /// undisturbed and on its bones for a moment.
    bool IsCarried() const { return carried_; }
    /// Motors and pin let go; the joints keep their limits.
    void SetLimp();
    /// Motors and pin hold again and every part wakes up. Severed muscles stay limp.
    void SetAlive();
    /// Puts the puppet to rest where it stands until it is needed: its muscles
    /// sleep and nothing drives them, so it costs the physics next to nothing.
    /// Whatever wakes one muscle (a touch, a force, SetAlive, SetLimp, Sever)
    /// wakes the whole puppet, which drives again from the next step. A limp
    /// puppet wakes only once a touch stirs a muscle (RigidBody::IsStirred).
    void Rest();
    bool IsResting() const { return resting_; }

    int MuscleCount() const { return static_cast<int>(muscles.size()); }
    const Muscle& GetMuscle(int index) const { return muscles.at(static_cast<std::size_t>(index)); }
    bool IsSevered(int index) const;
    /// Cuts the muscle and every muscle below it loose from the rest: its joint
    /// is disabled at once and removed after the step, the loose part goes limp
    /// and stays awake. Returns the muscles that went (the muscle, then its
    /// children), or nothing for the root, a bad index or a muscle already severed.
    std::vector<int> Sever(int muscleIndex);

protected:
    void OnCreate() override;  // lists the children
    void OnStart() override;   // builds the joints
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

private:
    struct Link;

    void BeforeAnimation() override;
    void AfterAnimation() override;

    void ListChildren();
    /// Checks the muscle list, records the rest pose and builds the joints; false (logged) when it cannot.
    bool Build();
    void BuildJoint(std::size_t index);
    void ReadTargets();
    void ApplyStrength();
    void Drive(std::size_t index);
    void Pin(float dt);
    void RemoveJoint(Link& link);
    void EndGrace(Link& link);
    void WakeAll();
    bool AnyMuscleAwake() const;
    bool AnyMuscleStirred() const;
    /// Counts how long a limp puppet has lain still; rests it once settled.
    void Settle(float dt);
    /// Carries a live puppet while nothing disturbs it (see IsCarried); false
    /// when it is simulated this step.
    bool CarryWhileUndisturbed(float dt);
    bool Undisturbed();
    bool OnItsBones() const;
    void MoveToBones();
    void LetGoAll();
    /// The bones show sleeping muscles: the animator stops until a muscle wakes.
    void HoldStill();
    void Resume();

    std::vector<Link> links_;  ///< parallel to muscles once built
    bool built_ = false;
    bool failed_ = false;
    bool carried_ = false;
    float undisturbedFor_ = 0;        ///< seconds a simulated live puppet has been undisturbed and on its bones
    std::vector<RigidBody*> bodies_;  ///< the muscles' bodies, for the physics queries of the carry
    std::uint64_t joinedCheckedAt_ = ~std::uint64_t{0};  ///< the constraints version joinedToOthers_ was found at
    bool joinedToOthers_ = false;
    bool alive_ = true;
    bool resting_ = false;
    bool mapped_ = false;  ///< the bones show the muscles and must be put back before animating
    bool still_ = false;   ///< every muscle sleeps and the bones show them; pausedAnimator_ waits
    Handle<Animator> pausedAnimator_;
    std::vector<Vector3> settleFrom_;  ///< muscle positions when the puppet last moved
    float settledFor_ = 0;             ///< seconds every muscle stayed near settleFrom_
};

}  // namespace tethrix::platform
