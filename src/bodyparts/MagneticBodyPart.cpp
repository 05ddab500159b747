#include "bodyparts/MagneticBodyPart.h"

#include "enemies/Actor.h"

namespace tethrix {

void MagneticBodyPart::Magnetic(const MagneticData& magneticData) {
    // A boss is never dragged (the common step stops at the boss check), so it must not go
    // limp either: a limp boss would stop throwing and its level could no longer be won.
    if (actor && !actor->isBoss && CheckMagneticBodyPart(magneticData)) actor->LoseControl();
    MagneticStep(magneticData);
}

void MagneticBodyPart::EndMagnetic() {
    if (!actor) return;
    actor->Hit(actor->DamageData().BodyPartMagneticDamage);
    actor->StandUp();
}

}  // namespace tethrix
