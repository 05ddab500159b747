/*
 * Forwards a lower muscle's detach requests to its limb's root, so the whole limb shares one
 * count.
 */
#include "bodyparts/LimbPart.h"

#include <algorithm>

namespace tethrix {

void LimbPart::Disconnect() {
    DisconnectedPart::Disconnect();
    if (RootLimbPart* root = Root()) root->DisconnectMuscle();
}

bool LimbPart::CheckMagneticDependency(const MagneticData& magneticData) {
    const RootLimbPart* root = Root();
    const platform::RigidBody* other = magneticData.part();
    // With no root or no pulling body there is nothing to compare, so the pull is allowed.
    if (!root || !other) return true;
    const auto limb = root->GetChildMuscle();
    return std::none_of(limb.begin(), limb.end(),
                        [other](const platform::Muscle* muscle) { return muscle->rigidbody.Get() == other; });
}

}  // namespace tethrix
