#pragma once
// Builds a humanoid active ragdoll about 1.8 units tall, facing +Z, feet on
// the ground at its origin: hips, spine, head, two arms of upper arm, forearm
// and hand, and two legs of thigh, shin and foot. Left is -X.
//
//   Humanoid            the Puppet
//     Ragdoll           one object per muscle: RigidBody, CapsuleCollider, MuscleRelay
//     Skeleton          the target bones, pivots at the joints (put the Animator here)
//       Hips
//         Spine / Head, UpperArm.L / Forearm.L / Hand.L, UpperArm.R / ...
//         Thigh.L / Shin.L / Foot.L, Thigh.R / ...
//
// Move the Skeleton to walk the puppet: the hips pin pulls the ragdoll along.
// Moving the Humanoid itself carries the ragdoll as a teleport.

#include "platform/math/Math.h"

namespace tethrix::platform {

class Puppet;
class SceneObject;
class Transform;
class World;

/// Muscle indices of a built humanoid (parents before children).
enum HumanoidMuscle : int {
    kHips, kSpine, kHead,
    kUpperArmLeft, kForearmLeft, kHandLeft,
    kUpperArmRight, kForearmRight, kHandRight,
    kThighLeft, kShinLeft, kFootLeft,
    kThighRight, kShinRight, kFootRight,
    kHumanoidMuscleCount
};

struct HumanoidPuppet {
    SceneObject* root = nullptr;
    SceneObject* ragdoll = nullptr;
    SceneObject* skeleton = nullptr;
    Puppet* puppet = nullptr;
};

/// Builds the humanoid in one construction batch (its OnCreate/OnEnable run
/// when it is complete). Muscle colliders go on `layer`.
HumanoidPuppet BuildHumanoidPuppet(World& world, const Vector3& position, const Quaternion& rotation = kIdentity,
                                   int layer = 0, Transform* parent = nullptr);

}  // namespace tethrix::platform
