#pragma once
// Registers the ragdoll types with the content registry: the Puppet and
// MuscleRelay components and the Muscle and JointLimits records.

namespace tethrix::platform {

class ComponentRegistry;

void RegisterRagdollTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
