/*
 * Supplies the leg's numbers and reactions to the counting in RootLimbPart.
 */
#include "bodyparts/RootFoot.h"

#include "enemies/Actor.h"

namespace tethrix {

void RootFoot::OnCreate() {
    RootLimbPart::OnCreate();
    // With a count of 3, two requests deal the connect damage and the third takes the leg off.
    if (actor) amountMagneticBeforeDicsonnect = actor->DamageData().FootAmountMagneticBeforeDicsonnect;
}

void RootFoot::LimbHit() {
    if (!actor) return;
    actor->Hit(actor->DamageData().FootConnectDamage);
    actor->HitLeg(isLeft);
}

void RootFoot::LimbLost() {
    if (actor) actor->LegDisconnect();
}

float RootFoot::DisconnectDamage() const { return actor ? actor->DamageData().FootDisconnectDamage : 0; }

}  // namespace tethrix
