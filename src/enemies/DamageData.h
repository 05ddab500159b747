#pragma once
// An enemy's damage table, authored with the enemy and read by its body parts.

#include <cstdint>

namespace tethrix {

struct DamageData {
    float HandConnectDamage = 100;      ///< a root hand is pulled and stays on
    float HandDisconnectDamage = 100;   ///< a root hand comes off
    /// Pulls that take a root hand off: the first N - 1 deal HandConnectDamage, the N-th takes it off.
    std::int32_t HandAmountMagneticBeforeDicsonnect = 1;
    float FootConnectDamage = 100;      ///< a root foot is pulled and stays on
    float FootDisconnectDamage = 9999;  ///< a root foot comes off (with the defaults, losing a foot kills)
    std::int32_t FootAmountMagneticBeforeDicsonnect = 1;  ///< as for hands, for root feet
    float BodyPartMagneticDamage = 100;  ///< a pull on a hip, a head or another magnetic part ends
    float TossDamage = 500;  ///< a thrown object, an explosive on contact or the helicopter strikes a part
};

}  // namespace tethrix
