#include "bodyparts/DisconnectedPart.h"

namespace tethrix {

void DisconnectedPart::Magnetic(const MagneticData& magneticData) {
    if (CheckMagneticBodyPart(magneticData)) Disconnect();
    MagneticStep(magneticData);
}

void DisconnectedPart::TossDamage(TossDamageData tossDamageData) {
    Disconnect();
    BodyPart::TossDamage(tossDamageData);
}

void DisconnectedPart::BlowUp(const BlowUpData& blowUpData) {
    if (isDisconnected) return;
    Disconnect();
    if (rigidbody)
        rigidbody->AddExplosionForce(blowUpData.BlowUpForce() * kBlowUpForceScale, blowUpData.BlowUpPoint(),
                                     blowUpData.BlowUpRadius(), kBlowUpUpwardsModifier);
}

void DisconnectedPart::Disconnect() { OnDisconnect.Raise(); }

}  // namespace tethrix
