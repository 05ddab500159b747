#pragma once
// Sits on each muscle's collider object and names the puppet and the muscle,
// so that a collision or a ray hit on the collider finds the muscle it struck.

#include "platform/base/Handle.h"
#include "platform/ragdoll/Puppet.h"
#include "platform/scene/Component.h"

namespace tethrix::platform {

class MuscleRelay : public Component {
public:
    Handle<Puppet> puppet;
    int muscleIndex = 0;

    /// The muscle this collider belongs to, or null when the puppet is gone or the index is bad.
    const Muscle* GetMuscle() const {
        Puppet* p = puppet.Get();
        return p && muscleIndex >= 0 && muscleIndex < p->MuscleCount() ? &p->GetMuscle(muscleIndex) : nullptr;
    }
};

}  // namespace tethrix::platform
