/*
 * Turns three kinds of contact into a detach request before applying their force. Disconnect is
 * virtual, so these entry points reach the limb's count in derived classes, while the version here
 * merely raises the event.
 */
#include "bodyparts/DisconnectedPart.h"

#include "objects/IHelicopterPart.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

void DisconnectedPart::Magnetic(const MagneticData& magneticData) {
    if (CheckMagneticBodyPart(magneticData)) {
        // A helicopter on the other end tears the limb off whatever its count.
        if (magneticData.to()->Object().GetComponentInParent<IHelicopterPart>(true)) ForceDisconnected();
        // Must follow ForceDisconnected: an arm root sets its count to 1 there, and this request
        // brings it to 0.
        Disconnect();
    }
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
