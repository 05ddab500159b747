/*
 * Hands the component registry the names and member pointers of the ragdoll's types, each listed
 * before the types whose fields use it.
 */
#include "platform/ragdoll/RagdollTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/ragdoll/MuscleRelay.h"
#include "platform/ragdoll/Puppet.h"

namespace tethrix::platform {

void RegisterRagdollTypes(ComponentRegistry& registry) {
    registry.Enum<JointType>("JointType", {{"Ball", JointType::Ball}, {"Hinge", JointType::Hinge}});
    // In degrees; Puppet::Build negates and swaps the ends for the joint, so -10..30 becomes
    // -30..10.
    registry.Record<JointLimits>("JointLimits").Field("low", &JointLimits::low).Field("high", &JointLimits::high);
    // The children list has no field because Puppet::ListChildren rebuilds it from the parent
    // indices; Build fails unless each parent comes earlier in the list.
    registry.Record<Muscle>("Muscle")
        .Field("name", &Muscle::name)
        .Field("rigidbody", &Muscle::rigidbody)
        .Field("target", &Muscle::target)
        .Field("parent", &Muscle::parent)
        .Field("joint", &Muscle::joint)
        .Field("limits", &Muscle::limits)
        .Field("weight", &Muscle::weight);
    // Both operations may run before the joints exist: they apply motor strength only once built.
    registry.Component<Puppet>("Puppet")
        .Field("muscles", &Puppet::muscles)
        .Field("muscleStrength", &Puppet::muscleStrength)
        .Field("jointSpeed", &Puppet::jointSpeed)
        .Field("pinWeight", &Puppet::pinWeight)
        .Field("maxPinSpeed", &Puppet::maxPinSpeed)
        .Field("maxPinTurnSpeed", &Puppet::maxPinTurnSpeed)
        .Field("severGrace", &Puppet::severGrace)
        .Field("solverIterations", &Puppet::solverIterations)
        .Operation("SetLimp", &Puppet::SetLimp)
        .Operation("SetAlive", &Puppet::SetAlive);
    // The index is a position in the puppet's muscles, so reordering those means renumbering the
    // relays.
    registry.Component<MuscleRelay>("MuscleRelay")
        .Field("puppet", &MuscleRelay::puppet)
        .Field("muscleIndex", &MuscleRelay::muscleIndex);
}

}  // namespace tethrix::platform
