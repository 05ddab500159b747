/*
 * Builds a humanoid ragdoll from a table of body parts. The table gives each part's pivot,
 * capsule, mass and joint in the root's space. The builder walks it once, and each row becomes a
 * bone in the nested skeleton, a physics object in the flat ragdoll and a muscle that ties the two
 * together. Muscle indices and parent links both rest on the order of the rows, so a parent must
 * come before its children.
 */
#include "platform/ragdoll/HumanoidPuppet.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/World.h"

#include <cmath>

namespace tethrix::platform {
namespace {

// A row's place in the table is its HumanoidMuscle index, so the rows and that enum must change
// together.
struct Part {
    const char* name;
    // Index of an earlier row, or -1 for the hips, whose bone hangs directly from the skeleton
    // object.
    int parent;
    Vector3 pivot;   ///< the joint with the parent (the bone's origin), root-local
    Vector3 centre;  ///< the capsule's centre, root-local
    float radius;
    // Includes the round ends: a thigh of 0.42 with radius 0.07 has 0.28 between the centres of
    // its end spheres.
    float height;    ///< end to end
    int direction;   ///< capsule axis: 0 X, 1 Y, 2 Z
    float mass;      ///< kg; joined parts stay within a factor of 3
    JointType joint;
    // Left and right mirror each other in Z: -80 to 10 on the left upper arm is -10 to 80 on the
    // right.
    JointLimits limits;
};

// Bend about X is positive forwards for the spine and the head, and swings an
// arm or a leg backwards; Z swings a limb towards +X.
const Part kParts[kHumanoidMuscleCount] = {
    {"Hips", -1, {0, 0.98f, 0}, {0, 0.98f, 0}, 0.12f, 0.30f, 0, 10.0f, JointType::Ball, {}},
    {"Spine", kHips, {0, 1.06f, 0}, {0, 1.27f, 0}, 0.15f, 0.44f, 1, 8.0f, JointType::Hinge, {{-20, 0, 0}, {60, 0, 0}}},
    {"Head", kSpine, {0, 1.52f, 0}, {0, 1.66f, 0}, 0.11f, 0.26f, 1, 4.0f, JointType::Ball, {{-40, -60, -30}, {50, 60, 30}}},
    {"UpperArm.L", kSpine, {-0.27f, 1.44f, 0}, {-0.27f, 1.30f, 0}, 0.05f, 0.28f, 1, 3.0f, JointType::Ball,
     {{-120, -60, -80}, {45, 60, 10}}},
    {"Forearm.L", kUpperArmLeft, {-0.27f, 1.16f, 0}, {-0.27f, 1.03f, 0}, 0.045f, 0.26f, 1, 2.0f, JointType::Hinge,
     {{-140, 0, 0}, {0, 0, 0}}},
    {"Hand.L", kForearmLeft, {-0.27f, 0.90f, 0}, {-0.27f, 0.82f, 0}, 0.04f, 0.16f, 1, 1.0f, JointType::Ball,
     {{-40, -30, -30}, {40, 30, 30}}},
    {"UpperArm.R", kSpine, {0.27f, 1.44f, 0}, {0.27f, 1.30f, 0}, 0.05f, 0.28f, 1, 3.0f, JointType::Ball,
     {{-120, -60, -10}, {45, 60, 80}}},
    {"Forearm.R", kUpperArmRight, {0.27f, 1.16f, 0}, {0.27f, 1.03f, 0}, 0.045f, 0.26f, 1, 2.0f, JointType::Hinge,
     {{-140, 0, 0}, {0, 0, 0}}},
    {"Hand.R", kForearmRight, {0.27f, 0.90f, 0}, {0.27f, 0.82f, 0}, 0.04f, 0.16f, 1, 1.0f, JointType::Ball,
     {{-40, -30, -30}, {40, 30, 30}}},
    {"Thigh.L", kHips, {-0.1f, 0.92f, 0}, {-0.1f, 0.71f, 0}, 0.07f, 0.42f, 1, 6.0f, JointType::Ball,
     {{-100, -40, -50}, {30, 40, 10}}},
    {"Shin.L", kThighLeft, {-0.1f, 0.50f, 0}, {-0.1f, 0.30f, 0}, 0.055f, 0.40f, 1, 4.0f, JointType::Hinge,
     {{0, 0, 0}, {140, 0, 0}}},
    {"Foot.L", kShinLeft, {-0.1f, 0.10f, 0}, {-0.1f, 0.05f, 0.05f}, 0.045f, 0.24f, 2, 1.5f, JointType::Ball,
     {{-30, -15, -15}, {30, 15, 15}}},
    {"Thigh.R", kHips, {0.1f, 0.92f, 0}, {0.1f, 0.71f, 0}, 0.07f, 0.42f, 1, 6.0f, JointType::Ball,
     {{-100, -40, -10}, {30, 40, 50}}},
    {"Shin.R", kThighRight, {0.1f, 0.50f, 0}, {0.1f, 0.30f, 0}, 0.055f, 0.40f, 1, 4.0f, JointType::Hinge,
     {{0, 0, 0}, {140, 0, 0}}},
    {"Foot.R", kShinRight, {0.1f, 0.10f, 0}, {0.1f, 0.05f, 0.05f}, 0.045f, 0.24f, 2, 1.5f, JointType::Ball,
     {{-30, -15, -15}, {30, 15, 15}}},
};

// Bullet's damping (0.05, 0.85) suits ragdolls; our drag is defined per step
// as 1 / (1 + drag·dt), so convert: (1 − d)^dt = 1 / (1 + drag·dt).
float DragForDamping(float damping, float dt) { return (std::pow(1.0f - damping, -dt) - 1.0f) / dt; }

}  // namespace

HumanoidPuppet BuildHumanoidPuppet(World& world, const Vector3& position, const Quaternion& rotation, int layer,
                                   Transform* parent) {
    // Fields are filled in after AddComponent, so the batch must stay open until the last muscle
    // is in place.
    world.BeginConstruction();
    HumanoidPuppet h;
    h.root = world.CreateObject("Humanoid", parent);
    h.root->GetTransform().SetPositionAndRotation(position, rotation);
    h.ragdoll = world.CreateObject("Ragdoll", &h.root->GetTransform());
    h.skeleton = world.CreateObject("Skeleton", &h.root->GetTransform());
    h.puppet = h.root->AddComponent<Puppet>();

    // Read once: the drags below are fitted to this step length and do not follow a later change
    // of it.
    const float dt = world.GetClock().fixedDeltaTime;
    SceneObject* bones[kHumanoidMuscleCount] = {};
    for (int i = 0; i < kHumanoidMuscleCount; ++i) {
        const Part& p = kParts[i];
        Transform& boneParent = p.parent < 0 ? h.skeleton->GetTransform() : bones[p.parent]->GetTransform();
        bones[i] = world.CreateObject(p.name, &boneParent);
        Vector3 parentPivot = p.parent < 0 ? vec::Zero : kParts[p.parent].pivot;
        // Bones are nested, so the root-local pivot is made relative to the parent's: the spine's
        // 1.06 less the hips' 0.98 puts it 0.08 above them.
        bones[i]->GetTransform().SetLocalPosition(p.pivot - parentPivot);

        SceneObject* part = world.CreateObject(p.name, &h.ragdoll->GetTransform());
        part->SetLayer(layer);
        // Parts sit side by side under the ragdoll object, so the root-local centre needs no
        // conversion.
        part->GetTransform().SetLocalPosition(p.centre);
        auto* body = part->AddComponent<RigidBody>();
        body->mass = p.mass;
        // With a step of 0.02 the two drags come to about 0.051 and 1.93.
        body->drag = DragForDamping(0.05f, dt);
        body->angularDrag = DragForDamping(0.85f, dt);
        auto* capsule = part->AddComponent<CapsuleCollider>();
        capsule->radius = p.radius;
        capsule->height = p.height;
        capsule->direction = p.direction;
        auto* relay = part->AddComponent<MuscleRelay>();
        relay->puppet = h.puppet;
        relay->muscleIndex = i;

        Muscle m;
        m.name = p.name;
        m.rigidbody = body;
        m.target = bones[i];
        m.parent = p.parent;
        m.joint = p.joint;
        m.limits = p.limits;
        // Appended in table order, which makes the relay's `muscleIndex` and the muscle's `parent`
        // valid indices into this list.
        h.puppet->muscles.push_back(std::move(m));
    }
    world.EndConstruction();
    return h;
}

}  // namespace tethrix::platform
