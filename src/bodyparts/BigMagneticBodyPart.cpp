#include "bodyparts/BigMagneticBodyPart.h"

#include "enemies/Actor.h"
#include "rope/RopeView.h"

namespace tethrix {

void BigMagneticBodyPart::Magnetic(const MagneticData& magneticData) {
    // A refused pull leaves the rope shown.
    if (!CheckMagneticBodyPart(magneticData)) return;
    HideRope(_magneticData);
    _magneticData = magneticData;
    if (!actor) return;
    if (actor->Health() - actor->DamageData().BodyPartMagneticDamage <= 0.01f) {
        if (!actor->isBoss) actor->LoseControl();  // a boss stays up: see MagneticBodyPart
        MagneticStep(magneticData);
        return;
    }
    if (!rigidbody) return;
    const platform::Vector3 direction = platform::Normalize(magneticData.to()->Position() - rigidbody->Position());
    // A tug cut short by a newer one never calls back, and neither does one that outlives this part.
    platform::Handle<BigMagneticBodyPart> self(this);
    actor->ConfigurableAddForce(direction, *rigidbody, kTugDistance, [self] {
        if (self) self->EndMagnetic();
    });
}

void BigMagneticBodyPart::EndMagnetic() {
    if (actor) actor->Hit(actor->DamageData().BodyPartMagneticDamage);
    HideRope(_magneticData);
}

}  // namespace tethrix
