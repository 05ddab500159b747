#include "bodyparts/MagneticBodyPart.h"

#include "enemies/Actor.h"

namespace tethrix {

void MagneticBodyPart::Magnetic(const MagneticData& magneticData) {
    // A boss goes limp too and is left limp: the common step stops it at the boss check.
    if (actor && CheckMagneticBodyPart(magneticData)) actor->LoseControl();
    MagneticStep(magneticData);
}

void MagneticBodyPart::EndMagnetic() {
    if (!actor) return;
    actor->Hit(actor->DamageData().BodyPartMagneticDamage);
    actor->StandUp();
}

}  // namespace tethrix
