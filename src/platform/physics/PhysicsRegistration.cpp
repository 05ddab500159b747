/*
 * Binds physics types to the names under which the content registry knows them. Each chained call
 * pairs a string with an enum value or a member pointer, so renaming a C++ member leaves its
 * registered name as it was. Where a type has a rule on its values, a Check lambda returns an
 * empty string for a valid object and a message for a bad one. No physics world is needed: the
 * function touches nothing but the registry it is given.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace tethrix::platform {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    using C = RigidbodyConstraints;
    // The combined masks have names beside the single axes: FreezePosition is 2 + 4 + 8 = 14,
    // FreezeRotation is 16 + 32 + 64 = 112 and FreezeAll is 126. Bit 0 belongs to no axis.
    registry.Enum<RigidbodyConstraints>(
        "RigidbodyConstraints",
        {{"None", C::None}, {"FreezePositionX", C::FreezePositionX}, {"FreezePositionY", C::FreezePositionY},
         {"FreezePositionZ", C::FreezePositionZ}, {"FreezeRotationX", C::FreezeRotationX},
         {"FreezeRotationY", C::FreezeRotationY}, {"FreezeRotationZ", C::FreezeRotationZ},
         {"FreezePosition", C::FreezePosition}, {"FreezeRotation", C::FreezeRotation}, {"FreezeAll", C::FreezeAll}});
    registry.Enum<RigidbodyInterpolation>(
        "RigidbodyInterpolation",
        {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});

    registry.Record<LayerPair>("LayerPair").Field("a", &LayerPair::a).Field("b", &LayerPair::b);
    // The rule for a valid matrix stays in Validate, whose result is passed on as the Check
    // result.
    registry.Asset<LayerCollisionMatrix>("LayerCollisionMatrix")
        .Field("ignore", &LayerCollisionMatrix::ignore)
        .Check([](const LayerCollisionMatrix& m) { return m.Validate(); });

    // OnEnable hands both values to the physics world, so a field changed on an enabled component
    // has no effect there by itself.
    registry.Component<PhysicsSettings>("PhysicsSettings")
        .Field("layerMatrix", &PhysicsSettings::layerMatrix)
        .Field("gravity", &PhysicsSettings::gravity);

    // The comparison is written so that 0, negative numbers and NaN all give the message. Bullet
    // takes a mass of 0 to mean a static body.
    registry.Component<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("interpolation", &RigidBody::interpolation)
        .Field("constraints", &RigidBody::constraints)
        .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass)
        .Field("centerOfMass", &RigidBody::centerOfMass)
        .Check([](const RigidBody& b) { return b.mass > 0 ? std::string{} : std::string("mass must be above 0"); });

    // PhysicsWorld reads isTrigger through the Collider base, yet each shape lists it here for
    // itself; a new shape needs its own line too.
    registry.Component<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Component<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Check([](const CapsuleCollider& c) {
            // Both ends count as valid: 0 and 2 pass, while -1 and 3 give the message.
            return c.direction >= 0 && c.direction <= 2 ? std::string{} : std::string("direction must be 0, 1 or 2");
        });
    registry.Component<MeshCollider>("MeshCollider")
        .Field("isTrigger", &MeshCollider::isTrigger)
        .Field("mesh", &MeshCollider::mesh)
        .Field("convex", &MeshCollider::convex);

    registry.Component<ConfigurableJoint>("ConfigurableJoint")
        .Field("connectedBody", &ConfigurableJoint::connectedBody)
        .Field("anchor", &ConfigurableJoint::anchor)
        .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
        .Field("spring", &ConfigurableJoint::spring)
        .Field("damper", &ConfigurableJoint::damper)
        .Field("angularSpring", &ConfigurableJoint::angularSpring)
        .Field("angularDamper", &ConfigurableJoint::angularDamper)
        .Field("breakForce", &ConfigurableJoint::breakForce)
        .Field("enableCollision", &ConfigurableJoint::enableCollision);
}

}  // namespace tethrix::platform
